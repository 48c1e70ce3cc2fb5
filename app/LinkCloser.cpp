#include "app/LinkCloser.h"

#include <QMetaObject>

#include "link/CommPort.h"
#include "link/Komunikacja.h"
#include "link/Session.h"
#include "platform/Clock.h"

namespace lumtar {

LinkCloser::LinkCloser(std::unique_ptr<Komunikacja> worker, std::shared_ptr<TCommPort> port, Plan plan, Clock& clock,
                       QObject* parent)
    : QObject(parent), worker_(std::move(worker)), port_(std::move(port)), plan_(plan), clock_(clock)
{
}

LinkCloser::~LinkCloser()
{
    if (thread_.joinable())
        thread_.join();
}

void LinkCloser::start()
{
    if (thread_.joinable())
        return;
    thread_ = std::jthread([this] {
        run();
        QMetaObject::invokeMethod(this, &LinkCloser::finished, Qt::QueuedConnection);
    });
}

void LinkCloser::run()
{
    // The worker ends first, after the operation it is running: a goodbye in the middle of a
    // transfer would land in the module's image.
    worker_.reset();
    if (plan_.goodbye && port_)
        say_goodbye(*port_, clock_);
    if (plan_.after_stop_ms > 0)
        clock_.sleep_ms(plan_.after_stop_ms);
    if (port_) {
        try {
            port_->purge();
        } catch (const ECommError&) {
            // A port that has failed is closed all the same.
        }
        port_.reset();
    }
}

}  // namespace lumtar
