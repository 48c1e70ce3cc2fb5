#include "app/ConfigDocument.h"

namespace lumtar {

void ConfigDocument::setImage(const ConfigImage& image)
{
    image_ = image;
    emit replaced();
}

}  // namespace lumtar
