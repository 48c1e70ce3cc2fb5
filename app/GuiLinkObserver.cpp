/*
 * Passes link-observer calls from any thread to a target observer on this object's thread.
 * Notifications are queued and return at once. question() and session_opened() are handed over and
 * block the calling worker until the window thread has run them, or until abandon() releases the
 * worker with no result. pending_ lists the blocked calls under mutex_, and each Pending has its
 * own mutex, condition and result. After abandon(), hand-overs return empty until resume() is
 * called.
 */
#include "app/GuiLinkObserver.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>


namespace lumtar {

GuiLinkObserver::GuiLinkObserver(LinkObserver& target, QObject* parent) : QObject(parent), target_(target) {}

GuiLinkObserver::~GuiLinkObserver()
{
    // Queued work dies with this object: nobody may stay waiting for it.
    abandon();
}

void GuiLinkObserver::abandon()
{
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    // Every waiting worker wakes with no result, and calls handed over afterwards return at once
    // while the flag stays set.
    for (const auto& pending : pending_)
        settle(*pending, std::nullopt);
}

void GuiLinkObserver::resume()
{
    std::lock_guard lock(mutex_);
    abandoned_ = false;
}

bool GuiLinkObserver::abandoned() const
{
    std::lock_guard lock(mutex_);
    return abandoned_;
}

std::size_t GuiLinkObserver::waiting() const
{
    // A settled call stays listed until its worker wakes up to take the answer; it no longer waits.
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), [](const auto& pending) {
        // The locks are taken in the order mutex_ then pending->mutex, the same order abandon()
        // uses.
        std::lock_guard settled_lock(pending->mutex);
        return !pending->settled;
    }));
}

void GuiLinkObserver::settle(Pending& pending, std::optional<bool> result)
{
    {
        std::lock_guard lock(pending.mutex);
        // A second settle, from the queued call or from abandon(), is ignored, so the first result
        // stands.
        if (pending.settled)
            return;
        pending.settled = true;
        pending.result = result;
    }
    // The notification comes after the lock is released; the worker's wait tests settled under the
    // lock, so the wake-up is not missed.
    pending.settled_signal.notify_all();
}

void GuiLinkObserver::forget(const std::shared_ptr<Pending>& pending)
{
    std::lock_guard lock(mutex_);
    pending_.erase(std::remove(pending_.begin(), pending_.end(), pending), pending_.end());
}

std::optional<bool> GuiLinkObserver::handOver(std::function<bool()> work)
{
    // On the window thread the work runs directly, because waiting there would block the very
    // event loop that has to run it.
    if (QThread::currentThread() == thread()) {
        if (abandoned())
            return std::nullopt;
        return work();
    }
    auto pending = std::make_shared<Pending>();
    {
        std::lock_guard lock(mutex_);
        // The flag is checked and the call listed under one lock, so abandon() either settles this
        // call or has already set the flag.
        if (abandoned_)
            return std::nullopt;
        pending_.push_back(pending);
    }
    // The wait below is a condition, not a blocking connection, so that abandon() can release
    // the worker while the window is busy elsewhere (in the close sequence, for instance).
    QMetaObject::invokeMethod(
        this,
        [pending, work = std::move(work)] {
            {
                std::lock_guard lock(pending->mutex);
                // If abandon() has already settled this call, the work is skipped and the target
                // is never called.
                if (pending->settled)
                    return;
            }
            settle(*pending, work());
        },
        Qt::QueuedConnection);

    std::optional<bool> result;
    {
        std::unique_lock lock(pending->mutex);
        pending->settled_signal.wait(lock, [&] { return pending->settled; });
        result = pending->result;
    }
    // The entry is removed only after the worker wakes, which is why waiting() skips settled
    // entries.
    forget(pending);
    return result;
}

void GuiLinkObserver::post(std::function<void()> call)
{
    // The call runs later on this object's thread, and the caller does not wait for it.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void GuiLinkObserver::status(int panel, const Message& text)
{
    post([this, panel, text] { target_.status(panel, text); });
}

void GuiLinkObserver::gauge_visible(bool visible)
{
    post([this, visible] { target_.gauge_visible(visible); });
}

void GuiLinkObserver::gauge(int percent)
{
    post([this, percent] { target_.gauge(percent); });
}

void GuiLinkObserver::message_box(BoxKind kind, const Message& title, const Message& text)
{
    post([this, kind, title, text] { target_.message_box(kind, title, text); });
}

bool GuiLinkObserver::question(BoxKind icon, const Message& title, const Message& text)
{
    // A question left without an answer, after abandon(), counts as no.
    return handOver([this, icon, title, text] { return target_.question(icon, title, text); }).value_or(false);
}

void GuiLinkObserver::connection_log(const Message& text)
{
    post([this, text] { target_.connection_log(text); });
}

void GuiLinkObserver::waiting_for_module()
{
    post([this] { target_.waiting_for_module(); });
}

void GuiLinkObserver::session_opened(const SessionInfo& info)
{
    // The model set-up runs on the window before the worker goes on with the session.
    handOver([this, info] {
        // The returned value is always true; only the wait for the window matters here.
        target_.session_opened(info);
        return true;
    });
}

void GuiLinkObserver::session_ended()
{
    post([this] { target_.session_ended(); });
}

void GuiLinkObserver::scan_found(const std::string& device)
{
    post([this, device] { target_.scan_found(device); });
}

void GuiLinkObserver::scan_ports_listed(const std::vector<std::string>& devices)
{
    post([this, devices] { target_.scan_ports_listed(devices); });
}

void GuiLinkObserver::scan_failed()
{
    post([this] { target_.scan_failed(); });
}

}  // namespace lumtar
