// Fennimar, the student roster.

#include <optional>

#include "arguments.h"
#include "dialogue.h"
#include "roster.h"
#include "usage.h"
#include "version.h"

int main(int argc, char* argv[])
{
    constexpr integer MAX = 10;
    StudentDataSet sds[MAX] = {};
    integer nIndx = 0;
    integer nGolp = 0;
    integer nCtr = 0;

    start_console("fennimar");
    if (Start start = take_arguments(argc, argv, fennimar_usage, program_version); !start.go_on)
        return start.status;
    header();

    auto question = [] {
        console << "\nPlease enter 1 to continue: ";
        console << "\nEnter 0 to exit: ";
    };
    while (nIndx < MAX) {
        // The end of input ends the entry as 0 does; a record it cuts short is not counted.
        if (!ask(question, nGolp) || nGolp == 0)
            break;
        if (inputstuinfo(sds[nIndx]) != 0)
            break;
        ++nIndx;
    }

    console << "\nData recieved";
    console << "\nID\tName\t\tMajor\tGPA\tCredits";
    // "StuData.txt" is opened once for the whole listing, and only when there is a record to list, so that
    // a roster file from an earlier run outlasts a run in which no record was entered.
    std::optional<Report> otpt;
    if (nIndx > 0) {
        otpt.emplace("StuData.txt");
        *otpt << "\nID   \tName\t\tMajor\tGPA\tCredits";
        *otpt << "\n-----\t----\t\t-----\t---\t-------";
    }
    for (nCtr = 0; nCtr < nIndx; ++nCtr)
        printstuinfo(sds[nCtr], *otpt);

    trailer();
    otpt.reset();  // closes the report, so that a failure to write it still sets the exit status
    return finish_console();
}
