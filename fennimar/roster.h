#pragma once

// The student roster's functions, called by Fennimar's `main`, which runs the entry loop and the listing.

#include "report.h"
#include "studentdataset.h"
#include "types.h"

// Writes Fennimar's opening: line feeds, the title banner, line feeds, the welcome lines.
void header();

// Asks the six questions of one record and fills `sds` in place. Returns 0 when all six were answered,
// -1 when the input ended first; the record is then incomplete and is not to be counted.
integer inputstuinfo(StudentDataSet& sds);

// Writes the record's row to the open report "StuData.txt"; called as soon as the record is complete.
void savestuinfo(const StudentDataSet& sds, Report& otpt);

// Writes the record's row of the console listing.
void printstuinfo(const StudentDataSet& sds);

// Writes Fennimar's closing: line feeds, the thank-you line and the maker's name.
void trailer();
