#include "sim/EventMemory.h"

#include <algorithm>
#include <array>

#include "sim/SimModule.h"

namespace lumtar::sim {

namespace {

constexpr std::size_t kShortSize = 5;
constexpr std::size_t kLongSize = 10;
constexpr int kLongCodes = 106;  // 0..104 and one beyond the table
constexpr int kShortCodes = 63;
// One detail value for every case of every detail rule: the d = 0 and d = 1 cases, a negative
// temperature (also an output above 150), an unknown caller, the master code, a user code, a
// quick arming, a timer output, a CLIP output (low four bits 7) and a Dunar-RF relay.
constexpr std::array<std::uint8_t, 10> kDetails = {0, 1, 0xF6, 9, 20, 25, 30, 35, 151, 5};
constexpr std::uint8_t kAfterAcceptance = 0x0D;
constexpr std::uint16_t kFinished = 999;

void append_long(Bytes& out, std::size_t i)
{
    const int code = static_cast<int>(i % kLongCodes);
    const std::size_t round = i / kLongCodes;
    // Every code meets every detail within ten rounds, and a different one in each.
    const std::uint8_t detail = kDetails[(static_cast<std::size_t>(code) + 7 * round) % kDetails.size()];
    out.insert(out.end(), {static_cast<std::uint8_t>(5 + i % 16), static_cast<std::uint8_t>(1 + i % 12),
                           static_cast<std::uint8_t>((i * 7) % 60), static_cast<std::uint8_t>(1 + i % 28),
                           static_cast<std::uint8_t>(i % 24), static_cast<std::uint8_t>(code), detail,
                           static_cast<std::uint8_t>(i & 0xFF), static_cast<std::uint8_t>(i >> 8), 0xA5});
}

// The bits above each field carry noise the program has to mask off.
void append_short(Bytes& out, std::size_t i)
{
    const auto noise = static_cast<std::uint8_t>((i % 4) << 6);
    const auto code = static_cast<std::uint8_t>(1 + i % kShortCodes);
    const auto detail = static_cast<std::uint8_t>(i % 8);
    out.insert(out.end(), {static_cast<std::uint8_t>(((i * 7) % 60) | noise), static_cast<std::uint8_t>(code | noise),
                           static_cast<std::uint8_t>((i % 16) | ((1 + i % 12) << 4)),
                           static_cast<std::uint8_t>((1 + i % 28) | 0xE0 * (i % 2)),
                           static_cast<std::uint8_t>((i % 24) | (detail << 5))});
}

void append_le16(Bytes& out, std::size_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

bool short_event_records(int model)
{
    return model == 0 || model == 1;
}

std::size_t event_record_size(int model)
{
    return short_event_records(model) ? kShortSize : kLongSize;
}

Bytes generated_events(int model, std::size_t count)
{
    Bytes out;
    out.reserve(count * event_record_size(model));
    for (std::size_t i = 0; i < count; ++i)
        short_event_records(model) ? append_short(out, i) : append_long(out, i);
    return out;
}

EventMemory::EventMemory(const SimOptions& options, Bytes records, EventFaults faults)
    : model_(options.model), record_size_(event_record_size(options.model)), records_(std::move(records)),
      faults_(faults)
{
    records_.resize(records_.size() - records_.size() % record_size_);
}

void EventMemory::attach(SimModule& module)
{
    module.on_command('v', [this, &module](std::uint64_t now) { send_log(module, now); });
    module.on_command('c', [this, &module](std::uint64_t now) { erase(module, now); });
}

void EventMemory::send_log(SimModule& module, std::uint64_t now_ms) const
{
    if (faults_.no_acknowledgement)
        return;
    Bytes payload{'V'};
    if (!short_event_records(model_))
        append_le16(payload, faults_.claimed_count.value_or(static_cast<std::uint16_t>(count())));
    Bytes log = records_;
    if (faults_.incomplete_records > 0) {
        // The log breaks off: one half of the first incomplete record, nothing after it.
        const std::size_t withheld = std::min(faults_.incomplete_records * record_size_, log.size());
        log.resize(log.size() - withheld + std::min(withheld, record_size_ / 2));
    } else if (short_event_records(model_)) {
        log.insert(log.end(), record_size_, 0);  // event code 0 ends the log
    }
    payload.insert(payload.end(), log.begin(), log.end());
    module.acknowledge('E', payload, now_ms);
}

void EventMemory::erase(SimModule& module, std::uint64_t now_ms)
{
    if (faults_.no_acknowledgement)
        return;
    module.acknowledge(erase_answers_o ? 'C' : 'K', erase_answers_o ? Bytes{'O', kAfterAcceptance} : Bytes{kAfterAcceptance},
                       now_ms);
    if (faults_.silent_erase)
        return;
    records_.clear();
    std::uint64_t at = now_ms;
    if (short_event_records(model_)) {
        at += kShortErasePauseMs;
    } else {
        for (std::uint16_t value = 0; value < kFinished; value += 100) {
            module.send(Bytes{static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)}, at);
            at += kProgressPauseMs;
        }
        module.send(Bytes{kFinished & 0xFF, kFinished >> 8}, at);
    }
    module.send(Bytes{'E'}, at);
}

}  // namespace lumtar::sim
