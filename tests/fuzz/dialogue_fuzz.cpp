// Fuzz target for one program's whole dialogue: the program's main runs in this process on the fake
// system, with the fuzzer's bytes as its standard input, and what must hold whatever the input is checked.

#include <algorithm>
#include <cctype>
#include <charconv>  // std::from_chars
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "dialogue.h"
#include "fake_system.h"
#include "programs.h"
#include "utf8.h"

namespace {

std::string opening;
std::string closing;

// What `write` puts on the console.
std::string console_text(void (*write)(const Banner&), const Banner& banner)
{
    fake::start("");
    start_console("tester");
    write(banner);
    CHECK(finish_console() == 0);
    return fake::written(os::standard_output);
}

bool contains_inf_or_nan(std::string_view text)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        char word[3] = {lower(text[i]), lower(text[i + 1]), lower(text[i + 2])};
        std::string_view three(word, 3);
        if (three == "inf" || three == "nan")
            return true;
    }
    return false;
}

// Line breaks come only as carriage return and line feed together, and the report begins with one.
void check_report_lines(std::string_view report)
{
    CHECK(report.substr(0, 2) == "\r\n");
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\n')
            CHECK(i > 0 && report[i - 1] == '\r');
        if (report[i] == '\r')
            CHECK(i + 1 < report.size() && report[i + 1] == '\n');
    }
}

