#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/MmsOperatorsFile.h"
#include "base/SmsCentreFile.h"

namespace lumtar {

class Catalogue;

// The files read when the window is created, in their order: smscenter.txt (language and SMS
// centres), then Lumtar.sil (only when smscenter.txt was there), then mmscdata.txt (MMS
// operators). Problems become error reports for the window to show, in the order they arose.
class StartupFiles {
public:
    // The exact text shown when the catalogue file is missing or unusable.
    static constexpr const char* kCatalogueOpenError = "Open error Lumtar.sil file";

    struct Report {
        std::string title;
        std::string text;
    };

    // Loads the catalogue file into *catalogue and makes the stored language active there.
    static StartupFiles load(Catalogue* catalogue, const std::string& data_dir);

    const std::vector<Report>& reports() const { return reports_; }
    const SmsCentreFile& sms_centres() const { return sms_; }
    const MmsOperatorsFile& mms_operators() const { return mms_; }
    // The smscenter.txt that was read; the language goes back into it at a confirmed close.
    const std::optional<std::string>& sms_centre_path() const { return sms_path_; }

    // Writes the language digit into the smscenter.txt that was read; nothing when there was none.
    bool store_language(int language) const;

private:
    void load_sms_centres(Catalogue* catalogue, const std::string& data_dir);
    void load_catalogue(Catalogue* catalogue, const std::string& data_dir);
    void load_mms_operators(const Catalogue& catalogue, const std::string& data_dir);
    void report(const Catalogue& catalogue, std::string text);

    std::vector<Report> reports_;
    SmsCentreFile sms_;
    MmsOperatorsFile mms_;
    std::optional<std::string> sms_path_;
};

}  // namespace lumtar
