#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace lumtar {

class Catalogue;

// Relabels the window's controls from the catalogue, by control object name: captions (menu
// items, menus, buttons, labels, group boxes, tab pages), hints (tool tips) and comma-separated
// lists keyed "<name>.<property>" with the properties Items (combo boxes, list boxes, radio
// groups), Columns and Rows (table headers). A control whose text is empty in the language
// keeps the text it shows.
class TranslationEngine {
public:
    TranslationEngine(Catalogue& catalogue, QWidget* root);

    // Applies the active language to every named control under the root.
    void apply();
    // Makes the language active and applies it; the already active language changes nothing.
    // A number outside 1..7 is refused (false).
    bool setLanguage(int language);

private:
    void applyTo(QObject* object);
    static void setCaption(QObject* object, const QString& caption);
    static void setList(QObject* object, const QString& property, const QStringList& items);

    Catalogue& catalogue_;
    QWidget* root_;
};

}  // namespace lumtar
