// Every module operation of lumtar-cli against a fresh lumtar-sim with one fault each: the exit
// code, the message, an end within the operation's time-outs (a run still going at its bound is
// killed and fails as a hang), and a destination file that a failed operation leaves as it was.
// One ctest test per cell, so that ctest -j runs them side by side.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "firmware/FirmwareFiles.h"
#include "support/CliRun.h"
#include "support/SimProcess.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Each module operation covered by the matrix; each needs exactly one row in kOperations,
// otherwise operation() throws.
enum class Op { Info, Monitor, Status, Read, Write, Events, ClearEvents, SetTime, Pin, Sms, Outputs, RestartCodes,
                Picture, Flash };
// Each fault the simulator can inject; each needs one row in kFaults, otherwise fault_switch()
// throws.
enum class Fault { Deaf, DeafInSession, Silent, Garbage, Disconnect, WrongChecksum, WrongPassword, Truncated, Late };

// What the cell's file is to the operation.
enum class FileRole { None, Destination, Input };

// Describes how to run one operation: the simulator options for the module it needs, the command
// line, the part its file plays, where the reply faults hit, and the time limits. A FaultSwitch is
// applied to it by module_options().
struct Operation {
    // Key used by operation() to find this row from a Cell.
    Op op;
    // Forms the first half of each cell's test name and folder name, so it must contain only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> module;   // lumtar-sim options for the module the operation needs
    std::vector<std::string> command;  // lumtar-cli arguments; "FILE" stands for the cell's file
    // Decides what prepare_file() puts in the cell's folder and whether the test compares the file
    // afterwards.
    FileRole file;
    const char* fault_at;    // the reply the reply faults hit (--fault-at); nullptr: the operation's command
    std::uint32_t cut;       // bytes of that reply before silence, disconnection or truncation
    // Well beyond the program's first wait for that reply (a wait of N ms is N / 2 rounds of a
    // 2 ms pause that lasts 3 ms or more, so 1.5 N and longer on a busy machine): three times N.
    // Only the live status keeps polling meanwhile, so only there does the delay cost time: the
    // monitor's late poll reply lands within the session, the GSM status's beyond five polls.
    std::uint32_t late_ms;
    // The longest the operation's time-outs allow, with a margin: the deaf module's whole --wait,
    // the erase's end-mark wait of 250 single-byte reads, the bootloader's 20 s.
    milliseconds bound;
};

// Small numbers everywhere: three events, a short SMS delay, a 300-byte firmware image.
const Operation kOperations[] = {
    {Op::Info, "Info", {}, {"info"}, FileRole::None, "opening", 2, 6000, milliseconds(15000)},
    {Op::Monitor, "Monitor", {}, {"monitor", "--count", "2"}, FileRole::None, "t", 1, 1000, milliseconds(20000)},
    {Op::Status, "Status", {}, {"status"}, FileRole::None, "p", 1, 12000, milliseconds(40000)},
    {Op::Read, "Read", {}, {"read", "-o", "FILE"}, FileRole::Destination, nullptr, 100, 7500, milliseconds(40000)},
    {Op::Write, "Write", {}, {"write", "FILE"}, FileRole::Input, nullptr, 1, 8000, milliseconds(45000)},
    {Op::Events, "Events", {"--events", "3"}, {"events", "--export", "FILE"}, FileRole::Destination, nullptr, 5, 7500,
     milliseconds(40000)},
    {Op::ClearEvents, "ClearEvents", {}, {"clear-events", "--yes"}, FileRole::None, nullptr, 1, 1000,
     milliseconds(60000)},
    {Op::SetTime, "SetTime", {}, {"set-time"}, FileRole::None, nullptr, 0, 6000, milliseconds(20000)},
    {Op::Pin, "Pin", {}, {"pin"}, FileRole::None, nullptr, 1, 30000, milliseconds(45000)},
    {Op::Sms, "Sms", {"--sms-delay", "300"}, {"sms", "Test"}, FileRole::None, nullptr, 0, 3000, milliseconds(20000)},
    {Op::Outputs, "Outputs", {}, {"outputs", "O1"}, FileRole::None, nullptr, 0, 1000, milliseconds(20000)},
    {Op::RestartCodes, "RestartCodes", {}, {"restart-codes", "--yes"}, FileRole::None, nullptr, 0, 6000,
     milliseconds(20000)},
    {Op::Picture, "Picture", {"--model", "5", "--ext-module"}, {"picture", "1", "-o", "FILE"}, FileRole::Destination,
     nullptr, 50, 12000, milliseconds(30000)},
    {Op::Flash, "Flash", {"--boot", "packet"}, {"flash", "FILE", "--yes"}, FileRole::Input, nullptr, 0, 25000,
     milliseconds(45000)},
};

