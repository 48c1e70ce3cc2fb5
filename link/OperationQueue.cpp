/*
 * Keeps pending requests in a fixed array whose slots 0 to count_-1 hold them oldest first.
 * enqueue writes at count_, dequeue takes slot 0 and shifts the rest down, and every method holds
 * the mutex, so the window's thread and the worker may call them in any order.
 */
#include "link/OperationQueue.h"

#include <algorithm>

namespace lumtar {

bool OperationQueue::enqueue(std::uint8_t code, OperationArgument argument)
{
    std::lock_guard lock(mutex_);
    if (count_ == kCapacity)
        return false;
    entries_[count_++] = QueuedOperation{code, std::move(argument)};
    return true;
}

std::optional<QueuedOperation> OperationQueue::dequeue()
{
    std::lock_guard lock(mutex_);
    if (count_ == 0)
        return std::nullopt;
    QueuedOperation first = std::move(entries_[0]);
    // Shifting keeps slot 0 the oldest: with four entries, slots 1..3 move to 0..2.
    std::move(entries_.begin() + 1, entries_.begin() + static_cast<std::ptrdiff_t>(count_), entries_.begin());
    --count_;
    return first;
}

void OperationQueue::clear()
{
    std::lock_guard lock(mutex_);
    // Slots past count_ keep their old entries until a later enqueue overwrites them.
    count_ = 0;
}

void OperationQueue::remove(std::uint8_t code)
{
    std::lock_guard lock(mutex_);
    const auto end = std::remove_if(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count_),
                                    [code](const QueuedOperation& entry) { return entry.code == code; });
    // remove_if keeps the order of the survivors: codes 3,1,3,2 with code 3 removed leave 1,2 and
    // a count of 2.
    count_ = static_cast<std::size_t>(end - entries_.begin());
}

std::size_t OperationQueue::size() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

}  // namespace lumtar
