// Fuzz target for Ketralis: the whole course grade dialogue on the fuzzer's bytes as standard input.

#include <cstdint>

#include "banner.h"
#include "compute.h"
#include "dialogue_run.h"

namespace {

void dialogue()
{
    write_opening(ketralis_banner);
    compute();
}

std::size_t results_shown(std::string_view console_output)
{
    return occurrences(console_output, "\nGrade received: ");
}

constexpr Program ketralis{"ketralis", &ketralis_banner, "Stugrade.txt", dialogue, true, 4, results_shown};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepare(ketralis);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    run_and_check(ketralis, data, size);
    return 0;
}
