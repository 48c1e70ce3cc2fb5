#include "app/WindowPlacement.h"

#include <algorithm>

namespace lumtar {

QRect placeWindow(const QRect& available, const QSize& wanted)
{
    const QSize size = wanted.boundedTo(available.size()).expandedTo(QSize(0, 0));
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(available.center());
    // An odd difference puts the centre half a pixel off; the window still stays on the screen.
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() + 1 - size.width()));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() + 1 - size.height()));
    return placed;
}

}  // namespace lumtar
