/*
 * Checks the event record decoder against known answers in English, the event text table in three
 * languages, decoding after a language change, and records shorter than their form. Each case
 * gives a decoder, built on a catalogue and a record form, the raw bytes of one record. It then
 * compares the date, event and detail strings that come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Catalogue.h"
#include "events/EventDecoding.h"

namespace lumtar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using enum EventRecordForm;

// Language 2 is the one whose texts these cases expect, in English.
Catalogue english()
{
    Catalogue catalogue;
    catalogue.set_language(2);
    return catalogue;
}

// A long record of the given code and detail on 2012.11.21 13:45; bytes 7-9 are not read.
Bytes long_record(int code, int detail)
{
    // Byte order, as the year 10 case below shows, is year, month, minute, day, hour, then code
    // and detail.
    return {12, 11, 45, 21, 13, static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(detail), 0xFF, 0x12, 0x34};
}

// A short record on 2009.03.07 05:04.
Bytes short_record(int code, int detail)
{
    // The detail goes into the top three bits of the fifth byte, above 0x05, so detail 5 gives
    // 0xA5.
    return {0x04, static_cast<std::uint8_t>(code), 0x39, 0x07, static_cast<std::uint8_t>(0x05 | (detail << 5))};
}

struct DecodeCase {
    const char* name;
    EventRecordForm form;
    Bytes record;
    EventRow row;
};

TEST(EventDecoding, KnownAnswers)
{
    // Dates have two spaces between day and time, with month, day, hour and minute padded to two
    // digits.
    const std::string date = "2012.11.21  13:45";
    const std::string short_date = "2009.03.07  05:04";
    const std::vector<DecodeCase> cases = {
        {"short record of the worked example", Short, {0x04, 0x03, 0x39, 0x07, 0x45}, {short_date, "Armed", "Line no.2"}},
        {"short record with its ignored bits set", Short, {0xC4, 0x43, 0x39, 0xE7, 0x45},
         {short_date, "Armed", "Line no.2"}},
        {"year 10", Long, {10, 1, 2, 3, 4, 1, 0, 0, 0, 0}, {"2010.01.03  04:02", "Alarm from line", "Line number1"}},
        {"year 5", Long, {5, 12, 59, 31, 23, 2, 7, 0, 0, 0}, {"2005.12.31  23:59", "Input restore", "Line number8"}},
        {"code 0 in a long record", Long, long_record(0, 1), {date, "", ""}},
        {"code 98", Long, long_record(98, 1), {date, "", ""}},
        {"code 99", Long, long_record(99, 1), {date, "", ""}},
        {"code 100", Long, long_record(100, 1), {date, "", ""}},
        {"code 105", Long, long_record(105, 1), {date, "????105", ""}},
        {"code 255", Long, long_record(255, 0), {date, "????255", ""}},
        {"event 10 detail 5, short", Short, short_record(10, 5), {short_date, "Incoming call", "Number unknown"}},
        {"event 10 detail 5, long", Long, long_record(10, 5), {date, "Incoming call", "number:6"}},
        {"event 10 detail 9, long", Long, long_record(10, 9), {date, "Incoming call", "Number unknown"}},
        {"event 84 below zero", Long, long_record(84, 0xF6), {date, "Exceeding the temperature Hi", "-10"}},
        {"event 86 at the top", Long, long_record(86, 0x7F), {date, "Temperature", "127"}},
        {"output by a Dunar-RF relay", Long, long_record(5, 40), {date, "Remote output setting", "Dunar-RF relay37"}},
        {"output by SMS above 150", Long, long_record(5, 152), {date, "Remote output setting", "OUT2SMS"}},
        {"output by CLIP before above 150", Long, long_record(5, 151),
         {date, "Remote output setting", "OUT10 CLIP signal "}},
        {"output by CLIP", Long, long_record(6, 0x17), {date, "Remote output disconnection", "OUT2 CLIP signal "}},
        {"output by SMS", Long, long_record(5, 4), {date, "Remote output setting", "OUT4SMS"}},
        {"output by timer", Long, long_record(5, 33), {date, "Remote output setting", "OUT2 timerem"}},
        {"short output by CLIP", Short, short_record(5, 7), {short_date, "Remote output setting", "OUT1 CLIP signal "}},
        {"short output by relay", Short, short_record(6, 6),
         {short_date, "Remote output disconnection", "Dunar-RF relay3"}},
        {"key of code 51", Long, long_record(51, 3), {date, "Dunar disarming from remote controler", "User:3"}},
        {"key of code 52", Long, long_record(52, 4), {date, "Dunar arming from remoter controler", "User:4"}},
        {"armed by SMS", Long, long_record(3, 0), {date, "Armed", "Remotely by SMS"}},
        {"armed by the master code", Long, long_record(3, 20), {date, "Armed", "master code"}},
        {"armed by a user code", Long, long_record(3, 23), {date, "Armed", "user code3"}},
        {"armed quickly", Long, long_record(3, 30), {date, "Armed", "quick"}},
        {"armed by DTMF", Long, long_record(3, 31), {date, "Armed", "Remotely by DTMF"}},
        {"disarmed from line 19", Long, long_record(4, 19), {date, "Disarmed/cancel alarm", "Line restore No.19"}},
        {"disarmed by DTMF", Long, long_record(4, 30), {date, "Disarmed/cancel alarm", "Remotely by DTMF"}},
        {"transmission test beyond its list", Long, long_record(11, 6), {date, "Transmission test", ""}},
        {"programmed remotely", Long, long_record(12, 2), {date, "Programming", "remotely"}},
        {"supply reset", Long, long_record(27, 3), {date, "Supply reset", "Reason:3"}},
        {"Dunar output", Long, long_record(41, 0), {date, "Dunar Output 1", "ok"}},
        {"inputs locked by SMS", Long, long_record(59, 0), {date, "Inputs locked by SMS", " sms"}},
        {"inputs locked from a keypad", Long, long_record(59, 2), {date, "Inputs locked by SMS", " kod z TP"}},
        {"callback from an unknown number", Long, long_record(64, 9), {date, "Callback", "Number unknown"}},
        {"output by DTMF", Long, long_record(69, 3), {date, "Output on by DTMF code", "OUT3"}},
        {"GPRS lost", Long, long_record(79, 0), {date, "GPRS", "lose"}},
        {"video channel", Long, long_record(74, 0), {date, "Video lost", "channel1"}},
        {"sensor port", Long, long_record(83, 0), {date, "The temperature sensor connected", "I open the port number:"}},
        {"keypad 1", Long, long_record(88, 0), {date, "TP low voltage power <11V", "TP11"}},
        {"keypad 2", Long, long_record(93, 1), {date, "Restore of tamper TP casing", "TP2"}},
        {"keypad beyond 2", Long, long_record(90, 2), {date, "Disconnected from TP", ""}},
        {"monitoring station, main", Long, long_record(101, 1),
         {date, "Nieudane połącznie ze stacją monitoringu ", " główna"}},
        {"monitoring station, backup", Long, long_record(104, 0),
         {date, "Utrata połączenia ze stacją monitoringu", " zapasowa"}},
        {"months, days and hours past two digits", Long, {99, 100, 7, 200, 255, 97, 0, 0, 0, 0},
         {"2099.100.200  255:07", "Three incorrect password", ""}},
    };
    const Catalogue catalogue = english();
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows compare whole, so a wrong date, event or detail string each fail the case.
        EXPECT_EQ(EventDecoder(catalogue, c.form).decode(c.record), c.row);
    }
}

TEST(EventDecoding, EveryTableCodeHasItsTextAndTheFixedOnesStayPolish)
{
    Catalogue catalogue;
    for (const int language : {1, 2, 7}) {
        catalogue.set_language(language);
        const EventTypeTable types = build_event_types(catalogue);
        for (int code = 0; code < kEventTypeCount; ++code) {
            // Only code 0 and codes 98 to 100 have no text, in every language tried.
            const bool empty = code == 0 || (code >= 98 && code <= 100);
            EXPECT_EQ(types[static_cast<std::size_t>(code)].empty(), empty) << "code " << code << ", language " << language;
        }
        // Codes 79, 102 and 103 give the same text whatever the language, while codes 97 and 1
        // follow the catalogue's messages 340 and 9.
        EXPECT_EQ(types[79], "GPRS");
        EXPECT_EQ(types[102], "Nieudane wyslanie 3 pakietow do stacji");
        EXPECT_EQ(types[103], "Udane połączenie ze stacja monitoringu");
        EXPECT_EQ(types[97], catalogue.text(340));
        EXPECT_EQ(types[1], catalogue.text(9));
    }
}

// The texts are taken when a log is decoded: the same log after a language change reads in
// the new language.
TEST(EventDecoding, EachDecodeSpeaksTheCurrentLanguage)
{
    Catalogue catalogue;
    catalogue.set_language(2);
    // Two short records of five bytes each: code 3 with detail 2, then code 10 with detail 2.
    // These are expected to read as Line no.2 or Linia nr2, and as number:3 or numer:3.
    EventLog log{Short, {0x04, 0x03, 0x39, 0x07, 0x45, 0x04, 0x0A, 0x39, 0x07, 0x45}};
    const std::vector<EventRow> english_rows = decode_log(log, catalogue);
    // The same log, decoded again after switching to language 1, must come back in Polish.
    catalogue.set_language(1);
    const std::vector<EventRow> polish_rows = decode_log(log, catalogue);

    ASSERT_EQ(english_rows.size(), 2u);
    EXPECT_EQ(english_rows[0].event, "Armed");
    EXPECT_EQ(english_rows[1].detail, "number:3");
    ASSERT_EQ(polish_rows.size(), 2u);
    EXPECT_EQ(polish_rows[0].event, "Uzbrojenie");
    EXPECT_EQ(polish_rows[0].detail, "Linia nr2");
    EXPECT_EQ(polish_rows[1].detail, "numer:3");
}

// A record cut short (it never is in a log, but the bytes are the module's) reads its missing
// bytes as 0 and nothing beyond them.
TEST(EventDecoding, ShortSpanReadsMissingBytesAsZero)
{
    const Bytes partial = {12, 11, 45};
    // Only three bytes of a ten-byte long record are given. The year and minute come from them,
    // and the code and detail fall back to 0.
    const EventRecord record = parse_record(partial, Long);
    EXPECT_EQ(record.year, 12);
    EXPECT_EQ(record.minute, 45);
    EXPECT_EQ(record.code, 0);
    EXPECT_EQ(record.detail, 0);
    // An empty span gives zeros in the short form too.
    EXPECT_EQ(parse_record({}, Short).month, 0);
}

}  // namespace
}  // namespace lumtar
