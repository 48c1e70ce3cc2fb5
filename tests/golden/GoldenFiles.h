#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumtar::golden {

namespace fs = std::filesystem;

inline fs::path data_path(const std::string& name)
{
    return fs::path(LUMTAR_SOURCE_DIR) / "tests" / "golden" / "data" / name;
}

inline std::vector<std::uint8_t> read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_text(const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

// Keeps what the program produces now beside the build, so that a deliberate format change
// can be reviewed and copied over the fixture. Returns where it went.
template <typename Bytes>
fs::path keep_actual(const std::string& name, const Bytes& bytes)
{
    const fs::path folder = fs::path(LUMTAR_BINARY_DIR) / "golden-actual";
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// "same" or where two byte strings first part.
template <typename A, typename B>
std::string first_difference(const A& actual, const B& expected)
{
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i)
        if (static_cast<std::uint8_t>(actual[i]) != static_cast<std::uint8_t>(expected[i]))
            return "first difference at byte " + std::to_string(i) + ": " +
                   std::to_string(static_cast<std::uint8_t>(actual[i])) + " instead of " +
                   std::to_string(static_cast<std::uint8_t>(expected[i]));
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " bytes instead of " + std::to_string(expected.size());
    return "same";
}

}  // namespace lumtar::golden
