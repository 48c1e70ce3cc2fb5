// The layers of the program, checked on the #include lines of every source file: a folder may
// include itself and the folders below it, never one above it or a sibling. A new folder has
// to take its place in the table before anything may include it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>>& allowed()
{
    static const std::map<std::string, std::set<std::string>> table = {
        {"platform", {}},
        {"base", {"platform"}},
        {"link", {"base", "platform"}},
        {"config", {"base", "platform"}},
        {"transfer", {"link", "config", "base", "platform"}},
        {"status", {"link", "config", "base", "platform"}},
        {"events", {"link", "config", "base", "platform"}},
        {"firmware", {"link", "config", "base", "platform"}},
        {"modem", {"link", "base", "platform"}},
        {"sim", {"platform"}},
        {"cli", {"transfer", "status", "events", "modem", "firmware", "link", "config", "base", "platform"}},
        {"app", {"transfer", "status", "events", "modem", "firmware", "link", "config", "base", "platform"}},
        // The fuzz targets drive the core the way the programs do, never through them or the simulator.
        {"fuzz", {"transfer", "status", "events", "modem", "firmware", "link", "config", "base", "platform"}},
    };
    return table;
}

// Folders that hold no program code of a layer.
const std::set<std::string> kNotLayers = {"tests", "bench", "cmake", "scripts", "data", "docs"};

bool is_source(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc";
}

// The first folder of every quoted include that names a folder of the tree.
std::vector<std::string> included_folders(const fs::path& file)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/)");
    std::vector<std::string> folders;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, include))
            folders.push_back(match[1]);
    return folders;
}

std::vector<std::string> layer_folders(const fs::path& root)
{
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !name.starts_with(".") && !name.starts_with("build") && !kNotLayers.count(name))
            folders.push_back(name);
    }
    return folders;
}

TEST(IncludeLayers, EveryFolderHasItsPlace)
{
    for (const std::string& folder : layer_folders(LUMTAR_SOURCE_DIR))
        EXPECT_TRUE(allowed().count(folder)) << folder << "/ is not in the layer table";
}

TEST(IncludeLayers, IncludesPointDownOnly)
{
    const fs::path root = LUMTAR_SOURCE_DIR;
    std::set<std::string> known;
    for (const auto& [folder, below] : allowed())
        known.insert(folder);
    int files = 0;
    for (const auto& [folder, below] : allowed()) {
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !is_source(entry.path()))
                continue;
            ++files;
            for (const std::string& target : included_folders(entry.path())) {
                if (target == folder || !known.count(target))
                    continue;
                EXPECT_TRUE(below.count(target))
                    << fs::relative(entry.path(), root).string() << " includes " << target << "/";
            }
        }
    }
    // The walk found the tree: a wrong root would pass without looking at anything.
    EXPECT_GT(files, 100);
}

}  // namespace