// The bytes of input that `shown` stands for, as a note shows an answer: printable ASCII, and UTF-8
// characters from U+00A0 on but the line separators and the bidirectional controls, as they are; every
// other byte as \xHH. A backslash typed before x and two hexadecimal digits counts as one byte too.
std::size_t shown_bytes(std::string_view shown)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < shown.size(); ++bytes) {
        auto byte = static_cast<unsigned char>(shown[i]);
        if (byte == '\\' && shown.substr(i + 1, 1) == "x" && i + 3 < shown.size() &&
            std::isxdigit(static_cast<unsigned char>(shown[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(shown[i + 3]))) {
            i += 4;
        } else if (byte > 0x20 && byte < 0x7f) {
            i += 1;
        } else {
            Utf8Character character = utf8_character(shown.substr(i));
            char32_t code = character.code;
            CHECK(character.length > 1 && code >= 0xA0 && code != 0x061C && code != 0x200E && code != 0x200F &&
                  !(code >= 0x2028 && code <= 0x202E) && !(code >= 0x2066 && code <= 0x2069));
            i += character.length;
            bytes += character.length - 1;
        }
    }
    return bytes;
}

// "QUESTION no. N of the student begun here; the row holds HELD", after "the input ended at ": HELD the
// N - 1 questions answered before, "no ONE", "1 ONE" or "K ONEs".
void check_ended_at(std::string_view rest)
{
    std::size_t question_end = rest.find(" no. ");
    CHECK(question_end != std::string_view::npos);
    std::string_view question = rest.substr(0, question_end);
    CHECK(question == "assignment" || question == "class");
    std::string_view one = question == "assignment" ? "grade" : "class";
    rest.remove_prefix(question_end + 5);
    std::size_t number_end = rest.find_first_not_of("0123456789");
    CHECK(number_end > 0 && number_end != std::string_view::npos && rest[0] != '0');
    unsigned long number = std::stoul(std::string(rest.substr(0, number_end)));
    CHECK(number >= 1 && number <= 100);
    rest.remove_prefix(number_end);
    constexpr std::string_view middle = " of the student begun here; the row holds ";
    CHECK(rest.starts_with(middle));
    rest.remove_prefix(middle.size());
    if (rest.starts_with("no ")) {
        CHECK(number == 1 && rest.substr(3) == one);
        return;
    }
    std::size_t held_end = rest.find(' ');
    CHECK(held_end > 0 && held_end != std::string_view::npos && rest[0] != '0');
    unsigned long held = std::stoul(std::string(rest.substr(0, held_end)));
    CHECK(held == number - 1);
    std::string_view unit = rest.substr(held_end + 1);
    CHECK(held == 1 ? unit == one : unit == std::string(one) + (question == "class" ? "es" : "s"));
}

// Each line is "PROGRAM: line N: " and then "'ANSWER' is not a number" (or "is not a letter grade: 0
// points", or "and what follows not read: the run had ended"), "'ANSWER' read as VALUE" (a number, or a
// character shown as one byte), "'ANSWER' cut to K bytes: 'KEPT'", the program's note on its limit or on
// a student or record that the end of input dropped or cut short; "'ANSWER' and the rest of this line go
// to the next questions", "'KEPT' is not UTF-8 text; ...", "'KEPT' begins with 'C': a spreadsheet ...";
// an answer, which holds no whitespace, shown as
// shown_bytes() reads it, of 1 to 40 bytes, and what its field kept of at most 40.
void check_notes(const Program& program, std::string_view err)
{
    const std::string lead = std::string(program.name) + ": line ";
    while (!err.empty()) {
        std::size_t end = err.find('\n');
        CHECK(end != std::string_view::npos);
        std::string_view line = err.substr(0, end);
        err.remove_prefix(end + 1);
        CHECK(line.starts_with(lead));
        line.remove_prefix(lead.size());
        std::size_t digits = line.find_first_not_of("0123456789");
        CHECK(digits > 0 && digits != std::string_view::npos && line[0] != '0');
        CHECK(line.substr(digits, 2) == ": ");
        std::string_view rest = line.substr(digits + 2);
        if (rest == program.limit_note || rest == "the input ended inside the student begun here, who has no row" ||
            rest == "the input ended inside the record begun here, which has no row")
            continue;
        if (rest.starts_with("the input ended at ")) {
            check_ended_at(rest.substr(19));
            continue;
        }
        std::size_t space = rest.find(' ');
        CHECK(rest.starts_with("'") && space != std::string_view::npos && space >= 2 && rest[space - 1] == '\'');
        std::string_view answer = rest.substr(1, space - 2);
        std::size_t bytes = shown_bytes(answer);
        CHECK(bytes >= 1 && bytes <= 40);
        std::string_view tail = rest.substr(space);
        if (tail == " is not a number" || tail == " is not a letter grade: 0 points" ||
            tail == " and what follows not read: the run had ended" ||
            tail == " and the rest of this line go to the next questions" ||
            tail == " is not UTF-8 text; its bytes are kept as they are")
            continue;
        if (tail.starts_with(" begins with '")) {
            // The first byte of a word kept of more than one, which no real begins with but a sign.
            CHECK(tail.size() > 15 && tail.substr(15) == "': a spreadsheet may read it as a formula");
            CHECK(std::string_view("=+-@").find(tail[14]) != std::string_view::npos && answer[0] == tail[14] &&
                  bytes >= 2);
            continue;
        }
        if (tail.starts_with(" read as ")) {
            std::string_view value = tail.substr(9);
            // A letter that grades nothing, from a longer word, is told so in the same note.
            if (value.ends_with(": not a letter grade, 0 points")) {
                value.remove_suffix(30);
                CHECK(shown_bytes(value) == 1);
                continue;
            }
            real number = 0;
            auto converted = std::from_chars(value.data(), value.data() + value.size(), number);
            bool is_number = converted.ec == std::errc() && converted.ptr == value.data() + value.size();
            // A number, or a character that a longer word began, shown as one byte.
            CHECK(!value.empty() && (is_number || shown_bytes(value) == 1));
            continue;
        }
        CHECK(tail.starts_with(" cut to "));
        tail.remove_prefix(8);
        std::size_t size_end = tail.find_first_not_of("0123456789");
        CHECK(size_end > 0 && size_end != std::string_view::npos);
        std::size_t kept = std::stoul(std::string(tail.substr(0, size_end)));
        tail.remove_prefix(size_end);
        CHECK(tail.starts_with(" bytes: '") && tail.size() >= 10 && tail.ends_with("'"));
        CHECK(shown_bytes(tail.substr(9, tail.size() - 10)) <= std::min<std::size_t>(kept, 40));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const Program& program = tested_program();
    opening = console_text(write_opening, *program.banner);
    closing = console_text(write_closing, *program.banner);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Program& program = tested_program();
    std::string_view answers(reinterpret_cast<const char*>(data), size);
    fake::start(answers);
    int status = run_program();
    const std::string& out = fake::written(os::standard_output);
    std::optional<std::string> report = fake::file(program.report);

    // Nothing can fail on the fake system without a fault: standard error holds only the notes on the
    // answers.
    CHECK(status == 0);
    check_notes(program, fake::written(os::standard_error));

    // The opening first; the closing last, and only once.
    CHECK(out.size() >= opening.size() + closing.size());
    CHECK(std::string_view(out).substr(0, opening.size()) == opening);
    CHECK(std::string_view(out).substr(out.size() - closing.size()) == closing);
    CHECK(occurrences(out, program.banner->thanks) == 1);

    // Every result shown has its row, and every row is whole.
    std::size_t shown = program.results_shown(out);
    // Made with the first finished row, and not before: a run that finishes none leaves none.
    CHECK(report.has_value() == (shown > 0));
    if (report) {
        check_report_lines(*report);
        CHECK(occurrences(*report, "\r\n") == 2 + shown);
        // Rows follow the empty first line, the header line and the rule line.
        std::size_t row_start = 0;
        for (std::size_t line = 0; line < 3 + shown; ++line) {
            std::size_t end = report->find("\r\n", row_start);
            if (end == std::string::npos)
                end = report->size();
            if (line >= 3)
                CHECK(occurrences(std::string_view(*report).substr(row_start, end - row_start), "\t") ==
                      program.row_tabs);
            row_start = end + 2;
        }
    }

    // No real is ever written as an infinity or not-a-number. Words echo the input, so the check holds
    // only for inputs that do not spell such a word themselves.
    if (!contains_inf_or_nan(answers)) {
        std::string_view dialogue =
            std::string_view(out).substr(opening.size(), out.size() - opening.size() - closing.size());
        CHECK(!contains_inf_or_nan(dialogue));
        if (report)
            CHECK(!contains_inf_or_nan(*report));
    }
    return 0;
}
