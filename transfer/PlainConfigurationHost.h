#pragma once

#include <mutex>
#include <string>

#include "transfer/ConfigurationHost.h"

namespace lumtar {

class CodePage;

// A host without editors, for the command line and the tests: the image is all the state
// there is. Gathering does what the window's gather step does with the parts a configuration
// file keeps only as text: the SMS centre number is encoded again from its text and the packed
// messages are rebuilt from their plain texts. Spreading takes the read image over; the keypad
// display buffers are the image's keypad records. Spreads and confirmed writes are counted.
class PlainConfigurationHost final : public ConfigurationHost {
public:
    PlainConfigurationHost(ConfigImage image, const CodePage& page, std::string password = {});

    ConfigImage image() const;
    void set_image(const ConfigImage& image);
    int spreads() const;
    int confirmed_writes() const;

    ConfigImage gather() override;
    ConfigImage current_image() override;
    void spread(const ConfigImage& image) override;
    void write_confirmed() override;
    std::string communication_password() override;
    bool keypad_present(int display) override;
    KeypadBuffer keypad_buffer(int display) override;
    void set_keypad_buffer(int display, const KeypadBuffer& buffer) override;
    void refresh_keypad_grid() override {}

private:
    mutable std::mutex mutex_;
    ConfigImage image_;
    const CodePage& page_;
    std::string password_;
    int spreads_ = 0;
    int confirmedWrites_ = 0;
};

}  // namespace lumtar
