/*
 * Simulates a module's bootloader on a timed byte line. Outgoing bytes are queued with the
 * nanosecond at which they reach the program, and incoming bytes are handled at the time they
 * would have crossed the wire. Until it is answered, advance() sends a call byte every period;
 * receive() then moves from calling through the type byte to working, where the packet or page
 * dialect builds memory_ and sets finished_. Callers drain replies with take(), available() and
 * drop_available(), and ask next_event_ns() when to look again; the chosen BootFault spoils one
 * kind of reply.
 */
#include "sim/Bootloader.h"

#include <algorithm>

namespace lumtar::sim {

namespace {

constexpr std::uint8_t kAck = 0xCC;
constexpr std::uint8_t kNak = 0x33;
constexpr std::uint8_t kRefusal = '?';
constexpr std::uint8_t kStatusOk = 0x40;
constexpr std::uint8_t kStatusFailed = 0x41;
constexpr std::uint64_t kBitsPerByte = 10;

// One row of kGeometries: type bytes first to last, inclusive, share pages pages of size bytes
// each.
struct Geometry {
    int first;
    int last;
    int pages;
    int size;
};

// The page bootloaders' layouts by type byte; earlier rows win.
constexpr Geometry kGeometries[] = {
    {0, 2, 120, 128}, {4, 5, 248, 128}, {10, 10, 112, 64}, {6, 19, 248, 256}, {100, 100, 240, 256},
};

// Only the low 8 bits survive, so 0xFF + 0x02 gives 0x01.
std::uint8_t sum_of(const Bytes& bytes, std::size_t from)
{
    std::uint32_t sum = 0;
    for (std::size_t i = from; i < bytes.size(); ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

// The bootloader's CRC: XMODEM over every byte rotated left by one bit.
std::uint16_t rotated_crc(const Bytes& page)
{
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : page) {
        // Rotating left by one bit turns 0x81 into 0x03 before it enters the CRC.
        const auto rotated = static_cast<std::uint8_t>(byte << 1 | byte >> 7);
        crc ^= static_cast<std::uint16_t>(rotated << 8);
        // Polynomial 0x1021, top bit first, starting from 0 with no final xor.
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

}  // namespace

Bootloader::Bootloader(BootOptions options, std::uint64_t now_ns)
    : options_(options), next_call_ns_(now_ns), line_(options_.line)
{
    // The first row whose range holds the type wins: 10 lies in both {10,10} and {6,19} and gets
    // 112 pages of 64 bytes. The default 110 is in no row and leaves the page geometry as
    // initialised.
    for (const Geometry& g : kGeometries)
        if (options_.accepted_type >= g.first && options_.accepted_type <= g.last) {
            pages_ = g.pages;
            page_size_ = g.size;
            break;
        }
}

std::uint64_t Bootloader::byte_ns() const
{
    // There are 10 bits per byte, so at 9600 baud a byte takes 10,000,000,000 / 9600 = 1,041,666
    // ns; with no wire rate, bytes take no time.
    return options_.wire_baud ? kBitsPerByte * 1'000'000'000 / *options_.wire_baud : 0;
}

void Bootloader::send(const Bytes& bytes, std::uint64_t now_ns, std::uint64_t delay_ns)
{
    // Bytes never overtake earlier ones: the first starts no sooner than line_free_ns_, when the
    // previous send's last byte arrives.
    std::uint64_t at = std::max(now_ns + delay_ns, line_free_ns_);
    for (const std::uint8_t byte : bytes) {
        const FaultyLine::Outgoing out = line_.pass(byte);
        if (out.fate == FaultyLine::Fate::Disconnect) {
            // Only the first disconnect sets the drop time, and the rest of this send is not
            // queued.
            drop_at_ns_ = drop_at_ns_.value_or(at);
            break;
        }
        // A dropped byte uses no line time.
        if (out.fate == FaultyLine::Fate::Drop)
            continue;
        // Each byte arrives one byte time after the one before, plus any delay the faulty line
        // adds. At 115200 baud, two bytes sent at 0 with no delay arrive at 86,805 and 173,610 ns.
        at += out.delay_ms * 1'000'000 + byte_ns();
        // Beyond kOutputCapacity, bytes are lost, yet line_free_ns_ still advances as if they had
        // been sent.
        if (output_.size() < kOutputCapacity) {
            // upper_bound keeps output_ sorted by arrival time and places a byte after any already
            // due at the same nanosecond; available() and take() rely on that order.
            const auto later = std::upper_bound(output_.begin(), output_.end(), at,
                                                [](std::uint64_t t, const auto& o) { return t < o.first; });
            output_.insert(later, {at, out.byte});
        }
    }
    line_free_ns_ = std::max(line_free_ns_, at);
}

void Bootloader::advance(std::uint64_t now_ns)
{
    if (options_.fault == BootFault::Silence || state_ != State::Calling)
        return;
    const std::uint8_t call = options_.dialect == BootDialect::Packet ? 'E' : 'B';
    // This catches up on missed calls: each elapsed period sends one call stamped with its own due
    // time. The constructor's time makes the first call due at once.
    for (; next_call_ns_ <= now_ns; next_call_ns_ += kCallPeriodNs)
        send({call}, next_call_ns_);
}

void Bootloader::receive(std::uint8_t byte, std::uint64_t written_ns)
{
    std::uint64_t now = written_ns;
    // With a wire rate, input is serialised too: three bytes written at 0 at 115200 baud are heard
    // at 86,805, 173,610 and 260,415 ns.
    if (options_.wire_baud) {
        input_free_ns_ = std::max(written_ns, input_free_ns_) + byte_ns();
        now = input_free_ns_;
    }
    // Calls due before this byte arrives are sent first, so any reply queues behind them.
    advance(now);
    // Every arriving byte is counted, including those ignored below.
    ++heard_;
    // Bytes arriving while silent, while busy after a late request, or while the line does not
    // hear are lost, not kept for later.
    if (options_.fault == BootFault::Silence || now < busy_until_ns_ || !line_.hears())
        return;
    switch (state_) {
    // The page dialect expects the type byte straight after its call; the packet dialect first
    // needs 'e', then 'b' in Ready.
    case State::Calling:
        if (options_.dialect == BootDialect::Page)
            hear_type(byte, now);
        else
            hear_call_answer(byte, now);
        break;
    case State::Ready:
        if (byte == 'b')
            state_ = State::TypeByte;
        break;
    case State::TypeByte:
        hear_type(byte, now);
        break;
    case State::Working:
        line_.start();
        line_.program_spoke();
        if (options_.dialect == BootDialect::Packet)
            hear_packet_byte(byte, now);
        else
            hear_page_byte(byte, now);
        break;
    case State::Refused:
        break;
    }
}

void Bootloader::hear_call_answer(std::uint8_t byte, std::uint64_t now_ns)
{
    if (byte != 'e')
        return;
    state_ = State::Ready;
    send({'B'}, now_ns);
}

void Bootloader::hear_type(std::uint8_t byte, std::uint64_t now_ns)
{
    // A page bootloader also needs pages_ > 0, which only a type found in kGeometries gives.
    // Refused is final, and later bytes are ignored.
    const bool accepted = byte == options_.accepted_type && (options_.dialect == BootDialect::Packet || pages_ > 0);
    state_ = accepted ? State::Working : State::Refused;
    send({accepted ? std::uint8_t{'O'} : kRefusal}, now_ns);
}

void Bootloader::hear_packet_byte(std::uint8_t byte, std::uint64_t now_ns)
{
    // The byte after a status reply is the program's acknowledgement of it and is skipped unread.
    if (reply_ack_due_) {
        reply_ack_due_ = false;
        return;
    }
    // Zero bytes between packets are padding.
    if (packet_.empty() && byte == 0)
        return;
    packet_.push_back(byte);
    // The first byte is the length of the whole packet, including itself and the checksum. A
    // length below 2 cannot hold both, so it is discarded.
    if (packet_[0] < 2) {
        packet_.clear();
        return;
    }
    // For example, {3, 0x23, '#'} completes on its third byte, and its checksum 0x23 is the sum of
    // the bytes from index 2.
    if (packet_.size() == packet_[0])
        packet_complete(now_ns);
}

void Bootloader::packet_complete(std::uint64_t now_ns)
{
    const bool intact = sum_of(packet_, 2) == packet_[1];
    const bool data = packet_.size() > 2 && packet_[2] == '$';
    // The test reads the count before it is raised, so NakOnce refuses only the first data packet.
    // A NAKed data packet is counted as well.
    const bool refuse_once = options_.fault == BootFault::NakOnce && data && data_packets_ == 0;
    if (data)
        ++data_packets_;
    if (!intact || refuse_once) {
        send({kNak}, now_ns);
        packet_.clear();
        return;
    }
    // The ACK goes out before the command runs, so a status reply from '#' is queued behind it.
    send({kAck}, now_ns);
    run_command(now_ns);
    packet_.clear();
}

// Commands other than the four below are acknowledged and otherwise ignored.
void Bootloader::run_command(std::uint64_t now_ns)
{
    const std::uint8_t command = packet_.size() > 2 ? packet_[2] : 0;
    if (command == '!' && packet_.size() == 11) {
        // The expected length is big-endian in bytes 7 to 10: 00 00 10 00 gives 4096.
        length_ = static_cast<std::uint32_t>(packet_[7] << 24 | packet_[8] << 16 | packet_[9] << 8 | packet_[10]);
        memory_.clear();
        status_ = kStatusOk;
    } else if (command == '$') {
        // Everything after the command byte is appended, and the status turns failed once memory
        // outgrows the announced length.
        memory_.insert(memory_.end(), packet_.begin() + 3, packet_.end());
        const bool fail = options_.fault == BootFault::StatusFail && data_packets_ == 1;
        status_ = memory_.size() > length_ || fail ? kStatusFailed : kStatusOk;
    } else if (command == '#') {
        // The status reply is itself a packet of length 3 whose checksum equals its single status
        // byte.
        Bytes reply{3, status_, status_};
        if (options_.fault == BootFault::BadChecksumOnce && status_replies_ == 0)
            reply[1] = static_cast<std::uint8_t>(reply[1] + 1);
        ++status_replies_;
        send(reply, now_ns);
        reply_ack_due_ = true;
    } else if (command == '%') {
        // The download succeeds only when exactly length_ bytes arrived.
        finished_ = memory_.size() == length_;
    }
}

void Bootloader::hear_page_byte(std::uint8_t byte, std::uint64_t now_ns)
{
    switch (page_step_) {
    case PageStep::Request:
        // Only 's' starts a page; other bytes while waiting are ignored.
        if (byte != 's')
            return;
        page_step_ = PageStep::Bytes;
        page_bytes_.clear();
        // The delay fires once, because requests_ resets only when a page is accepted, so page 1's
        // repeated request is answered on time.
        if (options_.fault == BootFault::LateRequest && page_ == 1 && requests_ == 0)
            busy_until_ns_ = now_ns + kLateRequestNs;
        // The 'S' leaves when the busy spell ends; bytes arriving before then are lost in
        // receive().
        send({'S'}, std::max(now_ns, busy_until_ns_));
        ++requests_;
        return;
    case PageStep::Bytes:
        page_bytes_.push_back(byte);
        if (page_bytes_.size() == static_cast<std::size_t>(page_size_))
            page_complete(now_ns);
        return;
    case PageStep::Verdict:
        // 'O' stores the page and moves to the next one, while 'E' discards it so the same page is
        // requested and sent again. Any other byte leaves the verdict pending.
        if (byte == 'O') {
            memory_.insert(memory_.end(), page_bytes_.begin(), page_bytes_.end());
            ++page_;
            requests_ = 0;
            finished_ = page_ == pages_;
        }
        if (byte == 'O' || byte == 'E')
            page_step_ = PageStep::Request;
        return;
    }
}

void Bootloader::page_complete(std::uint64_t now_ns)
{
    std::uint16_t crc = rotated_crc(page_bytes_);
    // CrcOnce spoils only the first CRC sent for page 0 and CrcAlways spoils every one; crcs_sent_
    // counts page 0's CRCs only.
    const bool spoil = page_ == 0 && ((options_.fault == BootFault::CrcOnce && crcs_sent_ == 0) ||
                                      options_.fault == BootFault::CrcAlways);
    if (page_ == 0)
        ++crcs_sent_;
    if (spoil)
        crc ^= 1;
    // The low byte is sent first.
    send({static_cast<std::uint8_t>(crc & 0xFF), static_cast<std::uint8_t>(crc >> 8)}, now_ns);
    page_step_ = PageStep::Verdict;
}

std::size_t Bootloader::available(std::uint64_t now_ns) const
{
    // The count is the number of bytes due by now_ns, found by binary search on the time-sorted
    // queue.
    const auto due = std::partition_point(output_.begin(), output_.end(),
                                          [&](const auto& o) { return o.first <= now_ns; });
    return static_cast<std::size_t>(due - output_.begin());
}

std::optional<std::uint8_t> Bootloader::take(std::uint64_t now_ns)
{
    // Bytes are handed out in arrival order and never before their time.
    if (output_.empty() || output_.front().first > now_ns)
        return std::nullopt;
    const std::uint8_t byte = output_.front().second;
    output_.pop_front();
    return byte;
}

void Bootloader::drop_available(std::uint64_t now_ns)
{
    while (take(now_ns)) {
    }
}

bool Bootloader::disconnected(std::uint64_t now_ns) const
{
    // True only once the drop time has passed and every byte due by now has been taken, so replies
    // queued before the drop still reach the program.
    return drop_at_ns_ && now_ns >= *drop_at_ns_ && available(now_ns) == 0;
}

std::optional<std::uint64_t> Bootloader::next_event_ns() const
{
    // The result is the earliest of the drop time, the first queued byte and, while calling, the
    // next call. It is empty when nothing is pending, as for a silent bootloader.
    std::optional<std::uint64_t> next = drop_at_ns_;
    if (!output_.empty())
        next = std::min(next.value_or(output_.front().first), output_.front().first);
    if (state_ == State::Calling && options_.fault != BootFault::Silence)
        next = std::min(next.value_or(next_call_ns_), next_call_ns_);
    return next;
}

}  // namespace lumtar::sim
