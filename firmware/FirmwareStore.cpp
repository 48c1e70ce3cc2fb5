/*
 * Guards the single firmware file with a mutex so the loading page and the update worker see one
 * state. begin_update hands out a copy of the file and sets updating_, which makes replace refuse
 * until finish_update clears it.
 */
#include "firmware/FirmwareStore.h"

namespace lumtar {

bool FirmwareStore::replace(std::optional<FirmwareFile> file)
{
    std::lock_guard lock(mutex_);
    if (updating_)
        return false;
    file_ = std::move(file);
    return true;
}

bool FirmwareStore::loaded() const
{
    std::lock_guard lock(mutex_);
    return file_.has_value();
}

std::optional<FirmwareFile> FirmwareStore::file() const
{
    std::lock_guard lock(mutex_);
    return file_;
}

std::optional<FirmwareFile> FirmwareStore::begin_update()
{
    std::lock_guard lock(mutex_);
    if (!file_)
        return std::nullopt;
    updating_ = true;
    return file_;
}

void FirmwareStore::finish_update()
{
    std::lock_guard lock(mutex_);
    updating_ = false;
}

bool FirmwareStore::updating() const
{
    std::lock_guard lock(mutex_);
    return updating_;
}

}  // namespace lumtar
