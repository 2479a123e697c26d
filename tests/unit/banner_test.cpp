/*
 * Checks the text that write_opening and write_closing produce for three banners. Each check runs
 * a writer against a freshly started fake system and compares what reached its standard output.
 * One table of expected texts serves the opening and closing tests, while the rows that differ in
 * layout between programs are searched for separately.
 */
#include "banner.h"

#include <gtest/gtest.h>
#include <string>

#include "dialogue.h"
#include "fake_system.h"

namespace {

// What `write` puts on the console.
template <typename Write>
std::string console_text(Write write)
{
    fake::start("");
    start_console("tester");
    write();
    // Flushed before the fake is read, so that text still buffered is in the result.
    flush_output();
    return fake::written(os::standard_output);
}

// title_row is a whole row with its frame; welcome leaves out the line feeds that come before it,
// and closing is the complete output.
struct BannerCase {
    const char* program;
    const Banner* banner;
    std::string title_row;
    std::string welcome;
    std::string closing;
};

// Every row is 62 characters wide: 5 stars, 52 inside, 5 stars. The first title row adds up as 5 +
// 11 + 13 + 28 + 5.
const std::string stars(62, '*');
const std::string blank_row = "*****" + std::string(52, ' ') + "*****";

const BannerCase banner_cases[] = {
    {"ketralis", &ketralis_banner, "*****" + std::string(11, ' ') + "Varnethil 1.1" + std::string(28, ' ') + "*****",
     "\nWelcome to Varnethil 1.1 by\nOmbrevel\nThis program calculates class scores and grade point averages",
     "\n\n\nThank you for using Varnethil 1.1 by \nOmbrevel"},
    {"corvalin", &corvalin_banner, "*****" + std::string(13, ' ') + "Zandrel 1.1" + std::string(28, ' ') + "*****",
     "\nWelcome to Zandrel 1.1 by\nOmbrevel\nThis program calculates class scores and grade point averages",
     "\n\n\nThank you for using Zandrel 1.1 by \nOmbrevel"},
    {"fennimar", &fennimar_banner, "*****" + std::string(14, ' ') + "Quorvane" + std::string(30, ' ') + "*****",
     "\nWelcome to Quorvane by \nOmbrevel\nThis program stores student info",
     "\n\nThank you for using Quorvane by\nOmbrevel"},
};

TEST(Banner, OpeningIsTheFramedBoxBetweenLineFeedRunsThenTheWelcome)
{
    for (const BannerCase& c : banner_cases) {
        SCOPED_TRACE(c.program);
        // The count comes from the banner itself, so this test holds for any count but does not
        // pin it.
        std::string feeds(static_cast<std::size_t>(c.banner->line_feeds), '\n');
        std::string text = console_text([&] { write_opening(*c.banner); });

        ASSERT_EQ(text.substr(0, feeds.size()), feeds);
        std::size_t at = feeds.size();
        for (int row = 1; row <= 10; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row);
            ASSERT_EQ(text[at], '\n');
            // A row is its line feed and 62 characters, hence the step of 63 below.
            std::string content = text.substr(at + 1, 62);
            if (row <= 2 || row >= 9)
                EXPECT_EQ(content, stars);
            else if (row == 3 || row == 8)
                EXPECT_EQ(content, blank_row);
            else
                EXPECT_EQ(content.substr(0, 5) + content.substr(57), "**********");
            // Rows 5 to 7 are checked here for their frame only.
            if (row == 4) {
                EXPECT_EQ(content, c.title_row);
            }
            at += 63;
        }
        // Compared to the end of the text, so nothing may follow the welcome.
        EXPECT_EQ(text.substr(at), feeds + c.welcome);
    }
}

TEST(Banner, ContentRowsOfEachProgram)
{
    std::string text = console_text([] { write_opening(ketralis_banner); });
    // The line feeds at both ends make the match cover a whole row, its padding included.
    EXPECT_NE(text.find("\n*****      By Ombrevel" + std::string(35, ' ') + "*****\n"), std::string::npos);
    EXPECT_NE(text.find("\n*****      Author: Tamsivelan     Date:   07/13/2004" + std::string(5, ' ') + "*****\n"),
              std::string::npos);

    text = console_text([] { write_opening(corvalin_banner); });
    EXPECT_NE(text.find("\n*****      Author: Tamsivelan     Date:   10/08/2004" + std::string(5, ' ') + "*****\n"),
              std::string::npos);

    text = console_text([] { write_opening(fennimar_banner); });
    EXPECT_NE(text.find("\n*****      By Ombrevel" + std::string(35, ' ') + "*****\n"
                        "***** Author: Tamsivelan" + std::string(33, ' ') + "*****\n"
                        "***** Date:   08/23/2004" + std::string(33, ' ') + "*****\n"),
              std::string::npos);
}

TEST(Banner, ClosingIsLineFeedsThankYouAndMaker)
{
    for (const BannerCase& c : banner_cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(console_text([&] { write_closing(*c.banner); }), c.closing);
    }
}

}  // namespace
