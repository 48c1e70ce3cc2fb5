#pragma once

#include <QObject>

#include <map>

class QAction;
class QMenu;

namespace lumtar {

// The seven radio items of the Language menu. None is checked until the start-up marks the
// stored language (without smscenter.txt it marks none) or the user chooses one; from then
// on exactly one is.
class LanguageMenu : public QObject {
    Q_OBJECT
public:
    explicit LanguageMenu(QMenu* menu);

    // Checks the item of language 1..7; other numbers change nothing.
    void check(int language);
    int checked() const;
    QAction* item(int language) const;

signals:
    void chosen(int language);

private:
    std::map<int, QAction*> items_;
};

}  // namespace lumtar
