#pragma once

#include "types.h"

// Kept beside std::to_chars for what it saves on the bench sessions (bench/HISTORY.md).

// Writes `value`, if its magnitude lies from 10^-4 up to but not including 10^6 and does not round to 10^6,
// in the general format with six significant digits at `at`, exactly as std::to_chars does, and returns
// its end; returns null for any other value, whatever it left at `at`.
char* format_fixed_real_at(real value, char* at) noexcept;
