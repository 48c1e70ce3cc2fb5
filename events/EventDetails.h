#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/ModelTable.h"

namespace lumtar {

// Catalogue texts by key, taken once for a whole log.
using DetailTexts = std::unordered_map<int, std::string>;

// Every catalogue key the detail rules use.
std::vector<int> detail_keys();

// The additional information of an event from its detail byte (empty for codes without a
// rule). texts must hold the texts of detail_keys().
std::string detail_text(int code, int detail, EventRecordForm form, const DetailTexts& texts);

}  // namespace lumtar
