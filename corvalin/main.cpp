// Corvalin, the grade point average calculator.

#include "run.h"

int main(int argc, char* argv[])
{
    return run(argc, argv);
}
