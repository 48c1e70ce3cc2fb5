#pragma once

#include <optional>

namespace lumtar {

class ConfigImage;

// The input expander's display (input lamps 5-8 and the expander picture): on the models whose
// inputs the expander extends (codes 0 and 1) it is shown exactly while the expander is fitted;
// other models have no say in it (nothing), and their displays stay as they are.
std::optional<bool> expander_display_visible(int model_code, bool expander);
std::optional<bool> expander_display_visible(const ConfigImage& image);

}  // namespace lumtar
