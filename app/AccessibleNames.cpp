/*
 * Gives assistive-tool names to the interactive controls under a root widget that Qt cannot name
 * on its own. nameControls walks every descendant and keeps only the controls that
 * isInteractiveControl accepts. For each control without a name of its own, derivedName supplies
 * one: the nearest titled group box above it, else its tool tip, else the tab caption of the page
 * it sits on. Names given this way are tagged with a dynamic property, so a later pass clears and
 * recomputes them while names set elsewhere stay untouched.
 */
#include "app/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace lumtar {

namespace {

// Marks a name this pass gave, which a later pass may replace.
constexpr const char* kDerivedName = "lumtarDerivedAccessibleName";

// Buttons Qt adds to show what does not fit a bar; their function is told by Qt itself.
constexpr const char* kOverflowButtons[] = {"qt_toolbar_ext_button", "qt_menubar_ext_button"};

bool isOverflowButton(const QWidget* widget)
{
    for (const char* name : kOverflowButtons)
        if (widget->objectName() == QLatin1String(name))
            return true;
    return false;
}

// findChildren also reaches the inner widgets of combo boxes, spin boxes, item views and tab bars.
// Any such ancestor makes the widget part of that control, so it is not named separately.
bool isPartOfAnotherControl(const QWidget* widget)
{
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (qobject_cast<const QComboBox*>(above) || qobject_cast<const QAbstractSpinBox*>(above) ||
            qobject_cast<const QAbstractItemView*>(above) || qobject_cast<const QTabBar*>(above))
            return true;
    return false;
}

// The name Qt's accessibility layer reports now (text, buddy label or explicit name); empty when
// the widget has no interface.
QString ownName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

QString tabTextOf(const QWidget* widget)
{
    // Climbs from the widget itself. A tab page is an ancestor whose parent is a QStackedWidget
    // whose parent is a QTabWidget. The first match upward decides, so inside nested tab widgets
    // the innermost tab's text is used.
    for (const QWidget* page = widget; page && page->parentWidget(); page = page->parentWidget()) {
        auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
        auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs)
            return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(page)));
    }
    return {};
}

QString derivedName(const QWidget* widget)
{
    // An untitled group box is passed over and the search goes on upward.
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (auto* group = qobject_cast<const QGroupBox*>(above); group && !group->title().isEmpty())
            return group->title();
    if (!widget->toolTip().isEmpty())
        return widget->toolTip();
    return tabTextOf(widget);
}

}  // namespace

bool isInteractiveControl(const QWidget* widget)
{
    if (isPartOfAnotherControl(widget) || qobject_cast<const QHeaderView*>(widget) ||
        qobject_cast<const QScrollBar*>(widget) || isOverflowButton(widget))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QAbstractSlider*>(widget);
}

void nameControls(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!isInteractiveControl(widget))
            continue;
        const bool derived = widget->property(kDerivedName).toBool();
        // A name not given by this pass, set by code or design, is kept.
        if (!derived && !widget->accessibleName().isEmpty())
            continue;
        // Clearing the old derived name first lets ownName report only what Qt finds now; a button
        // whose text became non-empty after a language switch then keeps that text.
        if (derived)
            widget->setAccessibleName(QString());
        if (!ownName(widget).isEmpty())
            continue;
        // This may set an empty name when no source exists; the flag is still set, so the next
        // pass tries again.
        widget->setAccessibleName(derivedName(widget));
        widget->setProperty(kDerivedName, true);
    }
}

}  // namespace lumtar
