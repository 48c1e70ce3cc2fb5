#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialDevice.h"

namespace lumtar::test {

// The bytes of a conversation with a module, in the order the program met them. As text:
//   > 74               bytes the program sent, in hex
//   < 54 01 00 ...     bytes the program read from the module, in hex
// at most 32 bytes a line; consecutive lines of one direction are one piece. Blank lines and
// lines starting with '#' are comments. Bytes the program never read (dropped by a purge or
// before the port was opened) are not part of it.
struct Transcript {
    enum class From { Program, Module };
    struct Piece {
        From from;
        std::vector<std::uint8_t> bytes;
        int line = 0;  // of the text it was read from
    };

    std::vector<Piece> pieces;

    void add(From from, const std::uint8_t* data, std::size_t count)
    {
        if (count == 0)
            return;
        if (pieces.empty() || pieces.back().from != from)
            pieces.push_back({from, {}, 0});
        pieces.back().bytes.insert(pieces.back().bytes.end(), data, data + count);
    }

    std::vector<std::uint8_t> all(From from) const
    {
        std::vector<std::uint8_t> bytes;
        for (const Piece& piece : pieces)
            if (piece.from == from)
                bytes.insert(bytes.end(), piece.bytes.begin(), piece.bytes.end());
        return bytes;
    }

    std::string text() const
    {
        static constexpr std::size_t kPerLine = 32;
        std::string out;
        for (const Piece& piece : pieces) {
            for (std::size_t start = 0; start < piece.bytes.size(); start += kPerLine) {
                out += piece.from == From::Program ? '>' : '<';
                const std::size_t end = std::min(piece.bytes.size(), start + kPerLine);
                for (std::size_t i = start; i < end; ++i) {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, " %02x", piece.bytes[i]);
                    out += hex;
                }
                out += '\n';
            }
        }
        return out;
    }

    // Throws std::runtime_error naming the line of anything it cannot read.
    static Transcript parse(std::string_view text)
    {
        Transcript transcript;
        std::istringstream lines{std::string(text)};
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            if (line.empty() || line[0] == '#')
                continue;
            const auto bad = [&](const std::string& what) {
                return std::runtime_error("transcript line " + std::to_string(number) + ": " + what);
            };
            if (line[0] != '>' && line[0] != '<')
                throw bad("starts with neither '>' nor '<'");
            const From from = line[0] == '>' ? From::Program : From::Module;
            std::istringstream words(line.substr(1));
            std::vector<std::uint8_t> bytes;
            for (std::string word; words >> word;) {
                if (word.size() != 2 || !std::isxdigit(static_cast<unsigned char>(word[0])) ||
                    !std::isxdigit(static_cast<unsigned char>(word[1])))
                    throw bad("not a hex byte: " + word);
                bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
            }
            if (bytes.empty())
                throw bad("no bytes");
            const bool starts_piece = transcript.pieces.empty() || transcript.pieces.back().from != from;
            transcript.add(from, bytes.data(), bytes.size());
            if (starts_piece)
                transcript.pieces.back().line = number;
        }
        return transcript;
    }
};

// Passes everything on to another device and writes down what was sent and what was read.
class RecordingDevice final : public SerialDevice {
public:
    RecordingDevice(std::unique_ptr<SerialDevice> device, Transcript& transcript)
        : device_(std::move(device)), transcript_(transcript)
    {
    }

    int open(const std::string& name) override { return device_->open(name); }
    int close() override { return device_->close(); }
    int query_settings() override { return device_->query_settings(); }
    int apply_settings(const SerialSettings& settings) override { return device_->apply_settings(settings); }
    int set_queue_sizes(std::size_t input, std::size_t output) override
    {
        return device_->set_queue_sizes(input, output);
    }
    int set_timeouts(const SerialTimeouts& timeouts) override { return device_->set_timeouts(timeouts); }
    void raise_modem_lines() override { device_->raise_modem_lines(); }
    int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) override
    {
        const int error = device_->read(buffer, count, received);
        if (error == 0)
            transcript_.add(Transcript::From::Module, buffer, received);
        return error;
    }
    int write(const std::uint8_t* data, std::size_t count) override
    {
        const int error = device_->write(data, count);
        if (error == 0)
            transcript_.add(Transcript::From::Program, data, count);
        return error;
    }
    int bytes_waiting(std::size_t& count) override { return device_->bytes_waiting(count); }
    int purge() override { return device_->purge(); }
    int flush() override { return device_->flush(); }

