/*
 * Works out the user's data folder from the platform's data home plus "lumtar", and the installed
 * folder, preferring one found relative to the running program over the path configured at build
 * time.
 */
#include "base/DataFolders.h"

#include <filesystem>

#include "platform/StandardFolders.h"

namespace lumtar {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "lumtar";

}  // namespace

DataFolders data_folders(const std::string& installed)
{
    const auto home = user_data_home();
    // With no known data home the user folder stays empty, and find_data_file then skips it.
    return {home ? (fs::path(*home) / kFolderName).string() : std::string(), installed};
}

std::string installed_data_folder()
{
    if (const auto program = program_path()) {
        // lexically_normal collapses any "." and ".." parts without touching the file system.
        const fs::path beside = (fs::path(*program).parent_path() / LUMTAR_DATA_DIR_FROM_PROGRAM).lexically_normal();
        std::error_code ignored;
        if (fs::is_directory(beside, ignored))
            return beside.string();
    }
    return LUMTAR_DATA_DIR;
}

}  // namespace lumtar
