#pragma once

#include <optional>

#include "base/DataFiles.h"
#include "config/AtomicFile.h"

namespace lumtar {

// Keeps the language chosen at a confirmed close in the smscenter.txt that was read at start-up.
// A file of the working folder or of the user's folder gets its first byte changed in place; one
// that has gone since is not made again. The installed file is the package's, not the user's: the
// user's folder gets a copy of it with the new first byte (every other byte as it was), written
// atomically, and the installed file stays untouched. Nothing when the language is kept;
// otherwise why not, with every file as it was. (It lives here, beside the atomic writer the
// copy needs.)
std::optional<WriteFault> keep_language(const DataFile& read, const DataFolders& folders, int language);

}  // namespace lumtar
