/*
 * Maps catalogue languages 1..7 to Qt locale names and installs Qt's own qtbase translation for
 * the chosen one from Qt's translations folder. At most one translator is held; it is removed
 * before another is loaded and again on destruction.
 */
#include "app/StandardTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>

namespace lumtar {

namespace {

// Index = catalogue language - 1.
constexpr std::array<const char*, 7> kLocales = {"pl", "en", "it", "de", "cs", "sv", "sk"};

}  // namespace

StandardTexts::StandardTexts() = default;

StandardTexts::~StandardTexts()
{
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

QString StandardTexts::localeName(int language)
{
    // For example, language 2 gives "en", while 0 or 8 give an empty name.
    if (language < 1 || language > static_cast<int>(kLocales.size()))
        return {};
    return QString::fromLatin1(kLocales[static_cast<std::size_t>(language - 1)]);
}

QString StandardTexts::translationFile(int language)
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_%1.qm").arg(localeName(language)));
}

bool StandardTexts::setLanguage(int language)
{
    // The old translator goes first, so an unknown language or a failed load leaves Qt's English
    // texts rather than the previous language.
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    if (localeName(language).isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(translationFile(language)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

}  // namespace lumtar
