// Ketralis, the course grade averager.

#include "banner.h"
#include "compute.h"
#include "output.h"

int main()
{
    start_console("ketralis");
    write_opening(ketralis_banner);
    compute();
    return finish_console();
}
