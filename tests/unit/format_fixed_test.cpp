#include "format.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>

#include "general_format.h"

namespace {

// Every single-precision value that the exact six-digit path serves, of either sign, and the neighbour
// beyond each end of its range (the value nearest 10^-4, just below it, and 10^6 itself), which the
// general conversion takes: each written as std::to_chars's general conversion writes it.
TEST(FormatRealEveryValue, SameAsTheGeneralConversion)
{
    const auto first = std::bit_cast<std::uint32_t>(1e-4f);
    const auto last = std::bit_cast<std::uint32_t>(1e6f);
    const std::uint32_t sign = 0x8000'0000;
    std::uint64_t differ = 0;
    for (std::uint32_t bits = first; bits <= last; ++bits) {
        for (std::uint32_t signed_bits : {bits, bits | sign}) {
            real value = std::bit_cast<real>(signed_bits);
            char buffer[number_text_size];
            char general[general_text_size];
            std::string_view text = format_real(value, buffer);
            std::string_view expected = general_text(value, general);
            if (text != expected && ++differ <= 10)
                ADD_FAILURE() << "bits " << std::hex << signed_bits << ": " << text << " instead of " << expected;
        }
    }
    EXPECT_EQ(differ, 0u);
}

}  // namespace
