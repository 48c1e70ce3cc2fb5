#pragma once

#include <QString>

#include <memory>

class QTranslator;

namespace lumtar {

// Qt's own texts (the buttons and labels of the file dialogs, the standard buttons of message
// boxes and button boxes) in the chosen language, from the translations Qt ships. A language
// Qt has no translation for shows them in English.
class StandardTexts {
public:
    StandardTexts();
    ~StandardTexts();
    StandardTexts(const StandardTexts&) = delete;
    StandardTexts& operator=(const StandardTexts&) = delete;

    // Catalogue language 1..7; false when Qt has no translation for it here.
    bool setLanguage(int language);
    // Qt's name of a catalogue language ("pl", ..., "sk"); empty outside 1..7.
    static QString localeName(int language);
    // The file that holds Qt's texts in that language (it need not exist).
    static QString translationFile(int language);

private:
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace lumtar
