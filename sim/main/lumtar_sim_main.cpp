// lumtar-sim: a simulated Vexa module on a pseudo-terminal. The first line of output is the
// device path to open as the serial port; the module serves it until the program is stopped.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/Pty.h"
#include "sim/BootRunner.h"
#include "sim/Bootloader.h"
#include "sim/DirectReplies.h"
#include "sim/EventOptions.h"
#include "sim/LineFaultOptions.h"
#include "sim/MemoryOptions.h"
#include "sim/PtyRunner.h"
#include "sim/SimModem.h"
#include "sim/SimModule.h"

namespace {

// Set only by the signal handler and read by the runners' stop predicates; std::sig_atomic_t keeps
// the handler's single write well defined.
volatile std::sig_atomic_t g_stop = 0;

void request_stop(int)
{
    g_stop = 1;
}

// SIGTERM, SIGINT and SIGHUP only raise the stop flag, so the runner's loop ends normally and main
// still closes the pseudo-terminal and removes the link.
void install_stop_handlers()
{
    struct sigaction action{};
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// Points the link at the slave device, replacing an old link but never a real file.
bool make_link(const std::string& link, const std::string& target)
{
    // lstat examines the link itself rather than what it points to, so a dangling old link is
    // still found and replaced; a path that does not exist goes straight on to symlink.
    struct stat info{};
    if (::lstat(link.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) {
            std::cerr << "lumtar-sim: " << link << " exists and is not a symbolic link\n";
            return false;
        }
        ::unlink(link.c_str());
    }
    if (::symlink(target.c_str(), link.c_str()) != 0) {
        std::cerr << "lumtar-sim: cannot create " << link << ": " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

// An empty dialect (no --boot) keeps the module mode, and a type of -1 means the chosen dialect's
// default type byte.
struct BootSetup {
    std::string dialect;  // empty: a module, not a bootloader
    int type = -1;
    std::string fault = "none";
    std::string dump;
};

void add_boot_options(CLI::App& app, BootSetup& setup)
{
    app.add_option("--boot", setup.dialect, "Play a bootloader of this dialect instead of a module")
        ->check(CLI::IsMember({"packet", "page"}));
    app.add_option("--boot-type", setup.type, "The one type byte the bootloader accepts (default 110 packet, 100 page)")
        ->check(CLI::Range(0, 255));
    // The check rejects any name boot_fault_named does not recognise, which is what lets
    // boot_options dereference its result without testing it.
    app.add_option("--boot-fault", setup.fault,
                   "Bootloader fault: none, silence, nak-once, bad-checksum-once, status-fail, crc-once, "
                   "crc-always, late-s")
        ->check([](const std::string& name) { return lumtar::sim::boot_fault_named(name) ? "" : "unknown fault"; })
        ->capture_default_str();
    app.add_option("--boot-dump", setup.dump, "On exit, write the image the bootloader received to this file");
}

// The module's own faults as a bootloader has them: deaf hears nothing, and the wrong checksum
// spoils the dialect's check (the packet dialect never resends, so once is for good).
lumtar::sim::BootOptions boot_options(const BootSetup& setup, const lumtar::sim::SimOptions& module, bool wrong_checksum)
{
    using namespace lumtar::sim;
    BootOptions options;
    // Anything other than "page" is the packet dialect; the --boot check admits only the two
    // names.
    options.dialect = setup.dialect == "page" ? BootDialect::Page : BootDialect::Packet;
    // For example, --boot page without --boot-type accepts 100, and --boot packet accepts 110; an
    // explicit --boot-type 0 is kept, because only -1 falls back.
    options.accepted_type = static_cast<std::uint8_t>(
        setup.type >= 0 ? setup.type : (options.dialect == BootDialect::Page ? 100 : 110));
    options.fault = *boot_fault_named(setup.fault);
    // An explicit --boot-fault wins; the memory options' wrong checksum only picks a fault when
    // none was asked for.
    if (wrong_checksum && options.fault == BootFault::None)
        options.fault = options.dialect == BootDialect::Page ? BootFault::CrcAlways : BootFault::BadChecksumOnce;
    options.wire_baud = module.wire_baud;
    options.line = module.line;
    // The module's deaf flag overrides whatever deaf_after the line-fault options set.
    if (module.deaf)
        options.line.deaf_after = 0;
    return options;
}

// Serves a bootloader until stopped or its line drops, then leaves what it received in the dump file.
int serve_bootloader(lumtar::Pty& pty, const BootSetup& setup, const lumtar::sim::BootOptions& options)
{
    using namespace lumtar::sim;
    // The bootloader's clock starts from the steady nanosecond time, and run() keeps serving until
    // the predicate sees the stop flag or returns an error code.
    Bootloader bootloader(options, steady_now_ns());
    BootRunner runner(bootloader, pty);
    const int error = runner.run([] { return g_stop != 0; });
    // The dump is written even when run() failed, so an interrupted transfer still leaves what had
    // arrived; trunc replaces any earlier file.
    if (!setup.dump.empty()) {
        std::ofstream out(setup.dump, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bootloader.memory().data()),
                  static_cast<std::streamsize>(bootloader.memory().size()));
    }
    return error;
}

}  // namespace

// Parses the options, opens a pseudo-terminal, prints its slave path, then serves either a
// bootloader or a module on it until stopped. Returns 2 on a bad command line, 1 when the pty, the
// link or the runner fails, and 0 otherwise.
int main(int argc, char** argv)
{
    using namespace lumtar;
    sim::SimOptions options;
    std::string link;
    // 0 stands for an option that was not given, so --model-char with a NUL character leaves the
    // model's own identity character.
    char model_char = 0;

    CLI::App app{"lumtar-sim: a simulated Vexa GSM module on a pseudo-terminal. Prints the device "
                 "path on its first line and serves it until stopped (SIGTERM or Ctrl+C)."};
    app.add_option("--model", options.model, "Model code: 0 Vexa2.0, 1 Vexa3.0, 2 Vexa4.0, 3 Vexa5.0, "
                                              "4 Vexa4.0 GATE, 5 Vexa4.0+, 6 Vexa3.5")
        ->check(CLI::Range(0, 6))->capture_default_str();
    app.add_option("--version", options.version, "Firmware version, digit.digit digit")
        ->check([](const std::string& v) { return sim::valid_version(v) ? "" : "expected a version like 3.71"; })
        ->capture_default_str();
    app.add_option("--model-char", model_char, "Identity character sent instead of the model's own");
    app.add_flag("--ps", options.ps_variant, "The -PS variant");
    app.add_flag("--expander", options.expander, "Input expander fitted");
    app.add_flag("--psu", options.power_supply_unit, "Power-supply unit connected");
    app.add_option("--psu-absent-after", options.power_supply_absent_after,
                   "Fault: the power-supply unit answers N of its polls, then reports itself absent");
    app.add_flag("--ext-module", options.extensions[0], "Model 5: external (camera) module present");
    app.add_flag("--keypad1", options.extensions[1], "Model 5: keypad display 1 present");
    app.add_flag("--keypad2", options.extensions[2], "Model 5: keypad display 2 present");
    app.add_option("--phone-fw", options.phone_firmware, "Phone firmware text (20 characters at most)")
        ->capture_default_str();
    app.add_option("--announce-ms", options.announce_period_ms, "Announcement period in ms")
        ->capture_default_str();
    app.add_flag("--crlf", options.announce_crlf, "Ends each announcement with CR LF instead of CR");
    app.add_flag("--deaf", options.deaf, "Fault: keeps announcing, never hears the reply (a bootloader: hears nothing)");
    app.add_option("--silent-after", options.silent_after, "Fault: answers N polls, then falls silent");
    app.add_flag("--garbage", options.garbage, "Fault: stray bytes before every acknowledgement");
    app.add_option("--disconnect-after", options.disconnect_after,
                   "Fault: answers N polls, then closes the line and exits");
    sim::add_line_fault_options(app, options.line);
    app.add_option("--wire-rate", options.wire_baud,
                   "Bytes cross the line at this baud rate, 10 bits each (e.g. 9600); default 1 ms per byte")
        ->check(CLI::Range(300, 1'000'000));
    app.add_option("--link", link, "Also make this symbolic link to the device");
    sim::MemorySetup memory_setup;
    sim::add_memory_options(app, memory_setup);
    sim::EventSetup event_setup;
    sim::add_event_options(app, event_setup);
    sim::DirectSetup direct_setup;
    sim::add_direct_options(app, direct_setup);
    sim::ModemSetup modem_setup;
    sim::add_modem_options(app, modem_setup);
    BootSetup boot_setup;
    add_boot_options(app, boot_setup);
    // Help requests throw a ParseError whose exit code is 0 and return what app.exit gives; any
    // real parse error ends with 2 after app.exit prints it.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return e.get_exit_code() == 0 ? code : 2;
    }
    if (model_char != 0)
        options.model_character = static_cast<std::uint8_t>(model_char);

    Pty pty;
    if (const int error = pty.open()) {
        std::cerr << "lumtar-sim: cannot create a pseudo-terminal: " << std::strerror(error) << '\n';
        return 1;
    }
    // The link is made before the path is printed, so a reader that waits for the first line can
    // use either name at once.
    if (!link.empty() && !make_link(link, pty.slave_path()))
        return 1;
    // std::endl flushes, so the path reaches a piped reader immediately rather than sitting in a
    // buffer while the runner loops.
    std::cout << pty.slave_path() << std::endl;

    // Handlers go in only after the pty and link exist, so a signal before this point ends the
    // process with the default action.
    install_stop_handlers();
    // In bootloader mode only the wire rate, the line faults, the deaf flag and the memory
    // options' wrong checksum are taken from the module options; the module and its attachments
    // are never built.
    if (!boot_setup.dialect.empty()) {
        const int error = serve_bootloader(
            pty, boot_setup, boot_options(boot_setup, options, memory_setup.faults.wrong_checksum));
        pty.close();
        if (!link.empty())
            ::unlink(link.c_str());
        return error == 0 ? 0 : 1;
    }
    // Memory, events, direct commands and the modem are attached before the runner starts, and all
    // stay in scope until run() returns.
    sim::SimModule module(options, sim::steady_now_ms());
    const auto memory = sim::attach_memory(module, options, memory_setup);
    const auto events = sim::attach_events(module, options, event_setup);
    sim::DirectCommands direct(direct_setup);
    direct.attach(module);
    if (!direct_setup.log_file.empty())
        direct.on_done = [&direct_setup](const std::string& line) {
            std::ofstream(direct_setup.log_file, std::ios::app) << line << '\n';
        };
    sim::SimModem modem(options, modem_setup);
    modem.attach(module);
    sim::PtyRunner runner(module, pty);
    const int error = runner.run([] { return g_stop != 0; });

    // The link is removed on both the error and the normal path, after the pty is closed.
    pty.close();
    if (!link.empty())
        ::unlink(link.c_str());
    if (error != 0) {
        std::cerr << "lumtar-sim: " << std::strerror(error) << '\n';
        return 1;
    }
    return 0;
}
