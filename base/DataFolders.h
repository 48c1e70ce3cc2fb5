#pragma once

#include <string>

namespace lumtar {

// The folders a data file ("smscenter.txt", "mmscdata.txt", "Lumtar.sil") is looked for in,
// after the working folder: the user's own, then the installed one. The installed folder
// belongs to the package and may be read-only; whatever the program writes for the user goes
// to the user's folder.
struct DataFolders {
    std::string user;       // empty when no home folder is known
    std::string installed;  // empty when there is none
};

// The user's folder from the environment ($XDG_DATA_HOME/lumtar, else ~/.local/share/lumtar)
// beside the installed folder given.
DataFolders data_folders(const std::string& installed);

// The installed data folder: the share/lumtar folder beside the program's bin folder when it
// is there, so that a package unpacked under another prefix still finds its files; else the
// folder the build was configured to install to.
std::string installed_data_folder();

}  // namespace lumtar
