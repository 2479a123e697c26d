#include "roster.h"

#include "banner.h"
#include "dialogue.h"

void header()
{
    write_opening(fennimar_banner);
}

integer inputstuinfo(StudentDataSet& sds)
{
    // At the end of input nothing more is asked, and a record begun is dropped, which is told.
    if (!ask("\nEnter Student ID number: ", sds.nStunum))
        return -1;
    std::size_t begun = console_input.answer_line();
    if (!ask("\nEnter last name: ", sds.szLname) || !ask("\nEnter first name: ", sds.szFname) ||
        !ask("\nEnter GPA: ", sds.fGpa) || !ask("\nEnter # of credits: ", sds.nCrdts) ||
        !ask("\nEnter Major: ", sds.szMajor)) {
        note_ended_inside(begun, "the input ended inside the record begun here, which has no row");
        return -1;
    }
    return 0;
}

void savestuinfo(const StudentDataSet& sds, Report& otpt)
{
    otpt << "\n" << sds.nStunum << "\t" << sds.szFname << " " << sds.szLname << "\t" << sds.szMajor << "\t"
         << sds.fGpa << "\t" << sds.nCrdts;
}

void printstuinfo(const StudentDataSet& sds)
{
    console << "\n" << sds.nStunum << " " << sds.szFname << " " << sds.szLname << "\t" << sds.szMajor << "\t"
            << sds.fGpa << "\t" << sds.nCrdts;
}

void trailer()
{
    write_closing(fennimar_banner);
}
