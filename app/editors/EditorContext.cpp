/*
 * Gives the editor grids a shared reach into the document's image, the catalogue's texts and the
 * prompter. It also holds the model's lists in the active language. Strings cross three encodings:
 * the catalogue's UTF-8, Qt's strings and the image's code-page bytes.
 */
#include "app/editors/EditorContext.h"

#include "app/ConfigDocument.h"
#include "app/Prompter.h"
#include "app/UiText.h"
#include "base/MessageKeys.h"
#include "base/Text.h"
#include "base/Catalogue.h"
#include "config/CodePage.h"

namespace lumtar {

namespace {

constexpr int kDefaultLanguage = 1;  // Polish: its texts stand in for missing translations

}  // namespace

EditorContext::EditorContext(ConfigDocument& document, const Catalogue& catalogue, Prompter& prompter)
    : document_(document), catalogue_(catalogue), prompter_(prompter)
{
    rebuildTexts();
}

ConfigImage& EditorContext::image()
{
    return document_.image();
}

void EditorContext::rebuildTexts()
{
    // The lists follow the image's model code and the active language, so they must be rebuilt
    // after either one changes.
    texts_ = editor_texts(document_.image().model_code(), [this](int ids) { return catalogue_.text_or_default(ids); });
}

QString EditorContext::text(int ids) const
{
    return uiText(catalogue_, ids);
}

std::optional<QString> EditorContext::editText(QWidget* parent, int column, int row, const QString& text) const
{
    // The caption's number placeholders are filled with the cell's column and row.
    const QString title = fromUtf8(format_numbers(catalogue_.text(ids::kEditSmsCaption), {column, row}));
    return prompter_.text(parent, title, uiText(catalogue_, ids::kEditSmsLabel), text);
}

QStringList EditorContext::headers(const char* name, const char* property) const
{
    const std::string key = std::string(name) + "." + property;
    // When the active language has no entry, the default language's is used; with neither, the
    // list is empty.
    std::string entry = catalogue_.entry(Catalogue::Section::Multiline, key, catalogue_.language());
    if (entry.empty())
        entry = catalogue_.entry(Catalogue::Section::Multiline, key, kDefaultLanguage);
    return entry.empty() ? QStringList() : fromUtf8(entry).split(QLatin1Char(','));
}

QStringList EditorContext::list(const std::vector<std::string>& texts)
{
    QStringList items;
    for (const std::string& text : texts)
        items << fromList(text);
    return items;
}

QString EditorContext::fromList(const std::string& text)
{
    return fromUtf8(text);
}

std::string EditorContext::toList(const QString& text)
{
    // toStdString yields UTF-8, the encoding of the catalogue lists.
    return text.toStdString();
}

QString EditorContext::fromImage(const std::string& bytes)
{
    // Code-page bytes become UTF-8 before the QString conversion; toImage reverses both steps.
    return fromUtf8(CodePage::standard().to_utf8(bytes));
}

std::string EditorContext::toImage(const QString& text)
{
    return CodePage::standard().from_utf8(text.toStdString());
}

}  // namespace lumtar