// How a fault is switched on in lumtar-sim.
enum class Value { None, Zero, Seed, Cut, Late };
// Maps a Fault to its simulator option and to the kind of value that follows it. module_options()
// turns the Value into the actual argument.
struct FaultSwitch {
    Fault fault;
    const char* name;
    const char* option;
    Value value;
};
// The names form the second half of each test name; Silent is named SilentAfterBytes after its
// option.
const FaultSwitch kFaults[] = {
    {Fault::Deaf, "Deaf", "--deaf", Value::None},
    {Fault::DeafInSession, "DeafInSession", "--deaf-after", Value::Zero},
    {Fault::Silent, "SilentAfterBytes", "--silent-after-bytes", Value::Cut},
    {Fault::Garbage, "Garbage", "--garbage-seed", Value::Seed},
    {Fault::Disconnect, "Disconnect", "--disconnect-after-bytes", Value::Cut},
    {Fault::WrongChecksum, "WrongChecksum", "--wrong-checksum", Value::None},
    {Fault::WrongPassword, "WrongPassword", "--wrong-password", Value::None},
    {Fault::Truncated, "Truncated", "--truncate-reply", Value::Cut},
    {Fault::Late, "Late", "--late-reply", Value::Late},
};

// The expected outcome of one operation under one fault. Where the fault cannot touch the
// operation, `why` says so and the operation's normal outcome is expected.
struct Cell {
    // The operation and fault pick the Operation and FaultSwitch rows. A pair must appear exactly
    // once, which the table test checks.
    Op op;
    Fault fault;
    // 0 for the operation's normal success, 1 for a failure.
    int exit_code;
    // Text that must appear anywhere in standard output or standard error.
    const char* text;
    // Empty by default; when set, it is printed after the cell's timing line.
    const char* why = "";
};

// Shared message texts, expected in many cells.
constexpr const char* kCable = "Problem with the cable communication";
constexpr const char* kPortError = "Serial port error";
constexpr const char* kLost = "Connection lost, try again";
constexpr const char* kNotAnswering = "Module not answering";
constexpr const char* kCommandNotAnswered = "Module is not answering.....";
// Not an expected output: used as the `why` of cells where the fault has nothing to act on.
constexpr const char* kNoChecksum = "Only configuration writes and firmware carry a checksum";
constexpr const char* kNoPassword = "Only the configuration read asks for the password";

