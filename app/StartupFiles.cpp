#include "app/StartupFiles.h"

#include "base/Catalogue.h"
#include "base/DataFiles.h"
#include "base/MessageKeys.h"

namespace lumtar {

StartupFiles StartupFiles::load(Catalogue* catalogue, const std::string& data_dir)
{
    StartupFiles files;
    files.load_sms_centres(catalogue, data_dir);
    files.load_mms_operators(*catalogue, data_dir);
    return files;
}

bool StartupFiles::store_language(int language) const
{
    return sms_path_ && lumtar::store_language(*sms_path_, language);
}

void StartupFiles::load_sms_centres(Catalogue* catalogue, const std::string& data_dir)
{
    const auto path = find_data_file("smscenter.txt", data_dir);
    const auto bytes = path ? read_file_bytes(*path) : std::nullopt;
    if (!bytes) {
        // Without the file the catalogue file is not read and the default language stays.
        report(*catalogue, catalogue->text(ids::kFileOpeningError));
        return;
    }
    sms_path_ = path;
    sms_ = SmsCentreFile::parse(*bytes);
    load_catalogue(catalogue, data_dir);
    if (sms_.language())
        catalogue->set_language(*sms_.language());
}

void StartupFiles::load_catalogue(Catalogue* catalogue, const std::string& data_dir)
{
    const auto path = find_data_file("Lumtar.sil", data_dir);
    if (!path) {
        report(*catalogue, kCatalogueOpenError);
        return;
    }
    std::string reason;
    switch (catalogue->load_file(*path, &reason)) {
    case Catalogue::LoadResult::Loaded:
        break;
    case Catalogue::LoadResult::NotFound:
        report(*catalogue, kCatalogueOpenError);
        break;
    case Catalogue::LoadResult::Damaged:
        report(*catalogue, std::string(kCatalogueOpenError) + "\n" + reason);
        break;
    }
}

void StartupFiles::load_mms_operators(const Catalogue& catalogue, const std::string& data_dir)
{
    const auto path = find_data_file("mmscdata.txt", data_dir);
    const auto bytes = path ? read_file_bytes(*path) : std::nullopt;
    if (!bytes)
        return;
    mms_ = MmsOperatorsFile::parse(*bytes);
    for (int i = 0; i < mms_.surplus_fields(); ++i)
        report(catalogue, catalogue.text(ids::kFileOpeningError));
}

void StartupFiles::report(const Catalogue& catalogue, std::string text)
{
    reports_.push_back({catalogue.text(ids::kErrorTitle), std::move(text)});
}

}  // namespace lumtar
