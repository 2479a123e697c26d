/*
 * Writes a Banner's box and the texts around it to the console. Each row of the box begins with
 * its line feed and ends without one, so the breaks around the maker's name must come from the
 * banner's own texts.
 */
#include "banner.h"

#include "console.h"

namespace {

constexpr std::string_view stars = "**************************************************************";
constexpr std::string_view spaces = "                                                    ";
static_assert(stars.size() == banner_width && spaces.size() == banner_content_width);

void write_line_feeds(const Banner& banner)
{
    for (int ctr = 1; ctr <= banner.line_feeds; ++ctr)
        console << "\n";
}

void write_content_row(const BannerRow& row)
{
    std::string_view border = stars.substr(0, (banner_width - banner_content_width) / 2);
    // Cannot wrap below zero for the banners that rows_fit() checks. Lead 11 and the 13 characters
    // of "Varnethil 1.1" leave 28.
    std::size_t trail = banner_content_width - row.lead - row.text.size();
    console << "\n" << border << spaces.substr(0, row.lead) << row.text << spaces.substr(0, trail) << border;
}

}  // namespace

void write_opening(const Banner& banner)
{
    write_line_feeds(banner);
    console << "\n" << stars << "\n" << stars;
    for (const BannerRow& row : banner.rows)
        write_content_row(row);
    console << "\n" << stars << "\n" << stars;
    write_line_feeds(banner);
    console << banner.greeting << maker << banner.purpose;
}

void write_closing(const Banner& banner)
{
    write_line_feeds(banner);
    console << banner.thanks << maker;
}
