// Holds a file open for a while as another program would: without sharing it (as a spreadsheet holds
// the file it shows), or shared but with all of it locked. Tells "held" on its standard output once it
// holds the file, and lets it go after the time given.
//
// Usage: hold_open FILE MILLISECONDS [locked]

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hold_open FILE MILLISECONDS [locked]\n");
        return 2;
    }
    bool locked = argc > 3 && std::strcmp(argv[3], "locked") == 0;
    // Locked, it is held for reading only, which the report's writer shares.
    DWORD access = locked ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    DWORD sharing = locked ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
    HANDLE file = CreateFileA(argv[1], access, sharing, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_open: cannot open %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    if (locked && !LockFile(file, 0, 0, MAXDWORD, MAXDWORD)) {
        std::fprintf(stderr, "hold_open: cannot lock %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    CloseHandle(file);
    return 0;
}
