#include "run.h"

#include "arguments.h"
#include "banner.h"
#include "compute.h"
#include "dialogue.h"
#include "usage.h"
#include "version.h"

int run(int argc, char* argv[])
{
    start_console("corvalin");
    if (Start start = parse_arguments(argc, argv, corvalin_usage, program_release); !start.go_on)
        return start.status;
    write_opening(corvalin_banner);
    compute();
    return finish_console();
}
