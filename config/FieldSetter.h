#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Message.h"
#include "config/EditorLists.h"

namespace lumtar {

class CodePage;
class ConfigImage;

// Changes of a configuration by the field names the listing prints ("phones[2].number",
// "options.test_interval", "extended_inputs[3].polarity"), through the same rules as the
// editors' gather: numbers within the editor's range (times in the units the listing prints),
// list fields by a list entry's text or position, texts cut to their editor's length, phone
// numbers reduced and encoded, message texts packed. Fields derived from others (packed
// messages, lengths, semi-octets) are refused with the name of the field to set instead.

struct FieldAssignment {
    std::string name;
    std::string value;  // UTF-8 as typed
};

// "NAME=VALUE"; nothing when there is no "=" or the name is empty.
std::optional<FieldAssignment> parse_assignment(std::string_view argument);

struct SetResult {
    bool ok = false;
    Message error;  // why the first refused assignment was refused
};

// All or nothing: on a refusal the image is left as it was. After the changes the derived
// fields are rebuilt as a gather finishes. List entries are matched in the language `text_of`
// gives.
SetResult set_fields(ConfigImage& image, const std::vector<FieldAssignment>& assignments, const CodePage& page,
                     const CatalogueText& text_of);

}  // namespace lumtar
