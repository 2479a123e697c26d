// Corvalin, the grade point average calculator.

#include "banner.h"
#include "compute.h"
#include "output.h"

int main()
{
    start_console("corvalin");
    write_opening(corvalin_banner);
    compute();
    return finish_console();
}
