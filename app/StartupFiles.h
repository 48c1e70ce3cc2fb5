#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/DataFiles.h"
#include "base/MmsOperatorsFile.h"
#include "base/SmsCentreFile.h"
#include "config/AtomicFile.h"

namespace lumtar {

class Catalogue;

// The files read when the window is created, in their order: smscenter.txt (language and SMS
// centres), then Lumtar.sil (only when smscenter.txt was there), then mmscdata.txt (MMS
// operators). Problems become error reports for the window to show, in the order they arose;
// each names the file it is about (its full path, or the places it was looked for) and why.
class StartupFiles {
public:
    // The exact text shown when the catalogue file is missing or unusable.
    static constexpr const char* kCatalogueOpenError = "Open error Lumtar.sil file";

    struct Report {
        std::string title;
        std::string text;
    };

    // Loads the catalogue file into *catalogue and makes the stored language active there. The
    // files are looked for in the working folder, the user's data folder and then installed_dir.
    static StartupFiles load(Catalogue* catalogue, const std::string& installed_dir);

    const std::vector<Report>& reports() const { return reports_; }
    const SmsCentreFile& sms_centres() const { return sms_; }
    const MmsOperatorsFile& mms_operators() const { return mms_; }
    // The smscenter.txt that was read; the language goes back into it at a confirmed close.
    const std::optional<DataFile>& sms_centre_file() const { return sms_file_; }

    // Keeps the language digit in the smscenter.txt that was read, or in the user's copy of an
    // installed one; nothing to do when there was none. Nothing when kept, else why not.
    std::optional<WriteFault> store_language(int language) const;

private:
    void load_sms_centres(Catalogue* catalogue);
    void load_catalogue(Catalogue* catalogue);
    void load_mms_operators(const Catalogue& catalogue);
    void report(const Catalogue& catalogue, std::string text);

    std::vector<Report> reports_;
    SmsCentreFile sms_;
    MmsOperatorsFile mms_;
    DataFolders folders_;
    std::optional<DataFile> sms_file_;
};

}  // namespace lumtar
