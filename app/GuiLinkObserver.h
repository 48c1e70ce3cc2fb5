#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "link/LinkObserver.h"

namespace lumtar {

// The worker's observer on the window side: every call made on the worker is carried over to
// the window's thread and given there to the target, an observer that may touch widgets.
// Notifications are queued, in the order the worker made them. Questions and hand-overs (work
// the worker must wait for) block the worker until the window has run them; the window never
// waits for the worker here.
//
// abandon() is the first step of every shutdown: pending and later questions answer No and
// hand-overs are skipped, without the window showing anything, so the worker can always be
// stopped. resume() makes the bridge usable again for the next link.
class GuiLinkObserver : public QObject, public LinkObserver {
    Q_OBJECT
public:
    // target lives on this object's thread and outlives it.
    explicit GuiLinkObserver(LinkObserver& target, QObject* parent = nullptr);
    ~GuiLinkObserver() override;

    void abandon();
    void resume();
    bool abandoned() const;
    // Worker calls now waiting for the window.
    std::size_t waiting() const;

    // Runs work on the window's thread and waits for it; nothing when abandoned. Called on the
    // window's thread itself, the work runs at once.
    std::optional<bool> handOver(std::function<bool()> work);

    void status(int panel, const Message& text) override;
    void gauge_visible(bool visible) override;
    void gauge(int percent) override;
    void message_box(BoxKind kind, const Message& title, const Message& text) override;
    bool question(BoxKind icon, const Message& title, const Message& text) override;
    void connection_log(const Message& text) override;
    void waiting_for_module() override;
    void session_opened(const SessionInfo& info) override;
    void session_ended() override;
    void scan_found(const std::string& device) override;
    void scan_ports_listed(const std::vector<std::string>& devices) override;
    void scan_failed() override;

private:
    struct Pending {
        std::mutex mutex;
        std::condition_variable settled_signal;
        bool settled = false;
        std::optional<bool> result;
    };

    void post(std::function<void()> call);
    static void settle(Pending& pending, std::optional<bool> result);
    void forget(const std::shared_ptr<Pending>& pending);

    LinkObserver& target_;
    mutable std::mutex mutex_;
    bool abandoned_ = false;
    std::vector<std::shared_ptr<Pending>> pending_;
};

}  // namespace lumtar
