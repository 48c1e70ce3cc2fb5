#pragma once

#include <QRect>
#include <QSize>

namespace lumtar {

// Where a window of the wanted size (frame included, in logical pixels) goes on a screen: no
// larger than the screen's available area, centred on it and wholly inside it.
QRect placeWindow(const QRect& available, const QSize& wanted);

}  // namespace lumtar