// One row per operation and fault, 14 × 9 = 126 in all. Each row becomes one parameterised test. A
// row with exit 0 expects the operation's normal success text.
const Cell kCells[] = {
    {Op::Info, Fault::Deaf, 1, kCable},
    {Op::Info, Fault::DeafInSession, 0, "Model: Vexa4.0", "the opening is heard; only the phone query goes unheard"},
    {Op::Info, Fault::Silent, 1, kCable},
    {Op::Info, Fault::Garbage, 1, "Connection trouble, check cable"},
    {Op::Info, Fault::Disconnect, 1, kPortError},
    {Op::Info, Fault::WrongChecksum, 0, "Model: Vexa4.0", kNoChecksum},
    {Op::Info, Fault::WrongPassword, 0, "Model: Vexa4.0", kNoPassword},
    {Op::Info, Fault::Truncated, 1, kCable},
    {Op::Info, Fault::Late, 1, kCable},

    {Op::Monitor, Fault::Deaf, 1, kCable},
    {Op::Monitor, Fault::DeafInSession, 1, kLost},
    {Op::Monitor, Fault::Silent, 1, kLost},
    {Op::Monitor, Fault::Garbage, 0, "poll 2:"},
    {Op::Monitor, Fault::Disconnect, 1, kPortError},
    {Op::Monitor, Fault::WrongChecksum, 0, "poll 2:", kNoChecksum},
    {Op::Monitor, Fault::WrongPassword, 0, "poll 2:", kNoPassword},
    {Op::Monitor, Fault::Truncated, 0, "poll 2:"},
    {Op::Monitor, Fault::Late, 0, "poll 2:"},

    {Op::Status, Fault::Deaf, 1, kCable},
    {Op::Status, Fault::DeafInSession, 1, kLost},
    {Op::Status, Fault::Silent, 1, kLost},
    {Op::Status, Fault::Garbage, 0, "poll 1"},
    {Op::Status, Fault::Disconnect, 1, kPortError},
    {Op::Status, Fault::WrongChecksum, 0, "poll 1", kNoChecksum},
    {Op::Status, Fault::WrongPassword, 0, "poll 1", kNoPassword},
    {Op::Status, Fault::Truncated, 0, "poll 1"},
    {Op::Status, Fault::Late, 1, kLost, "the polls queued behind the late reply go unanswered"},

    {Op::Read, Fault::Deaf, 1, kCable},
    {Op::Read, Fault::DeafInSession, 1, kNotAnswering},
    {Op::Read, Fault::Silent, 1, "Error reading settings !"},
    {Op::Read, Fault::Garbage, 1, kNotAnswering},
    {Op::Read, Fault::Disconnect, 1, kPortError},
    {Op::Read, Fault::WrongChecksum, 0, "Configuration read", kNoChecksum},
    {Op::Read, Fault::WrongPassword, 1, "Passwords do not match, impossible to read!"},
    {Op::Read, Fault::Truncated, 1, "Error reading settings !"},
    {Op::Read, Fault::Late, 1, kNotAnswering},

    {Op::Write, Fault::Deaf, 1, kCable},
    {Op::Write, Fault::DeafInSession, 1, kNotAnswering},
    {Op::Write, Fault::Silent, 1, "Configuration not saved!", "no checksum after the image: retry declined"},
    {Op::Write, Fault::Garbage, 1, kNotAnswering},
    {Op::Write, Fault::Disconnect, 1, kPortError},
    {Op::Write, Fault::WrongChecksum, 1, "Configuration not saved!"},
    {Op::Write, Fault::WrongPassword, 0, "confirmed by the module", kNoPassword},
    {Op::Write, Fault::Truncated, 1, "Configuration not saved!", "no checksum after the image: retry declined"},
    {Op::Write, Fault::Late, 1, kNotAnswering},

    {Op::Events, Fault::Deaf, 1, kCable},
    {Op::Events, Fault::DeafInSession, 1, kNotAnswering},
    {Op::Events, Fault::Silent, 1, "Error reading event"},
    {Op::Events, Fault::Garbage, 1, kNotAnswering},
    {Op::Events, Fault::Disconnect, 1, kPortError},
    {Op::Events, Fault::WrongChecksum, 0, "Events read, number 3", kNoChecksum},
    {Op::Events, Fault::WrongPassword, 0, "Events read, number 3", kNoPassword},
    {Op::Events, Fault::Truncated, 1, "Error reading event"},
    {Op::Events, Fault::Late, 1, kNotAnswering},

    {Op::ClearEvents, Fault::Deaf, 1, kCable},
    {Op::ClearEvents, Fault::DeafInSession, 1, kNotAnswering},
    {Op::ClearEvents, Fault::Silent, 1, "Error occured while deleting"},
    {Op::ClearEvents, Fault::Garbage, 1, kNotAnswering},
    {Op::ClearEvents, Fault::Disconnect, 1, kPortError},
    {Op::ClearEvents, Fault::WrongChecksum, 0, "Events memory deleted", kNoChecksum},
    {Op::ClearEvents, Fault::WrongPassword, 0, "Events memory deleted", kNoPassword},
    {Op::ClearEvents, Fault::Truncated, 1, "Erasing memory aborted !", "then 250 reads for the end mark"},
    {Op::ClearEvents, Fault::Late, 1, kNotAnswering},

    {Op::SetTime, Fault::Deaf, 1, kCable},
    {Op::SetTime, Fault::DeafInSession, 1, kCommandNotAnswered},
    {Op::SetTime, Fault::Silent, 1, kCommandNotAnswered},
    {Op::SetTime, Fault::Garbage, 1, kCommandNotAnswered},
    {Op::SetTime, Fault::Disconnect, 1, kPortError},
    {Op::SetTime, Fault::WrongChecksum, 0, "Time set", kNoChecksum},
    {Op::SetTime, Fault::WrongPassword, 0, "Time set", kNoPassword},
    {Op::SetTime, Fault::Truncated, 1, kCommandNotAnswered},
    {Op::SetTime, Fault::Late, 1, kCommandNotAnswered},

    {Op::Pin, Fault::Deaf, 1, kCable},
    {Op::Pin, Fault::DeafInSession, 1, kCommandNotAnswered},
    {Op::Pin, Fault::Silent, 1, kCommandNotAnswered, "acknowledged, then no result byte"},
    {Op::Pin, Fault::Garbage, 1, kCommandNotAnswered},
    {Op::Pin, Fault::Disconnect, 1, kPortError},
    {Op::Pin, Fault::WrongChecksum, 0, "PIN code correct or not required", kNoChecksum},
    {Op::Pin, Fault::WrongPassword, 0, "PIN code correct or not required", kNoPassword},
    {Op::Pin, Fault::Truncated, 1, kCommandNotAnswered, "acknowledged, then no result byte"},
    {Op::Pin, Fault::Late, 1, kCommandNotAnswered},

    {Op::Sms, Fault::Deaf, 1, kCable},
    {Op::Sms, Fault::DeafInSession, 1, kCommandNotAnswered},
    {Op::Sms, Fault::Silent, 1, kCommandNotAnswered},
    {Op::Sms, Fault::Garbage, 1, kCommandNotAnswered},
    {Op::Sms, Fault::Disconnect, 1, kPortError},
    {Op::Sms, Fault::WrongChecksum, 0, "Sms sent", kNoChecksum},
    {Op::Sms, Fault::WrongPassword, 0, "Sms sent", kNoPassword},
    {Op::Sms, Fault::Truncated, 1, kCommandNotAnswered},
    {Op::Sms, Fault::Late, 1, kCommandNotAnswered},

    {Op::Outputs, Fault::Deaf, 1, kCable},
    {Op::Outputs, Fault::DeafInSession, 1, kCommandNotAnswered, "the next idle poll goes unanswered"},
    {Op::Outputs, Fault::Silent, 1, kCommandNotAnswered, "the next idle poll goes unanswered"},
    {Op::Outputs, Fault::Garbage, 0, "Connection established", "the output command has no reply to spoil"},
    {Op::Outputs, Fault::Disconnect, 1, kPortError, "the line drops at the next idle poll"},
    {Op::Outputs, Fault::WrongChecksum, 0, "Connection established", kNoChecksum},
    {Op::Outputs, Fault::WrongPassword, 0, "Connection established", kNoPassword},
    {Op::Outputs, Fault::Truncated, 0, "Connection established", "the output command has no reply to cut"},
    {Op::Outputs, Fault::Late, 0, "Connection established", "the output command has no reply to delay"},

    {Op::RestartCodes, Fault::Deaf, 1, kCable},
    {Op::RestartCodes, Fault::DeafInSession, 1, "The problem with resetting codes"},
    {Op::RestartCodes, Fault::Silent, 1, "The problem with resetting codes"},
    {Op::RestartCodes, Fault::Garbage, 1, "The problem with resetting codes"},
    {Op::RestartCodes, Fault::Disconnect, 1, kPortError},
    {Op::RestartCodes, Fault::WrongChecksum, 0, "Deleted codes, master code: 3826", kNoChecksum},
    {Op::RestartCodes, Fault::WrongPassword, 0, "Deleted codes, master code: 3826", kNoPassword},
    {Op::RestartCodes, Fault::Truncated, 1, "The problem with resetting codes"},
    {Op::RestartCodes, Fault::Late, 1, "The problem with resetting codes"},

    {Op::Picture, Fault::Deaf, 1, kCable},
    {Op::Picture, Fault::DeafInSession, 1, "No answer"},
    {Op::Picture, Fault::Silent, 1, "Reading picture error"},
    {Op::Picture, Fault::Garbage, 1, "No answer"},
    {Op::Picture, Fault::Disconnect, 1, kPortError},
    {Op::Picture, Fault::WrongChecksum, 0, "Picture pic.jpg saved", kNoChecksum},
    {Op::Picture, Fault::WrongPassword, 0, "Picture pic.jpg saved", kNoPassword},
    {Op::Picture, Fault::Truncated, 1, "Reading picture error"},
    {Op::Picture, Fault::Late, 1, "No answer"},

    {Op::Flash, Fault::Deaf, 1, "Boot loader did not answer"},
    {Op::Flash, Fault::DeafInSession, 1, "Boot loader did not answer", "a bootloader has no session: deaf from the start"},
    {Op::Flash, Fault::Silent, 1, "Nieudane wyslanie polecenia DOWNLOAD"},
    {Op::Flash, Fault::Garbage, 1, "Nieudane wyslanie polecenia DOWNLOAD"},
    {Op::Flash, Fault::Disconnect, 1, kPortError, "the module port cannot be opened again"},
    {Op::Flash, Fault::WrongChecksum, 1, "Nieudane odebranie pakietu"},
    {Op::Flash, Fault::WrongPassword, 0, "Update completed successfully", "a bootloader asks for no password"},
    {Op::Flash, Fault::Truncated, 1, "Nieudane wyslanie polecenia DOWNLOAD"},
    {Op::Flash, Fault::Late, 1, "Nieudane wyslanie polecenia DOWNLOAD"},
};

