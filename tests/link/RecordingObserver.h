#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "link/LinkObserver.h"
#include "status/GsmStatus.h"
#include "status/IdleStatus.h"
#include "status/PowerSupplyStatus.h"

namespace lumtar::worker_test {

// Keeps everything the worker says, for the worker and scan tests. The worker may run on its
// own thread, so every record is taken under a lock; read them through snapshot().
class RecordingObserver final : public LinkObserver {
public:
    struct Box {
        BoxKind kind;
        Message title;
        Message text;
    };
    struct Record {
        std::vector<Message> statuses;  // panel 0
        std::vector<int> gauges;
        std::vector<bool> gauge_shown;
        std::vector<Box> boxes;
        int waiting = 0;
        int sessions_opened = 0;
        int sessions_ended = 0;
        std::vector<IdleStatus> polls;
        std::vector<std::size_t> gsm_after_polls;  // answered polls before each GSM status
        std::vector<GsmStatus> gsm;
        std::vector<PowerSupplyStatus> power_supply;
        int camera = 0;
        int keypad = 0;
        std::vector<std::string> found;
        int scan_failed = 0;
    };

    // Runs on the worker's thread after every answered poll (to stop the worker, for example).
    std::function<void(std::size_t polls)> on_poll;
    // Runs on the worker's thread at every round of waiting for a module.
    std::function<void(int rounds)> on_waiting;

    Record snapshot() const
    {
        std::lock_guard lock(mutex_);
        return record_;
    }

    void status(int panel, const Message& text) override
    {
        if (panel == 0)
            add([&](Record& r) { r.statuses.push_back(text); });
    }
    void gauge_visible(bool visible) override { add([&](Record& r) { r.gauge_shown.push_back(visible); }); }
    void gauge(int percent) override { add([&](Record& r) { r.gauges.push_back(percent); }); }
    void message_box(BoxKind kind, const Message& title, const Message& text) override
    {
        add([&](Record& r) { r.boxes.push_back({kind, title, text}); });
    }
    bool question(BoxKind, const Message&, const Message&) override { return false; }
    void waiting_for_module() override
    {
        int rounds = 0;
        add([&](Record& r) { rounds = ++r.waiting; });
        if (on_waiting)
            on_waiting(rounds);
    }
    void session_opened(const SessionInfo&) override { add([](Record& r) { ++r.sessions_opened; }); }
    void session_ended() override { add([](Record& r) { ++r.sessions_ended; }); }
    void scan_found(const std::string& device) override { add([&](Record& r) { r.found.push_back(device); }); }
    void scan_failed() override { add([](Record& r) { ++r.scan_failed; }); }
    void live_status(const IdleStatus& status) override
    {
        std::size_t polls = 0;
        add([&](Record& r) {
            r.polls.push_back(status);
            polls = r.polls.size();
        });
        if (on_poll)
            on_poll(polls);
    }
    void gsm_status(const GsmStatus& status) override
    {
        add([&](Record& r) {
            r.gsm.push_back(status);
            r.gsm_after_polls.push_back(r.polls.size());
        });
    }
    void power_supply_status(const PowerSupplyStatus& status) override
    {
        add([&](Record& r) { r.power_supply.push_back(status); });
    }
    void camera_status(const CameraStatus&) override { add([](Record& r) { ++r.camera; }); }
    void keypad_status(const KeypadStatus&) override { add([](Record& r) { ++r.keypad; }); }

private:
    template <class F>
    void add(F&& f)
    {
        std::lock_guard lock(mutex_);
        f(record_);
    }

    mutable std::mutex mutex_;
    Record record_;
};

// The first catalogue keys of a list of messages, for compact expectations.
inline std::vector<int> first_keys(const std::vector<Message>& messages)
{
    std::vector<int> keys;
    for (const Message& m : messages)
        keys.push_back(m.first_key());
    return keys;
}

}  // namespace lumtar::worker_test
