// Fennimar, the student roster.

#include "run.h"

int main(int argc, char* argv[])
{
    return run(argc, argv);
}
