#pragma once

#include <mutex>
#include <optional>

#include "firmware/FirmwareFile.h"

namespace lumtar {

// The one firmware file of the program, shared by the page that loads it and the worker that
// writes it into a module. While an update runs the file stays as it is: a load then is refused.
class FirmwareStore {
public:
    // Replaces the file (or, with nothing, clears the loaded flag after a failed load); false,
    // with nothing changed, while an update runs.
    bool replace(std::optional<FirmwareFile> file);
    bool loaded() const;
    std::optional<FirmwareFile> file() const;

    // The update takes the file and locks the store until finish_update(); nothing when no
    // file is loaded.
    std::optional<FirmwareFile> begin_update();
    void finish_update();
    bool updating() const;

private:
    mutable std::mutex mutex_;
    std::optional<FirmwareFile> file_;
    bool updating_ = false;
};

}  // namespace lumtar
