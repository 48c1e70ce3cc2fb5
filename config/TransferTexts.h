#pragma once

#include <string_view>

// Catalogue keys of the texts that the configuration and keypad display transfers show.
namespace lumtar::transfer_texts {

inline constexpr int kErrorTitle = 4;             // "Error"
inline constexpr int kNotAnswering = 5;           // "Module not answering"
inline constexpr int kRecording = 122;            // "Settings recording to module memory in progress"
inline constexpr int kSavedBox = 123;             // "Configuration saved !"
inline constexpr int kInfoTitle = 124;            // "Info"
inline constexpr int kChecksumRetry = 125;        // "Checksum error\n Retry write? "
inline constexpr int kNotSaved = 127;             // "Configuration not saved!"
inline constexpr int kSaved = 128;                // "Configuration saved"
inline constexpr int kMemoryEmpty = 131;          // "Module configuration memory empty"
inline constexpr int kRead = 133;                 // "Configuration read"
inline constexpr int kReadBox = 134;              // "Configuration read!"
inline constexpr int kSaveAgain = 187;            // "Save again "
inline constexpr int kIncompatible = 188;         // "Software imcompatible, saving impossible "
inline constexpr int kNoAnswer = 272;             // "No answer"
inline constexpr int kPasswordAccepted = 282;     // "Passwords communication line, reading data"
inline constexpr int kReadError = 285;            // "Error reading settings"
inline constexpr int kReadErrorStatus = 287;      // "Error reading settings !"
inline constexpr int kPasswordRefused = 288;      // "Passwords do not match, impossible to read!"
inline constexpr int kChecksumBackup = 289;       // "Checksum verification and backup, wait ..."
inline constexpr int kRemoteRead = 313;           // "Remote configuration read"
inline constexpr int kRemoteWrite = 314;          // "Remote configuration write"
inline constexpr int kKeypadWriting1 = 382;       // "Writes data to the TP1"
inline constexpr int kKeypadSent1 = 384;          // "TP settings sent"
inline constexpr int kKeypadSendProblem = 385;    // "Problem with sending data to the TP1"
inline constexpr int kKeypadWriting2 = 387;       // "Writes data to the TP2"
inline constexpr int kKeypadSent2 = 389;          // "TP2 settings sent"
inline constexpr int kKeypadReading1 = 391;       // "Reading settings from the TP1 ..."
inline constexpr int kKeypadBufferProblem = 395;  // "Problem reading the buffer."
inline constexpr int kKeypadReadProblem = 398;    // "Problem reading the configuration"
inline constexpr int kKeypadRemoteReading2 = 400; // "Reading settings from the TP2 ..." (connection log)
inline constexpr int kKeypadReading2 = 401;       // "Reading settings from the TP2 ..."

// The caption of the retry question is not in the catalogue: it reads the same in every language.
inline constexpr std::string_view kRetryCaption = "Błąd";

}  // namespace lumtar::transfer_texts
