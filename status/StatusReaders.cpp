/*
 * Plugs the status readers into the worker. An idle-round hook reads the status after each
 * answered idle poll and polls the fitted units, and the GSM status operation sends "p" and reads
 * the reply. All results go to one shared sink. The PowerSupplyMonitor lives inside the hook, so
 * its miss count carries over from one round to the next.
 */
#include "status/StatusReaders.h"

#include <memory>

#include "base/MessageKeys.h"
#include "base/SessionInfo.h"
#include "link/IdleRoundHook.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"
#include "status/CameraStatus.h"
#include "status/GsmStatus.h"
#include "status/IdleStatus.h"
#include "status/KeypadStatus.h"
#include "status/PowerSupplyStatus.h"
#include "status/StatusSink.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kGsmStatusTimeoutMs = 3000;
constexpr std::uint32_t kUnitTimeoutMs = 300;

class StatusReaders final : public IdleRoundHook {
public:
    explicit StatusReaders(std::shared_ptr<StatusSink> sink) : sink_(std::move(sink)) {}

    void poll_answered(Primitives& io, const SessionInfo& session) override
    {
        sink_->live_status(read_idle_status(io, session.identity.model_code));
    }

    // The units answer their own polls; a missing acknowledgement is not an error, their
    // readers take whatever came.
    void poll_units(Primitives& io, const SessionInfo& session) override
    {
        // Each unit is polled only when the session shows it fitted. The power supply also needs a
        // descriptor that reports it connected.
        if (session.power_supply && session.power_supply->connected()) {
            io.send('h');
            // The acknowledgement's result is ignored; the reader takes its fixed bytes whatever
            // came.
            io.await_byte('H', kUnitTimeoutMs);
            PowerSupplyStatus status = read_power_supply_status(io);
            // The link state is set before the status reaches the sink, so the sink sees the
            // monitor's verdict.
            status.link = power_supply_.update(status.present());
            sink_->power_supply_status(status);
        }
        const auto& extensions = session.extensions;
        if (extensions[0].present()) {
            io.send('%');
            io.await_byte('%', kUnitTimeoutMs);
            sink_->camera_status(read_camera_status(io));
        }
        if (extensions[1].present() || extensions[2].present()) {
            io.send('?');
            io.await_byte('?', kUnitTimeoutMs);
            // One "?" poll serves both displays, because the message carries a record for each.
            sink_->keypad_status(read_keypad_status(io));
        }
    }

private:
    std::shared_ptr<StatusSink> sink_;
    PowerSupplyMonitor power_supply_;
};

FollowUp gsm_status(OperationContext& context, StatusSink& sink)
{
    context.io.send('p');
    // On a timeout nothing is read and the sink gets no GSM status, only the status text.
    if (!context.io.await_byte('P', kGsmStatusTimeoutMs))
        context.observer.status(0, Message::key(ids::kModuleNotAnswering));
    else
        sink.gsm_status(read_gsm_status(context.io, context.session.identity.model_code));
    return follow_up(context);
}

}  // namespace

void install_status_readers(Komunikacja& worker, std::shared_ptr<StatusSink> sink)
{
    // The hook and the operation's lambda each hold their own copy of the shared_ptr, so the sink
    // lives as long as either of them.
    worker.set_idle_hook(std::make_shared<StatusReaders>(sink));
    worker.set_operation(op::kGsmStatus, [sink](OperationContext& context) { return gsm_status(context, *sink); });
}

}  // namespace lumtar
