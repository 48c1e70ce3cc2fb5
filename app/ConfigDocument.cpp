/*
 * Tracks the edit revision against the last saved one and emits modifiedChanged only when that
 * comparison flips.
 */
#include "app/ConfigDocument.h"

namespace lumtar {

void ConfigDocument::setImage(const ConfigImage& image)
{
    image_ = image;
    markSaved();
    emit replaced();
}

void ConfigDocument::markEdited()
{
    const bool was = modified();
    ++revision_;
    if (!was)
        emit modifiedChanged(true);
}

void ConfigDocument::markSaved(std::uint64_t revision)
{
    const bool was = modified();
    // Saving an older revision makes the document modified again.
    savedRevision_ = revision;
    if (was != modified())
        emit modifiedChanged(modified());
}

}  // namespace lumtar
