#pragma once

// The notes on standard error about the answers: one that was not taken, one taken otherwise than typed
// or by another question than it was typed for, a word that a reader of the report should know of, the
// end of input inside a student, and a limit of the dialogue that an answer reached. Each is one line
// "PROGRAM: line N: ...", N the line of input the answer began on, or "PROGRAM: ..." for a line 0, which
// names none; the dialogue decides when one is told. An answer is shown as its first answer_bytes_shown
// bytes at most, less a UTF-8 character that the cut would split, by escape_for_terminal().

#include <cstddef>
#include <string_view>

// Tells that `answer`, begun on input line `line`, is not a number and was not taken.
void note_not_a_number(std::size_t line, std::string_view answer);

// Tells that the number answer `answer` was read as `value`, the number as the programs write it, and
// then what `after` says.
void note_read_as(std::size_t line, std::string_view answer, std::string_view value, std::string_view after = {});

// Tells of `answer` what `said` says of it, after the answer in quotes.
void note_answer(std::size_t line, std::string_view answer, std::string_view said);

// Tells that the word answer `answer` was cut to its field, which kept `kept`.
void note_cut(std::size_t line, std::string_view answer, std::string_view kept);

// Tells that the word answer whose field kept `kept` is not UTF-8 text, and is kept as it is.
void note_not_utf8(std::size_t line, std::string_view kept);

// Tells that a spreadsheet may read the word answer whose field kept `kept` as a formula, for its first
// byte.
void note_formula(std::size_t line, std::string_view kept);

// Tells that the input ended at the `question` numbered `number` of the student whose first answer began
// on line `line`, whose row holds `held` of `one` or `many`.
void note_ended_at(std::size_t line, std::string_view question, std::size_t number, std::size_t held,
                   std::string_view one, std::string_view many);

// Tells that the answer on line `line` reached a limit of the dialogue, which `reached` names.
void note_limit(std::size_t line, std::string_view reached);
