#pragma once

// Ketralis as a whole, from start-up to its exit status, started with the arguments `argv` (`argc` of them,
// the program's name first): what its main runs, and what the tests run.
int run(int argc, char* argv[]);
