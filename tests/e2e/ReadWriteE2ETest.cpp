/*
 * Round-trips a simulated module's memory through the read and write commands. read_then_write
 * starts the simulator with a memory file, waits for that file to appear and keeps its bytes. It
 * then reads the configuration into a file of fixed size, writes that file back, and requires the
 * memory to match the kept bytes exactly. The three tests run it for model codes 2, 0 and 1, the
 * last with an expander.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/CliRun.h"
#include "support/SimProcess.h"

namespace {

namespace fs = std::filesystem;
using lumtar::test::CliRun;
using lumtar::test::run_cli;
using lumtar::test::SimProcess;

std::vector<char> file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The module's memory read into a file and written back from it is the same memory.
void read_then_write(int model, bool expander = false)
{
    // The process id and model code keep this folder apart from concurrent runs and from other
    // models.
    const fs::path folder = fs::temp_directory_path() / ("lumtar-e2e-rw-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(model));
    fs::create_directories(folder);
    const fs::path memory = folder / "memory.bin";
    const fs::path config = folder / "module.kvx";
    std::vector<std::string> options{"--model", std::to_string(model), "--announce-ms", "200", "--memory-file",
                                     memory.string()};
    if (expander)
        options.push_back("--expander");
    SimProcess sim(LUMTAR_SIM, options);
    ASSERT_FALSE(sim.device().empty());
    // The simulator names its device first, then lays out its memory.
    for (int i = 0; i < 200 && !fs::exists(memory); ++i)
        ::usleep(10'000);
    // The loop above checks up to 200 times, 10 ms apart, about 2 seconds in all. If the file
    // never appears, this read gives an empty vector and the assertion ends the test.
    const std::vector<char> original = file_bytes(memory);
    ASSERT_FALSE(original.empty());

    const CliRun read = run_cli({"read", "--port", sim.device(), "-o", config.string(), "--wait", "20"});
    ASSERT_EQ(read.exit_code, 0) << read.output();
    // Every model tested must give a 7690-byte configuration file.
    EXPECT_EQ(fs::file_size(config), 7690u);
    EXPECT_NE(read.output().find("Configuration read"), std::string::npos) << read.output();

    const CliRun write = run_cli({"write", "--port", sim.device(), config.string(), "--wait", "20"});
    ASSERT_EQ(write.exit_code, 0) << write.output();
    EXPECT_NE(write.output().find("confirmed by the module"), std::string::npos) << write.output();
    EXPECT_EQ(file_bytes(memory), original);
    // The folder is removed only when every ASSERT has passed, because a failed ASSERT returns
    // from this function early.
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

// The expander's messages share the areas of inputs 1-4: the file must keep them apart.
TEST(ReadWriteE2E, ModuleWithAnExpanderThroughAFile)
{
    read_then_write(1, true);
}

}  // namespace
