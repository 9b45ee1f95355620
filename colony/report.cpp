/*
 * Writes the console report with printf into a static buffer that beginReport installs, so the
 * whole report leaves in the final flush; the observer prints colony.bestScore after each
 * iteration, and tours print 1-based.
 */
#include "colony/report.hpp"

#include <array>
#include <cstddef>
#include <cstdio>

// Room for the whole report, which is 3,159 bytes: no score needs more than its six decimals.
constexpr std::size_t REPORT_BUFFER_SIZE = 4096;

void beginReport() {
    static std::array<char, REPORT_BUFFER_SIZE> buffer{};
    // setvbuf must come before any output to stdout; a failure is ignored, which leaves the
    // library's own buffering in place.
    static_cast<void>(std::setvbuf(stdout, buffer.data(), _IOFBF, buffer.size()));
}

void printInitialLine(float score) {
    std::printf("initial APFD=%f \n", static_cast<double>(score));
}

void printIterationLine(std::int32_t iteration, float score) {
    std::printf("\n Iteration=%d, APFD = %f", static_cast<int>(iteration),
                static_cast<double>(score));
}

void onIterationEnd(ConsoleReport& /*report*/, std::int32_t iteration, const ColonyState& colony) {
    printIterationLine(iteration, colony.bestScore);
}

void printFinalSolution(const Tour& tour) {
    std::printf("\n Final solution: \n");
    printSolution(tour);
}

void printSolution(const Tour& tour) {
    std::printf(":");
    for (const std::int32_t test : tour) {
        std::printf("%d - ", static_cast<int>(test + 1));
    }
}

void waitForKey() {
    static_cast<void>(std::getchar());
}
