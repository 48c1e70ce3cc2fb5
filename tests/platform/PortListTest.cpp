/*
 * Checks serial-port listing against a fake device tree in a scratch folder. FakeRoots builds dev
 * and sys folders in which plain files stand for device nodes, and tty class entries carry an
 * optional driver folder and type file. list_serial_ports then reads the two roots. The tests
 * expect only ports whose entries qualify, ordered by name group and then by number, with a by-id
 * link name where one points at the device, and an empty list when the roots are absent or hold no
 * devices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "platform/PortList.h"
#include "support/ScratchFolder.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;

// A fake /dev and /sys: device files are plain files, the by-id names symlinks to them.
class FakeRoots : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The empty by-id and tty folders always exist, so the second call in
        // MissingFoldersGiveAnEmptyList covers existing but empty roots.
        fs::create_directories(root_ / "dev" / "serial" / "by-id");
        fs::create_directories(root_ / "sys" / "class" / "tty");
    }

    // One zero byte is enough to make the file exist; the temporary stream closes at the end of
    // the statement.
    void device(const std::string& name) { std::ofstream(root_ / "dev" / name).put('\0'); }
    // A built-in port; driver: bound to a driver; type: the serial core's port type, if listed.
    void builtin(const std::string& name, bool driver, std::optional<int> type)
    {
        device(name);
        const fs::path entry = root_ / "sys" / "class" / "tty" / name;
        fs::create_directories(entry / "device");
        if (driver)
            fs::create_directories(entry / "device" / "driver");
        // Written as a decimal number and a newline, for example "4\n" for ttyS0.
        if (type)
            std::ofstream(entry / "type") << *type << '\n';
    }
    void by_id(const std::string& name, const std::string& device)
    {
        // The target is relative to the link's folder: from dev/serial/by-id, "../../ttyUSB0"
        // resolves to dev/ttyUSB0.
        fs::create_directory_symlink("../../" + device, root_ / "dev" / "serial" / "by-id" / name);
    }
    PortListRoots roots() const { return {(root_ / "dev").string(), (root_ / "sys").string()}; }
    std::string dev(const std::string& name) const { return (root_ / "dev" / name).string(); }

    test::ScratchFolder scratch_{"lumtar-ports"};
    // Initialised from scratch_, which must come first; it does because it is declared first.
    const fs::path root_ = scratch_.path();
};

TEST_F(FakeRoots, RealPortsInGroupAndNumberOrderWithTheirByIdNames)
{
    builtin("ttyS0", true, 4);
    builtin("ttyS1", false, std::nullopt);  // no hardware behind it
    builtin("ttyS2", true, 0);              // a placeholder of unknown type
    builtin("ttyS10", true, std::nullopt);  // type not listed, the device cannot say: kept
    // ttyUSB1 is made before ttyUSB0, so the expected order cannot come from creation order.
    device("ttyUSB1");
    device("ttyUSB0");
    device("ttyACM0");
    device("tty0");
    device("ttyUSBx");
    device("ttyS");
    by_id("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0");

    const auto ports = list_serial_ports(roots());
    std::vector<std::string> devices;
    for (const auto& port : ports)
        devices.push_back(port.device);
    // The ttyS group comes before ttyUSB and ttyACM, so this is not alphabetical order, in which
    // ttyACM0 would come first.
    EXPECT_EQ(devices, (std::vector<std::string>{dev("ttyS0"), dev("ttyS10"), dev("ttyUSB0"), dev("ttyUSB1"),
                                                 dev("ttyACM0")}));
    // The size check comes after the comparison so that a wrong list is still shown in full before
    // the indexing below stops.
    ASSERT_EQ(ports.size(), 5u);
    EXPECT_EQ(ports[2].by_id, "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    // With a by-id name the device path is followed by two spaces and the name in parentheses;
    // without one it is the path alone.
    EXPECT_EQ(ports[2].display_name(), dev("ttyUSB0") + "  (usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0)");
    EXPECT_TRUE(ports[3].by_id.empty());
    EXPECT_EQ(ports[3].display_name(), dev("ttyUSB1"));
}

TEST_F(FakeRoots, MissingFoldersGiveAnEmptyList)
{
    EXPECT_TRUE(list_serial_ports({(root_ / "nothing").string(), (root_ / "nothing").string()}).empty());
    EXPECT_TRUE(list_serial_ports(roots()).empty());
}

}  // namespace
}  // namespace lumtar
