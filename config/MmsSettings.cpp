/*
 * Reads the MMS block of a configuration image into an MmsValues set of check boxes, texts and
 * numbers (spread_mms), and writes such a set back (gather_mms), with the operator list and the
 * video input names passed in by the caller. The provider is kept in the image as copied operator
 * settings, so it is recognised again by matching the stored fourth provider field against each
 * listed operator's fourth setting. The gather writes bit cells through a read-modify-write, so
 * bits outside a cell keep their stored value. Numbers are clamped to their ranges and texts cut
 * to their widths. A video input index with no name in the list survives a spread followed by a
 * gather.
 */
#include "config/MmsSettings.h"

#include <algorithm>
#include <cstdint>

#include "base/MessageKeys.h"
#include "config/ConfigImage.h"
#include "config/EditorLists.h"
#include "config/ImageFields.h"
#include "config/InputOutputRules.h"

namespace lumtar {

namespace {

using namespace fields;

// The first entry is a catalogue text; the four channel names that follow are fixed texts.
constexpr ListItem kVideoInputs[] = {{ids::kMissing, {}}, {-1, "CH1"}, {-1, "CH2"}, {-1, "CH3"}, {-1, "CH4"}};

// Bits a cell stands for; the others of the same byte or word are kept.
constexpr std::uint32_t kSendBits = (1u << kMmsSendColumns) - 1;
// With twelve send columns kSendBits is 0xFFF (bits 0-11), and with three options kOptionBits is
// 0x7.
constexpr std::uint32_t kOptionBits = (1u << kMmsOptionCount) - 1;
constexpr int kTestPictureShift = 4;
// With four video inputs this is 0xF shifted by 4, so 0xF0: the test pictures sit in bits 4-7, and
// bits 0-3 of the same byte belong to something else.
constexpr std::uint32_t kTestPictureBits = ((1u << kMmsVideoInputs) - 1) << kTestPictureShift;

// The provider fields in the order of an operator's settings.
constexpr Field kProviderFields[MmsOperatorsFile::kSettingCount] = {
    mms::provider_1, mms::provider_2, mms::provider_3, mms::provider_4, mms::provider_5, mms::provider_6,
};
// Index 3 of an operator's settings and of kProviderFields, which is the fourth of six.
constexpr std::size_t kIdentifyingSetting = 3;  // field 4 names the provider

// Clamps before the cast, so a negative value becomes range.min instead of wrapping to a huge
// unsigned number; quality 0 with {1, 100} is stored as 1, and a counter limit of 300 as 255.
std::uint32_t in_range(int value, const Range& range)
{
    return static_cast<std::uint32_t>(std::clamp(value, range.min, range.max));
}

// Both directions use this same truncated list, so a provider position found by the spread selects
// the same operator in the gather.
std::span<const MmsOperatorsFile::Operator> listed(std::span<const MmsOperatorsFile::Operator> operators)
{
    return operators.first(std::min(operators.size(), MmsOperatorsFile::kMaxOperators));
}

// A provider's setting is compared as the gather stores it, cut to the field.
int provider_of(ConstFieldView block, std::span<const MmsOperatorsFile::Operator> operators)
{
    // The operator's setting is cut to the field width before comparing, so a longer setting still
    // matches the shortened copy the field holds. The first match wins, and -1 means no operator
    // matches.
    const Field& field = kProviderFields[kIdentifyingSetting];
    const std::string stored = block.text(field);
    const auto candidates = listed(operators);
    const auto found = std::ranges::find_if(candidates, [&](const auto& provider) {
        return cut_text(provider.settings[kIdentifyingSetting], field.width) == stored;
    });
    return found == candidates.end() ? -1 : static_cast<int>(found - candidates.begin());
}

// A position of -1, or one past the truncated list, writes nothing, and the stored provider fields
// and flag keep their values.
void gather_provider(FieldView block, int provider, std::span<const MmsOperatorsFile::Operator> operators)
{
    const auto candidates = listed(operators);
    if (provider < 0 || static_cast<std::size_t>(provider) >= candidates.size())
        return;
    const auto& chosen = candidates[static_cast<std::size_t>(provider)];
    for (std::size_t n = 0; n < chosen.settings.size(); ++n)
        block.set_text(kProviderFields[n], chosen.settings[n]);
    block.set(mms::provider_flag, chosen.flag);
}

// A stored index with no entry in the list, for example 255 against a five-entry list, is shown as
// kUnknownVideoInput.
std::string video_input_text(const std::vector<std::string>& list, std::uint32_t index)
{
    return index < list.size() ? list[index] : std::string(kUnknownVideoInput);
}

std::uint32_t video_input_index(const std::vector<std::string>& list, std::string_view text, std::uint32_t stored)
{
    if (text == kUnknownVideoInput && stored >= list.size())
        return stored;
    return index_of_text(list, text);
}

}  // namespace

std::span<const ListItem> video_input_list()
{
    return kVideoInputs;
}

MmsValues spread_mms(const ConfigImage& image, std::span<const MmsOperatorsFile::Operator> operators,
                     const std::vector<std::string>& video_inputs)
{
    const auto block = image.view(BlockId::Mms);
    MmsValues values;
    for (std::size_t c = 0; c < kMmsChannels; ++c) {
        // Each channel's masks are split into one bool per column, and bit n becomes element n.
        values.activation[c] = checks_from_mask<kMmsActivationColumns>(block.get(mms::activation_mask, c));
        values.send[c] = checks_from_mask<kMmsSendColumns>(block.get(mms::send_mask, c));
        values.headlines[c] = block.text(mms::headline, c);
    }
    for (std::size_t e = 0; e < kMmsEmails; ++e)
        values.emails[e] = block.text(mms::email, e);
    values.options = checks_from_mask<kMmsOptionCount>(block.get(mms::options));
    values.counter_limit = static_cast<int>(block.get(mms::counter_limit));
    values.lock_minutes = static_cast<int>(block.get(mms::send_lock));
    values.quality = static_cast<int>(block.get(mms::quality));
    values.provider = provider_of(block, operators);
    // The shift moves bit 4 down to test picture 0, which drops the unrelated bits 0-3.
    values.test_pictures = checks_from_mask<kMmsVideoInputs>(block.get(mms::test_pictures) >> kTestPictureShift);
    for (std::size_t p = 0; p < kMmsPictures; ++p) {
        values.sequence_seconds[p] = static_cast<int>(block.get(mms::sequence_time, p));
        values.sequence_inputs[p] = video_input_text(video_inputs, block.get(mms::sequence_input, p));
    }
    return values;
}

void gather_mms(ConfigImage& image, const MmsValues& values, std::span<const MmsOperatorsFile::Operator> operators,
                const std::vector<std::string>& video_inputs)
{
    const auto block = image.view(BlockId::Mms);
    // Reads the stored word, replaces only the bits in `bits` with `written`, and stores the
    // result at the same index.
    const auto set_bits = [&](const Field& field, std::uint32_t written, std::uint32_t bits, std::size_t index = 0) {
        block.set(field, replace_bits(block.get(field, index), written, bits), index);
    };
    for (std::size_t c = 0; c < kMmsChannels; ++c) {
        // The activation mask is written whole; the send mask below goes through set_bits, so its
        // bits above 11 stay.
        block.set(mms::activation_mask, mask_from_checks(values.activation[c]), c);
        set_bits(mms::send_mask, mask_from_checks(values.send[c]), kSendBits, c);
        block.set_text(mms::headline, cut_text(values.headlines[c], kMmsHeadlineCharacters), c);
    }
    for (std::size_t e = 0; e < kMmsEmails; ++e)
        block.set_text(mms::email, cut_text(values.emails[e], kMmsEmailCharacters), e);
    set_bits(mms::options, mask_from_checks(values.options), kOptionBits);
    block.set(mms::counter_limit, in_range(values.counter_limit, kMmsCounterLimit));
    block.set(mms::send_lock, in_range(values.lock_minutes, kMmsLockMinutes));
    block.set(mms::quality, in_range(values.quality, kMmsQuality));
    gather_provider(block, values.provider, operators);
    // The shift puts picture 0 back at bit 4 before the merge, and kTestPictureBits keeps bits 0-3
    // as stored.
    set_bits(mms::test_pictures, mask_from_checks(values.test_pictures) << kTestPictureShift, kTestPictureBits);
    for (std::size_t p = 0; p < kMmsPictures; ++p) {
        block.set(mms::sequence_time, in_range(values.sequence_seconds[p], kMmsSequenceSeconds), p);
        block.set(mms::sequence_input,
                  video_input_index(video_inputs, values.sequence_inputs[p], block.get(mms::sequence_input, p)), p);
    }
}

}  // namespace lumtar
