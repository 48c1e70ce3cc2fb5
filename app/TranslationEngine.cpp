/*
 * Relabels a window's controls in the catalogue's active language, choosing each control's texts
 * by its object name. apply walks the root and then every descendant object. For each named one,
 * applyTo looks up a caption, a hint and three list entries, and hands whatever is found to
 * setCaption or setList. Those pick the setter by the object's Qt type. setLanguage relabels only
 * when the language really changes and the catalogue accepts it, and nameControls runs after all
 * texts are set.
 */
#include "app/TranslationEngine.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

#include "app/AccessibleNames.h"
#include "app/UiText.h"
#include "base/Catalogue.h"

namespace lumtar {

namespace {

// Suffixes of the list keys, as in "<name>.Items". setList and setHeaders recognise each one by
// this exact spelling, so a new suffix needs a branch there too.
constexpr const char* kListProperties[] = {"Items", "Columns", "Rows"};

// A page of a tab widget sits in the tab widget's internal stack.
QTabWidget* tabWidgetOf(QWidget* page)
{
    // A page added to a QTabWidget is parented to the tab widget's QStackedWidget; a widget under
    // any other parent yields null.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

void replaceItems(QComboBox* box, const QStringList& items)
{
    // Keeps the selection across a relabel. If index 3 was current and the new list has 2 items,
    // min(3, 1) selects index 1. An index of -1 stays -1, and an empty list also gives -1. An
    // editable box with nothing selected gets its typed text back, because clear() discards it.
    const int current = box->currentIndex();
    const QString typed = box->isEditable() ? box->currentText() : QString();
    box->clear();
    box->addItems(items);
    if (box->isEditable() && current < 0)
        box->setEditText(typed);
    else
        box->setCurrentIndex(std::min(current, static_cast<int>(items.size()) - 1));
}

void setHeaders(QTableWidget* table, const QString& property, const QStringList& labels)
{
    // Any other property, such as Items, leaves a table's headers unchanged.
    if (property == "Columns")
        table->setHorizontalHeaderLabels(labels);
    else if (property == "Rows")
        table->setVerticalHeaderLabels(labels);
}

}  // namespace

TranslationEngine::TranslationEngine(Catalogue& catalogue, QWidget* root) : catalogue_(catalogue), root_(root) {}

bool TranslationEngine::setLanguage(int language)
{
    // Re-selecting the active language skips the whole relabel walk.
    if (language == catalogue_.language())
        return true;
    // A refused language leaves both the catalogue and the controls as they were.
    if (!catalogue_.set_language(language))
        return false;
    apply();
    return true;
}

void TranslationEngine::apply()
{
    // The root is not among its own children, so it is relabelled first; findChildren then reaches
    // every descendant, actions and menus included.
    applyTo(root_);
    for (QObject* object : root_->findChildren<QObject*>())
        applyTo(object);
    nameControls(root_);
}

void TranslationEngine::applyTo(QObject* object)
{
    const std::string name = object->objectName().toStdString();
    // Without an object name there is no key, so the object keeps its texts.
    if (name.empty())
        return;
    const int language = catalogue_.language();
    const auto caption = catalogue_.entry(Catalogue::Section::Captions, name, language);
    // An empty entry means no text in this language; the control keeps its current caption.
    if (!caption.empty())
        setCaption(object, fromUtf8(caption));
    const auto hint = catalogue_.entry(Catalogue::Section::Hints, name, language);
    if (!hint.empty()) {
        // Hints land in the tool tip of an action or a widget; other objects ignore them.
        if (auto* action = qobject_cast<QAction*>(object))
            action->setToolTip(fromUtf8(hint));
        else if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setToolTip(fromUtf8(hint));
    }
    for (const char* property : kListProperties) {
        // A combo box "x" is looked up as "x.Items". The entry "a,b,c" becomes three items; spaces
        // are not trimmed.
        const auto list = catalogue_.entry(Catalogue::Section::Multiline, name + "." + property, language);
        if (!list.empty())
            setList(object, property, fromUtf8(list).split(','));
    }
}

void TranslationEngine::setCaption(QObject* object, const QString& caption)
{
    // Order matters: a widget that is a tab page gets the caption on its tab, not in its own text,
    // even when it is a button, label or group box.
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(caption);
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(caption);
    } else if (auto* widget = qobject_cast<QWidget*>(object); widget && tabWidgetOf(widget)) {
        QTabWidget* tabs = tabWidgetOf(widget);
        tabs->setTabText(tabs->indexOf(widget), caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(caption);
    }
}

void TranslationEngine::setList(QObject* object, const QString& property, const QStringList& items)
{
    // An Items list on a table, or Columns on a combo box, changes nothing.
    if (auto* box = qobject_cast<QComboBox*>(object)) {
        if (property == "Items")
            replaceItems(box, items);
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
        if (property == "Items") {
            list->clear();
            list->addItems(items);
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(object)) {
        setHeaders(table, property, items);
    } else if (auto* group = qobject_cast<QGroupBox*>(object); group && property == "Items") {
        // A radio group: its buttons in order take the items; surplus items are ignored.
        const auto buttons = group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
        // Only direct child radio buttons count. Surplus buttons keep their text.
        for (qsizetype i = 0; i < buttons.size() && i < items.size(); ++i)
            buttons[i]->setText(items[i]);
    }
}

}  // namespace lumtar
