/*
 * Resolves a data file's name first as given, then under the data directory. The stored language
 * is the first byte of smscenter.txt.
 */
#include "app/datafiles/DataFiles.h"

#include <filesystem>
#include <fstream>

namespace lumtar {

std::optional<std::string> find_data_file(const std::string& name, const std::string& data_dir)
{
    // Filesystem errors are swallowed; a path that cannot be checked counts as absent.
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
    // Only '1' to '7' count: '3' gives 3, while an empty file or any other byte gives no language.
    if (!in.get(first) || first < '1' || first > '7')
        return std::nullopt;
    return first - '0';
}

}  // namespace lumtar
