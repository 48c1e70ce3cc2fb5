/*
 * Runs the keypad display transfers, each moving one display's 616-byte buffer between the host
 * and the module over the worker's link. Write and read take the display's bytes and texts from a
 * two-row table, send a request (two bytes on a data call, one otherwise), wait for the module's
 * acknowledgement and move the buffer, storing the outcome in the transfer state. Every path,
 * failed or not, returns the follow-up, so the queue goes on either way; the code lists build that
 * queue.
 */
#include "transfer/KeypadTransfer.h"

#include "base/MessageKeys.h"
#include "config/ConfigImage.h"
#include "transfer/ConfigurationHost.h"
#include "transfer/TransferState.h"
#include "link/LinkObserver.h"
#include "link/Primitives.h"

namespace lumtar {

namespace {

constexpr std::uint32_t kBeforeWriteMs = 200;
constexpr std::uint32_t kBeforeSecondReadMs = 400;
constexpr std::uint32_t kRequestMs = 2000;
constexpr std::uint32_t kConfirmationMs = 5000;
constexpr std::uint8_t kSettingsMark = 'h';
constexpr std::uint8_t kBufferStart = 0x02;

// Per display: the byte that selects it on a write, the byte that names it on a read, its message
// keys and how long a read waits for the whole buffer.
struct DisplayCodes {
    std::uint8_t selector;      // write
    std::uint8_t number;        // read
    int writing;
    int sent;
    int reading;
    int remote_reading;
    std::uint32_t read_timeout_ms;
};

constexpr DisplayCodes kDisplays[2] = {
    {0xAB, 0x02, ids::kKeypadWriting1, ids::kKeypadSent1, ids::kKeypadReading1, ids::kKeypadReading1, 3000},
    {0xBA, 0x03, ids::kKeypadWriting2, ids::kKeypadSent2, ids::kKeypadReading2, ids::kKeypadRemoteReading2, 5000},
};

// Display 1 comes before display 2 and a display the image lacks is left out; with neither fitted
// the list is empty and no keypad operation is queued.
std::vector<int> present_display_codes(const ConfigImage& image, int first, int second)
{
    std::vector<int> codes;
    if (image.keypad_present(1))
        codes.push_back(first);
    if (image.keypad_present(2))
        codes.push_back(second);
    return codes;
}

// Any number other than 2, such as 0 or 3, falls back to display 1's row.
const DisplayCodes& codes(int display)
{
    return kDisplays[display == 2 ? 1 : 0];
}

}  // namespace

std::vector<int> keypad_write_codes(const ConfigImage& image)
{
    return present_display_codes(image, op::kKeypadWrite1, op::kKeypadWrite2);
}

std::vector<int> keypad_read_codes(const ConfigImage& image)
{
    return present_display_codes(image, op::kKeypadRead1, op::kKeypadRead2);
}

void KeypadTransfer::show(OperationContext& context, int status_text, int log_text)
{
    if (context.data_call())
        context.observer.connection_log(Message::key(log_text));
    else
        context.observer.status(0, Message::key(status_text));
}

FollowUp KeypadTransfer::write(OperationContext& context, int display)
{
    const DisplayCodes& display_codes = codes(display);
    const bool remote = context.data_call();
    Primitives& io = context.io;
    io.pumped_wait(kBeforeWriteMs);
    if (remote) {
        io.send('w');
        io.send('c');
    } else {
        io.send('_');
    }
    show(context, display_codes.writing, display_codes.writing);
    // The module answers the request with '-'; without it within 2 s no byte of the buffer is
    // sent.
    if (!io.await_byte('-', kRequestMs)) {
        context.observer.status(0, Message::key(ids::kNoAnswer));
        state_.set_last_keypad_write(display, KeypadOutcome::NoAnswer);
        return follow_up(context);
    }
    // Selector, settings mark and start byte go first, then the 616 buffer bytes as one block.
    const KeypadBuffer buffer = host_.keypad_buffer(display);
    io.send(display_codes.selector);
    io.send(kSettingsMark);
    io.send(kBufferStart);
    io.port().write_block(buffer.data(), buffer.size());
    if (!io.await_byte('O', kConfirmationMs)) {
        context.observer.status(0, Message::key(ids::kKeypadSendProblem));
        state_.set_last_keypad_write(display, KeypadOutcome::NotConfirmed);
        return follow_up(context);
    }
    context.observer.status(0, Message::key(display_codes.sent));
    // A local write shows the saved box once per queue: after display 2, or after display 1 when
    // display 2 is not fitted.
    if (remote)
        context.observer.connection_log(Message::key(ids::kKeypadSent1));
    else if (display == 2 || !host_.keypad_present(2))
        context.observer.message_box(BoxKind::Information, Message::key(ids::kInfo), Message::key(ids::kSavedBox));
    state_.set_last_keypad_write(display, KeypadOutcome::Done);
    return follow_up(context);
}

FollowUp KeypadTransfer::read(OperationContext& context, int display)
{
    const DisplayCodes& display_codes = codes(display);
    const bool remote = context.data_call();
    Primitives& io = context.io;
    if (display == 2)
        io.clock().sleep_ms(kBeforeSecondReadMs);
    // The host's buffer is zeroed first, so a failed read leaves it empty instead of holding the
    // old contents.
    host_.set_keypad_buffer(display, KeypadBuffer{});
    // Pending output is flushed and unread input dropped, so a stale byte cannot be taken for the
    // 'O' or for part of the buffer.
    io.port().flush();
    io.port().discard(io.port().bytes_waiting());
    if (remote) {
        io.send('l');
        io.send('c');
    } else {
        io.send('&');
    }
    show(context, display_codes.reading, display_codes.remote_reading);
    io.send(display_codes.number);
    if (!io.await_byte('O', kConfirmationMs)) {
        show(context, ids::kKeypadReadProblem, ids::kKeypadReadProblem);
        state_.set_last_keypad_read(display, KeypadOutcome::NotConfirmed);
        return follow_up(context);
    }
    // Only a whole buffer is taken: a partial one would put the display's fields out of place.
    KeypadBuffer buffer{};
    // Display 1 gets 3 s for its 616 bytes, display 2 gets 5 s.
    if (!io.read_exact(buffer.data(), buffer.size(), display_codes.read_timeout_ms)) {
        context.observer.status(0, Message::key(ids::kKeypadBufferProblem));
        state_.set_last_keypad_read(display, KeypadOutcome::Incomplete);
        return follow_up(context);
    }
    host_.set_keypad_buffer(display, buffer);
    // The grid is refilled only once a whole buffer has been stored.
    host_.refresh_keypad_grid();
    context.observer.status(0, Message::key(ids::kConfigRead));
    if (remote)
        context.observer.connection_log(Message::key(ids::kConfigRead));
    if (!remote && (display == 2 || !host_.keypad_present(2)))
        context.observer.message_box(BoxKind::Information, Message::key(ids::kInfo), Message::key(ids::kConfigReadBox));
    state_.set_last_keypad_read(display, KeypadOutcome::Done);
    return follow_up(context);
}

}  // namespace lumtar
