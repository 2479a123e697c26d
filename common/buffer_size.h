#pragma once

#include <cstddef>

// The size of each buffer between the programs and the system: the reader's, and each writer's (the
// console, standard error, the report). Large enough that a long session goes out in few writes, small
// enough that every one of them is made with the program.
inline constexpr std::size_t buffer_size = 64 * 1024;
