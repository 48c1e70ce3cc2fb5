/*
 * Holds the simulator's own checksum and memory layout against the program's: the simulator's
 * checksum must equal crc16_xmodem, and for every model from 0 to 6 and two firmware versions its
 * memory must be exactly packed_length long with an SMS centre present. Two fixed sizes pin the
 * default and the model-5 layouts.
 */
#include <gtest/gtest.h>

#include "config/Crc16.h"
#include "config/PackedImage.h"
#include "sim/ConfigMemory.h"
#include "sim/InitialMemory.h"
#include "sim/MemoryLayout.h"

namespace lumtar::transfer_test {
namespace {

// The simulator keeps its own checksum and layout; both must agree with the program's.
TEST(SimMemory, ChecksumKnownAnswers)
{
    EXPECT_EQ(sim::memory_checksum({'a', 'b', 'c'}), 0x9DD6);
    // Empty input gives 0.
    EXPECT_EQ(sim::memory_checksum({}), 0);
    const std::vector<std::uint8_t> digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The nine digits give the same result from both functions, which ties the simulator's
    // checksum to the program's.
    EXPECT_EQ(sim::memory_checksum(digits), crc16_xmodem(digits));
}

TEST(SimMemory, EveryModelsMemoryHasThePackedImageLengthAndAnSmsCentre)
{
    for (int model = 0; model <= 6; ++model) {
        for (const char* version : {"1.50", "3.71"}) {
            sim::SimOptions options;
            options.model = model;
            options.version = version;
            // The identification is built from the version's characters with a zero second byte,
            // so "3.71" becomes '3', 0, '7', '1'.
            const std::array<std::uint8_t, 4> identification = {static_cast<std::uint8_t>(version[0]), 0,
                                                                static_cast<std::uint8_t>(version[2]),
                                                                static_cast<std::uint8_t>(version[3])};
            SCOPED_TRACE("model " + std::to_string(model) + " firmware " + version);
            EXPECT_EQ(sim::memory_size(options), packed_length(model, identification));
            const sim::Bytes memory = sim::initial_memory(options);
            // A nonzero first byte at the SMS centre piece shows that the initial memory fills in
            // a centre for every model.
            EXPECT_NE(memory[sim::find_piece(options, sim::Piece::SmsCentre)->offset], 0);
        }
    }
    sim::SimOptions model2;
    // Fixed sizes for the default options and for model 5 catch a layout change that would move
    // both functions in step.
    EXPECT_EQ(sim::memory_size(model2), 1345u);
    model2.model = 5;
    EXPECT_EQ(sim::memory_size(model2), 2287u);
}

}  // namespace
}  // namespace lumtar::transfer_test
