/*
 * Finds the user's data folder and the running program's path. Absolute environment values are
 * preferred, with the password database and /proc/self/exe as fallbacks; a value that is missing
 * or not absolute gives no result.
 */
#include "platform/StandardFolders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace lumtar {

namespace {

// A variable's value when it is an absolute path; relative ones are ignored, as XDG asks.
std::optional<std::string> absolute_variable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> home_folder()
{
    if (auto home = absolute_variable("HOME"))
        return home;
    // The effective user's entry is used, so the home folder follows geteuid() rather than the
    // real user.
    const passwd* entry = ::getpwuid(::geteuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
        return std::nullopt;
    return std::string(entry->pw_dir);
}

}  // namespace

std::optional<std::string> user_data_home()
{
    if (auto configured = absolute_variable("XDG_DATA_HOME"))
        return configured;
    if (auto home = home_folder())
        return (std::filesystem::path(*home) / ".local" / "share").string();
    return std::nullopt;
}

std::optional<std::string> program_path()
{
    std::error_code error;
    // Where /proc is not mounted, read_symlink reports an error and nothing is returned.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !path.is_absolute())
        return std::nullopt;
    return path.string();
}

}  // namespace lumtar
