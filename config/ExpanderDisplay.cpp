/*
 * Decides whether the input expander's display applies to a model, with an image-based overload
 * that reads the model code and expander flag from the image.
 */
#include "config/ExpanderDisplay.h"

#include "base/ModelTable.h"
#include "config/ConfigImage.h"

namespace lumtar {

std::optional<bool> expander_display_visible(int model_code, bool expander)
{
    // An unknown model code also gives nothing, the same as a model without basic_io.
    const ModelInfo* model = find_model(model_code);
    if (!model || !model->basic_io)
        return std::nullopt;
    return expander;
}

std::optional<bool> expander_display_visible(const ConfigImage& image)
{
    return expander_display_visible(image.model_code(), image.expander());
}

}  // namespace lumtar
