/*
 * Turns a system error number and the facts gathered about a port into lines of advice.
 * diagnose_open_failure looks the error up in kRules and runs that rule's advisor, which appends
 * lines made of a catalogue key and an optional trailing text; an error with no rule gets one
 * generic line. diagnose_port foresees the error without opening the port. The two report
 * functions put a fixed text first and flatten the lines into it with append_diagnosis.
 */
#include "link/PortDoctor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>

#include "base/MessageKeys.h"

namespace lumtar {

namespace {

using Holder = PortLock::Holder;

// Puts ", " only between items: "a" and "b" give "a, b", and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// An empty argument adds no text part, so the line is the key alone.
void advise(Diagnosis& lines, int key, std::string argument = {})
{
    Message line = Message::key(key);
    if (!argument.empty())
        line.then_text(std::move(argument));
    lines.push_back(std::move(line));
}

void missing(const PortFacts& facts, Diagnosis& lines)
{
    advise(lines, ids::kDeviceMissing);
    // With no ports at all, the no-ports line replaces the list of present ports.
    if (facts.present.empty()) {
        advise(lines, ids::kNoPortsPresent);
        return;
    }
    std::vector<std::string> names;
    for (const SerialPortEntry& port : facts.present)
        names.push_back(port.display_name());
    advise(lines, ids::kPortsPresent, joined(names));
}

// Joining the device's group helps only when the group may read and write it.
void denied(const PortFacts& facts, Diagnosis& lines)
{
    constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
    // Mode 0660 has both group bits and leads to the group advice; mode 0600 has neither, so only
    // the owner is named.
    if ((facts.mode & kGroupReadWrite) != kGroupReadWrite) {
        advise(lines, ids::kOwnerOnly, facts.owner);
        return;
    }
    advise(lines, ids::kPermissionGroup, facts.group);
    // When the user is in the group and the session already has it, only the group line is given;
    // when the user is in the group but the session lacks it, the group-not-yet-active line
    // follows.
    if (facts.user_in_group && !facts.session_has_group)
        advise(lines, ids::kGroupNotYetActive);
    else if (!facts.user_in_group)
        advise(lines, ids::kJoinGroup,
               "sudo usermod -aG " + facts.group + " " + (facts.user.empty() ? "$USER" : facts.user));
}

// The lock file names the holder when it follows the custom; else /proc, where it may be read.
std::vector<Holder> holders(const PortFacts& facts)
{
    // A holder named by the lock file takes precedence; the processes seen in /proc are then not
    // listed.
    if (facts.lock_holder)
        return {*facts.lock_holder};
    return facts.open_by;
}

bool is_modem_manager(const Holder& holder)
{
    return holder.program == kModemManager;
}

// A modem manager is named when it holds the port, or when it runs and the holder is unknown:
// it opens every new serial device to probe it.
void modem_manager(const PortFacts& facts, const std::vector<Holder>& held_by, Diagnosis& lines)
{
    const bool holds = std::any_of(held_by.begin(), held_by.end(), is_modem_manager);
    // Held by others and no manager among them: no manager advice. Holders unknown and a manager
    // running: the advice is given.
    if (!holds && !(held_by.empty() && facts.modem_manager_running))
        return;
    advise(lines, ids::kStopModemManager, std::string("sudo systemctl stop ") + kModemManager);
    // The rule matches the last path component of the resolved device, so "/dev/ttyUSB0" gives
    // "ttyUSB0".
    const std::string kernel_name = std::filesystem::path(facts.resolved).filename().string();
    advise(lines, ids::kModemManagerRule,
           "echo 'KERNEL==\"" + kernel_name +
               "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"' | sudo tee /etc/udev/rules.d/99-lumtar.rules");
}

void busy(const PortFacts& facts, Diagnosis& lines)
{
    const std::vector<Holder> held_by = holders(facts);
    // With no holder known, the user is given a command that lists the processes using the
    // resolved device.
    if (held_by.empty())
        advise(lines, ids::kPortHeldUnnamed, "sudo fuser -v " + facts.resolved);
    else
        advise(lines, ids::kPortHeldBy, PortLock::describe(held_by));
    modem_manager(facts, held_by, lines);
}

void io_error(const PortFacts&, Diagnosis& lines)
{
    advise(lines, ids::kDeviceIoError);
}

void not_a_tty(const PortFacts&, Diagnosis& lines)
{
    advise(lines, ids::kNotSerialPort);
}

void gone(const PortFacts&, Diagnosis& lines)
{
    advise(lines, ids::kDeviceGone);
}

// Others reading a real port take bytes meant for us. The program playing the far end of a
// pseudo-terminal usually holds its slave side too, and is no rival.
void also_open(const PortFacts& facts, Diagnosis& lines)
{
    if (!facts.open_by.empty() && !facts.pseudo_terminal)
        advise(lines, ids::kAlsoOpenBy, PortLock::describe(facts.open_by));
}

// One entry per system error number. The advisor receives the facts and appends its lines.
struct Rule {
    int error;
    bool while_open;  // also for a port that was open when its line failed
    void (*advise)(const PortFacts&, Diagnosis&);
};

// ENOENT and ENOTDIR share one advisor, as do EACCES and EPERM, and EBUSY and EAGAIN. Only EIO,
// ENXIO and ENODEV apply to a port that was already open.
constexpr Rule kRules[] = {
    {ENOENT, false, missing},  {ENOTDIR, false, missing}, {EACCES, false, denied}, {EPERM, false, denied},
    {EBUSY, false, busy},      {EAGAIN, false, busy},     {EIO, true, io_error},   {ENOTTY, false, not_a_tty},
    {ENXIO, true, gone},       {ENODEV, true, gone},
};

const Rule* rule_for(int error)
{
    // Linear search; each error number appears once, so the first match is the only one.
    const auto found = std::find_if(std::begin(kRules), std::end(kRules), [&](const Rule& r) { return r.error == error; });
    return found == std::end(kRules) ? nullptr : found;
}

}  // namespace

Diagnosis diagnose_open_failure(int error, const PortFacts& facts)
{
    Diagnosis lines;
    if (const Rule* rule = rule_for(error))
        rule->advise(facts, lines);
    else
        advise(lines, ids::kOtherOpenFailure);
    return lines;
}

Diagnosis diagnose_silence(const PortFacts& facts)
{
    Diagnosis lines;
    // Silence always gives these two fixed lines, then the other openers of a real port if any.
    advise(lines, ids::kPressPr);
    advise(lines, ids::kCheckCablePower);
    also_open(facts, lines);
    return lines;
}

Diagnosis diagnose_scan_failure(std::size_t ports_tried)
{
    Diagnosis lines;
    // With no port tried, advice about the module is pointless, so only the no-ports line is
    // given.
    if (ports_tried == 0) {
        advise(lines, ids::kNoPortsPresent);
        return lines;
    }
    advise(lines, ids::kPressPr);
    advise(lines, ids::kCheckCablePower);
    return lines;
}

int foreseen_open_error(const PortFacts& facts)
{
    // The first failing check wins: a path that is missing gives ENOENT, and an inaccessible
    // device that also has a lock holder gives EACCES, not EBUSY.
    if (!facts.exists)
        return ENOENT;
    if (!facts.char_device)
        return ENOTTY;
    if (!facts.accessible)
        return EACCES;
    if (facts.lock_holder)
        return EBUSY;
    return 0;
}

Diagnosis diagnose_port(const PortFacts& facts)
{
    if (const int error = foreseen_open_error(facts))
        return diagnose_open_failure(error, facts);
    Diagnosis lines;
    also_open(facts, lines);
    return lines;
}

Message& append_diagnosis(Message& text, const Diagnosis& lines, std::string_view separator)
{
    for (const Message& line : lines) {
        // The separator comes before every line, the first included, so the first line is set
        // apart from the text already there.
        text.then_text(std::string(separator));
        for (const Message::Part& part : line.parts()) {
            // Keys stay keys and literals stay literals, so the combined message is still rendered
            // through the catalogue.
            if (part.key >= 0)
                text.then(part.key);
            else
                text.then_text(part.literal);
        }
    }
    return text;
}

Message serial_error_report(const ECommError& error)
{
    Message text = Message::key(ids::kSerialPortError).then_text(error.describe());
    const int system_error = static_cast<int>(error.system_error());
    // Without a system error number there is nothing to diagnose beyond the error's own
    // description.
    if (system_error == 0)
        return text;
    if (error.during_open())
        return append_diagnosis(text, diagnose_open_failure(system_error, gather_port_facts(error.device())));
    // A port that was open: only what tells of the device itself is worth saying.
    if (const Rule* rule = rule_for(system_error); rule && rule->while_open) {
        Diagnosis lines;
        // The advisors of the while-open rules ignore the facts, so empty facts suffice.
        rule->advise(PortFacts{}, lines);
        append_diagnosis(text, lines);
    }
    return text;
}

Message silent_port_report(const std::string& device)
{
    Message text = Message::key(ids::kNoModule);
    return append_diagnosis(text, diagnose_silence(gather_port_facts(device)));
}

}  // namespace lumtar
