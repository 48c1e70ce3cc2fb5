#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "sim/BootOptions.h"
#include "sim/LineFaults.h"
#include "sim/ModuleReplies.h"

namespace lumtar::sim {

// A module's bootloader seen from its end of the line, in either dialect. Time is counted in
// nanoseconds so that a run at 115200 baud keeps each byte's own time. It keeps the image it
// was sent, to be compared with the file.
class Bootloader {
public:
    // While waiting, the packet dialect calls "E" and the page dialect "B" this often.
    static constexpr std::uint64_t kCallPeriodNs = 50'000'000;
    static constexpr std::uint64_t kLateRequestNs = 70'000'000;
    // Like the PC's receive buffer: what does not fit is lost.
    static constexpr std::size_t kOutputCapacity = 4096;

    Bootloader(BootOptions options, std::uint64_t now_ns);

    void receive(std::uint8_t byte, std::uint64_t written_ns);
    void advance(std::uint64_t now_ns);
    std::size_t available(std::uint64_t now_ns) const;
    std::optional<std::uint8_t> take(std::uint64_t now_ns);
    void drop_available(std::uint64_t now_ns);
    std::optional<std::uint64_t> next_event_ns() const;
    // When the last byte written so far has come in over the wire (at once without a wire speed).
    std::uint64_t input_free_ns() const { return input_free_ns_; }
    // The line-drop fault has dropped the line.
    bool disconnected(std::uint64_t now_ns) const;

    // What was written, from the start address (packet) or page 0 (page).
    const Bytes& memory() const { return memory_; }
    // The end packet came, or the last page was accepted.
    bool finished() const { return finished_; }
    const BootOptions& options() const { return options_; }
    // How many bytes came from the program.
    std::size_t heard() const { return heard_; }

private:
    enum class State { Calling, Ready, TypeByte, Working, Refused };

    void hear_call_answer(std::uint8_t byte, std::uint64_t now_ns);
    void hear_type(std::uint8_t byte, std::uint64_t now_ns);
    void hear_packet_byte(std::uint8_t byte, std::uint64_t now_ns);
    void packet_complete(std::uint64_t now_ns);
    void run_command(std::uint64_t now_ns);
    void hear_page_byte(std::uint8_t byte, std::uint64_t now_ns);
    void page_complete(std::uint64_t now_ns);
    void send(const Bytes& bytes, std::uint64_t now_ns, std::uint64_t delay_ns = 0);
    std::uint64_t byte_ns() const;

    BootOptions options_;
    State state_ = State::Calling;
    std::uint64_t next_call_ns_;
    std::deque<std::pair<std::uint64_t, std::uint8_t>> output_;
    std::uint64_t line_free_ns_ = 0;
    std::uint64_t input_free_ns_ = 0;
    Bytes memory_;
    bool finished_ = false;
    std::size_t heard_ = 0;
    FaultyLine line_;
    std::optional<std::uint64_t> drop_at_ns_;

    // Packet dialect.
    Bytes packet_;             // size, checksum, body as they come
    bool reply_ack_due_ = false;  // the PC acknowledges our status reply with one byte
    std::uint8_t status_ = 0x40;
    std::uint32_t length_ = 0;
    int data_packets_ = 0;
    int status_replies_ = 0;

    // Page dialect.
    enum class PageStep { Request, Bytes, Verdict };
    PageStep page_step_ = PageStep::Request;
    int page_ = 0;
    int page_size_ = 0;
    int pages_ = 0;
    int requests_ = 0;  // of the current page
    int crcs_sent_ = 0;  // of page 0
    Bytes page_bytes_;
    // Busy until then (the late "S" fault): what comes meanwhile is lost.
    std::uint64_t busy_until_ns_ = 0;
};

}  // namespace lumtar::sim
