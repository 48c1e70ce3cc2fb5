#pragma once

#include <string>
#include <vector>

namespace lumtar {

// A serial port the system offers: the device to open, and the stable name udev gives it
// under /dev/serial/by-id (empty when there is none).
struct SerialPortEntry {
    std::string device;  // "/dev/ttyUSB0"
    std::string by_id;   // "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"

    // "/dev/ttyUSB0  (usb-FTDI_...)", or the device alone.
    std::string display_name() const;
};

// Where the lists come from; tests point these at a fake tree.
struct PortListRoots {
    std::string dev = "/dev";
    std::string sys = "/sys";
};

// The system's serial ports: built-in ports (ttyS) that have real hardware behind them, then
// USB serial adapters (ttyUSB) and USB modems (ttyACM), each group in number order.
std::vector<SerialPortEntry> list_serial_ports(const PortListRoots& roots = {});

}  // namespace lumtar
