/*
 * Loads every bound control from the image with edits suppressed, restoring the earlier flag so
 * quiet calls can nest.
 */
#include "app/editors/ValueForm.h"

namespace lumtar {

void FormBindings::load()
{
    quietly([this] {
        for (const auto& loader : loaders_)
            loader();
    });
}

void FormBindings::quietly(const std::function<void()>& work)
{
    const bool was = loading_;
    loading_ = true;
    work();
    loading_ = was;
}

}  // namespace lumtar
