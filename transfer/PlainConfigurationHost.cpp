/*
 * Implements the configuration host on one image guarded by one mutex, so another thread can read
 * the image and the counters while the worker calls the overrides. The keypad buffers are copied
 * out of and back into the image's keypad records.
 */
#include "transfer/PlainConfigurationHost.h"

#include <algorithm>

#include "config/TransferRules.h"

namespace lumtar {

namespace {

// Display 2 uses keypad record 1; any other number uses record 0.
std::size_t keypad_record(int display)
{
    return display == 2 ? 1 : 0;
}

}  // namespace

PlainConfigurationHost::PlainConfigurationHost(ConfigImage image, const CodePage& page, std::string password)
    : image_(std::move(image)), page_(page), password_(std::move(password))
{
}

ConfigImage PlainConfigurationHost::image() const
{
    std::lock_guard lock(mutex_);
    return image_;
}

void PlainConfigurationHost::set_image(const ConfigImage& image)
{
    std::lock_guard lock(mutex_);
    image_ = image;
}

int PlainConfigurationHost::spreads() const
{
    std::lock_guard lock(mutex_);
    return spreads_;
}

int PlainConfigurationHost::confirmed_writes() const
{
    std::lock_guard lock(mutex_);
    return confirmedWrites_;
}

void PlainConfigurationHost::write_confirmed()
{
    std::lock_guard lock(mutex_);
    ++confirmedWrites_;
}

// The gather is finished on the stored image itself, so the gathered state stays the host's after
// the copy is returned.
ConfigImage PlainConfigurationHost::gather()
{
    std::lock_guard lock(mutex_);
    finish_gather(image_, page_);
    return image_;
}

ConfigImage PlainConfigurationHost::current_image()
{
    // Goes through image() so the lock is taken only once; also locking here would block on the
    // non-recursive mutex.
    return image();
}

void PlainConfigurationHost::spread(const ConfigImage& image)
{
    std::lock_guard lock(mutex_);
    image_ = image;
    ++spreads_;
}

std::string PlainConfigurationHost::communication_password()
{
    std::lock_guard lock(mutex_);
    return password_;
}

bool PlainConfigurationHost::keypad_present(int display)
{
    std::lock_guard lock(mutex_);
    return image_.keypad_present(display);
}

KeypadBuffer PlainConfigurationHost::keypad_buffer(int display)
{
    std::lock_guard lock(mutex_);
    KeypadBuffer buffer{};
    const auto record = image_.record(BlockId::Keypad, keypad_record(display)).bytes();
    // The record must hold at least 616 bytes; only its first 616 are copied out.
    std::ranges::copy(record.first(buffer.size()), buffer.begin());
    return buffer;
}

void PlainConfigurationHost::set_keypad_buffer(int display, const KeypadBuffer& buffer)
{
    std::lock_guard lock(mutex_);
    const auto record = image_.record(BlockId::Keypad, keypad_record(display)).bytes();
    // Only the record's first 616 bytes are overwritten; any bytes after them stay as they were.
    std::ranges::copy(buffer, record.begin());
}

}  // namespace lumtar
