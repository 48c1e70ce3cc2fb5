/*
 * Checks that the port diagnosis functions turn an open's errno and the gathered PortFacts into
 * the expected ordered list of advice lines, each a Message built from a catalogue key and
 * optional text. Every case starts from one baseline port and changes only the fields it needs
 * through with(), so a row reads as its difference from that port. The tests cover failed opens, a
 * port that stays silent, a scan that finds nothing, the errno foreseen from the facts alone, and
 * how serial_error_report and append_diagnosis place the advice after the fixed error text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "link/PortDoctor.h"

namespace lumtar {
namespace {

// Catalogue keys the expected messages are built from; the tests compare keys, not rendered text,
// so these must equal the keys the diagnosis code uses.
constexpr int kSerialPortError = 3;
constexpr int kNoModule = 310;
constexpr int kDeviceMissing = 960;
constexpr int kPortsPresent = 961;
constexpr int kNoPortsPresent = 962;
constexpr int kOwnerOnly = 963;
constexpr int kPermissionGroup = 964;
constexpr int kJoinGroup = 965;
constexpr int kGroupNotYetActive = 966;
constexpr int kPortHeldBy = 967;
constexpr int kPortHeldUnnamed = 968;
constexpr int kStopModemManager = 969;
constexpr int kModemManagerRule = 972;
constexpr int kAlsoOpenBy = 973;
constexpr int kDeviceIoError = 974;
constexpr int kNotSerialPort = 975;
constexpr int kDeviceGone = 976;
constexpr int kOtherOpenFailure = 977;
constexpr int kPressPr = 978;
constexpr int kCheckCablePower = 979;

// Exact command texts the advice is expected to contain; the rule names ttyACM0 because that is
// the baseline port's device name.
const std::string kStopCommand = "sudo systemctl stop ModemManager";
const std::string kRuleForAcm0 =
    "echo 'KERNEL==\"ttyACM0\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"' | sudo tee /etc/udev/rules.d/99-lumtar.rules";

// One expected advice line: the key alone, or the key followed by the argument as a text part; an
// empty argument adds no part, so line(k) and line(k, "") are the same message.
Message line(int key, const std::string& argument = {})
{
    Message text = Message::key(key);
    if (!argument.empty())
        text.then_text(argument);
    return text;
}

// A user-group USB modem port as udev makes it, for user "jan" who is not in its group.
PortFacts usb_port()
{
    // Mode 0660 gives owner and group read and write and others nothing, and accessible is left
    // unset, so this port is foreseen as EACCES, as the "not ours to open" case checks.
    PortFacts facts;
    facts.device = facts.resolved = "/dev/ttyACM0";
    facts.exists = facts.char_device = true;
    facts.owner = "root";
    facts.group = "dialout";
    facts.mode = 0660;
    facts.user = "jan";
    return facts;
}

// One failed open: the errno it gave, the facts gathered about the port, and the exact lines
// expected; the name is streamed out when a row fails.
struct Case {
    const char* name;
    int error;
    PortFacts facts;
    Diagnosis expected;
};

// Copies the baseline and applies one edit, so the baseline itself is never changed between cases.
template <class Change>
PortFacts with(Change change)
{
    PortFacts facts = usb_port();
    change(facts);
    return facts;
}

// Several errno values share a diagnosis: ENOTDIR reads as ENOENT, EPERM as EACCES, EAGAIN as
// EBUSY, ENXIO and ENODEV both as a device gone, and any unlisted errno as the general open
// failure.
TEST(PortDoctor, EachOpenFailureGetsItsReasonAndRemedy)
{
    // Holders are a process id and a name, shown as "name (process id)".
    const PortLock::Holder minicom{812, "minicom"};
    const PortLock::Holder modem_manager{700, "ModemManager"};
    const Case cases[] = {
        {"missing, other ports present", ENOENT, with([](PortFacts& f) {
             // Present ports are joined with ", "; an entry with a non-empty second field gets it
             // in parentheses after its path, separated by two spaces, and an empty one adds
             // nothing.
             f.exists = false;
             f.present = {{"/dev/ttyS0", ""}, {"/dev/ttyUSB0", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"}};
         }),
         {line(kDeviceMissing),
          line(kPortsPresent, "/dev/ttyS0, /dev/ttyUSB0  (usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0)")}},
        {"missing, no port at all", ENOENT, with([](PortFacts& f) { f.exists = false; }),
         {line(kDeviceMissing), line(kNoPortsPresent)}},
        {"a path through a file", ENOTDIR, with([](PortFacts& f) { f.exists = false; }),
         {line(kDeviceMissing), line(kNoPortsPresent)}},
        {"denied, not in the group", EACCES, usb_port(),
         {line(kPermissionGroup, "dialout"), line(kJoinGroup, "sudo usermod -aG dialout jan")}},
        {"denied, user unknown", EPERM, with([](PortFacts& f) { f.user.clear(); }),
         {line(kPermissionGroup, "dialout"), line(kJoinGroup, "sudo usermod -aG dialout $USER")}},
        {"denied, joined but not logged in again", EACCES, with([](PortFacts& f) { f.user_in_group = true; }),
         {line(kPermissionGroup, "dialout"), line(kGroupNotYetActive)}},
        {"denied, the group may not use it", EACCES, with([](PortFacts& f) { f.mode = 0600; }),
         {line(kOwnerOnly, "root")}},
        {"busy, lock file names the holder", EBUSY, with([&](PortFacts& f) {
             f.lock_holder = minicom;
             f.modem_manager_running = true;  // not the holder: not named
         }),
         {line(kPortHeldBy, "minicom (process 812)")}},
        {"busy, the modem manager holds it", EAGAIN, with([&](PortFacts& f) {
             // Here the holder is found among the port's openers rather than in a lock file, and
             // because it is the modem manager the stop command and the udev rule follow.
             f.open_by = {modem_manager};
             f.modem_manager_running = true;
         }),
         {line(kPortHeldBy, "ModemManager (process 700)"), line(kStopModemManager, kStopCommand),
          line(kModemManagerRule, kRuleForAcm0)}},
        {"busy, unknown holder while the modem manager runs", EBUSY,
         with([](PortFacts& f) { f.modem_manager_running = true; }),
         {line(kPortHeldUnnamed, "sudo fuser -v /dev/ttyACM0"), line(kStopModemManager, kStopCommand),
          line(kModemManagerRule, kRuleForAcm0)}},
        {"busy, unknown holder", EBUSY, usb_port(), {line(kPortHeldUnnamed, "sudo fuser -v /dev/ttyACM0")}},
        {"busy, several programs have it open", EBUSY, with([&](PortFacts& f) {
             // Several openers are listed in the order given, joined with ", ".
             f.open_by = {{41, "screen"}, minicom};
         }),
         {line(kPortHeldBy, "screen (process 41), minicom (process 812)")}},
        {"input/output error", EIO, usb_port(), {line(kDeviceIoError)}},
        {"not a terminal", ENOTTY, usb_port(), {line(kNotSerialPort)}},
        {"no device behind the node", ENXIO, usb_port(), {line(kDeviceGone)}},
        {"device removed", ENODEV, usb_port(), {line(kDeviceGone)}},
        {"any other reason", EINVAL, usb_port(), {line(kOtherOpenFailure)}},
    };
    // The case name is streamed into each failure so the failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(diagnose_open_failure(c.error, c.facts), c.expected) << c.name;
}

TEST(PortDoctor, ASilentPortAsksForTheButtonAndNamesWhoElseReadsIt)
{
    // A silent port always gets the two fixed lines; another opener adds a third naming it, unless
    // the port is a pseudo terminal, where that line is left out.
    EXPECT_EQ(diagnose_silence(usb_port()), (Diagnosis{line(kPressPr), line(kCheckCablePower)}));
    const PortFacts shared = with([](PortFacts& f) { f.open_by = {{41, "screen"}}; });
    EXPECT_EQ(diagnose_silence(shared),
              (Diagnosis{line(kPressPr), line(kCheckCablePower), line(kAlsoOpenBy, "screen (process 41)")}));
    PortFacts far_end = shared;
    far_end.pseudo_terminal = true;
    EXPECT_EQ(diagnose_silence(far_end), (Diagnosis{line(kPressPr), line(kCheckCablePower)}));

    // A scan over zero ports says none are present; any nonzero count gives the silent-port advice
    // instead.
    EXPECT_EQ(diagnose_scan_failure(0), (Diagnosis{line(kNoPortsPresent)}));
    EXPECT_EQ(diagnose_scan_failure(3), (Diagnosis{line(kPressPr), line(kCheckCablePower)}));
}

// A port looked at without opening it: the facts stand in for the open's answer.
TEST(PortDoctor, TheFactsForeseeWhatAnOpenWouldMeet)
{
    struct Foreseen {
        const char* name;
        PortFacts facts;
        int error;
    };
    // The foreseen errno: 0 when accessible, ENOENT when missing, ENOTTY for a file that is not a
    // character device even if accessible, EACCES when not accessible, EBUSY when a lock names a
    // holder.
    const Foreseen cases[] = {
        {"usable", with([](PortFacts& f) { f.accessible = true; }), 0},
        {"missing", with([](PortFacts& f) { f.exists = false; }), ENOENT},
        {"a plain file", with([](PortFacts& f) { f.char_device = false; f.accessible = true; }), ENOTTY},
        {"not ours to open", usb_port(), EACCES},
        {"locked", with([](PortFacts& f) { f.accessible = true; f.lock_holder = PortLock::Holder{9, "cu"}; }), EBUSY},
    };
    for (const Foreseen& c : cases)
        EXPECT_EQ(foreseen_open_error(c.facts), c.error) << c.name;

    // A usable port with no other opener needs no advice at all.
    PortFacts usable = with([](PortFacts& f) { f.accessible = true; });
    EXPECT_EQ(diagnose_port(usable), Diagnosis{});
    usable.open_by = {{41, "screen"}};
    EXPECT_EQ(diagnose_port(usable), Diagnosis{line(kAlsoOpenBy, "screen (process 41)")});
    usable.pseudo_terminal = true;
    EXPECT_EQ(diagnose_port(usable), Diagnosis{});
    // For a port that cannot be opened, diagnose_port gives the same lines as a real open failing
    // with the foreseen errno.
    EXPECT_EQ(diagnose_port(usb_port()), diagnose_open_failure(EACCES, usb_port()));
}

// The fixed text stays as it was, first; the advice follows it, a line each.
TEST(PortDoctor, TheReportKeepsTheFixedTextAndAddsTheAdviceAfterIt)
{
    // The report is the serial error key, the error's own description, a newline, then one advice
    // key per line; the advice depends on the errno carried by the error.
    const ECommError removed(10, EIO, "/dev/ttyUSB0");
    EXPECT_EQ(serial_error_report(removed),
              Message::key(kSerialPortError).then_text(removed.describe()).then_text("\n").then(kDeviceIoError));

    // A read that timed out at its flush says nothing of the device.
    const ECommError stuck(13, ETIMEDOUT, "/dev/ttyUSB0");
    // With ETIMEDOUT no advice is added, and no newline either.
    EXPECT_EQ(serial_error_report(stuck), Message::key(kSerialPortError).then_text(stuck.describe()));
    // Error 7 with errno 0 and no device gives only its fixed description, without advice.
    EXPECT_EQ(serial_error_report(ECommError(7, 0)), Message::key(kSerialPortError).then_text("Port nie jest otwarty"));

    // A path that does not exist: the first four parts are fixed, and further lines about present
    // ports may follow, so only a minimum size is required.
    const ECommError missing(8, ENOENT, "/nonexistent/lumtar-port");
    const Message report = serial_error_report(missing);
    ASSERT_GE(report.parts().size(), 4u);
    EXPECT_EQ(report.parts()[0], (Message::Part{kSerialPortError, {}}));
    // A part with key -1 is plain text.
    EXPECT_EQ(report.parts()[1], (Message::Part{-1, missing.describe()}));
    EXPECT_EQ(report.parts()[2], (Message::Part{-1, "\n"}));
    EXPECT_EQ(report.parts()[3], (Message::Part{kDeviceMissing, {}}));

    // A plain file opens, but its line settings cannot be read: not a serial port.
    char path[] = "/tmp/lumtar-not-a-tty-XXXXXX";
    // A real regular file lets the report gather facts from the file system; it is removed before
    // the checks so a failure does not leave it behind.
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const Message not_tty = serial_error_report(ECommError(14, ENOTTY, path));
    ::unlink(path);
    EXPECT_EQ(not_tty.parts().back(), (Message::Part{kNotSerialPort, {}}));

    Message nothing = Message::key(kNoModule);
    // The separator goes before each advice line, including the first.
    append_diagnosis(nothing, diagnose_scan_failure(1), " - ");
    EXPECT_EQ(nothing, Message::key(kNoModule).then_text(" - ").then(kPressPr).then_text(" - ").then(kCheckCablePower));
}

TEST(PortDoctor, ASilentPortReportStartsWithNoModuleFound)
{
    // Even on a path that does not exist, the silent-port report speaks only of the module and the
    // button, with each line after a newline.
    const Message report = silent_port_report("/nonexistent/lumtar-port");
    EXPECT_EQ(report, Message::key(kNoModule).then_text("\n").then(kPressPr).then_text("\n").then(kCheckCablePower));
}

}  // namespace
}  // namespace lumtar
