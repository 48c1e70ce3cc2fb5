/*
 * Reads a module's configuration into a copy of the host's image. The module must first answer
 * 'R'. The keypad display reads are queued next, and stream-form models outside a data call must
 * accept the password. The bytes then come either as one paced stream or as fixed bursts,
 * depending on the model's transfer form. Only a complete image that is split into blocks without
 * error and is not empty goes through complete_read and is spread to the host. Every other ending
 * leaves the host untouched, reports to the observer and records the outcome in TransferState.
 */
#include "transfer/ConfigRead.h"

#include <algorithm>

#include "base/MessageKeys.h"
#include "config/BlockForm.h"
#include "config/ConfigImage.h"
#include "transfer/ConfigurationHost.h"
#include "config/ImageFields.h"
#include "base/ModelTable.h"
#include "config/ModuleIdentification.h"
#include "config/PackedImage.h"
#include "config/TransferRules.h"
#include "transfer/TransferState.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

// This is the longest wait for the module's 'R' answer to the read request.
constexpr std::uint32_t kAcknowledgementMs = 2500;
constexpr std::uint32_t kIdleRoundMs = 1;
constexpr std::size_t kPasswordLength = 4;

}  // namespace

// Pads with zero bytes or cuts to four characters: "12" becomes "12\0\0" and "123456" becomes
// "1234".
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

FollowUp ConfigRead::operator()(OperationContext& context)
{
    // The follow-up is queued before the read runs, so keypad display reads that read() queues
    // come after it. A refused password clears the queue, the follow-up included.
    const int next = follow_up(context).operation;
    if (context.data_call())
        context.observer.connection_log(Message::key(ids::kRemoteRead));
    context.worker.enqueue(next);
    read(context);
    context.io.port().flush();
    context.io.port().purge();
    return {next, false};
}

void ConfigRead::read(OperationContext& context)
{
    Primitives& io = context.io;
    const bool remote = context.data_call();
    io.send('r');
    // Over a data call the read request is followed by 'e'.
    if (remote)
        io.send('e');
    if (!io.await_byte('R', kAcknowledgementMs)) {
        context.report(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(ids::kNotAnswering));
        state_.set_last_read(ReadOutcome::NotAnswering);
        return;
    }
    // Keypad display reads are queued only after the module has answered, so a silent module
    // leaves none behind.
    if (host_.keypad_present(1))
        context.worker.enqueue(op::kKeypadRead1);
    if (host_.keypad_present(2))
        context.worker.enqueue(op::kKeypadRead2);
    context.observer.gauge_visible(true);
    context.observer.gauge(0);

    // The module's bytes follow its own model's layout.
    ConfigImage image = host_.current_image();
    // The layout and length of the incoming bytes come from the module's reported model, not from
    // the model of the host's image.
    image.set_model_code(context.session.identity.model_code);
    image.set_identification(module_identification(context.session));

    std::optional<std::vector<std::uint8_t>> received;
    if (model_info(image.model_code()).transfer == TransferForm::Stream) {
        if (!remote) {
            if (!password_accepted(context, image)) {
                context.observer.gauge_visible(false);
                context.observer.status(0, Message::key(ids::kPasswordRefused));
                context.worker.clear_queue();
                state_.set_last_read(ReadOutcome::PasswordRefused);
                return;
            }
            context.observer.status(0, Message::key(ids::kPasswordAccepted));
        }
        received = receive_stream(context, packed_length(image.model_code(), image.identification()));
    } else {
        received = receive_bursts(context, image);
    }
    // A short transfer and an image that does not split into its blocks both end as incomplete,
    // and the host's image stays as it was.
    if (!received || !split_packed_image(*received, image)) {
        report_incomplete(context);
        return;
    }

    // An empty configuration memory is reported and recorded, but it is not spread to the host.
    if (configuration_memory_empty(image)) {
        context.report(BoxKind::Information, Message::key(ids::kInfo), Message::key(ids::kMemoryEmpty));
        context.observer.gauge_visible(false);
        state_.set_last_read(ReadOutcome::MemoryEmpty);
        return;
    }
    complete_read(image, page_);
    context.observer.gauge_visible(false);
    context.observer.status(0, Message::key(ids::kConfigRead));
    // With keypad displays present, a local read shows no "read" box of its own.
    if (remote || !(host_.keypad_present(1) || host_.keypad_present(2)))
        context.report(BoxKind::Information, Message::key(ids::kInfo), Message::key(ids::kConfigReadBox));
    host_.spread(image);
    state_.set_last_read(ReadOutcome::Read);
}

bool ConfigRead::password_accepted(OperationContext& context, const ConfigImage& image)
{
    context.io.port().write_text(read_password(host_.communication_password(), image));
    // A single-byte read: it waits for the answer no longer than its own time-outs.
    return context.io.port().read_byte() == 'O';
}

std::optional<std::vector<std::uint8_t>> ConfigRead::receive_stream(OperationContext& context, std::size_t length)
{
    TCommPort& port = context.io.port();
    std::vector<std::uint8_t> bytes(length);
    std::size_t received = 0;
    std::uint32_t idle_rounds = 0;
    int shown = 0;
    // idle_rounds is never reset when data arrives, so kStreamIdleRounds limits the total of 1 ms
    // idle waits over the whole read, not one gap.
    while (received < length && idle_rounds < kStreamIdleRounds) {
        const std::size_t waiting = port.bytes_waiting();
        if (waiting == 0) {
            context.io.pumped_wait(kIdleRoundMs);
            ++idle_rounds;
            continue;
        }
        received += port.read_block(bytes.data() + received, std::min(waiting, length - received));
        // The gauge is told only when the whole percent changes; for example, 50 of 200 bytes
        // gives 25.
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
        if (burst.read_gauge >= 0)
            context.observer.gauge(burst.read_gauge);
    }
    // After the last burst the gauge is set to kBlockFormReadDone, whatever the last burst's own
    // gauge value was.
    context.observer.gauge(kBlockFormReadDone);
    return bytes;
}

void ConfigRead::report_incomplete(OperationContext& context)
{
    context.report(BoxKind::Error, Message::key(ids::kErrorTitle), Message::key(ids::kReadError));
    context.observer.status(0, Message::key(ids::kReadErrorStatus));
    context.observer.gauge_visible(false);
    state_.set_last_read(ReadOutcome::Incomplete);
}

}  // namespace lumtar