// Linear search over the 14 rows. A missing Op is a broken table, so it throws rather than running
// a cell with no settings.
const Operation& operation(Op op)
{
    for (const Operation& o : kOperations)
        if (o.op == op)
            return o;
    throw std::logic_error("operation missing from the table");
}

// Linear search over kFaults; throws for a fault not in the table.
const FaultSwitch& fault_switch(Fault fault)
{
    for (const FaultSwitch& f : kFaults)
        if (f.fault == fault)
            return f;
    throw std::logic_error("fault missing from the table");
}

// Builds the simulator's arguments: the announce interval, the operation's module options, the
// fault option with its value, then --fault-at when the operation names a reply. For Read under
// Silent this gives {"--announce-ms", "300", "--silent-after-bytes", "100"}.
std::vector<std::string> module_options(const Operation& o, const FaultSwitch& f)
{
    // A module that announces itself often keeps the wait before each session short.
    std::vector<std::string> options{"--announce-ms", "300"};
    options.insert(options.end(), o.module.begin(), o.module.end());
    options.push_back(f.option);
    // Indexed by Value: None→"", Zero→"0", Seed→"7", Cut→o.cut, Late→o.late_ms. The order must
    // follow the enum's order, or faults get the wrong number.
    const std::string values[] = {"", "0", "7", std::to_string(o.cut), std::to_string(o.late_ms)};
    // Options with no value, such as --deaf, add nothing after them.
    if (f.value != Value::None)
        options.push_back(values[static_cast<int>(f.value)]);
    // Only Info, Monitor and Status name a reply, so only their faults are aimed at it.
    if (o.fault_at != nullptr)
        options.insert(options.end(), {"--fault-at", o.fault_at});
    return options;
}

