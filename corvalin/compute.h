#pragma once

// Runs the grade point average dialogue from the creation of "StuGPA.txt" to the closing lines.
void compute();
