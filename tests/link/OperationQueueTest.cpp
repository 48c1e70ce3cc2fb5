#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "link/OperationQueue.h"

namespace lumtar {
namespace {

TEST(OperationQueue, FirstInFirstOutAndAFullQueueDropsTheRequest)
{
    OperationQueue queue;
    for (std::uint8_t code = 0; code < OperationQueue::kCapacity; ++code)
        EXPECT_TRUE(queue.enqueue(code));
    EXPECT_FALSE(queue.enqueue(99));
    EXPECT_EQ(queue.size(), 10u);
    for (std::uint8_t code = 0; code < OperationQueue::kCapacity; ++code)
        EXPECT_EQ(queue.dequeue(), (QueuedOperation{code, {}}));
    EXPECT_FALSE(queue.dequeue());
}

TEST(OperationQueue, ClearAndReuse)
{
    OperationQueue queue;
    queue.enqueue(2);
    queue.enqueue(3);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.enqueue(6));
    EXPECT_EQ(queue.dequeue(), (QueuedOperation{6, {}}));
}

// Each entry keeps the argument it was queued with; removing one operation's entries keeps
// the others' arguments in place.
TEST(OperationQueue, EachEntryKeepsItsOwnArgument)
{
    OperationQueue queue;
    queue.enqueue(1, {0x82, {}});
    queue.enqueue(19, {2, {}});
    queue.enqueue(1, {0x14, {}});
    queue.enqueue(13, {0, "test"});
    queue.remove(19);
    const QueuedOperation expected[] = {{1, {0x82, {}}}, {1, {0x14, {}}}, {13, {0, "test"}}};
    for (const QueuedOperation& entry : expected)
        EXPECT_EQ(queue.dequeue(), entry);
    EXPECT_TRUE(queue.empty());
}

// The window fills the queue while the worker empties it: nothing is lost or counted twice.
TEST(OperationQueue, ConcurrentProducersAndConsumer)
{
    OperationQueue queue;
    constexpr int kPerProducer = 2000;
    std::atomic<int> accepted{0};
    std::atomic<bool> producing{true};
    int taken = 0;
    // Bounded, so that a queue that never looks empty fails the count instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::thread consumer([&] {
        while ((producing || !queue.empty()) && std::chrono::steady_clock::now() < deadline)
            if (queue.dequeue())
                ++taken;
    });
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p)
        producers.emplace_back([&] {
            for (int i = 0; i < kPerProducer; ++i)
                if (queue.enqueue(static_cast<std::uint8_t>(i % 25)))
                    ++accepted;
        });
    for (auto& t : producers)
        t.join();
    producing = false;
    consumer.join();
    EXPECT_EQ(taken, accepted.load());
    EXPECT_GT(accepted.load(), 0);
}

}  // namespace
}  // namespace lumtar
