/*
 * Maps an event's code and detail byte to its additional-information text through constant tables.
 * find_rule picks the rule in kRules whose code range covers the code and whose record form, if it
 * has one, matches. The first case of that rule that accepts the detail byte joins its
 * before-piece, an optional number and its after-piece. No catalogue is read here: detail_keys
 * lists the keys a caller must put into DetailTexts, and detail_text looks the texts up there.
 */
#include "events/EventDetails.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "events/TextPiece.h"

namespace lumtar {

namespace {

constexpr int kLastDetail = 255;

// How a case picks the detail value: by range, or by its low four bits being 7.
enum class Match : std::uint8_t { Range, LowNibbleSeven };
// The number written between the two pieces.
enum class Number : std::uint8_t { None, Plus, HighNibblePlus, Signed };

// One branch of a rule: when the detail matches, before + number + after.
struct DetailCase {
    Match match = Match::Range;
    int lo = 0;
    int hi = kLastDetail;
    TextPiece before;
    Number number = Number::None;
    int offset = 0;
    TextPiece after;

    // LowNibbleSeven ignores lo and hi: detail 0x37 (55) matches because 55 & 0x0F is 7.
    bool matches(int d) const { return match == Match::Range ? d >= lo && d <= hi : (d & 0x0F) == 7; }
};

constexpr DetailCase is(int d, TextPiece text)
{
    return {Match::Range, d, d, text, Number::None, 0, {}};
}

// Matches every byte value, so it only makes sense as the last case of a list, because cases are
// tried in order and the first match wins.
constexpr DetailCase otherwise(TextPiece text)
{
    return {Match::Range, 0, kLastDetail, text, Number::None, 0, {}};
}

// text + (d + offset) for d in lo..hi.
constexpr DetailCase numbered(int lo, int hi, TextPiece text, int offset)
{
    return {Match::Range, lo, hi, text, Number::Plus, offset, {}};
}

constexpr DetailCase numbered(TextPiece text, int offset)
{
    return numbered(0, kLastDetail, text, offset);
}

// For example, detail 0x37 in kOutput matches the first case: it gives this piece, then (0x37 >>
// 4) + 1 = 4, then the text of key 238.
constexpr TextPiece kOut = literal("OUT");

// With offset 1, detail 0 shows the text of key 66 followed by "1".
constexpr std::array kLine = {numbered(key(66), 1)};
// For example, detail 23 falls in 21..29 and gives the text of key 342 with 23 - 20 = 3. Detail 31
// reaches otherwise, and so does 30 in kDisarming, which has no case for it.
constexpr std::array kArming = {is(0, key(67)),  numbered(1, 19, key(68), 0),   is(20, key(341)),
                                numbered(21, 29, key(342), -20), is(30, key(347)), otherwise(key(230))};
constexpr std::array kDisarming = {is(0, key(67)), numbered(1, 19, key(70), 0), is(20, key(341)),
                                   numbered(21, 29, key(342), -20), otherwise(key(230))};
// Remote output on and off, in this order: a CLIP (low four bits 7, the output in the high
// four), an SMS, a timer, an SMS to outputs counted from 151, a Dunar-RF relay.
constexpr std::array kOutput = {
    DetailCase{Match::LowNibbleSeven, 0, kLastDetail, kOut, Number::HighNibblePlus, 1, key(238)},
    DetailCase{Match::Range, 0, 4, kOut, Number::Plus, 0, key(72)},
    DetailCase{Match::Range, 32, 39, kOut, Number::Plus, -31, literal(" timerem")},
    DetailCase{Match::Range, 151, kLastDetail, kOut, Number::Plus, -150, key(72)},
    numbered(key(192), -3),
};
constexpr std::array kNumberChanged = {numbered(key(75), 1)};
// kCallLong and kCallShort differ only in the value that selects key 79: 9 for long records, 5 for
// short ones.
constexpr std::array kCallLong = {is(9, key(79)), numbered(key(78), 1)};
constexpr std::array kCallShort = {is(5, key(79)), numbered(key(78), 1)};
// There is no otherwise case, so details above 5 give an empty text; kKeypad behaves the same
// above 1.
constexpr std::array kTransmissionTest = {is(0, key(83)), is(1, key(84)),  is(2, key(85)),
                                          is(3, key(86)), is(4, key(135)), is(5, key(303))};
constexpr std::array kProgramming = {is(0, key(76)), is(1, key(273)), otherwise(key(77))};
constexpr std::array kVoiceNumber = {numbered(key(81), 0)};
constexpr std::array kReason = {numbered(key(82), 0)};
constexpr std::array kSmsNumber = {numbered(key(78), 1)};
constexpr std::array kClock = {is(1, key(87)), otherwise(key(88))};
constexpr std::array kNetwork = {is(1, key(89)), otherwise(key(90))};
constexpr std::array kAcVoltage = {is(1, key(91)), otherwise(key(92))};
constexpr std::array kUnitOutput = {is(1, key(93)), otherwise(literal("ok"))};
constexpr std::array kOutputVoltage = {is(1, key(94)), otherwise(key(95))};
constexpr std::array kBattery = {is(1, key(96)), otherwise(key(97))};
constexpr std::array kBatteryStatus = {is(1, key(98)), otherwise(key(99))};
constexpr std::array kRemoteControl = {numbered(key(100), 0)};
constexpr std::array kUser = {numbered(key(101), 0)};
constexpr std::array kUnitConnection = {is(1, key(102)), otherwise(key(103))};
constexpr std::array kBlocking = {is(1, key(105)), otherwise(key(106))};
constexpr std::array kInputsLocked = {is(0, literal(" sms")), otherwise(literal(" kod z TP"))};
constexpr std::array kMains = {is(1, key(276)), otherwise(key(279))};
constexpr std::array kCallNumber = {is(9, key(79)), numbered(key(78), 1)};
constexpr std::array kDtmfOutput = {numbered(kOut, 0)};
constexpr std::array kConnection = {is(0, key(103)), otherwise(key(102))};
constexpr std::array kChannel = {numbered(key(302), 1)};
constexpr std::array kErrorCode = {numbered(key(286), 0)};
constexpr std::array kOverload = {is(0, key(308)), otherwise(key(309))};
constexpr std::array kSensor = {is(0, key(306)), otherwise(key(102))};
// The byte is read as a signed number with no text around it: 250 gives "-6" and 25 gives "25".
constexpr std::array kTemperature = {DetailCase{Match::Range, 0, kLastDetail, {}, Number::Signed, 0, {}}};
constexpr std::array kKeypad = {is(0, literal("TP11")), is(1, literal("TP2"))};
constexpr std::array kStation = {is(1, literal(" główna")), otherwise(literal(" zapasowa"))};

// The rule of the event codes first..last; a rule bound to a record form applies to it alone.
struct DetailRule {
    int first;
    int last;
    std::span<const DetailCase> cases;
    // A rule without a form applies to both record forms.
    std::optional<EventRecordForm> form = std::nullopt;
};

// Code 10 appears twice, once for each form. Codes that no range covers, such as 7, 8 or 13 to 23,
// find no rule and give an empty text.
constexpr std::array kRules = {
    DetailRule{1, 2, kLine},         DetailRule{3, 3, kArming},         DetailRule{4, 4, kDisarming},
    DetailRule{5, 6, kOutput},       DetailRule{9, 9, kNumberChanged},
    DetailRule{10, 10, kCallLong, EventRecordForm::Long},
    DetailRule{10, 10, kCallShort, EventRecordForm::Short},
    DetailRule{11, 11, kTransmissionTest}, DetailRule{12, 12, kProgramming}, DetailRule{24, 24, kVoiceNumber},
    DetailRule{27, 27, kReason},     DetailRule{30, 31, kSmsNumber},    DetailRule{33, 36, kLine},
    DetailRule{38, 38, kClock},      DetailRule{39, 39, kNetwork},      DetailRule{40, 40, kAcVoltage},
    DetailRule{41, 42, kUnitOutput}, DetailRule{43, 43, kOutputVoltage}, DetailRule{44, 44, kBattery},
    DetailRule{45, 45, kBatteryStatus}, DetailRule{46, 46, kRemoteControl}, DetailRule{47, 48, kUser},
    DetailRule{49, 49, kUnitConnection}, DetailRule{50, 52, kUser},     DetailRule{53, 54, kBlocking},
    DetailRule{55, 56, kLine},       DetailRule{59, 59, kInputsLocked}, DetailRule{61, 61, kMains},
    DetailRule{62, 65, kCallNumber}, DetailRule{66, 67, kLine},         DetailRule{69, 70, kDtmfOutput},
    DetailRule{71, 71, kConnection}, DetailRule{74, 76, kChannel},      DetailRule{77, 77, kErrorCode},
    DetailRule{79, 79, kConnection}, DetailRule{81, 82, kOverload},     DetailRule{83, 83, kSensor},
    DetailRule{84, 86, kTemperature}, DetailRule{88, 93, kKeypad},      DetailRule{101, 104, kStation},
};

const DetailRule* find_rule(int code, EventRecordForm form)
{
    // This is a linear search that returns the first rule that fits, so for overlapping ranges the
    // order of kRules decides.
    const auto found = std::ranges::find_if(kRules, [&](const DetailRule& rule) {
        return code >= rule.first && code <= rule.last && (!rule.form || *rule.form == form);
    });
    return found == kRules.end() ? nullptr : &*found;
}

std::string piece_text(const TextPiece& piece, const DetailTexts& texts)
{
    // A negative key marks a piece that carries its own literal text.
    if (piece.key < 0)
        return std::string(piece.literal);
    const auto found = texts.find(piece.key);
    // A key that is missing from texts gives an empty string instead of an error, so a map not
    // filled from detail_keys silently loses words.
    return found == texts.end() ? std::string() : found->second;
}

std::string number_text(const DetailCase& branch, int d)
{
    switch (branch.number) {
    case Number::None:
        return {};
    case Number::Plus:
        return std::to_string(d + branch.offset);
    case Number::HighNibblePlus:
        return std::to_string((d >> 4) + branch.offset);
    case Number::Signed:
        // The casts reinterpret the byte as two's complement, so detail 200 becomes -56.
        return std::to_string(static_cast<std::int8_t>(static_cast<std::uint8_t>(d)));
    }
    return {};
}

}  // namespace

std::vector<int> detail_keys()
{
    std::vector<int> keys;
    // Keys are kept once each, in the order they are first met; literal pieces add nothing.
    for (const DetailRule& rule : kRules)
        for (const DetailCase& branch : rule.cases)
            for (const TextPiece& piece : {branch.before, branch.after})
                if (piece.key >= 0 && std::ranges::find(keys, piece.key) == keys.end())
                    keys.push_back(piece.key);
    return keys;
}

std::string detail_text(int code, int detail, EventRecordForm form, const DetailTexts& texts)
{
    const DetailRule* rule = find_rule(code, form);
    if (!rule)
        return {};
    // The first case that matches wins, so a list's order matters wherever cases overlap.
    const auto branch = std::ranges::find_if(rule->cases, [detail](const DetailCase& c) { return c.matches(detail); });
    if (branch == rule->cases.end())
        return {};
    // For example, code 3 with detail 23 gives the text of key 342, then "3", then an empty
    // after-piece.
    return piece_text(branch->before, texts) + number_text(*branch, detail) + piece_text(branch->after, texts);
}

}  // namespace lumtar
