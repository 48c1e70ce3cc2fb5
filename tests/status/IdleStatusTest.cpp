/*
 * Checks the idle status messages of models 0 to 6. It covers the message length per model, and
 * that read_idle_status takes exactly that many bytes from a scripted line and flags a short
 * message. It also covers how decode_idle_status lays out inputs, mains, phone, DTMF and supply
 * for each model, and how input_lamp colours an input from its decoded state.
 */
#include <gtest/gtest.h>

#include "ScriptedLine.h"
#include "status/IdleStatus.h"

namespace lumtar {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IdleStatus, LengthPerModel)
{
    // Indexed by model number, 0 to 6.
    const std::size_t lengths[] = {1, 2, 10, 12, 10, 14, 10};
    for (int model = 0; model < 7; ++model)
        EXPECT_EQ(idle_status_length(model), lengths[model]) << "model " << model;
}

// Each reader takes exactly its model's message: the byte after it stays for the next reader.
TEST(IdleStatus, ReaderConsumesExactlyTheModelsMessage)
{
    constexpr std::uint8_t kNext = 0x55;
    for (int model = 0; model < 7; ++model) {
        test::ScriptedLine line;
        // The message is all 0x01 with 212 as its last byte. It is followed by one extra byte that
        // the reader must leave in the input.
        Bytes message(idle_status_length(model), 0x01);
        message.back() = 212;
        line.feed(message);
        line.feed(Bytes{kNext});
        const IdleStatus status = read_idle_status(line.io, model);
        EXPECT_TRUE(status.complete) << "model " << model;
        EXPECT_EQ(status.raw, message) << "model " << model;
        ASSERT_EQ(line.input.size(), 1u) << "model " << model;
        EXPECT_EQ(line.input.front(), kNext);
    }
}

TEST(IdleStatus, ShortMessageIsMarkedIncomplete)
{
    test::ScriptedLine line;
    // Model 2 expects 10 bytes but gets 3: the status is marked incomplete, yet raw is still sized
    // to 10.
    line.feed(Bytes{0, 1, 2});
    const IdleStatus status = read_idle_status(line.io, 2);
    EXPECT_FALSE(status.complete);
    EXPECT_EQ(status.raw.size(), 10u);
}

TEST(IdleStatus, DecodesEachModelsLayout)
{
    // Model 1 packs its eight inputs as bits of the first byte, 0x81 setting inputs 0 and 7, and
    // puts the supply in the second byte. Mains stays unset.
    const IdleStatus m1 = decode_idle_status(1, {0x81, 212});
    EXPECT_EQ(m1.input_count, 8);
    EXPECT_EQ(m1.inputs[0], 1);
    EXPECT_EQ(m1.inputs[1], 0);
    EXPECT_EQ(m1.inputs[7], 1);
    EXPECT_EQ(m1.supply, 212);
    EXPECT_FALSE(m1.mains);

    // Model 0 has only the input byte, so 0x02 sets input 1 and there is no supply.
    const IdleStatus m0 = decode_idle_status(0, {0x02});
    EXPECT_EQ(m0.inputs[1], 1);
    EXPECT_FALSE(m0.supply);

    // Models 2, 3 and 5 give each input its own byte, followed by mains. Model 3 then adds
    // off-hook and the DTMF character, and the supply comes last. Model 5 has twelve input bytes
    // before its mains byte.
    const IdleStatus m2 = decode_idle_status(2, {0, 1, 2, 3, 0, 0, 0, 1, 3, 200});
    EXPECT_EQ((std::vector<int>(m2.inputs.begin(), m2.inputs.begin() + 8)), (std::vector<int>{0, 1, 2, 3, 0, 0, 0, 1}));
    EXPECT_EQ(m2.mains, 3);
    EXPECT_EQ(m2.supply, 200);
    EXPECT_FALSE(m2.off_hook);

    const IdleStatus m3 = decode_idle_status(3, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, '5', 100});
    EXPECT_EQ(m3.mains, 1);
    EXPECT_EQ(m3.off_hook, true);
    EXPECT_EQ(m3.dtmf, '5');
    EXPECT_EQ(m3.supply, 100);

    const IdleStatus m5 = decode_idle_status(5, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 1, 0, 99});
    EXPECT_EQ(m5.input_count, 12);
    EXPECT_EQ(m5.inputs[9], 2);
    EXPECT_EQ(m5.inputs[11], 1);
    EXPECT_EQ(m5.mains, 0);
    EXPECT_EQ(m5.supply, 99);
}

TEST(IdleStatus, LampColoursModelZeroAndOneAreOpposite)
{
    // With the bit set, model 0 shows green and model 1 red; with it clear, the reverse.
    const IdleStatus m0 = decode_idle_status(0, {0x01});
    const IdleStatus m1 = decode_idle_status(1, {0x01, 0});
    EXPECT_EQ(input_lamp(m0, 0), Lamp::Green);
    EXPECT_EQ(input_lamp(m1, 0), Lamp::Red);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(input_lamp(m0, i), Lamp::Red);
        EXPECT_EQ(input_lamp(m1, i), Lamp::Green);
    }
}

TEST(IdleStatus, LampColoursFromInputStates)
{
    // Input states 0 to 3 give green, red, yellow and yellow. 4 and 255 leave the lamp unchanged,
    // as does an index past the model's inputs.
    const IdleStatus status = decode_idle_status(2, {0, 1, 2, 3, 4, 255, 0, 0, 1, 0});
    const Lamp expected[] = {Lamp::Green, Lamp::Red, Lamp::Yellow, Lamp::Yellow, Lamp::Unchanged, Lamp::Unchanged};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(input_lamp(status, i), expected[i]) << "input " << i + 1;
    EXPECT_EQ(input_lamp(status, 8), Lamp::Unchanged);  // model 2 has 8 inputs
}

}  // namespace
}  // namespace lumtar
