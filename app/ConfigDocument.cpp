#include "app/ConfigDocument.h"

namespace lumtar {

void ConfigDocument::setImage(const ConfigImage& image)
{
    image_ = image;
    started_ = true;
    emit replaced();
}

}  // namespace lumtar
