#include "compute.h"

#include "banner.h"
#include "dialogue.h"
#include "real.h"

namespace {

char letter_for(real avg)
{
    if (avg >= 90.0f)
        return 'A';
    if (avg >= 80.0f)
        return 'B';
    if (avg >= 70.0f)
        return 'C';
    if (avg >= 60.0f)
        return 'D';
    return 'F';
}

}  // namespace

void compute()
{
    Report otpt{"Stugrade.txt"};
    integer prglp = 0;
    char stzClassname[15] = "";
    real fltCrdthrs = 0;
    char stzFname[15] = "";
    char stzLname[15] = "";
    integer loopcnt = 0;
    real grade = 0;
    integer count = 0;
    real total = 0;
    real avg = 0;
    char chrLetter = 'F';

    otpt << "\nStudent Name\tClass\tHours\tAverage\tGrade";
    otpt << "\n------------\t-----\t-----\t-------\t-----";

    // At the end of input nothing more is asked: the student being answered is dropped, which is told,
    // except that grades already typed still give the student's result.
    if (!ask("\nEnter 1 to run Varnethil or 5 to exit: ", prglp))
        prglp = 0;
    while (prglp == 1) {
        total = 0;
        count = 0;
        console << "\n****Student grade calculation****";
        if (!ask("\nPlease enter the class name: ", stzClassname))
            break;
        std::size_t begun = console_input.answer_line();
        if (!ask("\nPlease enter class credit hours: ", fltCrdthrs) ||
            !ask("\nPlease enter students first name: ", stzFname) ||
            !ask("\nPlease enter students last name: ", stzLname)) {
            note_ended_inside(begun, "the input ended inside the student begun here, who has no row");
            break;
        }

        bool ended = false;
        auto grade_prompt = [&loopcnt] {
            console << "\nWhat is the students grade for assignment no. " << loopcnt << ": ";
            if (loopcnt > 1)
                console << "(enter -99 to calculate): ";
        };
        for (loopcnt = 1; loopcnt <= 100; ++loopcnt) {
            if (!ask(grade_prompt, grade)) {
                ended = true;
                break;
            }
            if (grade < 0)
                break;
            ++count;
            total = held(total + grade);
        }
        // Told here rather than where the loop breaks, which would cost every grade's read a test more.
        if (ended)
            note_ended_at(begun, "assignment", loopcnt, count, "grade", "grades");
        // The answers after the last grade a student can have go to the questions after it.
        if (loopcnt > 100)
            note_limit(console_input, "100 grades reached, the most a student has");

        // A student with no grade has the average 0, and so the letter F.
        avg = count == 0 ? 0.0f : held(total / static_cast<real>(count));
        chrLetter = letter_for(avg);
        // The row goes to the report before the result to the console: a run stopped while the result is
        // shown has kept it.
        otpt << "\n" << stzLname << ", " << stzFname << "\t" << stzClassname << "\t" << fltCrdthrs << "\t"
             << avg << "\t" << chrLetter;
        otpt.end_row();
        console << "\nThe average grade for " << stzLname << ", " << stzFname << " in " << stzClassname
                << " is " << avg;
        console << "\nGrade received: " << chrLetter;

        if (ended || !ask("\nEnter 1 to continue or 5 to exit: ", prglp))
            break;
    }

    note_unread(console_input);
    write_closing(ketralis_banner);
    otpt.close();
}
