// Fuzz target for Corvalin: the whole grade point average dialogue on the fuzzer's bytes as standard input.

#include <cstdint>

#include "banner.h"
#include "compute.h"
#include "dialogue_run.h"

namespace {

void dialogue()
{
    write_opening(corvalin_banner);
    compute();
}

std::size_t results_shown(std::string_view console_output)
{
    return occurrences(console_output, "\nThe average grade for ");
}

constexpr Program corvalin{"corvalin", &corvalin_banner, "StuGPA.txt", dialogue, true, 3, results_shown};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepare(corvalin);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    run_and_check(corvalin, data, size);
    return 0;
}
