/*
 * Stores the chosen language as the first byte of smscenter.txt. A user-owned file is changed in
 * place, and the installed file is copied into the user's folder first. Each failure comes back as
 * a saving fault that names the path or the cause.
 */
#include "config/StoredLanguage.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSmsCentreFile = "smscenter.txt";
// Languages 1 to 7 are valid, and each is stored as the digit character "1" to "7".
constexpr int kFirstLanguage = 1;
constexpr int kLastLanguage = 7;

WriteFault saving_fault(std::string detail)
{
    return {ids::kFileSavingError, std::move(detail)};
}

std::optional<WriteFault> update_in_place(const std::string& path, int language)
{
    std::error_code ignored;
    // A file that no longer exists gives no fault and is not recreated. Only a failed store
    // reports the path.
    if (!fs::exists(path, ignored) || store_language(path, language))
        return std::nullopt;
    return saving_fault(path);
}

// A copy made earlier (by another window, say) is the user's own by now and only gets its
// language; otherwise the installed file is copied with the new first byte.
std::optional<WriteFault> copy_into_user_folder(const std::string& installed, const std::string& user_folder,
                                                int language)
{
    // Without a user folder there is nowhere to put the copy, so this is a fault.
    if (user_folder.empty())
        return saving_fault(std::string("no home folder to keep ") + kSmsCentreFile + " in");
    const fs::path copy = fs::path(user_folder) / kSmsCentreFile;
    std::error_code error;
    // An existing copy keeps all its other bytes; only its language byte changes.
    if (fs::exists(copy, error))
        return update_in_place(copy.string(), language);
    // An installed file that cannot be read gives no fault, and nothing is written.
    std::optional<std::string> bytes = read_file_bytes(installed);
    if (!bytes)
        return std::nullopt;
    fs::create_directories(user_folder, error);
    if (error)
        return saving_fault(user_folder + ": " + error.message());
    const char digit = static_cast<char>('0' + language);
    // An empty file becomes a single byte holding the language digit.
    if (bytes->empty())
        bytes->push_back(digit);
    else
        bytes->front() = digit;
    return write_file_atomically(copy, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

}  // namespace

std::optional<WriteFault> keep_language(const DataFile& read, const DataFolders& folders, int language)
{
    if (language < kFirstLanguage || language > kLastLanguage)
        return saving_fault("language " + std::to_string(language));
    if (read.origin == DataOrigin::Installed)
        return copy_into_user_folder(read.path, folders.user, language);
    return update_in_place(read.path, language);
}

}  // namespace lumtar
