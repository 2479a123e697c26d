#pragma once

// Runs the course grade dialogue from the creation of "Stugrade.txt" to the closing lines.
void compute();
