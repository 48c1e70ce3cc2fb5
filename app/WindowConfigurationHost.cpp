/*
 * Serves the transfer worker's configuration requests from the window's side. Steps that touch the
 * editors or the document run on the window's thread through bridge_.handOver. Plain reads take
 * mutex_ and read copy_, which copyDocument renews on each document change. GridToLCD fills the
 * two keypad buffers from the image before writes, and LCDToGrid copies them back into the image
 * after reads. write_confirmed marks the document saved at the revision taken by the last gather.
 */
#include "app/WindowConfigurationHost.h"

#include <algorithm>

#include "app/ConfigDocument.h"
#include "app/GuiLinkObserver.h"
#include "config/ImageFields.h"
#include "config/TransferRules.h"

namespace lumtar {

namespace {

std::size_t keypadIndex(int display)
{
    // Display 2 uses slot 1; every other number, 1 or 3 alike, uses slot 0.
    return display == 2 ? 1 : 0;
}

}  // namespace

WindowConfigurationHost::WindowConfigurationHost(ConfigDocument& document, GuiLinkObserver& bridge,
                                                 const CodePage& page, QObject* parent)
    : QObject(parent), document_(document), bridge_(bridge), page_(page), copy_(document.image())
{
    // Keeps copy_ current for the worker's lock-guarded reads whenever the document announces a
    // change.
    connect(&document_, &ConfigDocument::changed, this, &WindowConfigurationHost::copyDocument);
}

void WindowConfigurationHost::copyDocument()
{
    std::lock_guard lock(mutex_);
    copy_ = document_.image();
}

// The editors store each edit in the image as it is made; the gather step ends an edit still
// under way and rebuilds the image's derived bytes from its texts.
ConfigImage WindowConfigurationHost::buttons_torecord()
{
    document_.gatherEditors();
    ConfigImage& image = document_.image();
    finish_gather(image, page_);
    // finish_gather altered the image in place, so the copy is renewed at once for the worker's
    // later plain reads.
    copyDocument();
    // write_confirmed marks the document saved at this revision.
    gatheredRevision_ = document_.revision();
    return image;
}

void WindowConfigurationHost::GridToLCD()
{
    const ConfigImage& image = document_.image();
    std::lock_guard lock(mutex_);
    for (int display = 1; display <= 2; ++display) {
        const auto record = image.record(BlockId::Keypad, keypadIndex(display)).bytes();
        KeypadBuffer& buffer = buffers_[keypadIndex(display)];
        // Copies at most the buffer's size; a shorter record leaves the buffer's tail bytes as
        // they were.
        std::ranges::copy(record.first(std::min(record.size(), buffer.size())), buffer.begin());
    }
}

void WindowConfigurationHost::record_tobuttons(const ConfigImage& image)
{
    document_.setImage(image);
}

void WindowConfigurationHost::LCDToGrid()
{
    ConfigImage& image = document_.image();
    {
        std::lock_guard lock(mutex_);
        for (int display = 1; display <= 2; ++display) {
            const auto record = image.record(BlockId::Keypad, keypadIndex(display)).bytes();
            const KeypadBuffer& buffer = buffers_[keypadIndex(display)];
            // The record is a writable view into the document's image, so the buffer's bytes go
            // straight into it.
            std::copy_n(buffer.begin(), std::min(record.size(), buffer.size()), record.begin());
        }
    }
    // Emitted after the lock is released: the signal runs copyDocument, which takes mutex_ again,
    // and std::mutex is not recursive.
    emit document_.changed();
}

ConfigImage WindowConfigurationHost::gather()
{
    ConfigImage gathered;
    // The lambda runs on the window's thread while this worker waits; gathered is filled through
    // its reference.
    const auto done = bridge_.handOver([this, &gathered] {
        gathered = buttons_torecord();
        return true;
    });
    // Refused only while the link closes: the write ends with the worker, on the last image.
    return done ? gathered : current_image();
}

void WindowConfigurationHost::write_confirmed()
{
    // Edits made while the write ran stay unsaved.
    const std::uint64_t revision = gatheredRevision_;
    // Queued, so markSaved runs on the window's thread with the revision captured now.
    QMetaObject::invokeMethod(this, [this, revision] { document_.markSaved(revision); }, Qt::QueuedConnection);
}

ConfigImage WindowConfigurationHost::current_image()
{
    std::lock_guard lock(mutex_);
    return copy_;
}

void WindowConfigurationHost::spread(const ConfigImage& image)
{
    // A refused hand-over leaves the editors without the read image.
    bridge_.handOver([this, &image] {
        record_tobuttons(image);
        return true;
    });
}

std::string WindowConfigurationHost::communication_password()
{
    std::lock_guard lock(mutex_);
    return copy_.view(BlockId::Modem).text(fields::modem::password);
}

bool WindowConfigurationHost::keypad_present(int display)
{
    std::lock_guard lock(mutex_);
    return copy_.keypad_present(display);
}

KeypadBuffer WindowConfigurationHost::keypad_buffer(int display)
{
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so the worker never holds a reference into buffers_.
    return buffers_[keypadIndex(display)];
}

void WindowConfigurationHost::set_keypad_buffer(int display, const KeypadBuffer& buffer)
{
    std::lock_guard lock(mutex_);
    buffers_[keypadIndex(display)] = buffer;
}

void WindowConfigurationHost::refresh_keypad_grid()
{
    // Runs on the window's thread, because LCDToGrid writes the image and emits changed.
    bridge_.handOver([this] {
        LCDToGrid();
        return true;
    });
}

}  // namespace lumtar
