#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace lumtar::test {

// Bounds a run on the test's own thread that only ends by itself, such as a worker's run()
// or a whole session: still going at the time-out, it gets `expire` called once from another
// thread (typically the worker's stop request), and expired() tells the test so.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds timeout, std::function<void()> expire)
        : timeout_(timeout), expire_(std::move(expire))
    {
        thread_ = std::jthread([this](std::stop_token stop) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, stop, timeout_, [] { return false; });
            if (!stop.stop_requested()) {
                expired_ = true;
                expire_();
            }
        });
    }
    ~Watchdog()
    {
        thread_.request_stop();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool expired() const { return expired_.load(); }

private:
    std::chrono::milliseconds timeout_;
    std::function<void()> expire_;
    std::atomic<bool> expired_{false};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace lumtar::test
