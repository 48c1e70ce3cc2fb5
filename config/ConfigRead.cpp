/*
 * Reads a module's configuration over the serial link into a ConfigImage and hands it to the host.
 * read sends the request, waits for the module's 'R', queues any keypad reads, and prepares an
 * image carrying the session's model code and identification. It then receives the bytes either as
 * one stream, after a password on a local link, or as the model's fixed bursts. The bytes are
 * split into the image, checked for empty memory, completed and spread. Every exit records a
 * ReadOutcome in state_. Texts go to the connection log in data-call mode and to message boxes
 * otherwise.
 */
#include "config/ConfigRead.h"

#include <algorithm>

#include "config/BlockForm.h"
#include "config/ConfigImage.h"
#include "config/ConfigurationHost.h"
#include "config/ImageFields.h"
#include "config/ModelTable.h"
#include "config/ModuleIdentification.h"
#include "config/PackedImage.h"
#include "config/TransferRules.h"
#include "config/TransferState.h"
#include "config/TransferTexts.h"
#include "link/Komunikacja.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

using namespace transfer_texts;

// How long read waits for the module's 'R' after sending the request.
constexpr std::uint32_t kAcknowledgementMs = 2500;
// Each round of receive_stream that finds no byte waiting sleeps this long through pumped_wait
// before it counts as one idle round.
constexpr std::uint32_t kIdleRoundMs = 1;
constexpr std::size_t kPasswordLength = 4;

}  // namespace

// Takes the first non-empty of the given field, the modem password stored in the image and
// kDefaultPassword. It then forces the result to exactly kPasswordLength bytes: "12" becomes "12"
// followed by two zero bytes, and "123456" becomes "1234".
std::string read_password(const std::string& field, const ConfigImage& image)
{
    std::string password = field;
    if (password.empty())
        password = image.view(BlockId::Modem).text(fields::modem::password);
    if (password.empty())
        password = ConfigRead::kDefaultPassword;
    password.resize(kPasswordLength, '\0');
    return password;
}

// The follow-up is queued before read runs, so any keypad reads that read queues come after it. A
// refused password clears the whole queue, and the follow-up goes with it.
FollowUp ConfigRead::operator()(OperationContext& context)
{
    const int next = follow_up(context).operation;
    if (context.worker.data_call_mode())
        context.observer.connection_log(Message::key(kRemoteRead));
    context.worker.enqueue(next);
    read(context);
    // Both calls run after read has returned on every path, so no bytes left from this exchange
    // stay in the port for the next operation.
    context.io.port().flush();
    context.io.port().purge();
    return {next, false};
}

// Each return path sets the last-read outcome before leaving. The keypad reads are queued only
// once the module has acknowledged.
void ConfigRead::read(OperationContext& context)
{
    Primitives& io = context.io;
    const bool remote = context.worker.data_call_mode();
    io.send('r');
    // In data-call mode the request is "re" rather than "r".
    if (remote)
        io.send('e');
    if (!io.await_byte('R', kAcknowledgementMs)) {
        error_or_log(context, kNotAnswering);
        state_.set_last_read(ReadOutcome::NotAnswering);
        return;
    }
    if (host_.keypad_present(1))
        context.worker.enqueue(op::kKeypadRead1);
    if (host_.keypad_present(2))
        context.worker.enqueue(op::kKeypadRead2);
    context.observer.gauge_visible(true);
    context.observer.gauge(0);

    // The module's bytes follow its own model's layout.
    ConfigImage image = host_.current_image();
    image.set_model_code(context.session.identity.model_code);
    image.set_identification(module_identification(context.session));

    std::optional<std::vector<std::uint8_t>> received;
    // Only stream models need a password, and only on a local link. A data call skips it.
    if (model_info(image.model_code()).transfer == TransferForm::Stream) {
        if (!remote) {
            if (!password_accepted(context, image)) {
                context.observer.gauge_visible(false);
                context.observer.status(0, Message::key(kPasswordRefused));
                // Drops the follow-up queued by operator() and the keypad reads queued above, so
                // nothing else talks to a module that refused.
                context.worker.queue().clear();
                state_.set_last_read(ReadOutcome::PasswordRefused);
                return;
            }
            context.observer.status(0, Message::key(kPasswordAccepted));
        }
        received = receive_stream(context, packed_length(image.model_code(), image.identification()));
    } else {
        received = receive_bursts(context, image);
    }
    // A short transfer and bytes that split_packed_image cannot fit into the image are both
    // reported as incomplete.
    if (!received || !split_packed_image(*received, image)) {
        report_incomplete(context);
        return;
    }

    if (configuration_memory_empty(image)) {
        info_or_log(context, kMemoryEmpty);
        context.observer.gauge_visible(false);
        state_.set_last_read(ReadOutcome::MemoryEmpty);
        return;
    }
    complete_read(image, page_);
    context.observer.gauge_visible(false);
    context.observer.status(0, Message::key(kRead));
    // When a keypad read follows on a local link, the read box is not shown here.
    if (remote || !(host_.keypad_present(1) || host_.keypad_present(2)))
        info_or_log(context, kReadBox);
    // Spread only after complete_read, so the host receives the finished image.
    host_.spread(image);
    state_.set_last_read(ReadOutcome::Read);
}

