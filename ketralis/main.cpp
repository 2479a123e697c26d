// Ketralis, the course grade averager.

#include "run.h"

int main(int argc, char* argv[])
{
    return run(argc, argv);
}
