#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumtar {

class Primitives;

// Colour of a lamp on the live views; Unchanged keeps the colour it had.
enum class Lamp { Green, Red, Yellow, Lime, Blue, Unchanged };

// The status message a module sends after every answered idle poll, decoded. Its layout
// depends on the model code.
struct IdleStatus {
    int model_code = 0;
    std::vector<std::uint8_t> raw;          // the message as read
    bool complete = true;                   // false when the module sent fewer bytes
    int input_count = 0;                    // 8, or 12 on model 5
    // Models 0 and 1: 1 for a set bit; other models: the input state 0..3 as sent.
    std::array<std::uint8_t, 12> inputs{};
    std::optional<std::uint8_t> mains;      // models 2..6
    std::optional<bool> off_hook;           // model 3: the phone's hook
    std::optional<std::uint8_t> dtmf;       // model 3: DTMF character, 0 for none
    std::optional<std::uint8_t> supply;     // every model but 0: the supply-voltage byte
};

// Decodes a complete message of the model's length (see idle_status_length).
IdleStatus decode_idle_status(int model_code, const std::vector<std::uint8_t>& bytes);
// Length of the message for a model code.
std::size_t idle_status_length(int model_code);
// Reads exactly the model's message from the port, as the module sends it after "T".
IdleStatus read_idle_status(Primitives& io, int model_code);

// Colour of input lamp index (0 = input 1).
Lamp input_lamp(const IdleStatus& status, int index);

}  // namespace lumtar
