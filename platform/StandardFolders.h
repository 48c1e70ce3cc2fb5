#pragma once

#include <optional>
#include <string>

namespace lumtar {

// The folder where the user's own application data lives: $XDG_DATA_HOME when it is an absolute
// path, else ~/.local/share (the home folder from $HOME, else the password database). Nothing
// when neither names a home.
std::optional<std::string> user_data_home();

// The absolute path of the running program, links resolved; nothing where the system cannot tell.
std::optional<std::string> program_path();

}  // namespace lumtar
