/*
 * Tests writing a decoded event list to a file in a temporary folder made per process. It checks
 * the text written, its language, and the errors when the path's folder is missing or the path is
 * a folder. SetUp picks English, and TearDown removes the folder with everything in it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Catalogue.h"
#include "base/MessageKeys.h"
#include "events/EventExport.h"

namespace lumtar {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EventExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("lumtar-events-export-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        catalogue_.set_language(2);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    Catalogue catalogue_;
};

// Title, header and the rows with a date, numbered by their place in the grid.
TEST_F(EventExport, WritesTitleHeaderAndDatedRows)
{
    // The second row has no date and is left out, yet the rows after it keep numbers 3 and 4 from
    // their places. A dated row with empty texts is still written. Lines end in CRLF and fields
    // are separated by tabs.
    const std::vector<EventRow> rows = {
        {"2009.03.07  05:04", "Armed", "Line no.2"},
        {"", "", ""},
        {"2012.11.21  13:45", "Zdalne", "OUT2 timerem"},
        {"2012.11.21  13:46", "", ""},
    };
    const fs::path path = folder_ / "events.doc";
    ASSERT_FALSE(export_events(path, rows, catalogue_).has_value());
    EXPECT_EQ(file_text(path), "Events list\r\n"
                               "No.\tDate and time\tEvent\tAdditional info\r\n"
                               "1\t2009.03.07  05:04\tArmed\tLine no.2\r\n"
                               "3\t2012.11.21  13:45\tZdalne\tOUT2 timerem\r\n"
                               "4\t2012.11.21  13:46\t\t\r\n");

    catalogue_.set_language(1);
    EXPECT_TRUE(export_text({}, catalogue_).starts_with("Lista zdarzeń\r\nNr"));
}

// The file cannot be written: said, and the file in its place kept.
TEST_F(EventExport, FileThatCannotBeWrittenIsReported)
{
    const std::vector<EventRow> rows = {{"2009.03.07  05:04", "Armed", "Line no.2"}};
    const auto missing_folder = export_events(folder_ / "missing" / "events.doc", rows, catalogue_);
    ASSERT_TRUE(missing_folder.has_value());
    EXPECT_EQ(missing_folder->message, ids::kFileSavingError);
    EXPECT_EQ(describe(*missing_folder).first_key(), ids::kFileSavingError);
    // The rendered error names the path, so the missing folder appears in it.
    EXPECT_NE(describe(*missing_folder).render(catalogue_).find("missing"), std::string::npos);

    // Exporting onto the folder itself reports kNotRegularFile and leaves the folder in place.
    const auto folder = export_events(folder_, rows, catalogue_);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->message, ids::kNotRegularFile);
    EXPECT_TRUE(fs::is_directory(folder_));
}

}  // namespace
}  // namespace lumtar
