#pragma once

#include <array>
#include <span>
#include <string>

#include "base/MmsOperatorsFile.h"
#include "config/ModelLayout.h"
#include "config/OptionSettings.h"

namespace lumtar {

class ConfigImage;

// The MMS page of model 5: per channel CH1-CH4 an activation mask (I1-I8, O1-O4, V1-V4), a send
// mask (phones 1-8, e-mail e1-e4) and a headline; the e-mail addresses, the options, counter,
// lock, quality, the provider, the test pictures and the picture sequence. Texts are code-page
// bytes.

inline constexpr int kMmsChannels = 4;
inline constexpr int kMmsActivationColumns = 16;
inline constexpr int kMmsSendColumns = 12;
inline constexpr int kMmsEmails = 4;
inline constexpr int kMmsOptionCount = 3;
inline constexpr int kMmsPictures = 4;
inline constexpr int kMmsVideoInputs = 4;
inline constexpr std::size_t kMmsHeadlineCharacters = 20;
inline constexpr std::size_t kMmsEmailCharacters = 30;
inline constexpr Range kMmsCounterLimit{0, 255};
inline constexpr Range kMmsLockMinutes{0, 255};
inline constexpr Range kMmsQuality{1, 100};
inline constexpr Range kMmsSequenceSeconds{0, 250};
inline constexpr std::string_view kUnknownVideoInput = "?????";
// Option bit 2: the picture sequence grid is shown only while it is set.
inline constexpr int kMmsSequenceOption = 2;

// "Missing", "CH1"-"CH4": the video input cells of the picture sequence.
std::span<const ListItem> video_input_list();

struct MmsValues {
    std::array<std::array<bool, kMmsActivationColumns>, kMmsChannels> activation{};
    std::array<std::array<bool, kMmsSendColumns>, kMmsChannels> send{};
    std::array<std::string, kMmsChannels> headlines;
    std::array<std::string, kMmsEmails> emails;
    std::array<bool, kMmsOptionCount> options{};
    int counter_limit = 10;
    int lock_minutes = 0;
    int quality = 50;
    int provider = -1;  // position in the operator list; -1 when none matches
    std::array<bool, kMmsVideoInputs> test_pictures{};  // bits 4-7 of byte 228
    std::array<int, kMmsPictures> sequence_seconds{};
    std::array<std::string, kMmsPictures> sequence_inputs;  // text of video_input_list, or "?????"
    bool operator==(const MmsValues&) const = default;
};

// The provider is the first of the operators (at most 100) whose fourth setting equals provider
// field 4.
MmsValues spread_mms(const ConfigImage& image, std::span<const MmsOperatorsFile::Operator> operators,
                     const std::vector<std::string>& video_inputs);
// The chosen provider's six settings and flag are copied, each cut to its field; with no
// provider the provider fields stay. Bits 0-3 of byte 228 stay. A video input text not in the
// list keeps the stored index when it is "?????", else stores 255 (no choice).
void gather_mms(ConfigImage& image, const MmsValues& values,
                std::span<const MmsOperatorsFile::Operator> operators, const std::vector<std::string>& video_inputs);

}  // namespace lumtar
