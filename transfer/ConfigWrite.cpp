/*
 * Writes the host's gathered configuration image to the module and decides what the worker runs
 * next. operator() checks the model, except over a data call, and runs one attempt. An attempt
 * checks the PIN, requests the write, and waits for 'W'. It then sends the packed image either as
 * a paced stream or as bursts, depending on the module's model, and compares the module's two-byte
 * checksum reply with its own. judge records the outcome in TransferState, or asks whether to
 * retry. requeue rebuilds the worker's queue from write_finished, write_abandoned and the last
 * outcome: another attempt, the keypad display writes, or dropping them.
 */
#include "transfer/ConfigWrite.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/MessageKeys.h"
#include "config/BlockForm.h"
#include "config/ConfigImage.h"
#include "transfer/ConfigurationHost.h"
#include "transfer/KeypadTransfer.h"
#include "base/ModelTable.h"
#include "config/ModuleIdentification.h"
#include "config/PackedImage.h"
#include "config/TransferRules.h"
#include "transfer/TransferState.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

// The caption of the retry question is not in the catalogue: it reads the same in every language.
constexpr std::string_view kRetryCaption = "Błąd";

// The two acknowledgement waits run one after the other, so the module has up to 2600 ms in all to
// answer 'W'.
constexpr std::uint32_t kFirstAcknowledgementMs = 100;
constexpr std::uint32_t kSecondAcknowledgementMs = 2500;
// This is the pause after the acknowledgement, before the port is purged and the image is sent.
constexpr std::uint32_t kSettleMs = 100;
// This is the longest wait for the module's two checksum bytes after the image has been sent.
constexpr std::uint32_t kChecksumReplyMs = 6000;
constexpr std::uint32_t kRemoteBackupMs = 15000;

bool any_keypad(ConfigurationHost& host)
{
    return host.keypad_present(1) || host.keypad_present(2);
}

}  // namespace

FollowUp ConfigWrite::operator()(OperationContext& context)
{
    const bool remote = context.data_call();
    int current = follow_up(context).operation;
    // ran stays true whenever attempt was called. Only a model mismatch skips the attempt, and
    // that can never lead to another attempt.
    bool ran = true;
    if (remote) {
        context.observer.connection_log(Message::key(ids::kRemoteWrite));
        attempt(context);
    } else if (host_.current_image().model_code() != context.session.identity.model_code) {
        context.observer.status(0, Message::key(ids::kIncompatible));
        context.report(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(ids::kIncompatible));
        state_.set_last_write(WriteOutcome::Incompatible);
        ran = false;
    } else {
        // Only a local write resets the abandoned flag. A data-call write keeps whatever the
        // previous write left there.
        state_.set_write_abandoned(false);
        attempt(context);
        context.io.port().flush();
        context.io.port().purge();
    }
    // write_finished is false only when judge cleared it after a local retry was accepted. In that
    // case the write operation itself becomes the next operation.
    const bool another_attempt = ran && !state_.write_finished();
    if (another_attempt) {
        current = op::kWriteConfig;
        if (remote)
            context.observer.connection_log(Message::key(ids::kSaveAgain));
        else
            context.observer.status(0, Message::key(ids::kSaveAgain));
    }
    requeue(context, current, another_attempt);
    return {current, false};
}

void ConfigWrite::attempt(OperationContext& context)
{
    Primitives& io = context.io;
    ConfigImage image = host_.gather();
    // Closing while the editors were to be gathered: the image may not be the user's latest,
    // so nothing goes to the module, as when the user declines another attempt.
    if (context.worker.stopping()) {
        abandon(context);
        return;
    }
    // The packed image and its checksum carry the session's identification, so they match what the
    // module expects for its own model.
    image.set_identification(module_identification(context.session));
    const PackedImage packed = build_packed_image(image);
    const std::uint16_t checksum = packed.checksum();

    // The PIN check runs before anything is sent. A PIN problem ends the write as finished, so no
    // retry follows.
    if (const std::optional<int> problem = write_pin_problem(image)) {
        context.report(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(*problem));
        state_.set_write_finished(true);
        state_.set_last_write(*problem == ids::kPinMissing ? WriteOutcome::PinMissing : WriteOutcome::WrongPin);
        return;
    }

    // Stale bytes in both directions are cleared, so the first byte read back can only answer this
    // write request.
    io.port().flush();
    io.port().purge();
    io.send('w');
    if (context.data_call())
        io.send('r');
    context.observer.gauge_visible(true);
    context.observer.gauge(0);
    if (!await_acknowledgement(context)) {
        context.report(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(ids::kNotAnswering));
        state_.set_write_finished(true);
        state_.set_last_write(WriteOutcome::NotAnswering);
        context.observer.gauge_visible(false);
        return;
    }

    // The recording status is shown only after the module has acknowledged, so a silent module
    // never shows it.
    context.observer.status(0, Message::key(ids::kRecording));
    io.clock().sleep_ms(kSettleMs);
    io.port().purge();
    io.port().flush();
    // The transfer form follows the module's model, not the image's, so over a data call a
    // stream-model image can go to a block-form module.
    if (model_info(context.session.identity.model_code).transfer == TransferForm::Stream)
        send_stream(context, packed);
    else
        send_bursts(context, packed, image);

    std::array<std::uint8_t, 2> reply{};
    const bool complete = io.read_exact(reply.data(), reply.size(), kChecksumReplyMs);
    // Over a data call the host sends its own checksum, low byte first, whatever the module
    // answered. It then waits for the module's backup answer.
    if (context.data_call()) {
        io.send(static_cast<std::uint8_t>(checksum & 0xFF));
        io.send(static_cast<std::uint8_t>(checksum >> 8));
        context.observer.connection_log(Message::key(ids::kChecksumBackup));
        io.await_byte('W', kRemoteBackupMs);  // its outcome tells nothing more
    }
    context.observer.gauge_visible(false);
    // The reply is read low byte first: checksum 0x1234 arrives as 0x34, 0x12, and 0x34 | 0x12 <<
    // 8 gives 0x1234. An incomplete reply counts as a mismatch.
    judge(context, complete && (reply[0] | reply[1] << 8) == checksum);
}

