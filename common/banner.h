#pragma once

// The opening (title banner and welcome lines) and the closing lines of each program.

#include <cstddef>
#include <string_view>

// One content row of the banner box: `lead` spaces and then `text`; an empty text makes a blank row.
struct BannerRow {
    std::size_t lead = 0;
    std::string_view text;
};

struct Banner {
    int line_feeds;      // the length of each run of line feeds around the banner and before the closing
    BannerRow rows[6];   // rows 3 to 8 of the box
    std::string_view greeting;
    std::string_view purpose;
    std::string_view thanks;
};

inline constexpr std::size_t banner_width = 62;
inline constexpr std::size_t banner_content_width = 52;
inline constexpr std::string_view maker = "Ombrevel";

inline constexpr Banner ketralis_banner{
    3,
    {{}, {11, "Varnethil 1.1"}, {6, "By Ombrevel"}, {}, {6, "Author: Tamsivelan     Date:   07/13/2004"}, {}},
    "\nWelcome to Varnethil 1.1 by\n",
    "\nThis program calculates class scores and grade point averages",
    "Thank you for using Varnethil 1.1 by \n",
};

inline constexpr Banner corvalin_banner{
    3,
    {{}, {13, "Zandrel 1.1"}, {6, "By Ombrevel"}, {}, {6, "Author: Tamsivelan     Date:   10/08/2004"}, {}},
    "\nWelcome to Zandrel 1.1 by\n",
    "\nThis program calculates class scores and grade point averages",
    "Thank you for using Zandrel 1.1 by \n",
};

inline constexpr Banner fennimar_banner{
    2,
    {{}, {14, "Quorvane"}, {6, "By Ombrevel"}, {1, "Author: Tamsivelan"}, {1, "Date:   08/23/2004"}, {}},
    "\nWelcome to Quorvane by \n",
    "\nThis program stores student info",
    "Thank you for using Quorvane by\n",
};

// Whether every content row fits the box with at least one space to spare.
constexpr bool rows_fit(const Banner& banner)
{
    for (const BannerRow& row : banner.rows)
        if (row.lead + row.text.size() >= banner_content_width)
            return false;
    return true;
}
static_assert(rows_fit(ketralis_banner) && rows_fit(corvalin_banner) && rows_fit(fennimar_banner));

// Writes the opening to the console: line feeds, the ten-row banner box, line feeds, the welcome lines.
void write_opening(const Banner& banner);

// Writes the closing to the console: line feeds, the thank-you line and the maker's name.
void write_closing(const Banner& banner);
