/*
 * Resolves an event text piece to a catalogue entry or its literal.
 */
#include "events/TextPiece.h"

#include "base/Catalogue.h"

namespace lumtar {

std::string TextPiece::text(const Catalogue& catalogue) const
{
    return key >= 0 ? catalogue.text(key) : std::string(literal);
}

}  // namespace lumtar
