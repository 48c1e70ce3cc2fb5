#include "base/DataFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lumtar {

std::optional<std::string> find_data_file(const std::string& name, const std::string& data_dir)
{
    std::error_code ignored;
    if (std::filesystem::is_regular_file(name, ignored))
        return name;
    if (!data_dir.empty()) {
        const auto installed = std::filesystem::path(data_dir) / name;
        if (std::filesystem::is_regular_file(installed, ignored))
            return installed.string();
    }
    return std::nullopt;
}

std::optional<int> stored_language(const std::string& data_dir)
{
    const auto path = find_data_file("smscenter.txt", data_dir);
    if (!path)
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    char first = 0;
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
    file.seekp(0);
    file.put(static_cast<char>('0' + language));
    file.flush();
    return static_cast<bool>(file);
}

}  // namespace lumtar
