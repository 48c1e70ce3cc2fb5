/*
 * Tests the text and number codecs: GSM 7-bit packing and unpacking of code-page text, semi-octet
 * phone numbers, CRC-16/XMODEM and CRC-32 check values, and code-page conversion to and from
 * UTF-8. Text goes from UTF-8 to code-page bytes, then to septets packed seven bits per character,
 * and back the same way. Each test pins one step with worked numbers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "config/CodePage.h"
#include "config/Crc16.h"
#include "config/Crc32.h"
#include "config/Gsm7.h"
#include "config/SemiOctets.h"

namespace lumtar {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

const CodePage& cp1250()
{
    return CodePage::standard();
}

// Code-page bytes of a UTF-8 text.
std::string plain(std::string_view utf8)
{
    return cp1250().from_utf8(utf8);
}

TEST(Gsm7, PacksThePublicVector)
{
    // Ten septets take 70 bits, so the packed text is nine bytes.
    const PackedText packed = pack_text("hellohello", 20, cp1250());
    EXPECT_EQ(packed.bytes, (Bytes{0xE8, 0x32, 0x9B, 0xFD, 0x46, 0x97, 0xD9, 0xEC, 0x37}));
    EXPECT_EQ(packed.characters, 10u);
}

TEST(Gsm7, PackedLengthIsSevenEighthsRoundedUp)
{
    struct Case {
        std::size_t characters;
        std::size_t bytes;
    };
    // Bytes are 7 × characters / 8 rounded up: 21 characters give 147 bits and 19 bytes, and 7
    // give 49 bits and 7 bytes. The limit of 21 lets every case pack whole.
    for (const Case c : {Case{21, 19}, Case{20, 18}, Case{8, 7}, Case{7, 7}, Case{1, 1}, Case{0, 0}}) {
        const PackedText packed = pack_text(std::string(c.characters, 'A'), 21, cp1250());
        EXPECT_EQ(packed.bytes.size(), c.bytes) << c.characters << " characters";
    }
}

TEST(Gsm7, QuestionMarkAndUnknownCharactersBecomeSeptet63)
{
    // A real '?' and a character the alphabet lacks both give 63, so the two cannot be told apart
    // after packing.
    EXPECT_EQ(gsm7::septet(U'?'), 63);
    EXPECT_EQ(gsm7::septet(U'€'), 63);
    EXPECT_EQ(gsm7::septet(U'ł'), 63);
    EXPECT_EQ(gsm7::septet(0x394), 63);  // Greek capital delta has no single-byte form
    EXPECT_EQ(gsm7::septet(U'@'), 0);
    EXPECT_EQ(gsm7::septet(U'$'), 2);
    EXPECT_EQ(gsm7::septet(U'é'), 5);
    EXPECT_EQ(gsm7::septet(U'Ä'), 91);
    EXPECT_EQ(gsm7::septet(U'à'), 127);
    // Through the code page: "?" and a Polish letter the alphabet lacks.
    EXPECT_EQ(pack_text(plain("?ł"), 20, cp1250()).bytes, gsm7::pack(Bytes{63, 63}));
}

TEST(Gsm7, PackingTakesAtMostTheLimitAndStopsAtZero)
{
    EXPECT_EQ(pack_text("abcdef", 4, cp1250()).characters, 4u);
    EXPECT_EQ(pack_text(std::string("ab\0cd", 5), 20, cp1250()).characters, 2u);
}

TEST(Gsm7, UnpackMapsSeptetsBackThroughTheAlphabet)
{
    // "@" is septet 0 and "$" septet 2: a read followed by a write must give them back.
    struct Case {
        std::string_view sent;
        std::string_view read;
    };
    // Polish letters outside the alphabet come back as '?', yet repacking what was read must still
    // give the same bytes.
    for (const Case c : {Case{"@home $5", "@home $5"}, Case{"a@", "a@"}, Case{"éÄ§ß", "éÄ§ß"},
                         Case{"Zażółć", "Za????"}, Case{"Alarm 1!", "Alarm 1!"}}) {
        const PackedText packed = pack_text(plain(c.sent), 20, cp1250());
        const std::string back = unpack_text(packed.bytes, packed.bytes.size(), packed.characters, cp1250());
        EXPECT_EQ(cp1250().to_utf8(back), c.read) << c.sent;
        EXPECT_EQ(pack_text(back, 20, cp1250()).bytes, packed.bytes) << c.sent;
    }
}

TEST(Gsm7, UnpackHonoursByteAndCharacterLimits)
{
    const PackedText packed = pack_text(std::string(20, 'x'), 20, cp1250());
    ASSERT_EQ(packed.bytes.size(), 18u);
    // The byte count and the character count each cap the result, whichever is smaller.
    EXPECT_EQ(unpack_text(packed.bytes, 18, 20, cp1250()).size(), 20u);
    EXPECT_EQ(unpack_text(packed.bytes, 18, 5, cp1250()).size(), 5u);
    EXPECT_EQ(unpack_text(packed.bytes, 7, 20, cp1250()).size(), 8u);  // 7 bytes hold 8 septets
    EXPECT_EQ(unpack_text(packed.bytes, 100, 100, cp1250()).size(), 20u);  // never beyond the buffer
    EXPECT_EQ(unpack_text({}, 5, 5, cp1250()), "");
}

TEST(SemiOctets, EncodesInternationalAndNationalNumbers)
{
    Bytes out(10, 0);
    auto encoded = semi_octets::encode("+48601234567", out);
    EXPECT_EQ(encoded.type, 145);
    EXPECT_EQ(encoded.digits, 11);
    // The '+' sets type 145 and is not stored. Digits go in pairs with their nibbles swapped, so 4
    // and 8 give 0x84, and the odd last digit 7 is padded with F as 0xF7.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{0x84, 0x06, 0x21, 0x43, 0x65, 0xF7}));
    EXPECT_EQ(out[6], 0);

    Bytes national(10, 0);
    encoded = semi_octets::encode("601234567", national);
    // Without '+' the type is 129 and the same digits are written.
    EXPECT_EQ(encoded.type, 129);
    EXPECT_EQ(encoded.digits, 9);
    EXPECT_EQ(Bytes(national.begin(), national.begin() + 5), (Bytes{0x06, 0x21, 0x43, 0x65, 0xF7}));
}

TEST(SemiOctets, EncoderDropsWhatDoesNotFit)
{
    Bytes out(2, 0);
    // Two bytes hold four digits; the rest are dropped, and out is not written past its size.
    EXPECT_EQ(semi_octets::encode("123456", out).digits, 4);
    EXPECT_EQ(out, (Bytes{0x21, 0x43}));
}

TEST(SemiOctets, DecoderFollowsTheNibbleRules)
{
    const Bytes digits{0x84, 0x06, 0x21, 0x43, 0x65, 0xF7};
    EXPECT_EQ(semi_octets::decode(145, digits, 11), "+48601234567");
    EXPECT_EQ(semi_octets::decode(129, digits, 11), "48601234567");
    // Low nibble only when below 10, high nibble only when the byte is below 160.
    EXPECT_EQ(semi_octets::decode(129, Bytes{0xA1, 0x9B}, 4), "19");
    EXPECT_EQ(semi_octets::decode(129, Bytes{0x21}, 9), "12");  // never beyond the bytes
    // Any digit count is safe, the limits of int included.
    EXPECT_EQ(semi_octets::decode(129, Bytes{0x21}, std::numeric_limits<int>::max()), "12");
    EXPECT_EQ(semi_octets::decode(129, Bytes{0x21}, std::numeric_limits<int>::min()), "");
}

TEST(Crc16, KnownAnswers)
{
    // Standard check values for these CRCs; an empty input gives 0.
    EXPECT_EQ(crc16_xmodem(bytes_of("123456789")), 0x31C3);
    EXPECT_EQ(crc16_xmodem(bytes_of("abc")), 0x9DD6);
    EXPECT_EQ(crc16_xmodem({}), 0);
}

TEST(Crc32, KnownAnswers)
{
    EXPECT_EQ(crc32(bytes_of("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32(bytes_of("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
    EXPECT_EQ(crc32({}), 0u);
}

TEST(CodePage, ConvertsCentralEuropeanTextBothWays)
{
    const std::string utf8 = "Zażółć gęślą jaźń ŁĄ";
    const std::string bytes = cp1250().from_utf8(utf8);
    // One byte per character: 20 characters in, 20 bytes out.
    EXPECT_EQ(bytes.size(), 20u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[2]), 0xBF);  // ż
    EXPECT_EQ(cp1250().to_utf8(bytes), utf8);
}

TEST(CodePage, UnshowableAndUndefinedCharacters)
{
    EXPECT_EQ(cp1250().from_utf8("a\xE2\x98\x83z"), "a?z");  // a snowman
    EXPECT_EQ(cp1250().from_utf8("a\xFFz"), "a?z");          // not UTF-8
    // An undefined byte becomes U+FFFD, the replacement character.
    EXPECT_EQ(cp1250().to_utf8("\x81"), "\xEF\xBF\xBD");      // undefined in the code page
    const CodePage western(1252);
    EXPECT_TRUE(western.valid());
    EXPECT_EQ(western.to_utf8("\xE9"), "é");
    EXPECT_FALSE(CodePage(99999).valid());
}

}  // namespace
}  // namespace lumtar
