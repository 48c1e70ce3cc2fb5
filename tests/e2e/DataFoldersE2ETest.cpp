#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/Catalogue.h"
#include "support/ChildProcess.h"
#include "support/WorkingFolder.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;

constexpr int kAreYouSure = 206;

std::string text_in(int language)
{
    Catalogue catalogue;
    catalogue.set_language(language);
    return catalogue.text(kAreYouSure) + "\n";
}

// Without --lang the command line speaks the language of the smscenter.txt the lookup finds:
// the working folder's over the user's data folder's ($XDG_DATA_HOME/lumtar).
TEST(DataFoldersE2E, TheCommandLineTakesItsLanguageFromTheFileTheLookupFinds)
{
    const test::WorkingFolder folder("lumtar-folders");
    const fs::path dir = folder.root();
    fs::create_directories(dir / "data" / "lumtar");
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);

    struct Case {
        const char* name;
        const char* user;     // first bytes of the user's smscenter.txt; none: no such file
        const char* working;  // of the working folder's
        int language;
    };
    const Case cases[] = {
        {"user's folder", "4\n", nullptr, 4},
        {"working folder first", "4\n", "3\n", 3},
        {"user's file not a language", "x\n", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "data" / "lumtar" / "smscenter.txt");
        fs::remove(dir / "work" / "smscenter.txt");
        test::write_bytes(dir / "data" / "lumtar" / "smscenter.txt", c.user);
        if (c.working)
            test::write_bytes(dir / "work" / "smscenter.txt", c.working);
        const test::ProcessResult run = test::run_process({LUMTAR_CLI, "text", std::to_string(kAreYouSure)},
                                                          std::chrono::seconds(30));
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, text_in(c.language));
    }
}

}  // namespace
}  // namespace lumtar
