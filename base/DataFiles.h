#pragma once

#include <optional>
#include <string>

#include "base/DataFolders.h"

namespace lumtar {

// Where a data file was found, in the order the places are searched.
enum class DataOrigin { Working, User, Installed };

struct DataFile {
    std::string path;
    DataOrigin origin = DataOrigin::Working;
    bool operator==(const DataFile&) const = default;
};

// Finds a data file ("smscenter.txt", "mmscdata.txt", "Lumtar.sil") by its bare name: the
// working folder first, then the user's data folder, then the installed one, so that a program
// started from a desktop menu finds its files and the user's own copies win over the package's.
std::optional<DataFile> find_data_file(const std::string& name, const DataFolders& folders);

// The language number kept in the first byte of smscenter.txt, when that byte is "1".."7".
std::optional<int> stored_language(const DataFolders& folders);

// The whole file as raw bytes, or nothing when it cannot be read.
std::optional<std::string> read_file_bytes(const std::string& path);

// Puts the language digit into byte 0 of an existing smscenter.txt and leaves every other byte
// as it was. A missing file is not created; false when the byte could not be written.
bool store_language(const std::string& path, int language);

}  // namespace lumtar
