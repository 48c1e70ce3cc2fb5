#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "base/Message.h"
#include "config/AtomicFile.h"
#include "events/EventDecoding.h"

namespace lumtar {

class Catalogue;

// The events list as a text file, UTF-8 with CR LF line ends: the title, the header row, then
// every grid row whose date is not empty, its number (the row's position, from 1) and its three
// texts separated by TABs. rows are the grid's rows 1 onwards.
std::string export_text(std::span<const EventRow> rows, const Catalogue& catalogue);

// Writes export_text() to the file in one step (see write_file_atomically); nothing means it
// was written.
std::optional<WriteFault> export_events(const std::filesystem::path& path, std::span<const EventRow> rows,
                                        const Catalogue& catalogue);

// Why the export was not written, for the user: the catalogue text and the reason.
Message describe(const WriteFault& fault);

}  // namespace lumtar
