#include "status/IdleStatus.h"

#include "base/ModelTable.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

// Where each model's message keeps its parts. The input states (or the one input bit byte)
// come first and are read as blocks; the supply byte, when there is one, is read on its own.
struct Layout {
    std::vector<std::size_t> blocks;  // block reads before the single supply byte
    bool input_bits = false;          // one byte, bit i = input i+1
    int inputs = 8;
    int mains = -1;                   // index of the mains byte
    int hook = -1;
    int dtmf = -1;
    bool supply = true;
    Lamp set_bit = Lamp::Green;       // input bits: the lamps of a set and a clear bit
    Lamp clear_bit = Lamp::Red;
};

const Layout& layout(int model_code)
{
    using enum IdleStatusForm;
    static const Layout kInputBits{{1}, true, 8, -1, -1, -1, false, Lamp::Green, Lamp::Red};
    static const Layout kInputBitsAndSupply{{1}, true, 8, -1, -1, -1, true, Lamp::Red, Lamp::Green};
    static const Layout kInputStates{{9}, false, 8, 8, -1, -1, true};
    static const Layout kInputStatesAndPhone{{11}, false, 8, 8, 9, 10, true};
    static const Layout kTwelveInputStates{{9, 4}, false, 12, 12, -1, -1, true};
    switch (model_info(model_code).idle_status) {
    case InputBits: return kInputBits;
    case InputBitsAndSupply: return kInputBitsAndSupply;
    case InputStates: return kInputStates;
    case InputStatesAndPhone: return kInputStatesAndPhone;
    case TwelveInputStates: return kTwelveInputStates;
    }
    return kInputBits;
}

std::size_t block_total(const Layout& l)
{
    std::size_t total = 0;
    for (std::size_t size : l.blocks)
        total += size;
    return total;
}

// Input states above 3 have no colour: the lamp keeps its colour.
constexpr Lamp kStateLamps[] = {Lamp::Green, Lamp::Red, Lamp::Yellow, Lamp::Yellow};

}  // namespace

std::size_t idle_status_length(int model_code)
{
    const Layout& l = layout(model_code);
    return block_total(l) + (l.supply ? 1 : 0);
}

IdleStatus decode_idle_status(int model_code, const std::vector<std::uint8_t>& bytes)
{
    const Layout& l = layout(model_code);
    IdleStatus status;
    status.model_code = model_code;
    status.raw = bytes;
    status.raw.resize(idle_status_length(model_code), 0);
    status.complete = bytes.size() >= status.raw.size();
    status.input_count = l.inputs;
    const auto& raw = status.raw;
    for (int i = 0; i < l.inputs; ++i)
        status.inputs[i] = l.input_bits ? (raw[0] >> i) & 1 : raw[i];
    if (l.mains >= 0)
        status.mains = raw[l.mains];
    if (l.hook >= 0)
        status.off_hook = raw[l.hook] != 0;
    if (l.dtmf >= 0)
        status.dtmf = raw[l.dtmf];
    if (l.supply)
        status.supply = raw.back();
    return status;
}

IdleStatus read_idle_status(Primitives& io, int model_code)
{
    const Layout& l = layout(model_code);
    TCommPort& port = io.port();
    std::vector<std::uint8_t> bytes;
    bool complete = true;
    for (std::size_t size : l.blocks) {
        std::vector<std::uint8_t> block(size, 0);
        // A single input byte is read like every other single byte.
        if (size == 1) {
            const auto byte = port.read_byte();
            block[0] = byte.value_or(0);
            complete = complete && byte.has_value();
        } else {
            complete = complete && port.read_block(block.data(), size) == size;
        }
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    if (l.supply) {
        const auto byte = port.read_byte();
        bytes.push_back(byte.value_or(0));
        complete = complete && byte.has_value();
    }
    IdleStatus status = decode_idle_status(model_code, bytes);
    status.complete = complete;
    return status;
}

Lamp input_lamp(const IdleStatus& status, int index)
{
    if (index < 0 || index >= status.input_count)
        return Lamp::Unchanged;
    const std::uint8_t value = status.inputs[index];
    const Layout& l = layout(status.model_code);
    if (l.input_bits)
        return value ? l.set_bit : l.clear_bit;
    return value < 4 ? kStateLamps[value] : Lamp::Unchanged;
}

}  // namespace lumtar
