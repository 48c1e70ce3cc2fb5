#pragma once

#include <array>
#include <span>
#include <string>

#include "config/ModelLayout.h"

namespace lumtar {

class ConfigImage;

// The options page: general options, test and failure messages, times, incoming calls, the
// common settings bytes, tamper and mains, modem access, notification repeat and options 2.
// Times are edited in seconds and stored in milliseconds; texts are code-page bytes. Values
// outside a control's range are kept inside it, as the control would.

struct Range {
    int min = 0;
    int max = 0;
    int step = 1;
    int clamp(int value) const;
};

inline constexpr Range kTestIntervalHours{1, 99};
inline constexpr Range kTestHour{0, 23};
inline constexpr Range kTestMinute{0, 59};
inline constexpr Range kDailySmsLimit{0, 99};
inline constexpr Range kSendRetries{1, 10};
inline constexpr Range kCallRetries{1, 10};
inline constexpr Range kEntryExitSeconds{0, 600};
inline constexpr Range kCallDurationSeconds{0, 180};
inline constexpr Range kClipTimeSeconds{0, 20};
inline constexpr Range kClockCorrection{-120, 120};
inline constexpr Range kCountingViolations{0, 64};
inline constexpr Range kCounterResetTime{0, 60};
inline constexpr Range kFailureMessageLimit{1, 40};
inline constexpr Range kSmsWaitSeconds{10, 40};
inline constexpr Range kIncomingCallTime{0, 255};
inline constexpr Range kMainsLossDelay{0, 1000, 5};
inline constexpr Range kNotifyRepeatMinutes{0, 1440, 15};

inline constexpr std::size_t kTestMessageCharacters = 21;
inline constexpr std::size_t kFailureMessageCharacters = 21;
inline constexpr std::size_t kTamperTextCharacters = 19;
inline constexpr std::size_t kMainsMessageCharacters = 20;  // packed; the file keeps 21
inline constexpr std::size_t kSmsControlCodeCharacters = 4;
inline constexpr std::size_t kModemPasswordCharacters = 4;
inline constexpr std::string_view kDefaultModemPassword = "482C";

// Lists of the options page, in stored order.
std::span<const ListItem> test_schedule_list();  // every given number of hours, every day at the hour
std::span<const ListItem> test_kind_list();      // SMS, CLIP, status, MMS
std::span<const ListItem> incoming_call_list(int phones);  // 3 entries for 4 phones, 4 for 8

struct OptionValues {
    // Test transmission.
    bool test_on = false;
    int test_schedule = 0;  // position in test_schedule_list
    int test_kind = 0;      // position in test_kind_list
    int test_interval_hours = 1;
    int test_hour = 0;
    int test_minute = 1;
    std::string test_text;
    // Arming and SMS control.
    bool cancel_on_disarm = false;  // arming options bit 0
    bool impulse_line = false;      // bit 1
    std::string sms_control_code;   // 4 characters enable SMS control
    bool pulse_confirmation = false;
    // Sending.
    int daily_sms_limit = 40;
    int send_retries = 3;
    int call_retries = 1;
    std::array<bool, 4> clip_phones{};  // CLIP mask bits 0-3
    bool clip_any = false;              // bit 4
    // Times in seconds.
    int entry_s = 0;
    int exit_s = 0;
    int call_duration_s = 20;
    int clip_time_s = 0;
    // Incoming calls: models with the 4-phone control keep the choice in the options block,
    // the others in the common settings with its time.
    int incoming_calls = 0;  // position in incoming_call_list
    int incoming_call_time = 0;
    // Failure messages.
    std::string failure_text;
    std::string failure_end_text;
    // Common settings (models 1-6).
    int clock_correction = 0;
    int counting_violations = 0;
    int counter_reset_time = 0;
    int failure_message_limit = 1;
    bool pin_not_required = false;
    int sms_wait_s = 15;
    bool serial_sms_on_input4 = false;
    // Tamper and mains (models 2-6).
    std::string tamper_text;
    std::string tamper_end_text;
    std::string mains_loss_text;
    std::string mains_back_text;
    bool tamper_call = false;
    bool tamper_line = true;
    int mains_loss_delay = 0;
    // Modem access (models 2-6).
    std::string modem_password;
    bool modem_access = false;
    // Notification repeat (model 4), options 2 (model 5).
    int notify_repeat_minutes = 0;
    bool tamper_as_24h = false;   // options-2 bit 0
    bool keypad_tamper_sms = false;  // options-2 bit 1
    bool operator==(const OptionValues&) const = default;
};

OptionValues spread_options(const ConfigImage& image);
// Writes what the image's model uses (as the gather step does for that model) and leaves the
// rest; the SMS control byte follows the code's length, the PIN-required byte the option.
// The SIM PIN is gather_pin's; bytes 9 and 10 of the options block are zero afterwards.
void gather_options(ConfigImage& image, const OptionValues& values);

}  // namespace lumtar
