/*
 * Reads the start-up data files in a fixed order and turns every problem into a titled report.
 * load finds the folders, then reads smscenter.txt. Only when that file was read does it load the
 * catalogue and apply the stored language, and after that it reads mmscdata.txt. A report takes
 * its title from the catalogue when it is made, so reports made before the catalogue loads get the
 * texts it had then.
 */
#include "app/StartupFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/Catalogue.h"
#include "base/DataFiles.h"
#include "base/MessageKeys.h"
#include "config/StoredLanguage.h"

namespace lumtar {

namespace {

std::string full_path(const std::filesystem::path& path)
{
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(path, ignored);
    // If the absolute path cannot be formed, the path is used as given; lexically_normal then
    // drops "." and ".." parts.
    return (absolute.empty() ? path : absolute).lexically_normal().string();
}

// The lines below a report's fixed text: the file, then the reason.
std::string about_file(const std::string& path, const std::string& reason)
{
    return "\n" + full_path(path) + "\n" + reason;
}

// A file found nowhere: the places it was looked for, in their order, then the reason.
std::string not_found(const std::string& name, const DataFolders& folders)
{
    // The bare name comes first, then the user and installed folders, skipping empty ones, and the
    // text ends with the ENOENT message.
    std::string places = "\n" + full_path(name);
    for (const std::string& folder : {folders.user, folders.installed})
        if (!folder.empty())
            places += "\n" + full_path(std::filesystem::path(folder) / name);
    return places + "\n" + std::strerror(ENOENT);
}

// Why the last file operation failed; a stream that failed without saying is an input error.
std::string last_error()
{
    // A zero errno reports the EIO message.
    return std::strerror(errno != 0 ? errno : EIO);
}

}  // namespace

StartupFiles StartupFiles::load(Catalogue* catalogue, const std::string& installed_dir)
{
    StartupFiles files;
    files.folders_ = data_folders(installed_dir);
    files.load_sms_centres(catalogue);
    files.load_mms_operators(*catalogue);
    return files;
}

std::optional<WriteFault> StartupFiles::store_language(int language) const
{
    // Without a smscenter.txt that was read, there is nothing to write and no fault.
    return sms_file_ ? keep_language(*sms_file_, folders_, language) : std::nullopt;
}

void StartupFiles::load_sms_centres(Catalogue* catalogue)
{
    // Without the file the catalogue file is not read and the default language stays.
    const auto file = find_data_file("smscenter.txt", folders_);
    if (!file) {
        report(*catalogue, catalogue->text(ids::kFileOpeningError) + not_found("smscenter.txt", folders_));
        return;
    }
    // errno is cleared so that last_error() describes this read only, not an earlier call.
    errno = 0;
    const auto bytes = read_file_bytes(file->path);
    if (!bytes) {
        report(*catalogue, catalogue->text(ids::kFileOpeningError) + about_file(file->path, last_error()));
        return;
    }
    // Only a file that was read is remembered, so store_language never writes a file that failed
    // here.
    sms_file_ = file;
    sms_ = SmsCentreFile::parse(*bytes);
    // The stored language is applied after the catalogue load, whether that load succeeded or not.
    load_catalogue(catalogue);
    if (sms_.language())
        catalogue->set_language(*sms_.language());
}

void StartupFiles::load_catalogue(Catalogue* catalogue)
{
    const auto file = find_data_file("Lumtar.sil", folders_);
    if (!file) {
        // The fixed English text is used because the catalogue itself is what failed.
        report(*catalogue, kCatalogueOpenError + not_found("Lumtar.sil", folders_));
        return;
    }
    std::string reason;
    errno = 0;
    switch (catalogue->load_file(file->path, &reason)) {
    case Catalogue::LoadResult::Loaded:
        break;
    // NotFound takes its reason from errno, while Damaged takes the reason load_file wrote.
    case Catalogue::LoadResult::NotFound:
        report(*catalogue, kCatalogueOpenError + about_file(file->path, last_error()));
        break;
    case Catalogue::LoadResult::Damaged:
        report(*catalogue, kCatalogueOpenError + about_file(file->path, reason));
        break;
    }
}

void StartupFiles::load_mms_operators(const Catalogue& catalogue)
{
    const auto file = find_data_file("mmscdata.txt", folders_);
    // A missing or unreadable mmscdata.txt is passed over without a report.
    const auto bytes = file ? read_file_bytes(file->path) : std::nullopt;
    if (!bytes)
        return;
    mms_ = MmsOperatorsFile::parse(*bytes);
    // Each surplus field adds its own identical report, so three surplus fields give three
    // messages.
    for (int i = 0; i < mms_.surplus_fields(); ++i)
        report(catalogue, catalogue.text(ids::kFileOpeningError) +
                              about_file(file->path, catalogue.text(ids::kSurplusOperatorField)));
}

void StartupFiles::report(const Catalogue& catalogue, std::string text)
{
    reports_.push_back({catalogue.text(ids::kErrorTitle), std::move(text)});
}

}  // namespace lumtar
