#include "window.h"

#include "outputs.h"
#include "system.h"

void hold_window_open()
{
    // Only a console of the program's own closes with it; started from cmd or PowerShell the console
    // stays, and a pipe or a file keeps what it was given. The terminals are asked first, as the system
    // has them at hand, while finding the program's parent means listing every process.
    if (!os::is_terminal(os::standard_input) || !os::is_terminal(os::standard_output) ||
        !os::started_from_explorer())
        return;
    console << "\n\nPress Enter to close this window.";
    flush_output();
    // A wait that fails ends as the end of input does: the window closes, with nothing left to tell in it.
    os::wait_for_enter();
}
