// The plain floor of the benchmark: the plainest program that writes the console text of a bench session
// of Ketralis, Corvalin or Fennimar. It uses none of the project's code, so that the cost of the project's
// writer shows against it: the prompt texts are copied into a 64 KiB buffer, each counter is formatted by
// std::to_chars, and the buffer is written when full. It reads its standard input (the answers) and
// ignores it. What the program computes from the answers is given ready-made in RESULTS: the opening, one
// block per student (Fennimar: the listing), and the closing, separated by zero bytes.
//
// Usage: bench_plain_floor ketralis|corvalin|fennimar RESULTS < answers > console.txt

#include <algorithm>  // std::min
#include <charconv>   // std::to_chars
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// As many grades (Ketralis) or classes (Corvalin) as generate.py gives each student, and Fennimar's full
// roster.
constexpr int answers_per_student = 100;
constexpr int roster_size = 10;

char buffer[64 * 1024];
std::size_t used = 0;

void write_out()
{
    std::fwrite(buffer, 1, used, stdout);
    used = 0;
}

void put(std::string_view text)
{
    while (!text.empty()) {
        if (used == sizeof buffer)
            write_out();
        std::size_t room = std::min(text.size(), sizeof buffer - used);
        std::memcpy(buffer + used, text.data(), room);
        used += room;
        text.remove_prefix(room);
    }
}

// A prompt's text, whose length the compiler knows: copied whole where it fits.
template <std::size_t size>
inline void put(const char (&text)[size])
{
    if (size - 1 <= sizeof buffer - used) {
        std::memcpy(buffer + used, text, size - 1);
        used += size - 1;
    } else {
        put(std::string_view(text, size - 1));
    }
}

inline void put(int number)
{
    if (sizeof buffer - used >= 16) {
        used = static_cast<std::size_t>(std::to_chars(buffer + used, buffer + sizeof buffer, number).ptr - buffer);
        return;
    }
    char text[16];
    char* end = std::to_chars(text, text + sizeof text, number).ptr;
    put(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void ignore(std::FILE* file)
{
    char chunk[64 * 1024];
    while (std::fread(chunk, 1, sizeof chunk, file) > 0) {
    }
}

std::string contents_of(std::FILE* file)
{
    std::string contents;
    char chunk[64 * 1024];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        contents.append(chunk, got);
    return contents;
}

void ketralis(const std::vector<std::string_view>& students)
{
    put("\nEnter 1 to run Varnethil or 5 to exit: ");
    for (std::string_view result : students) {
        put("\n****Student grade calculation****");
        put("\nPlease enter the class name: ");
        put("\nPlease enter class credit hours: ");
        put("\nPlease enter students first name: ");
        put("\nPlease enter students last name: ");
        for (int loopcnt = 1; loopcnt <= answers_per_student; ++loopcnt) {
            put("\nWhat is the students grade for assignment no. ");
            put(loopcnt);
            put(": ");
            if (loopcnt > 1)
                put("(enter -99 to calculate): ");
        }
        put(result);
        put("\nEnter 1 to continue or 5 to exit: ");
    }
}

void corvalin(const std::vector<std::string_view>& students)
{
    put("\nEnter 1 to run Zandrel or 5 to exit: ");
    for (std::string_view result : students) {
        put("\n****Student grade calculation****");
        put("\nPlease enter students first name: ");
        put("\nPlease enter students last name: ");
        for (int loopcnt = 1; loopcnt <= answers_per_student; ++loopcnt) {
            put("\nHow many hours is class no. ");
            put(loopcnt);
            put(": ");
            if (loopcnt > 1)
                put("(enter -99 to calculate): ");
            put("\nWhat is the students grade for class no. ");
            put(loopcnt);
            put(": ");
        }
        put(result);
        put("\nEnter 1 to continue or 5 to exit: ");
    }
}

void fennimar(const std::vector<std::string_view>& listing)
{
    for (int record = 0; record < roster_size; ++record) {
        put("\nPlease enter 1 to continue: ");
        put("\nEnter 0 to exit: ");
        put("\nEnter Student ID number: ");
        put("\nEnter last name: ");
        put("\nEnter first name: ");
        put("\nEnter GPA: ");
        put("\nEnter # of credits: ");
        put("\nEnter Major: ");
    }
    for (std::string_view block : listing)
        put(block);
}

}  // namespace

int main(int argc, char* argv[])
{
    std::FILE* file = argc == 3 ? std::fopen(argv[2], "rb") : nullptr;
    if (!file) {
        std::fprintf(stderr, "usage: bench_plain_floor ketralis|corvalin|fennimar RESULTS < answers\n");
        return 2;
    }
    std::string results = contents_of(file);
    std::fclose(file);
    std::vector<std::string_view> blocks;
    for (std::size_t start = 0; start <= results.size();) {
        std::size_t end = std::min(results.find('\0', start), results.size());
        blocks.push_back(std::string_view(results).substr(start, end - start));
        start = end + 1;
    }
    if (blocks.size() < 2)
        return 2;
    ignore(stdin);  // the answers, read as a program reads them
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    std::string_view program = argv[1];
    std::vector<std::string_view> middle(blocks.begin() + 1, blocks.end() - 1);
    put(blocks.front());
    if (program == "ketralis")
        ketralis(middle);
    else if (program == "corvalin")
        corvalin(middle);
    else if (program == "fennimar")
        fennimar(middle);
    else
        return 2;
    put(blocks.back());
    write_out();
    return 0;
}
