/*
 * Table test for Catalogue::decode_escapes: each case gives raw column text and the exact bytes
 * expected back. Known character, octal and hex escapes are decoded, with values above ASCII
 * written as UTF-8. Anything that is not a complete known escape is kept as written.
 */
#include <gtest/gtest.h>

#include "base/Catalogue.h"

namespace lumtar {
namespace {

struct EscapeCase {
    const char* name;
    std::string raw;
    std::string decoded;
};

class EscapeDecoding : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeDecoding, DecodesAsDocumented)
{
    EXPECT_EQ(Catalogue::decode_escapes(GetParam().raw), GetParam().decoded);
}

using namespace std::string_literals;

// \101 is 65, so A; octal stops after three digits, so \1014 gives A then 4. \351 is 233, which
// comes out as two UTF-8 bytes. Hex takes every following hex digit: \x105 is 261. Values past the
// Unicode range, surrogates and a twenty-digit value become the replacement character. Code 0
// yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapeDecoding,
    testing::Values(
        EscapeCase{"Plain", "Connection established", "Connection established"},
        EscapeCase{"LineFeedInsideText", R"(Serial port error \nType:)", "Serial port error \nType:"},
        EscapeCase{"EveryCharacterEscape", R"(\a\b\f\n\r\t\v\\\"\'\?)", "\a\b\f\n\r\t\v\\\"'?"},
        EscapeCase{"EscapedBackslashBeforeLetter", R"(a\\nb)", R"(a\nb)"},
        EscapeCase{"OctalThreeDigits", R"(\101B)", "AB"},
        EscapeCase{"OctalStopsAfterThreeDigits", R"(\1014)", "A4"},
        EscapeCase{"OctalOneDigit", R"(x\7y)", "x\ay"},
        EscapeCase{"OctalStopsAtNonOctalDigit", R"(\18)", "\x01" "8"},
        EscapeCase{"OctalAboveAsciiIsCodePoint", R"(\351)", "\xC3\xA9"},
        EscapeCase{"CodeZeroGivesNothing", R"(a\0b\x00-c)", "ab-c"},
        EscapeCase{"HexTwoDigits", R"(\x41\x4a)", "AJ"},
        EscapeCase{"HexStopsAtNonHexDigit", R"(\x41g)", "Ag"},
        EscapeCase{"HexTakesEveryDigit", R"(\x105)", "\xC4\x85"},
        EscapeCase{"HexFourByteCodePoint", R"(\x1F600)", "\xF0\x9F\x98\x80"},
        EscapeCase{"HexBeyondUnicode", R"(\x110000!)", "\xEF\xBF\xBD!"},
        EscapeCase{"HexHugeValue", R"(\xFFFFFFFFFFFFFFFFFFFF)", "\xEF\xBF\xBD"},
        EscapeCase{"HexSurrogate", R"(\xD800)", "\xEF\xBF\xBD"},
        EscapeCase{"HexWithoutDigitsStays", R"(a\xg)", R"(a\xg)"},
        EscapeCase{"HexWithoutDigitsAtEnd", R"(a\x)", R"(a\x)"},
        EscapeCase{"UnknownEscapeStays", R"(\q\8\ n)", R"(\q\8\ n)"},
        EscapeCase{"BackslashBeforeMultibyteCharacter", "\\\xC4\x85", "\\\xC4\x85"},
        EscapeCase{"TrailingBackslashStays", R"(end\)", R"(end\)"},
        EscapeCase{"LoneBackslash", R"(\)", R"(\)"},
        EscapeCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumtar
