#pragma once

#include <cstddef>

#include "link/Operations.h"

namespace lumtar {

class StatusSink;

// The module's picture buffer: a size from here on is refused before anything is read.
inline constexpr std::size_t kPictureCapacity = 60000;

// Operation 19: "X" and the picture number (the operation's argument byte), "X" within 4 s,
// the size (two bytes, least significant first), then the picture. A complete picture goes
// to the sink; a transfer that stalls for more than 2000 idle rounds is reported and the line
// is cleared of what may still come.
FollowUp fetch_picture(OperationContext& context, StatusSink& sink);

}  // namespace lumtar