// Reads the whole file in binary. A file that does not exist reads as an empty string, so a
// removed destination also differs from kOldContents.
std::string file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites any earlier contents. The temporary stream is flushed and closed at the end of the
// statement, so the file is complete before the simulator starts.
void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// For example "Read_SilentAfterBytes". It serves as the GoogleTest name and as the folder suffix,
// so the same cell always gets the same name.
std::string cell_name(const Cell& cell)
{
    return std::string(operation(cell.op).name) + "_" + fault_switch(cell.fault).name;
}

// Names the cell in GoogleTest's messages instead of dumping its bytes.
void PrintTo(const Cell& cell, std::ostream* out)
{
    *out << cell_name(cell);
}

// Each cell gets its own temporary folder: SetUp creates it, prepare_file fills it, and TearDown
// removes it with everything the run wrote.
class FaultMatrixE2E : public ::testing::TestWithParam<Cell> {
protected:
    void SetUp() override
    {
        // The process id and the cell name keep cells that ctest runs side by side from sharing a
        // folder.
        folder_ = fs::temp_directory_path() /
                  ("lumtar-fault-" + std::to_string(::getpid()) + "-" + cell_name(GetParam()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The cell's file as the operation finds it: an old file in the destination's place, a
    // configuration of the module's model, or a small firmware file for the packet dialect.
    fs::path prepare_file(FileRole role, Op op)
    {
        // The flash input is named image.flsh; every other operation uses a plain "file".
        const fs::path file = folder_ / (op == Op::Flash ? "image.flsh" : "file");
        // A destination starts with known old bytes, so the check afterwards can tell an untouched
        // file from a rewritten one.
        if (role == FileRole::Destination)
            write_file(file, kOldContents);
        // Two CLI runs build the input: a new configuration for the model, then the SIM PIN set in
        // it. A failing run is recorded, but the cell still runs.
        if (role == FileRole::Input && op == Op::Write) {
            // The write refuses a configuration without a SIM PIN before it sends anything.
            for (const test::CliRun& made : {test::run_cli({"new", "Vexa4.0", "-o", file.string()}),
                                             test::run_cli({"set", file.string(), "options.sim_pin=1234"})})
                EXPECT_EQ(made.exit_code, 0) << made.output();
        }
        // The flash input is a firmware file built by the firmware_test helpers from a 300-byte
        // counting image.
        if (role == FileRole::Input && op == Op::Flash) {
            const auto bytes = firmware_test::firmware_bytes(firmware_test::counting_image(300), 110);
            write_file(file, std::string(bytes.begin(), bytes.end()));
        }
        return file;
    }

    // Compared with the destination's bytes after the run.
    static constexpr const char* kOldContents = "kept from before the run\n";
    fs::path folder_;
};

TEST_P(FaultMatrixE2E, Cell)
{
    const Cell& cell = GetParam();
    const Operation& o = operation(cell.op);
    // Prepared before the simulator starts, so the file is ready when the command reads it or must
    // leave it alone.
    const fs::path file = prepare_file(o.file, o.op);

    test::SimProcess sim(LUMTAR_SIM, module_options(o, fault_switch(cell.fault)));
    ASSERT_FALSE(sim.device().empty());
    std::vector<std::string> arguments;
    // Every "FILE" placeholder is replaced by the cell's file path; other arguments pass through
    // unchanged.
    for (const std::string& argument : o.command)
        arguments.push_back(argument == "FILE" ? file.string() : argument);
    arguments.insert(arguments.end(), {"--port", sim.device()});
    // Every operation except Flash gets --wait 6; the flash command runs with no --wait. Each
    // Operation's bound must cover whatever wait applies.
    if (o.op != Op::Flash)
        arguments.insert(arguments.end(), {"--wait", "6"});

    // Timed around the whole child run so the report shows how close each cell came to its bound.
    const auto start = std::chrono::steady_clock::now();
    const test::CliRun run = test::run_cli(arguments, o.bound);
    const auto taken = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    // One line per cell on standard output, pass or fail, for reading timings in the log.
    // `*cell.why` tests its first character, since `why` defaults to "".
    std::cout << "[ cell     ] " << cell_name(cell) << ": exit " << run.exit_code << " after " << taken.count()
              << " ms" << (*cell.why ? std::string(" (") + cell.why + ")" : std::string()) << std::endl;
    // Puts the time into GoogleTest's XML report as a property of this test.
    RecordProperty("taken_ms", static_cast<int>(taken.count()));

    EXPECT_EQ(run.exit_code, cell.exit_code) << run.output();
    EXPECT_NE(run.output().find(cell.text), std::string::npos) << "expected \"" << cell.text << "\"\n" << run.output();
    // Only destination files are checked. After a failure they must still hold the old bytes;
    // after a success the old bytes must have been replaced. Input files are not checked.
    if (o.file == FileRole::Destination) {
        if (cell.exit_code != 0) {
            EXPECT_EQ(file_bytes(file), kOldContents) << "a failed " << o.name << " changed its destination file";
        } else {
            EXPECT_NE(file_bytes(file), kOldContents) << o.name << " succeeded without writing its destination file";
        }
    }
}

// Turns each kCells row into one test with cell_name as its suffix, for example
// FaultMatrix/FaultMatrixE2E.Cell/Read_Truncated.
INSTANTIATE_TEST_SUITE_P(FaultMatrix, FaultMatrixE2E, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return cell_name(info.param); });

// Every operation meets every fault: a cell missing from the table is a hole, not a pass.
TEST(FaultMatrixE2ETable, EveryOperationMeetsEveryFault)
{
    // Every Operation is paired with every FaultSwitch.
    for (const Operation& o : kOperations)
        for (const FaultSwitch& f : kFaults) {
            // Must be exactly 1. Zero leaves the pair untested. Two would be a contradictory row
            // and would also give two tests the same name.
            int found = 0;
            for (const Cell& cell : kCells)
                found += cell.op == o.op && cell.fault == f.fault ? 1 : 0;
            EXPECT_EQ(found, 1) << o.name << " x " << f.name;
        }
}

}  // namespace
}  // namespace lumtar
