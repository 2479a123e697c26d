#pragma once

#include <cfloat>
#include <cmath>

#include "types.h"

// Holds a computed total or average within the single-precision range: a result too large for it becomes
// the largest single-precision value with its sign, so that no infinity is ever shown or written.
inline real held(real value)
{
    return std::isinf(value) ? std::copysign(FLT_MAX, value) : value;
}
