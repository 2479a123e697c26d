#pragma once

#include <cstdint>

// The programs keep every number at these widths: answers, counters and totals alike.
using integer = std::int16_t;
using real = float;
