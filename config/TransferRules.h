#pragma once

#include <optional>

namespace lumtar {

class CodePage;
class ConfigImage;

// Rules of the configuration transfer that concern the image alone. The exchange with the
// module uses them with build_packed_image / split_packed_image (PackedImage.h).

// The PIN check before a write, on a gathered image: when the PIN is required (common byte
// pin_required, i.e. "PIN code not required" unticked) and the SIM PIN has fewer than four
// characters, the write stops with "PIN code missing" while the PIN-confirmed flag is clear
// and with "Wrong PIN code" once it is set (ids::kPinMissing, ids::kWrongPin). Nothing when the
// write may go on.
std::optional<int> write_pin_problem(const ConfigImage& image);

// First step of gathering the editors into the image: zeroes the blocks the editors refill
// completely (inputs 1-4, expander inputs, phones, options, MMS). The output grids zero their
// own blocks before they fill them.
void zero_blocks_for_gather(ConfigImage& image);

// Last step of gathering, for the parts the image also keeps as text: every packed message
// rebuilt from its plain text (repack_messages). The SMS centre is encoded when it is edited.
void finish_gather(ConfigImage& image, const CodePage& page);

// After a read: the module's configuration memory is empty when the SMS centre holds no digits.
bool configuration_memory_empty(const ConfigImage& image);

// Last step of a read, after split_packed_image and a memory that was not empty: the packed
// messages into their plain-text slots (unpack_messages), the SMS centre number into its text,
// and the PIN-confirmed flag set.
void complete_read(ConfigImage& image, const CodePage& page);

}  // namespace lumtar
