/*
 * Adds the language items to the given menu in kItems order, as checkable actions in one exclusive
 * group, and maps each catalogue language number to its action. Triggering an item emits chosen
 * with its number. check, checked and item all look the number up in the same map.
 */
#include "app/LanguageMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace lumtar {

namespace {

struct LanguageItem {
    const char* name;
    int language;
};

// Menu order; the numbers are the catalogue's language numbers.
constexpr LanguageItem kItems[] = {
    {"Polish", 1}, {"Italian", 3}, {"English", 2}, {"Deutsch", 4}, {"szwed", 6}, {"czech", 5}, {"Slovak", 7},
};

}  // namespace

LanguageMenu::LanguageMenu(QMenu* menu) : QObject(menu)
{
    auto* group = new QActionGroup(this);
    // Exclusive: checking one item unchecks the rest, and clicking the checked item leaves it
    // checked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const auto& item : kItems) {
        auto* action = menu->addAction(QString());
        action->setObjectName(item.name);
        action->setCheckable(true);
        group->addAction(action);
        items_.emplace(item.language, action);
        // The number is captured by value, so each action emits its own language.
        connect(action, &QAction::triggered, this, [this, language = item.language] { emit chosen(language); });
    }
}

void LanguageMenu::check(int language)
{
    if (QAction* action = item(language))
        action->setChecked(true);
}

int LanguageMenu::checked() const
{
    for (const auto& [language, action] : items_)
        if (action->isChecked())
            return language;
    // 0 means no item is checked, the state before one is marked.
    return 0;
}

QAction* LanguageMenu::item(int language) const
{
    const auto found = items_.find(language);
    return found == items_.end() ? nullptr : found->second;
}

}  // namespace lumtar
