/*
 * Lists the bursts of the block transfer form for a model: the fixed table of seventeen bursts,
 * then nine one-byte bursts for models with common settings, then seven power-supply records and
 * their option byte when serves_power_supply accepts the model and identification.
 */
#include "config/BlockForm.h"

#include "base/ModelTable.h"
#include "config/PackedImage.h"

namespace lumtar {

namespace {

// Four 50-byte input records fill the 200-byte Inputs block, while the four 28-byte records carry
// only phones 1-4 of the 30; the table totals 488 bytes.
constexpr Burst kModel0Bursts[] = {
    {50, 500, 10, 5},  {50, 500, 20, 10}, {50, 500, 30, 15}, {50, 500, 40, 20},  // inputs 1-4
    {28, 500, 50, 25}, {28, 500, 60, 30}, {28, 500, 70, 35}, {28, 500, 75, 40},  // phones 1-4
    {64, 500, 80, 82},                                                           // options
    {16, 200, 85, 86},                                                           // SMS centre
    {24, 500, 87, 90},                                                           // outputs
    {20, 500, -1, 91},                                                           // failure SMS
    {20, 500, 90, 93},                                                           // failure-end SMS
    {8, 500, 93, 94},  {8, 500, 96, 95},  {8, 500, 97, 97},  {8, 500, 99, 99},   // expander inputs 5-8
};

constexpr int kCommonBytes = 9;
constexpr int kPsuRecords = 7;
constexpr std::uint16_t kPsuRecordSize = 12;
constexpr std::uint16_t kPsuPauseMs = 100;

}  // namespace

std::vector<Burst> block_form_bursts(int model_code, const std::array<std::uint8_t, 4>& identification)
{
    const ModelInfo* model = find_model(model_code);
    if (!model || model->transfer != TransferForm::Blocks)
        return {};
    std::vector<Burst> bursts(std::begin(kModel0Bursts), std::end(kModel0Bursts));
    // Without common settings, the fixed table is the whole transfer.
    if (!model->common_settings)
        return bursts;
    // One burst per byte of the 9-byte Common block, with no pause and no gauge move.
    for (int i = 0; i < kCommonBytes; ++i)
        bursts.push_back({1, 0, -1, -1});
    if (serves_power_supply(*model, identification)) {
        // Seven 12-byte records and the option byte give 7 × 12 + 1 = 85 bytes, the size of the
        // PsuMessages block.
        for (int i = 0; i < kPsuRecords; ++i)
            bursts.push_back({kPsuRecordSize, kPsuPauseMs, -1, -1});
        bursts.push_back({1, 0, -1, -1});  // the option byte
    }
    return bursts;
}

}  // namespace lumtar
