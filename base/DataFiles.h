#pragma once

#include <optional>
#include <string>

namespace lumtar {

// Finds a data file ("smscenter.txt", "mmscdata.txt", "Lumtar.sil"): the working directory
// first, then the installed data folder, so that a program started from a desktop menu finds
// its files too.
std::optional<std::string> find_data_file(const std::string& name, const std::string& data_dir);

// The language number kept in the first byte of smscenter.txt, when that byte is "1".."7".
std::optional<int> stored_language(const std::string& data_dir);

// The whole file as raw bytes, or nothing when it cannot be read.
std::optional<std::string> read_file_bytes(const std::string& path);

// Puts the language digit into byte 0 of an existing smscenter.txt and leaves every other byte
// as it was. A missing file is not created; false when the byte could not be written.
bool store_language(const std::string& path, int language);

}  // namespace lumtar