// Writes the 4-byte password. Any answer byte other than 'O', including no answer at all, counts
// as refused.
bool ConfigRead::password_accepted(OperationContext& context, const ConfigImage& image)
{
    context.io.port().write_text(read_password(host_.communication_password(), image));
    // A single-byte read: it waits for the answer no longer than its own time-outs.
    return context.io.port().read_byte() == 'O';
}

// Fills a buffer of the expected length with whatever the port holds, never reading past length.
// idle_rounds is never reset when bytes arrive, so the limit bounds the total idle time of the
// transfer and not the length of one gap. A transfer that is still short when the limit is reached
// returns nothing.
std::optional<std::vector<std::uint8_t>> ConfigRead::receive_stream(OperationContext& context, std::size_t length)
{
    TCommPort& port = context.io.port();
    std::vector<std::uint8_t> bytes(length);
    std::size_t received = 0;
    std::uint32_t idle_rounds = 0;
    int shown = 0;
    while (received < length && idle_rounds < kStreamIdleRounds) {
        const std::size_t waiting = port.bytes_waiting();
        if (waiting == 0) {
            context.io.pumped_wait(kIdleRoundMs);
            ++idle_rounds;
            continue;
        }
        received += port.read_block(bytes.data() + received, std::min(waiting, length - received));
        // Whole percent, rounded down: 250 of 1000 bytes gives 25. The gauge is redrawn only when
        // that number changes.
        const int percent = static_cast<int>(received * 100 / length);
        if (percent != shown) {
            context.observer.gauge(percent);
            shown = percent;
        }
    }
    if (received < length)
        return std::nullopt;
    return bytes;
}

// Each burst is one block read that ends early on its time-out. A short burst means the rest
// would not line up with the layout any more: the read stops there and counts as incomplete.
std::optional<std::vector<std::uint8_t>> ConfigRead::receive_bursts(OperationContext& context, const ConfigImage& image)
{
    std::vector<std::uint8_t> bytes;
    for (const Burst& burst : block_form_bursts(image.model_code(), image.identification())) {
        std::vector<std::uint8_t> chunk(burst.size);
        const std::size_t got = context.io.port().read_block(chunk.data(), chunk.size());
        if (got < chunk.size())
            return std::nullopt;
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        // A negative read_gauge means the burst leaves the gauge where it is.
        if (burst.read_gauge >= 0)
            context.observer.gauge(burst.read_gauge);
    }
    context.observer.gauge(kBlockFormReadDone);
    return bytes;
}

// The error text goes to the log or a message box, a fixed status line is shown and the gauge is
// hidden.
void ConfigRead::report_incomplete(OperationContext& context)
{
    error_or_log(context, kReadError);
    context.observer.status(0, Message::key(kReadErrorStatus));
    context.observer.gauge_visible(false);
    state_.set_last_read(ReadOutcome::Incomplete);
}

// Logs the text in data-call mode, where no one may be at the screen, and shows it in an error box
// otherwise. info_or_log below does the same with an information box.
void ConfigRead::error_or_log(OperationContext& context, int text)
{
    if (context.worker.data_call_mode())
        context.observer.connection_log(Message::key(text));
    else
        context.observer.message_box(BoxKind::Error, Message::key(kErrorTitle), Message::key(text));
}

void ConfigRead::info_or_log(OperationContext& context, int text)
{
    if (context.worker.data_call_mode())
        context.observer.connection_log(Message::key(text));
    else
        context.observer.message_box(BoxKind::Information, Message::key(kInfoTitle), Message::key(text));
}

}  // namespace lumtar
