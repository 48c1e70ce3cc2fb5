#pragma once

#include <cstddef>

namespace lumtar {

class CodePage;
class ConfigImage;

// The messages the module receives in GSM 7-bit form have their editable plain text in a slot
// of the image. These two steps move between the forms, for the messages of the image's model:
// test, failure and failure-end messages; inputs 1-4 (and the expander inputs 5-8 when the
// expander flag is set) for models 0 and 1; extended inputs (up to the extended input count)
// and mains messages for models 2-6; power-supply messages; the 1-Wire messages of model 5.

// Rebuilds every packed message of the model from its plain text, as the gather step does:
// the message area is cleared, the text packed (cut to the message's maximum length) and its
// packed length and character count stored. Power-supply messages follow the power-supply
// kind (first kind: all seven; second kind: arming, disarming and panic; none: untouched) and
// are not rebuilt for model 0.
void repack_messages(ConfigImage& image, const CodePage& page);

// The seven power-supply records packed from their plain texts, whatever the model and the
// power-supply kind, their option byte untouched. A file keeps only the texts; a load calls
// this so that the records the module gets are those texts.
void rebuild_power_supply_messages(ConfigImage& image, const CodePage& page);

// The reverse, after an image was read from the module: every packed message that travelled
// is unpacked into its plain-text slot. The character count of each message bounds the text,
// so that the zero fill of the last byte is not taken for an "@".
void unpack_messages(ConfigImage& image, const CodePage& page);

// One 1-Wire message unpacked into its plain-text slot (0 high, 1 low, 2 sensor failure), as
// unpack_messages does for all of them.
void unpack_onewire_message(ConfigImage& image, std::size_t slot, const CodePage& page);

}  // namespace lumtar
