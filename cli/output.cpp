/*
 * Flushes standard output and, where any write failed, says why on standard error.
 */
#include "cli/output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool finishOutput(const char* program, const char* output) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    // Saved first, since fprintf may change errno.
    const int cause = errno;
    std::fprintf(stderr, "%s: the %s could not be written to standard output: %s\n", program,
                 output, std::strerror(cause));
    return false;
}
