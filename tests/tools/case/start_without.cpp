// Starts a program without some of its standard handles, as a Windows parent starts one when it hands
// down no handle for a stream (STARTF_USESTDHANDLES with none), waits for it and ends with its status.
// The others it hands down as its own.
//
// Usage: start_without STREAMS PROGRAM [ARGUMENT...]   (STREAMS: the streams left out, such as 0 or 12)

#include <cstdio>
#include <cstring>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// A command line argument as the C run-time library's parser reads it back.
std::string quoted(const char* argument)
{
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char* c = argument; *c; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        text.append(*c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text += *c;
    }
    text.append(2 * backslashes, '\\');
    return text + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: start_without STREAMS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    std::string command;
    for (int i = 2; i < argc; ++i)
        command += (i > 2 ? " " : "") + quoted(argv[i]);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    HANDLE* handles[] = {&startup.hStdInput, &startup.hStdOutput, &startup.hStdError};
    const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int stream = 0; stream <= 2; ++stream) {
        bool left_out = std::strchr(argv[1], '0' + stream) != nullptr;
        *handles[stream] = left_out ? nullptr : GetStdHandle(streams[stream]);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "start_without: cannot start %s: error %lu\n", argv[2], GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
