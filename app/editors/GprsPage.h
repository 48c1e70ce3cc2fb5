#pragma once

#include <QStringList>

#include "app/editors/GridPage.h"

class QCheckBox;
class QComboBox;
class QSettings;

namespace lumtar {

class EditorContext;

// The GPRS page: nine settings in the grid `gprs`, the operating mode and packet encryption.
// They are no part of the configuration: they live in the program's settings, each change
// stored at once, so that they are there again after a restart.
class GprsPage : public GridPage {
    Q_OBJECT
public:
    static constexpr int kRows = 9;
    static constexpr int kHighestPort = 65535;

    GprsPage(EditorContext& context, QSettings& settings, QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;
    void relabel() override;

    GridView* grid() const { return grid_; }
    QComboBox* mode() const { return mode_; }
    QCheckBox* encryption() const { return encryption_; }

    // A row's value as it is stored: a port above 65535 is kept at 65535.
    static QString storedValue(int row, const QString& typed);

private:
    void load();

    EditorContext& context_;
    QSettings& settings_;
    GridView* grid_;
    QComboBox* mode_;
    QCheckBox* encryption_;
};

}  // namespace lumtar
