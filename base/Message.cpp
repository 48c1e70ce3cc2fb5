/*
 * Resolves a Message against a catalogue: keys become text in its active language and literal
 * pieces pass through unchanged.
 */
#include "base/Message.h"

#include "base/Catalogue.h"

namespace lumtar {

int Message::first_key() const
{
    for (const Part& part : parts_)
        if (part.key >= 0)
            return part.key;
    return -1;
}

std::string Message::render(const Catalogue& catalogue) const
{
    std::string out;
    for (const Part& part : parts_)
        out += part.key >= 0 ? catalogue.text(part.key) : part.literal;
    return out;
}

}  // namespace lumtar
