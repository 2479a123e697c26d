#pragma once

#include "types.h"

// One student's record: a plain record with no operations of its own. Word fields hold at most 127
// characters and the terminating zero.
struct StudentDataSet {
    real fGpa;
    char szFname[128];
    char szLname[128];
    char szMajor[128];
    integer nCrdts;
    integer nStunum;
};
