#include "link/OperationQueue.h"

#include <algorithm>

namespace lumtar {

bool OperationQueue::enqueue(std::uint8_t code)
{
    std::lock_guard lock(mutex_);
    if (count_ == kCapacity)
        return false;
    codes_[count_++] = code;
    return true;
}

std::optional<std::uint8_t> OperationQueue::dequeue()
{
    std::lock_guard lock(mutex_);
    if (count_ == 0)
        return std::nullopt;
    const std::uint8_t first = codes_[0];
    std::copy(codes_.begin() + 1, codes_.begin() + static_cast<std::ptrdiff_t>(count_), codes_.begin());
    --count_;
    return first;
}

void OperationQueue::clear()
{
    std::lock_guard lock(mutex_);
    count_ = 0;
}

void OperationQueue::remove(std::uint8_t code)
{
    std::lock_guard lock(mutex_);
    const auto end = std::remove(codes_.begin(), codes_.begin() + static_cast<std::ptrdiff_t>(count_), code);
    count_ = static_cast<std::size_t>(end - codes_.begin());
}

std::size_t OperationQueue::size() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

}  // namespace lumtar
