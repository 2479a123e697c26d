#include "compute.h"

#include "banner.h"
#include "dialogue.h"
#include "points.h"
#include "real.h"

namespace {

integer points_for(char letter)
{
    switch (letter) {
    case 'A':
    case 'a':
        return 4;
    case 'B':
    case 'b':
        return 3;
    case 'C':
    case 'c':
        return 2;
    case 'D':
    case 'd':
        return 1;
    default:
        return 0;
    }
}

// Tells whether `letter` grades a class: A, B, C, D or F, in either case.
bool is_letter_grade(char letter)
{
    return points_for(letter) > 0 || letter == 'F' || letter == 'f';
}

// Another letter earns nothing, which is told.
constexpr Untaken no_letter_grade{"is not a letter grade: 0 points", ": not a letter grade, 0 points"};

}  // namespace

void compute()
{
    Report otpt{"StuGPA.txt"};
    char letter = 0;
    char lname[15] = "";
    char fname[15] = "";
    integer prglp = 0;
    integer numGprcvd = 0;
    integer loopcnt = 0;
    real fltGpavg = 0;
    real fltTtlgp = 0;
    real fltClsshrs = 0;
    real fltTtlhrs = 0;

    otpt << "\nStudent Name\tHours\tPoints\tGPA";
    otpt << "\n------------\t------\t-----\t---";

    // At the end of input nothing more is asked: a student whose names are not complete is dropped, which
    // is told, while the classes already answered still give the student's result.
    if (!ask("\nEnter 1 to run Zandrel or 5 to exit: ", prglp))
        prglp = 0;
    while (prglp == 1) {
        fltTtlgp = 0;
        fltTtlhrs = 0;
        console << "\n****Student grade calculation****";
        if (!ask("\nPlease enter students first name: ", fname))
            break;
        std::size_t begun = console_input.answer_line();
        if (!ask("\nPlease enter students last name: ", lname)) {
            note_ended_inside(begun, "the input ended inside the student begun here, who has no row");
            break;
        }

        bool ended = false;
        auto hours_prompt = [&loopcnt] {
            console << "\nHow many hours is class no. " << loopcnt << ": ";
            if (loopcnt > 1)
                console << "(enter -99 to calculate): ";
        };
        auto grade_prompt = [&loopcnt] {
            console << "\nWhat is the students grade for class no. " << loopcnt << ": ";
        };
        for (loopcnt = 1; loopcnt <= 100; ++loopcnt) {
            if (!ask(hours_prompt, fltClsshrs)) {
                ended = true;
                break;
            }
            if (fltClsshrs < 0)
                break;
            if (!ask(grade_prompt, letter, [](char c) { return is_letter_grade(c); }, no_letter_grade)) {
                ended = true;
                break;
            }
            numGprcvd = points_for(letter);
            // One rounding for the product and the sum together: a product stored on its own would round twice.
            fltTtlgp = points_total(fltTtlgp, numGprcvd, fltClsshrs);
            fltTtlhrs = held(fltTtlhrs + fltClsshrs);
        }
        // The classes answered before count; a class whose letter the input did not reach counts nothing.
        if (ended)
            note_ended_at(begun, "class", loopcnt, static_cast<integer>(loopcnt - 1), "class", "classes");
        // The answers after the last class a student can have go to the questions after it.
        if (loopcnt > 100)
            note_limit(console_input, "100 classes reached, the most a student has");

        // A student with no hours counted has the average 0.
        fltGpavg = fltTtlhrs == 0 ? 0.0f : held(fltTtlgp / fltTtlhrs);
        // The row goes to the report before the result to the console: a run stopped while the result is
        // shown has kept it.
        otpt << "\n" << lname << ", " << fname << "\t" << fltTtlhrs << "\t" << fltTtlgp << "\t" << fltGpavg;
        otpt.end_row();
        console << "\nThe average grade for " << lname << ", " << fname << " is " << fltGpavg;

        if (ended || !ask("\nEnter 1 to continue or 5 to exit: ", prglp))
            break;
    }

    note_unread(console_input);
    write_closing(corvalin_banner);
    otpt.close();
}
