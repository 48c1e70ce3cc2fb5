/*
 * Locates the program's data files across the working, user and installed folders, reads whole
 * files, and reads or patches the first byte of smscenter.txt. find_data_file is the search the
 * other lookups rely on: stored_language reads the language digit from whichever copy it finds
 * first. store_language instead writes to whatever path its caller passes. read_file_bytes hands a
 * whole file to the parsers as raw bytes.
 */
#include "base/DataFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace lumtar {

namespace {

// The file's path in a folder; empty when there is no such folder.
std::filesystem::path in_folder(const std::string& folder, const std::string& name)
{
    // An empty folder gives an empty path, which find_data_file skips; without this, path("") /
    // name would be the bare name and the working folder would be searched twice.
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / name;
}

}  // namespace

std::optional<DataFile> find_data_file(const std::string& name, const DataFolders& folders)
{
    // The order of this array is the search order, and the first regular file found wins, so a
    // copy in the working folder hides the user's, which hides the installed one.
    const std::pair<std::filesystem::path, DataOrigin> places[] = {
        {name, DataOrigin::Working},
        {in_folder(folders.user, name), DataOrigin::User},
        {in_folder(folders.installed, name), DataOrigin::Installed},
    };
    for (const auto& [path, origin] : places) {
        // A file system error while checking a place counts as not found rather than throwing.
        std::error_code ignored;
        if (!path.empty() && std::filesystem::is_regular_file(path, ignored))
            return DataFile{path.string(), origin};
    }
    return std::nullopt;
}

std::optional<int> stored_language(const DataFolders& folders)
{
    const auto file = find_data_file("smscenter.txt", folders);
    if (!file)
        return std::nullopt;
    std::ifstream in(file->path, std::ios::binary);
    char first = 0;
    // Only the first byte counts: a file starting with "3" gives 3, while "8", any other byte or
    // an empty file gives nothing.
    if (!in.get(first) || first < '1' || first > '7')
        return std::nullopt;
    return first - '0';
}

std::optional<std::string> read_file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool store_language(const std::string& path, int language)
{
    if (language < 1 || language > 7)
        return false;
    // in|out opens an existing file without truncating it and never creates one.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        return false;
    // The digit overwrites byte 0 in place, and every later byte keeps its value.
    file.seekp(0);
    file.put(static_cast<char>('0' + language));
    file.flush();
    // False when the open, write or flush failed.
    return static_cast<bool>(file);
}

}  // namespace lumtar
