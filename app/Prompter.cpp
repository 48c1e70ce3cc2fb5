/*
 * Shows modal message, question, retry and text-input dialogs whose button captions come from the
 * catalogue's dialogue section in the active language. Each call builds its dialog on the stack,
 * runs it with exec and turns the result into a return value.
 */
#include "app/Prompter.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>

#include "app/UiText.h"
#include "base/Catalogue.h"

namespace lumtar {

namespace {

// Question falls through to the return after the switch, as would any value outside the enum.
QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Error:
        return QMessageBox::Critical;
    case Prompter::Icon::Information:
        return QMessageBox::Information;
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Question:
        break;
    }
    return QMessageBox::Question;
}

// The standard buttons carry the catalogue's dialogue captions of the active language.
void labelButton(QMessageBox& box, QMessageBox::StandardButton which, const Catalogue& catalogue,
                 const char* word)
{
    const auto caption = catalogue.entry(Catalogue::Section::Dialogs, word, catalogue.language());
    // An empty caption leaves Qt's own caption on the button.
    if (!caption.empty())
        box.button(which)->setText(fromUtf8(caption));
}

}  // namespace

void Prompter::message(QWidget* parent, Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
    labelButton(box, QMessageBox::Ok, catalogue_, "OK");
    box.exec();
}

bool Prompter::question(QWidget* parent, Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
    labelButton(box, QMessageBox::Yes, catalogue_, "Yes");
    labelButton(box, QMessageBox::No, catalogue_, "No");
    // Only Yes gives true; any other result from the box gives false.
    return box.exec() == QMessageBox::Yes;
}

bool Prompter::retry(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Retry | QMessageBox::Cancel, parent);
    labelButton(box, QMessageBox::Retry, catalogue_, "Retry");
    labelButton(box, QMessageBox::Cancel, catalogue_, "Cancel");
    return box.exec() == QMessageBox::Retry;
}

std::optional<QString> Prompter::text(QWidget* parent, const QString& title, const QString& label,
                                      const QString& initial)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    // OK and Cancel take the same Dialogs entries as the message boxes, and an empty entry keeps
    // the dialog's default caption.
    const auto caption = [this](const char* word) {
        return fromUtf8(catalogue_.entry(Catalogue::Section::Dialogs, word, catalogue_.language()));
    };
    if (const QString ok = caption("OK"); !ok.isEmpty())
        dialog.setOkButtonText(ok);
    if (const QString cancel = caption("Cancel"); !cancel.isEmpty())
        dialog.setCancelButtonText(cancel);
    // Cancelling or closing the dialog gives no value, which callers can tell apart from an
    // accepted empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}  // namespace lumtar
