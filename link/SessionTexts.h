#pragma once

// Catalogue keys of the texts that the session opening and the waiting state show.
namespace lumtar::session_texts {

inline constexpr int kSerialPortError = 3;      // "Serial port error \nType:"
inline constexpr int kErrorTitle = 4;           // "Error"
inline constexpr int kWaitingForModule = 19;    // "Waiting for module ..."
inline constexpr int kConnectionTrouble = 110;  // "Connection trouble, check cable"
inline constexpr int kHard = 140;               // "Hard:"
inline constexpr int kCableProblem = 161;       // "Problem with the cable communication"
inline constexpr int kSoft = 164;               // " soft : "
inline constexpr int kEstablished = 165;        // "Connection established"
inline constexpr int kPhoneFirmware = 166;      // "Connection established, firmware phone version "
inline constexpr int kOldFirmware = 380;        // the module's firmware must be 3.0 or later
inline constexpr int kInformationTitle = 381;   // "Information"

}  // namespace lumtar::session_texts
