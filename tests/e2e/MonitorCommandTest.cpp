#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <cstring>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// lumtar-sim on a pseudo-terminal for the length of a test; its first output line is the device.
class SimulatedModule {
public:
    explicit SimulatedModule(const std::vector<std::string>& options)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{LUMTAR_SIM};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, LUMTAR_SIM, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
        char line[256] = {};
        if (output_ && std::fgets(line, sizeof line, output_))
            device_ = std::string(line, std::strcspn(line, "\n"));
    }
    ~SimulatedModule()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_)
            std::fclose(output_);
    }
    const std::string& device() const { return device_; }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    std::string device_;
};

struct CliRun {
    int exit_code = -1;
    std::string out;
};

CliRun run_cli(const std::string& arguments)
{
    CliRun run;
    FILE* pipe = ::popen((std::string(LUMTAR_CLI) + " --lang 2 " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    const int status = ::pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(MonitorCommand, PrintsOneLinePerAnsweredPollThenEnds)
{
    SimulatedModule module({"--model", "2"});
    ASSERT_FALSE(module.device().empty());
    const CliRun run = run_cli("monitor --port " + module.device() + " --count 3 --wait 30");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("Waiting for module ..."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Connection established"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("poll 1: inputs "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("poll 3: inputs "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("poll 4:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  [V]"), std::string::npos) << run.out;
}

TEST(MonitorCommand, EndsWithTheSessionOfASilentModule)
{
    SimulatedModule module({"--silent-after", "2"});
    ASSERT_FALSE(module.device().empty());
    const CliRun run = run_cli("monitor --port " + module.device() + " --wait 30");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_NE(run.out.find("poll 2:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("poll 3:"), std::string::npos) << run.out;
}

TEST(MonitorCommand, PortThatCannotBeOpened)
{
    const CliRun run = run_cli("monitor --port /nonexistent/lumtar-port --wait 1");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("Serial port error"), std::string::npos) << run.out;
}

TEST(MonitorCommand, GivesUpWhenNoModuleAnnouncesItself)
{
    SimulatedModule module({"--announce-ms", "0"});
    ASSERT_FALSE(module.device().empty());
    const CliRun run = run_cli("monitor --port " + module.device() + " --wait 1");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("No module found"), std::string::npos) << run.out;
}

}  // namespace
