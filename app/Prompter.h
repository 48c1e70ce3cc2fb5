#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lumtar {

class Catalogue;

// Message boxes and Yes/No questions of the window. Everything that asks or tells the user
// goes through one object, so that the window tests answer questions without a modal loop.
class Prompter {
public:
    enum class Icon { Error, Information, Warning, Question };

    explicit Prompter(const Catalogue& catalogue) : catalogue_(catalogue) {}
    virtual ~Prompter() = default;
    Prompter(const Prompter&) = delete;
    Prompter& operator=(const Prompter&) = delete;

    virtual void message(QWidget* parent, Icon icon, const QString& title, const QString& text);
    // True for Yes.
    virtual bool question(QWidget* parent, Icon icon, const QString& title, const QString& text);
    // Retry and Cancel buttons with the error icon; true for Retry.
    virtual bool retry(QWidget* parent, const QString& title, const QString& text);
    // A one-line text to edit: the accepted text, or nothing when the dialogue was cancelled.
    virtual std::optional<QString> text(QWidget* parent, const QString& title, const QString& label,
                                        const QString& initial);

private:
    const Catalogue& catalogue_;
};

}  // namespace lumtar
