#pragma once

#include <cstddef>
#include <cstdint>

namespace lumtar {

// The blocks of the configuration image. Each keeps its size whatever the model; the model only
// decides which of them travel to the module. Sizes and fields: BlockLayout.
enum class BlockId : std::uint8_t {
    Inputs,              // inputs 1-4 of models 0 and 1
    Phones,              // 30 phone records
    InputTexts,          // plain texts of inputs 1-8 (models 0 and 1)
    Options,
    SmsCentre,           // semi-octets
    SmsCentreText,       // as typed
    BasicOutputs,        // outputs 1-3 of models 0 and 1
    TestText,
    FailureText,
    FailureEndText,
    FailureSms,          // packed, rebuilt from FailureText
    FailureEndSms,
    ExpanderInputs,      // inputs 5-8 on the input expander
    Common,              // the nine common settings bytes, in packed order
    PsuMessages,         // packed power-supply messages and their option byte
    PsuTexts,            // their plain texts
    ExtendedInputs,      // 12 input records of models 2-6
    ExtendedInputTexts,
    ExtendedOutputs,     // outputs 1-4 of models 2-6
    Outputs58,           // outputs 5-8 of model 5
    TamperMains,         // tamper texts, packed mains messages, tamper and mains options
    MainsTexts,          // plain mains texts
    Reserved,            // four 16-byte fields carried unchanged
    Modem,               // modem password, access byte, power-supply flags of phones 5-8
    SpareFile1,          // 48 bytes only the file keeps
    SpareFile2,          // 240 bytes only the file keeps
    Gateway,             // telephone gateway of model 3
    PhoneMasks,          // 30-phone call and SMS masks of model 4
    NotifyRepeat,        // model 4
    Options2,            // model 5
    OneWire,             // model 5
    OneWireTexts,
    Timers,              // model 5: four timers, then the keypad tamper options
    Mms,                 // model 5
    Keypad,              // two keypad display records
    Program,             // program-wide settings that belong to the image
    Count
};

inline constexpr std::size_t kBlockCount = static_cast<std::size_t>(BlockId::Count);

// Size of each block in bytes, in BlockId order.
inline constexpr std::size_t kBlockSizes[kBlockCount] = {
    200,   // Inputs
    840,   // Phones
    480,   // InputTexts
    64,    // Options
    16,    // SmsCentre
    14,    // SmsCentreText
    24,    // BasicOutputs
    21,    // TestText
    21,    // FailureText
    21,    // FailureEndText
    20,    // FailureSms
    20,    // FailureEndSms
    32,    // ExpanderInputs
    9,     // Common
    85,    // PsuMessages: seven 12-byte records and the option byte
    140,   // PsuTexts
    720,   // ExtendedInputs
    960,   // ExtendedInputTexts
    264,   // ExtendedOutputs
    264,   // Outputs58
    92,    // TamperMains
    60,    // MainsTexts
    64,    // Reserved
    7,     // Modem
    48,    // SpareFile1
    240,   // SpareFile2
    410,   // Gateway
    64,    // PhoneMasks
    2,     // NotifyRepeat
    1,     // Options2
    79,    // OneWire
    66,    // OneWireTexts
    28,    // Timers: four 5-byte timers and the 8-byte keypad tamper tail
    330,   // Mms
    2464,  // Keypad
    1057,  // Program
};

constexpr std::size_t block_size(BlockId id)
{
    return kBlockSizes[static_cast<std::size_t>(id)];
}

}  // namespace lumtar
