/*
 * Tests the program update check. parse_program_info reads the server's key=value file, and
 * compare_versions orders dotted versions. judge_program_update turns an HttpResult and the
 * running version into a verdict and message, and program_info_url places the file under the
 * download folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "firmware/ProgramUpdateInfo.h"
#include "firmware/UpdateServer.h"

namespace lumtar {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(ProgramUpdateInfo, ParsesWhatTheServerMayWrite)
{
    struct Case {
        const char* name;
        std::string file;
        const char* version;
        const char* date;
        const char* url;
    };
    // The cases show what the parser tolerates. Keys match in any case and blanks around keys and
    // values are trimmed. A byte order mark, '#' and ';' lines, blank lines, unknown keys and
    // lines without '=' are all ignored. A url is kept only if it has an http or https scheme and
    // no blank.
    const Case cases[] = {
        {"plain", "version=3.72\ndate=2026-11-30\nurl=https://example.com/lumtar/\n", "3.72", "2026-11-30",
         "https://example.com/lumtar/"},
        {"CR LF, no last line end", "version=3.72\r\ndate=2026-11-30\r\nurl=http://example.com/", "3.72",
         "2026-11-30", "http://example.com/"},
        {"byte order mark", "\xEF\xBB\xBFversion=4.0\n", "4.0", "", ""},
        {"blanks, comments, unknown keys, key case", "# newest\n; note\n\n  Version = 3.80 \nchannel=beta\nnote\n",
         "3.80", "", ""},
        {"an address that is no web address is dropped", "version=3.72\nurl=file:///etc/passwd\n", "3.72", "", ""},
        {"an address with a blank is dropped", "version=3.72\nurl=https://a b/\n", "3.72", "", ""},
        {"HTTPS in capitals stays", "version=3.72\nurl=HTTPS://example.com/\n", "3.72", "", "HTTPS://example.com/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = parse_program_info(bytes(c.file));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->version, c.version);
        EXPECT_EQ(info->date, c.date);
        EXPECT_EQ(info->url, c.url);
    }
}

TEST(ProgramUpdateInfo, RefusesFilesThatSayNothingUsable)
{
    struct Case {
        const char* name;
        std::string file;
    };
    // A file is refused as a whole when the version is missing, repeated or malformed, when a
    // value holds a control character, or when the file is too large.
    const Case cases[] = {
        {"empty", ""},
        {"no version", "date=2026-11-30\nurl=https://example.com/\n"},
        {"empty version", "version=\n"},
        {"version with letters", "version=3.72beta\n"},
        {"version with an empty part", "version=3..72\n"},
        {"version with a leading dot", "version=.72\n"},
        {"version with too many parts", "version=1.2.3.4.5\n"},
        {"version part beyond 32 bits", "version=3.12345678901\n"},
        {"version named twice", "version=3.72\nversion=3.73\n"},
        {"control character in a value", "version=3.72\ndate=2026\x01-11\n"},
        {"an HTML page instead", "<html><body>Not found</body></html>\n"},
        {"binary garbage", std::string("\x00\xFF\x13version\x00=3.72", 16)},
        {"oversized", "version=3.72\n" + std::string(kLargestProgramInfo, '#')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse_program_info(bytes(c.file)).has_value());
    }
    // The prefix is 13 bytes long, so this file is exactly kLargestProgramInfo bytes.
    const std::string largest = "version=3.72\n" + std::string(kLargestProgramInfo - 13, '#');
    EXPECT_TRUE(parse_program_info(bytes(largest)).has_value()) << "a file of the largest size is read";
}

TEST(ProgramUpdateInfo, ComparesVersionsAsDottedNumbers)
{
    struct Case {
        const char* left;
        const char* right;
        std::strong_ordering order;
    };
    // Parts compare as numbers: 3.100 beats 3.71, and leading zeros and missing trailing parts
    // count as zero.
    const Case cases[] = {
        {"3.72", "3.71", std::strong_ordering::greater},
        {"3.71", "3.71", std::strong_ordering::equal},
        {"3.70", "3.71", std::strong_ordering::less},
        {"3.100", "3.71", std::strong_ordering::greater},
        {"4.0", "3.71", std::strong_ordering::greater},
        {"3.71.0", "3.71", std::strong_ordering::equal},
        {"3.71.1", "3.71", std::strong_ordering::greater},
        {"03.71", "3.71", std::strong_ordering::equal},
        {"10.1", "9.99", std::strong_ordering::greater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const auto order = compare_versions(c.left, c.right);
        ASSERT_TRUE(order.has_value());
        EXPECT_EQ(*order, c.order);
    }
    EXPECT_FALSE(compare_versions("3.7x", "3.71").has_value());
    EXPECT_FALSE(compare_versions("3.71", "").has_value());
}

TEST(ProgramUpdateInfo, JudgesTheServersAnswer)
{
    Catalogue catalogue;
    catalogue.set_language(2);
    // Builds a finished HTTP 200 answer carrying the body and no error text.
    const auto done = [](const std::string& body) { return HttpResult{HttpOutcome::Done, 200, bytes(body), {}}; };
    using Verdict = ProgramUpdateCheck::Verdict;

    const ProgramUpdateCheck newer =
        judge_program_update(done("version=3.72\ndate=2026-11-30\nurl=https://example.com/get\n"), "3.71");
    EXPECT_EQ(newer.verdict, Verdict::Newer);
    const std::string told = newer.text.render(catalogue);
    EXPECT_EQ(newer.text.first_key(), ids::kNewerProgram);
    for (const char* part : {"3.72", "2026-11-30", "https://example.com/get", "package manager"})
        EXPECT_NE(told.find(part), std::string::npos) << part << " missing in: " << told;

    // When the file has no url, the download page line is left out.
    const ProgramUpdateCheck bare = judge_program_update(done("version=3.72\n"), "3.71");
    EXPECT_EQ(bare.text.render(catalogue).find(Message::key(ids::kProgramDownloadPage).render(catalogue)),
              std::string::npos)
        << "no download page line without an address";

    // Both same and older versions count as up to date, and the message carries the server's
    // version.
    for (const char* same_or_older : {"3.71", "3.70"}) {
        const ProgramUpdateCheck check =
            judge_program_update(done(std::string("version=") + same_or_older + "\n"), "3.71");
        EXPECT_EQ(check.verdict, Verdict::UpToDate) << same_or_older;
        EXPECT_EQ(check.text, Message::key(ids::kProgramUpToDate).then_text(same_or_older));
    }

    const ProgramUpdateCheck unusable = judge_program_update(done("<html></html>"), "3.71");
    EXPECT_EQ(unusable.verdict, Verdict::Failed);
    EXPECT_EQ(unusable.text.first_key(), ids::kProgramInfoUnusable);

    // A failed transfer reports the transport's error text after kUpdateCheckFailed.
    const ProgramUpdateCheck unreachable =
        judge_program_update(HttpResult{HttpOutcome::HostUnreachable, 0, {}, "Couldn't connect to server"}, "3.71");
    EXPECT_EQ(unreachable.verdict, Verdict::Failed);
    EXPECT_EQ(unreachable.text, Message::key(ids::kUpdateCheckFailed).then_text("Couldn't connect to server"));
}

TEST(ProgramUpdateInfo, LivesBesideTheFirmwareFolder)
{
    // Exactly one slash joins the base to download/Lumtar.inf, whether or not the base ends in
    // one.
    EXPECT_EQ(program_info_url("http://example.com/"), "http://example.com/download/Lumtar.inf");
    EXPECT_EQ(program_info_url("http://example.com"), "http://example.com/download/Lumtar.inf");
}

}  // namespace
}  // namespace lumtar
