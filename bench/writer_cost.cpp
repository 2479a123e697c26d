// The writer's cost in the benchmark: writes the console text of a bench session of Ketralis, Corvalin or
// Fennimar, through the same console buffer, without reading a single answer. What the program computes
// from the answers (each student's result lines, Fennimar's listing) is given ready-made in RESULTS, one
// block per student, blocks separated by a zero byte; every prompt and counter is written here, as the
// program writes it.
//
// Usage: bench_writer_cost ketralis|corvalin|fennimar RESULTS > console.txt

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "banner.h"
#include "dialogue.h"
#include "console.h"
#include "types.h"

namespace {

// As many grades (Ketralis) or classes (Corvalin) as generate.py gives each student, and Fennimar's full
// roster.
constexpr integer answers_per_student = 100;
constexpr integer roster_size = 10;

bool read_file(const char* name, std::string& contents)
{
    std::FILE* file = std::fopen(name, "rb");
    if (!file)
        return false;
    char chunk[64 * 1024];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        contents.append(chunk, got);
    bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

std::vector<std::string_view> blocks_of(std::string_view results)
{
    std::vector<std::string_view> blocks;
    for (std::size_t start = 0; start < results.size();) {
        std::size_t end = results.find('\0', start);
        if (end == std::string_view::npos)
            end = results.size();
        blocks.push_back(results.substr(start, end - start));
        start = end + 1;
    }
    return blocks;
}

void ketralis(const std::vector<std::string_view>& students)
{
    write_opening(ketralis_banner);
    console << "\nEnter 1 to run Varnethil or 5 to exit: ";
    for (std::string_view result : students) {
        console << "\n****Student grade calculation****";
        console << "\nPlease enter the class name: ";
        console << "\nPlease enter class credit hours: ";
        console << "\nPlease enter students first name: ";
        console << "\nPlease enter students last name: ";
        for (integer loopcnt = 1; loopcnt <= answers_per_student; ++loopcnt) {
            console << "\nWhat is the students grade for assignment no. " << loopcnt << ": ";
            if (loopcnt > 1)
                console << "(enter -99 to calculate): ";
        }
        console << result;
        console << "\nEnter 1 to continue or 5 to exit: ";
    }
    write_closing(ketralis_banner);
}

void corvalin(const std::vector<std::string_view>& students)
{
    write_opening(corvalin_banner);
    console << "\nEnter 1 to run Zandrel or 5 to exit: ";
    for (std::string_view result : students) {
        console << "\n****Student grade calculation****";
        console << "\nPlease enter students first name: ";
        console << "\nPlease enter students last name: ";
        for (integer loopcnt = 1; loopcnt <= answers_per_student; ++loopcnt) {
            console << "\nHow many hours is class no. " << loopcnt << ": ";
            if (loopcnt > 1)
                console << "(enter -99 to calculate): ";
            console << "\nWhat is the students grade for class no. " << loopcnt << ": ";
        }
        console << result;
        console << "\nEnter 1 to continue or 5 to exit: ";
    }
    write_closing(corvalin_banner);
}

void fennimar(const std::vector<std::string_view>& listing)
{
    write_opening(fennimar_banner);
    for (integer record = 0; record < roster_size; ++record) {
        console << "\nPlease enter 1 to continue: ";
        console << "\nEnter 0 to exit: ";
        console << "\nEnter Student ID number: ";
        console << "\nEnter last name: ";
        console << "\nEnter first name: ";
        console << "\nEnter GPA: ";
        console << "\nEnter # of credits: ";
        console << "\nEnter Major: ";
    }
    for (std::string_view block : listing)
        console << block;
    write_closing(fennimar_banner);
}

}  // namespace

int main(int argc, char* argv[])
{
    start_console("bench_writer_cost");
    std::string results;
    if (argc != 3 || !read_file(argv[2], results)) {
        std::fprintf(stderr, "usage: bench_writer_cost ketralis|corvalin|fennimar RESULTS\n");
        return 2;
    }
    std::vector<std::string_view> blocks = blocks_of(results);
    std::string_view program = argv[1];
    if (program == "ketralis")
        ketralis(blocks);
    else if (program == "corvalin")
        corvalin(blocks);
    else if (program == "fennimar")
        fennimar(blocks);
    else
        return 2;
    return finish_console();
}
