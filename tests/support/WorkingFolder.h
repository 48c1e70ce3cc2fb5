#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ScratchFolder.h"

namespace lumtar::test {

// A scratch folder whose "work" folder is the working folder while it lives; the working
// folder is put back before the scratch folder goes.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& prefix) : scratch_(prefix), previous_(std::filesystem::current_path())
    {
        std::filesystem::create_directories(root() / "work");
        std::filesystem::current_path(root() / "work");
    }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& root() const { return scratch_.path(); }

private:
    ScratchFolder scratch_;
    std::filesystem::path previous_;
};

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace lumtar::test