bool ConfigWrite::await_acknowledgement(OperationContext& context)
{
    return context.io.await_byte('W', kFirstAcknowledgementMs) || context.io.await_byte('W', kSecondAcknowledgementMs);
}

// The module takes one byte per 5 ms at most; every byte is followed by a full 5 ms wait.
void ConfigWrite::send_stream(OperationContext& context, const PackedImage& packed)
{
    const auto data = packed.data();
    int shown = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        context.io.send(data[i]);
        context.io.pumped_wait(kStreamPaceMs);
        // i counts from zero, so the gauge shows 0 for the first byte and at most 99 for the last.
        const int percent = static_cast<int>(i * 100 / data.size());
        if (percent != shown) {
            context.observer.gauge(percent);
            shown = percent;
        }
    }
    context.io.port().flush();
}

void ConfigWrite::send_bursts(OperationContext& context, const PackedImage& packed, const ConfigImage& image)
{
    const auto data = packed.data();
    std::size_t position = 0;
    const auto bursts = block_form_bursts(image.model_code(), image.identification());
    for (const Burst& burst : bursts) {
        // The clamp keeps a burst from running past the end of an image shorter than the burst
        // layout.
        const std::size_t size = std::min<std::size_t>(burst.size, data.size() - position);
        context.io.port().write_block(data.data() + position, size);
        position += size;
        context.io.clock().sleep_ms(burst.pause_ms);
        if (burst.write_gauge >= 0)
            context.observer.gauge(burst.write_gauge);
    }
    // An image of a stream model sent to a block-form module over a data call: the rest at once.
    if (position < data.size())
        context.io.port().write_block(data.data() + position, data.size() - position);
    // The final pause depends on the image's model, not on the module's.
    if (model_info(image.model_code()).final_burst_pause)
        context.io.clock().sleep_ms(kBlockFormFinalPauseMs);
}

void ConfigWrite::judge(OperationContext& context, bool confirmed)
{
    const bool remote = context.data_call();
    if (confirmed) {
        if (remote)
            context.observer.connection_log(Message::key(ids::kSavedBox));
        else if (!any_keypad(host_))
            context.observer.message_box(BoxKind::Information, Message::key(ids::kInfo), Message::key(ids::kSavedBox));
        state_.set_write_finished(true);
        state_.set_last_write(WriteOutcome::Saved);
        host_.write_confirmed();
        context.observer.status(0, Message::key(ids::kSaved));
        return;
    }
    const bool retry = context.observer.question(BoxKind::Error, Message::text(std::string(kRetryCaption)),
                                                 Message::key(ids::kChecksumRetry));
    // An accepted retry over a data call clears the queue and returns to remote idle. Locally,
    // clearing write_finished makes operator() queue the write again.
    if (retry) {
        if (remote) {
            context.worker.clear_queue();
            context.worker.enqueue(op::kRemoteIdle);
        } else {
            state_.set_write_finished(false);
        }
        state_.set_last_write(WriteOutcome::Retrying);
        return;
    }
    // A declined retry is handled like a stop before sending: the write is finished, abandoned and
    // not saved.
    abandon(context);
}

void ConfigWrite::abandon(OperationContext& context)
{
    state_.set_write_finished(true);
    state_.set_write_abandoned(true);
    state_.set_last_write(WriteOutcome::NotSaved);
    context.observer.status(0, Message::key(ids::kNotSaved));
}

// After an abandoned write, or before another attempt when keypad display writes wait behind
// it, the queue starts afresh; another attempt takes the keypad display writes along again.
// A write that ends without the module's confirmation drops the keypad display writes queued
// behind it.
void ConfigWrite::requeue(OperationContext& context, int current, bool another_attempt)
{
    // Clearing the queue removes the keypad display writes that were queued behind the write.
    // Another attempt queues them again after the write, so they run only once, after the attempt
    // that succeeds.
    if (state_.write_abandoned() || (another_attempt && any_keypad(host_)))
        context.worker.clear_queue();
    // When the write is over and not saved, only the keypad display writes are dropped; other
    // queued requests keep their place.
    if (!another_attempt && state_.last_write() != WriteOutcome::Saved) {
        context.worker.drop_queued(op::kKeypadWrite1);
        context.worker.drop_queued(op::kKeypadWrite2);
    }
    context.worker.enqueue(current);
    if (!another_attempt)
        return;
    for (const int code : keypad_write_codes(host_.current_image()))
        context.worker.enqueue(code);
}

}  // namespace lumtar
