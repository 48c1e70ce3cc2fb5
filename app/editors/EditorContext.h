#pragma once

#include <QString>
#include <QStringList>

class QWidget;

#include <optional>
#include <string>
#include <vector>

#include "config/EditorLists.h"

namespace lumtar {

class Catalogue;
class ConfigDocument;
class ConfigImage;
class Prompter;

// What the editor grids share: the configuration they edit, the catalogue their texts come
// from and the lists of the image's model in the active language.
class EditorContext {
public:
    EditorContext(ConfigDocument& document, const Catalogue& catalogue, Prompter& prompter);

    ConfigImage& image();
    const EditorTexts& texts() const { return texts_; }
    // The lists again, for the image's model in the active language.
    void rebuildTexts();

    QString text(int ids) const;
    // The dialogue of an SMS cell's ellipsis button, captioned with the cell's column and row.
    std::optional<QString> editText(QWidget* parent, int column, int row, const QString& text) const;
    // A comma-separated list of the catalogue (column or row headers), by form name and property.
    QStringList headers(const char* name, const char* property) const;
    static QStringList list(const std::vector<std::string>& texts);
    static QString fromList(const std::string& text);
    static std::string toList(const QString& text);
    // Texts of the image are code-page bytes.
    static QString fromImage(const std::string& bytes);
    static std::string toImage(const QString& text);

private:
    ConfigDocument& document_;
    const Catalogue& catalogue_;
    Prompter& prompter_;
    EditorTexts texts_;
};

}  // namespace lumtar
