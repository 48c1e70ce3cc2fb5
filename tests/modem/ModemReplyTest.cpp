#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem/ModemReply.h"

namespace lumtar {
namespace {

void append_text(ModemReply& reply, const std::string& text)
{
    reply.append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(ModemReply, ResultWordsAnywhereInTheReply)
{
    const struct {
        std::string bytes;
        CallResult result;
    } cases[] = {
        {"", CallResult::None},
        {"ATD600100200\r", CallResult::None},
        {"\r\nBUSY\r\n", CallResult::Busy},
        {"ATD600100200\r\r\nCONNECT 9600\r\n", CallResult::Connect},
        {"ATD600100200\r\r\nNO CARRIER\r\n", CallResult::NoCarrier},
        {"\r\nERROR\r\n", CallResult::Error},
        {std::string("\0\xff\r\nBUS", 7), CallResult::None},
        {std::string("\0\xffNO CARRIER\0", 13), CallResult::NoCarrier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        ModemReply reply;
        append_text(reply, c.bytes);
        EXPECT_EQ(reply.result(), c.result);
    }
}

// The carrier wait reads a little each round: a word split over two reads still counts.
TEST(ModemReply, WordSplitOverReads)
{
    ModemReply reply;
    append_text(reply, "\r\nBU");
    EXPECT_EQ(reply.result(), CallResult::None);
    append_text(reply, "SY\r\n");
    EXPECT_EQ(reply.result(), CallResult::Busy);
}

// Noise of every byte value, far more than the buffer holds: the tail is kept and a word at
// its end is still found.
TEST(ModemReply, BoundedOnAnyBytes)
{
    std::vector<std::uint8_t> noise;
    for (int i = 0; i < 5000; ++i)
        noise.push_back(static_cast<std::uint8_t>(i * 37));
    ModemReply reply;
    reply.append(noise.data(), noise.size());
    for (std::size_t i = 0; i < noise.size(); i += 7)
        reply.append(noise.data() + i, std::min<std::size_t>(7, noise.size() - i));
    EXPECT_EQ(reply.size(), ModemReply::kCapacity);
    append_text(reply, "NO CARRIER");
    EXPECT_EQ(reply.result(), CallResult::NoCarrier);
    EXPECT_LE(reply.size(), ModemReply::kCapacity);
}

}  // namespace
}  // namespace lumtar
