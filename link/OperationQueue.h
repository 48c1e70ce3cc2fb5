#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace lumtar {

// The pending module operations, first in first out. The window's commands fill it and the
// worker empties it, so every access holds the mutex. A request to a full queue is dropped.
class OperationQueue {
public:
    static constexpr std::size_t kCapacity = 10;

    // False when the queue was full and the code was dropped.
    bool enqueue(std::uint8_t code);
    // The first code, removed; nothing when the queue is empty.
    std::optional<std::uint8_t> dequeue();
    void clear();
    // Removes every queued occurrence of the code, keeping the others in their order.
    void remove(std::uint8_t code);
    std::size_t size() const;
    bool empty() const { return size() == 0; }

private:
    mutable std::mutex mutex_;
    std::array<std::uint8_t, kCapacity> codes_{};
    std::size_t count_ = 0;
};

}  // namespace lumtar
