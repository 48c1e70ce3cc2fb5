#include <string>

#include <gtest/gtest.h>

#include "sim/ModuleBench.h"

namespace lumtar::sim {
namespace {

template <class Set>
LineFaults faults(Set set)
{
    LineFaults f;
    set(f);
    return f;
}

// A module with one operation of its own ("g" -> "G" and three bytes), driven by hand.
struct Line : ModuleBench {
    explicit Line(LineFaults faults)
        : ModuleBench([&] {
              SimOptions options;
              options.line = std::move(faults);
              return options;
          }())
    {
        module.on_command('g', [this](std::uint64_t at) { module.acknowledge('G', {1, 2, 3}, at); });
    }

    // What the module sends once it has heard the reply to its first announcement.
    std::string open_session()
    {
        collect(100);
        return ask(kProgramReply, 200);
    }
};

// The faulty reply is the operation's: idle polls before it and replies after it stay whole,
// except where the fault is for good.
TEST(LineFaults, HitTheOperationsReply)
{
    const std::string whole = "G\x01\x02\x03";
    struct Case {
        const char* name;
        LineFaults faults;
        std::string first;     // within 100 ms of the command
        std::string meantime;  // in the 400 ms after it
        std::string second;    // the reply to the command sent again
    };
    const Case cases[] = {
        {"truncated", faults([](LineFaults& f) { f.truncate_after = 2; }), "G\x01", "", whole},
        {"silent", faults([](LineFaults& f) { f.silent_after = 2; }), "G\x01", "", ""},
        {"late", faults([](LineFaults& f) { f.late_ms = 300; }), "", whole, whole},
        {"deaf", faults([](LineFaults& f) { f.deaf_after = 2; }), whole, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(c.faults);
        line.open_session();
        EXPECT_EQ(line.ask("t").front(), 'T');
        EXPECT_EQ(line.ask("g"), c.first);
        EXPECT_EQ(line.collect(line.now + 400), c.meantime);
        EXPECT_EQ(line.ask("g"), c.second);
    }
}

TEST(LineFaults, GarbageIsTheSameForTheSameSeed)
{
    const auto reply = [](std::uint32_t seed) {
        Line line(faults([seed](LineFaults& f) { f.garbage_seed = seed; }));
        line.open_session();
        const std::string faulty = line.ask("g");
        EXPECT_EQ(line.ask("g"), std::string("G\x01\x02\x03"));
        return faulty;
    };
    EXPECT_EQ(reply(7).size(), 4u);
    EXPECT_NE(reply(7), std::string("G\x01\x02\x03"));
    EXPECT_EQ(reply(7), reply(7));
    EXPECT_NE(reply(7), reply(8));
}

// The line drops once the bytes before the cut have gone out.
TEST(LineFaults, DisconnectAfterTheBytesHaveGone)
{
    Line line(faults([](LineFaults& f) { f.disconnect_after = 2; }));
    line.open_session();
    EXPECT_EQ(line.ask("g"), std::string("G\x01"));
    line.collect(line.now + 10);
    EXPECT_TRUE(line.module.disconnected());
}

TEST(LineFaults, NamedCommandsAndTheOpening)
{
    Line polls(faults([](LineFaults& f) {
        f.truncate_after = 1;
        f.commands = "t";
    }));
    polls.open_session();
    EXPECT_EQ(polls.ask("t"), "T");
    EXPECT_GT(polls.ask("t").size(), 1u);

    Line opening(faults([](LineFaults& f) {
        f.truncate_after = 2;
        f.commands = "opening";
    }));
    EXPECT_EQ(opening.open_session().size(), 2u);
    EXPECT_GT(opening.ask("t").size(), 1u);
}

}  // namespace
}  // namespace lumtar::sim
