/*
 * Registers the command-line options that fill a LineFaults. Each option writes straight into its
 * field, and an option left unset keeps the field's default, so no fault applies.
 */
#include "sim/LineFaultOptions.h"

#include <CLI/CLI.hpp>

namespace lumtar::sim {

void add_line_fault_options(CLI::App& app, LineFaults& faults)
{
    // Goes into faults.commands: FaultyLine::names matches single characters against it, and the
    // exact word "opening" selects the session opening instead.
    app.add_option("--fault-at", faults.commands,
                   "Which reply the reply faults below hit: the first reply to one of these command characters "
                   "(e.g. \"t\" for the idle poll), or \"opening\" for the session opening; default: the first "
                   "command that is not part of the idle round, the opening or the goodbye. A bootloader: its "
                   "first reply to the download");
    // Counted from the first byte heard, unlike the reply faults, which count from the faulty
    // reply.
    app.add_option("--deaf-after", faults.deaf_after,
                   "Fault: in a session (a bootloader: at all) hears N bytes from the program, then nothing; "
                   "0 ignores every command");
    app.add_option("--silent-after-bytes", faults.silent_after,
                   "Fault: sends N bytes of the faulty reply, then nothing for good");
    app.add_option("--disconnect-after-bytes", faults.disconnect_after,
                   "Fault: sends N bytes of the faulty reply, then closes the line and exits");
    app.add_option("--truncate-reply", faults.truncate_after,
                   "Fault: the faulty reply stops after N bytes; the replies after it are whole");
    app.add_option("--garbage-seed", faults.garbage_seed,
                   "Fault: the faulty reply comes as random bytes, the same for the same seed");
    app.add_option("--late-reply", faults.late_ms, "Fault: the faulty reply starts MS milliseconds late");
}

}  // namespace lumtar::sim
