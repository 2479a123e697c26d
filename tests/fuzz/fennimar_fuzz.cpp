// Fuzz target for Fennimar: the whole student roster dialogue on the fuzzer's bytes as standard input.
// Fennimar's dialogue is its main itself, so its main.cpp is compiled into this target with main renamed
// to fennimar_main, and called with no arguments for each input.

#include <cstdint>

#include "banner.h"
#include "check.h"
#include "dialogue_run.h"

int fennimar_main(int argc, char* argv[]);

namespace {

void dialogue()
{
    char name[] = "fennimar";
    char* argv[] = {name, nullptr};
    fennimar_main(1, argv);
}

// The listing's rows: the lines between its column header and the closing.
std::size_t results_shown(std::string_view console_output)
{
    constexpr std::string_view header = "\nID\tName\t\tMajor\tGPA\tCredits";
    std::size_t start = console_output.rfind(header);
    std::size_t end = console_output.rfind(fennimar_banner.thanks);
    CHECK(start != std::string_view::npos && end != std::string_view::npos && start < end);
    std::string_view rows = console_output.substr(start + header.size(), end - start - header.size());
    std::size_t line_feeds = occurrences(rows, "\n");
    CHECK(line_feeds >= static_cast<std::size_t>(fennimar_banner.line_feeds));
    return line_feeds - static_cast<std::size_t>(fennimar_banner.line_feeds);
}

constexpr Program fennimar{"fennimar", &fennimar_banner, "StuData.txt", dialogue, false, 4, results_shown};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepare(fennimar);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    run_and_check(fennimar, data, size);
    return 0;
}
