#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace lumtar {

// What the user chose when the operation was requested: the output byte of a switch, the
// picture number of a fetch, the text of an SMS. It travels with its queue entry, so that a
// later click cannot change what an earlier request sends.
struct OperationArgument {
    std::uint8_t byte = 0;
    std::string text;  // module code-page bytes

    bool operator==(const OperationArgument&) const = default;
};

struct QueuedOperation {
    std::uint8_t code = 0;
    OperationArgument argument;

    bool operator==(const QueuedOperation&) const = default;
};

// The pending module operations, first in first out. The window's commands fill it and the
// worker empties it, so every access holds the mutex. A request to a full queue is dropped.
class OperationQueue {
public:
    static constexpr std::size_t kCapacity = 10;

    // False when the queue was full and the code was dropped.
    bool enqueue(std::uint8_t code, OperationArgument argument = {});
    // The first entry, removed; nothing when the queue is empty.
    std::optional<QueuedOperation> dequeue();
    void clear();
    // Removes every queued occurrence of the code, keeping the others in their order.
    void remove(std::uint8_t code);
    std::size_t size() const;
    bool empty() const { return size() == 0; }

private:
    mutable std::mutex mutex_;
    std::array<QueuedOperation, kCapacity> entries_{};
    std::size_t count_ = 0;
};

}  // namespace lumtar
