#pragma once

// The end of what a program writes, which the three programs share.

// Flushes standard output. When any of what `program` wrote there, its `output`, could not be
// written, says why on standard error and returns false.
bool finishOutput(const char* program, const char* output);
