#include "run.h"

#include <algorithm>  // std::fill
#include <iterator>   // std::begin, std::end

#include "arguments.h"
#include "dialogue.h"
#include "roster.h"
#include "usage.h"
#include "version.h"

int run(int argc, char* argv[])
{
    constexpr integer MAX = 10;
    // The records (4 KiB) are kept with the program, as its buffers are, not on the stack: a program
    // started with a small stack still has room for the calls below. Each run starts them afresh.
    static StudentDataSet sds[MAX];
    std::fill(std::begin(sds), std::end(sds), StudentDataSet{});
    integer nIndx = 0;
    integer nGolp = 0;
    integer nCtr = 0;

    start_console("fennimar");
    if (Start start = parse_arguments(argc, argv, fennimar_usage, program_release); !start.go_on)
        return start.status;
    header();

    auto question = [] {
        console << "\nPlease enter 1 to continue: ";
        console << "\nEnter 0 to exit: ";
    };
    // "StuData.txt" is looked at now and made when the first record is complete, and each record's row
    // goes to it as soon as the record is (and reaches the disk before the next answer is waited for), so
    // that a run interrupted at any question keeps every record finished; a run in which no record was
    // entered leaves a roster file from an earlier run as it was. It is closed before the exit status is
    // taken, so that a failure to write it still sets it.
    Report otpt{"StuData.txt"};
    otpt << "\nID   \tName\t\tMajor\tGPA\tCredits";
    otpt << "\n-----\t----\t\t-----\t---\t-------";
    while (nIndx < MAX) {
        // The end of input ends the entry as 0 does; a record it cuts short is not counted.
        if (!ask(question, nGolp) || nGolp == 0)
            break;
        if (inputstuinfo(sds[nIndx]) != 0)
            break;
        savestuinfo(sds[nIndx], otpt);
        otpt.end_row();
        ++nIndx;
        // Whatever answers come after the last record are not asked for.
        if (nIndx == MAX)
            note_limit(console_input, "10 records reached, the most the roster holds");
    }

    note_unread(console_input);
    console << "\nData recieved";
    console << "\nID\tName\t\tMajor\tGPA\tCredits";
    for (nCtr = 0; nCtr < nIndx; ++nCtr)
        printstuinfo(sds[nCtr]);

    trailer();
    otpt.close();
    return finish_console();
}
