#include "config/TransferRules.h"

#include "base/MessageKeys.h"
#include "config/ConfigImage.h"
#include "config/ImageFields.h"
#include "config/PackedMessages.h"
#include "config/PhoneNumbers.h"

namespace lumtar {

namespace {

constexpr std::size_t kPinMinimum = 4;

}  // namespace

std::optional<int> write_pin_problem(const ConfigImage& image)
{
    const bool pin_required = image.view(BlockId::Common).get(fields::common::pin_required) != 0;
    const bool pin_short = image.view(BlockId::Options).text(fields::options::sim_pin).size() < kPinMinimum;
    if (!pin_required || !pin_short)
        return std::nullopt;
    return image.pin_confirmed() ? ids::kWrongPin : ids::kPinMissing;
}

void zero_blocks_for_gather(ConfigImage& image)
{
    for (BlockId id : {BlockId::Inputs, BlockId::ExpanderInputs, BlockId::Phones, BlockId::Options, BlockId::Mms})
        image.zero(id);
}

void finish_gather(ConfigImage& image, const CodePage& page)
{
    // The SMS centre block is encoded by the edit itself, from all it holds; its text keeps
    // one character less, so encoding again from the text would lose a fifteenth digit.
    repack_messages(image, page);
}

bool configuration_memory_empty(const ConfigImage& image)
{
    return image.view(BlockId::SmsCentre).get(fields::sms_centre::digit_count) == 0;
}

void complete_read(ConfigImage& image, const CodePage& page)
{
    unpack_messages(image, page);
    decode_sms_centre(image);
    image.set_pin_confirmed(true);
}

}  // namespace lumtar
