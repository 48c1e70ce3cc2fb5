#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace lumtar {

// How the last configuration write ended.
enum class WriteOutcome {
    None,           // no write has run yet
    Saved,          // the module confirmed the checksum
    Retrying,       // checksum error, the user asked for another attempt
    NotSaved,       // checksum error, the user declined another attempt
    NotAnswering,   // no "W"
    PinMissing,
    WrongPin,
    Incompatible,   // the image is for another model than the module's
};

// How the last configuration read ended.
enum class ReadOutcome {
    None,
    Read,             // blocks filled and spread
    NotAnswering,     // no "R"
    PasswordRefused,
    Incomplete,       // fewer bytes than the model's image
    MemoryEmpty,      // the module holds no configuration; nothing taken over
};

// How the last transfer of one keypad display ended.
enum class KeypadOutcome {
    None,
    Done,
    NoAnswer,         // no acknowledgement of the request
    NotConfirmed,     // write: no "O" after the buffer; read: no "O" before it
    Incomplete,       // read: fewer than 616 bytes
};

// The configuration transfers' own state for one worker: the two write flags, which only the
// worker's thread touches, and the outcomes, which a command waiting for a transfer may read
// from any thread.
class TransferState {
public:
    // Set by every outcome of a write except a retry; a clear flag makes the worker write again.
    bool write_finished() const { return write_finished_.load(); }
    void set_write_finished(bool on) { write_finished_.store(on); }
    // Set when the user declined another attempt; cleared before each write over the cable.
    bool write_abandoned() const { return write_abandoned_.load(); }
    void set_write_abandoned(bool on) { write_abandoned_.store(on); }

    WriteOutcome last_write() const { return last_write_.load(); }
    void set_last_write(WriteOutcome outcome) { last_write_.store(outcome); }
    ReadOutcome last_read() const { return last_read_.load(); }
    void set_last_read(ReadOutcome outcome) { last_read_.store(outcome); }
    // display 1 or 2
    KeypadOutcome last_keypad_write(int display) const { return keypad_writes_[index(display)].load(); }
    void set_last_keypad_write(int display, KeypadOutcome outcome) { keypad_writes_[index(display)].store(outcome); }
    KeypadOutcome last_keypad_read(int display) const { return keypad_reads_[index(display)].load(); }
    void set_last_keypad_read(int display, KeypadOutcome outcome) { keypad_reads_[index(display)].store(outcome); }

private:
    static std::size_t index(int display) { return display == 2 ? 1 : 0; }

    std::atomic<bool> write_finished_{false};
    std::atomic<bool> write_abandoned_{false};
    std::atomic<WriteOutcome> last_write_{WriteOutcome::None};
    std::atomic<ReadOutcome> last_read_{ReadOutcome::None};
    std::array<std::atomic<KeypadOutcome>, 2> keypad_writes_{};
    std::array<std::atomic<KeypadOutcome>, 2> keypad_reads_{};
};

}  // namespace lumtar
