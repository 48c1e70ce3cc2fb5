#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/SimProcess.h"

namespace {

namespace fs = std::filesystem;
using lumtar::test::SimProcess;

std::vector<char> file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs lumtar-cli with its output in a file; returns the exit code.
int cli(const std::string& arguments, const fs::path& output)
{
    const std::string command = std::string(LUMTAR_CLI) + " --lang 2 " + arguments + " > " + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string text_of(const fs::path& path)
{
    const std::vector<char> bytes = file_bytes(path);
    return {bytes.begin(), bytes.end()};
}

// The module's memory read into a file and written back from it is the same memory.
void read_then_write(int model)
{
    const fs::path folder = fs::temp_directory_path() / ("lumtar-e2e-rw-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(model));
    fs::create_directories(folder);
    const fs::path memory = folder / "memory.bin";
    const fs::path config = folder / "module.kvx";
    SimProcess sim(LUMTAR_SIM, {"--model", std::to_string(model), "--announce-ms", "200", "--memory-file", memory.string()});
    ASSERT_FALSE(sim.device().empty());
    // The simulator names its device first, then lays out its memory.
    for (int i = 0; i < 200 && !fs::exists(memory); ++i)
        ::usleep(10'000);
    const std::vector<char> original = file_bytes(memory);
    ASSERT_FALSE(original.empty());

    const int read = cli("read --port " + sim.device() + " -o " + config.string() + " --wait 20", folder / "read.txt");
    ASSERT_EQ(read, 0) << text_of(folder / "read.txt");
    EXPECT_EQ(fs::file_size(config), 7690u);
    EXPECT_NE(text_of(folder / "read.txt").find("Configuration read"), std::string::npos);

    const int write = cli("write --port " + sim.device() + " " + config.string() + " --wait 20", folder / "write.txt");
    ASSERT_EQ(write, 0) << text_of(folder / "write.txt");
    EXPECT_NE(text_of(folder / "write.txt").find("confirmed by the module"), std::string::npos);
    EXPECT_EQ(file_bytes(memory), original);
    fs::remove_all(folder);
}

TEST(ReadWriteE2E, StreamModelThroughAFile)
{
    read_then_write(2);
}

TEST(ReadWriteE2E, BlockModelThroughAFile)
{
    read_then_write(0);
}

}  // namespace
