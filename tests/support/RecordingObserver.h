#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/LinkObserver.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/IdleStatus.h"
#include "status/KeypadStatus.h"
#include "status/PowerSupplyStatus.h"
#include "status/StatusSink.h"

namespace lumtar::test {

// The first catalogue keys of a list of messages, for compact expectations.
inline std::vector<int> first_keys(const std::vector<Message>& messages)
{
    std::vector<int> keys;
    for (const Message& m : messages)
        keys.push_back(m.first_key());
    return keys;
}

// Everything the worker, a session or an operation told the user, in order.
struct ObserverRecord {
    struct Box {
        BoxKind kind;
        Message title;
        Message text;
    };

    std::vector<Message> statuses;  // panel 0
    std::vector<Message> panel1;
    std::vector<int> gauges;
    std::vector<bool> gauge_shown;
    std::vector<Box> boxes;
    std::vector<Box> questions;
    std::vector<Message> log;       // connection log
    std::vector<std::string> events;  // "status0:165", "box:4", "opened", "ended", "waiting"
    int waiting = 0;
    std::vector<SessionInfo> opened;
    int sessions_ended = 0;
    std::vector<std::string> found;
    int scan_failed = 0;
    std::vector<IdleStatus> polls;
    std::vector<std::size_t> gsm_after_polls;  // answered polls before each GSM status
    std::vector<GsmStatus> gsm;
    std::vector<PowerSupplyStatus> power_supply;
    int camera = 0;
    int keypad = 0;
    std::vector<std::pair<int, bool>> commands;  // operation, answered
    std::vector<bool> link_timer_runs;
    std::vector<std::vector<std::uint8_t>> pictures;

    std::vector<int> status_keys() const { return first_keys(statuses); }
    std::vector<int> log_keys() const { return first_keys(log); }
    std::vector<int> box_texts() const
    {
        std::vector<int> keys;
        for (const Box& box : boxes)
            keys.push_back(box.text.first_key());
        return keys;
    }
    bool shown(int key) const { return std::ranges::count(status_keys(), key) > 0; }
};

// The one observer of the tests: keeps what the worker says and what the status readers
// report, and answers questions from a script (No once it has run out). Every record is taken
// under a lock. While a worker runs on its own thread read them through snapshot(); once it has
// stopped, or when the test drives the steps itself, the fields may be read directly.
class RecordingObserver final : public LinkObserver, public StatusSink, public ObserverRecord {
public:
    // Answers of the questions to come, in order.
    std::deque<bool> answers;
    // Runs on the worker's thread after every answered poll (to stop the worker, for example).
    std::function<void(std::size_t polls)> on_poll;
    // Runs on the worker's thread at every round of waiting for a module.
    std::function<void(int rounds)> on_waiting;
    // Runs on the worker's thread at every gauge step.
    std::function<void(int percent)> on_gauge;
    // Runs on the worker's thread when a session has opened.
    std::function<void(const SessionInfo& info)> on_opened;

    // The observer as the status readers' sink, without ownership: it outlives the worker.
    std::shared_ptr<StatusSink> status_sink() { return std::shared_ptr<StatusSink>(std::shared_ptr<StatusSink>(), this); }

    ObserverRecord snapshot() const
    {
        std::lock_guard lock(mutex_);
        return *this;
    }

    void status(int panel, const Message& text) override
    {
        add([&](ObserverRecord& r) {
            (panel == 0 ? r.statuses : r.panel1).push_back(text);
            r.events.push_back("status" + std::to_string(panel) + ":" + std::to_string(text.first_key()));
        });
    }
    void gauge_visible(bool visible) override { add([&](ObserverRecord& r) { r.gauge_shown.push_back(visible); }); }
    void gauge(int percent) override
    {
        add([&](ObserverRecord& r) { r.gauges.push_back(percent); });
        if (on_gauge)
            on_gauge(percent);
    }
    void message_box(BoxKind kind, const Message& title, const Message& text) override
    {
        add([&](ObserverRecord& r) {
            r.boxes.push_back({kind, title, text});
            r.events.push_back("box:" + std::to_string(text.first_key()));
        });
    }
    bool question(BoxKind icon, const Message& title, const Message& text) override
    {
        bool answer = false;
        add([&](ObserverRecord& r) {
            r.questions.push_back({icon, title, text});
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
        });
        return answer;
    }
    void connection_log(const Message& text) override { add([&](ObserverRecord& r) { r.log.push_back(text); }); }
    void waiting_for_module() override
    {
        int rounds = 0;
        add([&](ObserverRecord& r) {
            rounds = ++r.waiting;
            r.events.push_back("waiting");
        });
        if (on_waiting)
            on_waiting(rounds);
    }
    void session_opened(const SessionInfo& info) override
    {
        add([&](ObserverRecord& r) {
            r.opened.push_back(info);
            r.events.push_back("opened");
        });
        if (on_opened)
            on_opened(info);
    }
    void session_ended() override
    {
        add([](ObserverRecord& r) {
            ++r.sessions_ended;
            r.events.push_back("ended");
        });
    }
    void scan_found(const std::string& device) override
    {
        add([&](ObserverRecord& r) { r.found.push_back(device); });
    }
    void scan_failed() override { add([](ObserverRecord& r) { ++r.scan_failed; }); }

    void live_status(const IdleStatus& status) override
    {
        std::size_t polls = 0;
        add([&](ObserverRecord& r) {
            r.polls.push_back(status);
            polls = r.polls.size();
        });
        if (on_poll)
            on_poll(polls);
    }
    void gsm_status(const GsmStatus& status) override
    {
        add([&](ObserverRecord& r) {
            r.gsm.push_back(status);
            r.gsm_after_polls.push_back(r.polls.size());
        });
    }
    void power_supply_status(const PowerSupplyStatus& status) override
    {
        add([&](ObserverRecord& r) { r.power_supply.push_back(status); });
    }
    void camera_status(const CameraStatus&) override { add([](ObserverRecord& r) { ++r.camera; }); }
    void keypad_status(const KeypadStatus&) override { add([](ObserverRecord& r) { ++r.keypad; }); }
    void command_ended(int operation, bool answered) override
    {
        add([&](ObserverRecord& r) { r.commands.emplace_back(operation, answered); });
    }
    void link_timer(bool running) override { add([&](ObserverRecord& r) { r.link_timer_runs.push_back(running); }); }
    bool picture_received(const std::vector<std::uint8_t>& picture) override
    {
        add([&](ObserverRecord& r) { r.pictures.push_back(picture); });
        return true;
    }

private:
    template <class F>
    void add(F&& f)
    {
        std::lock_guard lock(mutex_);
        f(*this);
    }

    mutable std::mutex mutex_;
};

}  // namespace lumtar::test
