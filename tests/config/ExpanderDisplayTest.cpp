/*
 * Decides whether the expander display shows. For models 0 and 1 the answer mirrors the expander
 * flag. For any other code, unknown ones like 7 and -1 included, it is nullopt, which tells the
 * caller to leave the display as it is. The image overload reads both values from a ConfigImage.
 */
#include <gtest/gtest.h>

#include <optional>

#include "config/ConfigImage.h"
#include "config/ExpanderDisplay.h"

namespace lumtar {
namespace {

struct Case {
    int model;
    bool expander;
    std::optional<bool> visible;
};

// Models 0 and 1 follow the flag; the others, and codes no model has, leave the display alone.
constexpr Case kCases[] = {
    {0, false, false}, {0, true, true},  {1, false, false},      {1, true, true},
    {2, true, std::nullopt}, {3, false, std::nullopt}, {5, true, std::nullopt}, {6, true, std::nullopt},
    {7, true, std::nullopt}, {-1, true, std::nullopt},
};

TEST(ExpanderDisplayTest, FollowsTheFlagOnTheModelsTheExpanderExtends)
{
    for (const Case& c : kCases)
        EXPECT_EQ(expander_display_visible(c.model, c.expander), c.visible) << "model " << c.model << " expander " << c.expander;
}

TEST(ExpanderDisplayTest, ReadsModelAndFlagFromTheImage)
{
    ConfigImage image;
    image.set_model_code(1);
    image.set_expander(true);
    EXPECT_EQ(expander_display_visible(image), std::optional<bool>(true));
    image.set_expander(false);
    EXPECT_EQ(expander_display_visible(image), std::optional<bool>(false));
    // Switching to model 4 turns the same flag into nullopt.
    image.set_model_code(4);
    image.set_expander(true);
    EXPECT_EQ(expander_display_visible(image), std::nullopt);
}

}  // namespace
}  // namespace lumtar
