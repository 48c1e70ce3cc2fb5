#pragma once

#include "app/EditorPage.h"

class QTableWidget;

namespace lumtar {

// The live-status page (`onlinetab`) with its grid `online`: it shows the module, not the
// configuration, so spreading leaves it as it is.
class OnlinePage : public EditorPage {
    Q_OBJECT
public:
    static constexpr int kRows = 9;

    explicit OnlinePage(QWidget* parent = nullptr);

    void spread(const ConfigImage& image) override;

    QTableWidget* grid() const { return grid_; }

private:
    QTableWidget* grid_;
};

}  // namespace lumtar
