#pragma once

// The console window that Explorer opens for a program started with a double-click, which closes the
// moment the program ends: held open until its user has read the results.

// When the program was started from Explorer and standard input and output are its console, asks for
// Enter after the closing lines and waits for it.
void hold_window_open();