private:
    std::unique_ptr<SerialDevice> device_;
    Transcript& transcript_;
};

// Plays the module's part of a transcript. Each module piece comes in once the program has
// sent everything that stands before it; what the program sends is checked byte by byte
// against the program's pieces. After the first difference the device falls silent, so that
// the program's own time-outs end the conversation. Reads that come short pass the read
// time-out on the clock, as a real line would.
class ReplayDevice final : public SerialDevice {
public:
    // What the test asks afterwards; shared so that it outlives the port that owns the device.
    struct Outcome {
        std::string first_difference;  // empty while the program followed the transcript
        std::size_t sent = 0;          // bytes the program sent that matched
        std::size_t expected_sent = 0;
        std::size_t read = 0;          // module bytes the program took in
        std::size_t expected_read = 0;
        bool finished() const { return first_difference.empty() && sent == expected_sent && read == expected_read; }
    };

    ReplayDevice(const Transcript& transcript, Clock& clock, std::shared_ptr<Outcome> outcome)
        : transcript_(transcript), clock_(clock), outcome_(std::move(outcome))
    {
        outcome_->expected_sent = transcript_.all(Transcript::From::Program).size();
        outcome_->expected_read = transcript_.all(Transcript::From::Module).size();
        release();
    }

    int open(const std::string&) override { return 0; }
    int close() override { return 0; }
    int apply_settings(const SerialSettings&) override { return 0; }
    int set_queue_sizes(std::size_t, std::size_t) override { return 0; }
    int set_timeouts(const SerialTimeouts& timeouts) override
    {
        timeouts_ = timeouts;
        return 0;
    }
    void raise_modem_lines() override {}

    int read(std::uint8_t* buffer, std::size_t count, std::size_t& received) override
    {
        received = std::min(count, input_.size());
        std::copy_n(input_.begin(), received, buffer);
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(received));
        outcome_->read += received;
        if (received < count)
            clock_.sleep_ms(received > 0 && timeouts_.read_interval != 0
                                ? timeouts_.read_interval
                                : timeouts_.read_total_constant + timeouts_.read_total_multiplier *
                                                                      static_cast<std::uint32_t>(count));
        return 0;
    }

    int write(const std::uint8_t* data, std::size_t count) override
    {
        for (std::size_t i = 0; i < count; ++i)
            hear(data[i]);
        return 0;
    }

    int bytes_waiting(std::size_t& count) override
    {
        count = input_.size();
        return 0;
    }
    // The transcript holds only what the program took in, so there is never anything to drop.
    int purge() override { return 0; }
    int flush() override { return 0; }

private:
    void hear(std::uint8_t byte)
    {
        if (!outcome_->first_difference.empty())
            return;
        const auto& pieces = transcript_.pieces;
        if (piece_ >= pieces.size()) {
            differ(byte, std::nullopt);
            return;
        }
        const Transcript::Piece& piece = pieces[piece_];
        if (piece.bytes[offset_] != byte) {
            differ(byte, piece.bytes[offset_]);
            return;
        }
        ++outcome_->sent;
        if (++offset_ == piece.bytes.size()) {
            ++piece_;
            offset_ = 0;
            release();
        }
    }

    // Hands over the module pieces up to the next thing the program has to say.
    void release()
    {
        const auto& pieces = transcript_.pieces;
        while (piece_ < pieces.size() && pieces[piece_].from == Transcript::From::Module) {
            input_.insert(input_.end(), pieces[piece_].bytes.begin(), pieces[piece_].bytes.end());
            ++piece_;
        }
    }

    void differ(std::uint8_t got, std::optional<std::uint8_t> expected)
    {
        char text[160];
        if (expected)
            std::snprintf(text, sizeof text, "sent byte %zu (piece from line %d, byte %zu): expected %02x, got %02x",
                          outcome_->sent, transcript_.pieces[piece_].line, offset_, *expected, got);
        else
            std::snprintf(text, sizeof text, "sent byte %zu beyond the transcript: %02x", outcome_->sent, got);
        outcome_->first_difference = text;
        input_.clear();
    }

    const Transcript& transcript_;
    Clock& clock_;
    std::shared_ptr<Outcome> outcome_;
    SerialTimeouts timeouts_;
    std::deque<std::uint8_t> input_;
    std::size_t piece_ = 0;   // the program piece being heard
    std::size_t offset_ = 0;  // within it
};

}  // namespace lumtar::test
