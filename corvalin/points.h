#pragma once

#include "types.h"

// Returns `total` + `points` x `hours` rounded once to single precision, the same on every platform:
// exact products and sums in double precision stand in for a fused multiply-add, which some C libraries
// do not round correctly. A total beyond the single-precision range is held at its largest value.
real points_total(real total, integer points, real hours) noexcept;
