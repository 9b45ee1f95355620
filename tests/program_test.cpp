/*
 * Runs the built programs as separate processes and checks what they write and how they end. The
 * report must match the recorded file byte for byte and have the expected shape. A report or trace
 * that cannot be written must end with status 1 and a message naming the cause. The program must
 * show its whole report and then wait for Enter. RandomSource's draws are also checked against the
 * minimal standard engine.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>

#include "common/constants.hpp"
#include "common/random_source.hpp"

namespace {

const std::string program = ANTORDER_EXE;

// How a process whose wait status is `status` ended, in words: "exit status 1", or the signal.
std::string endedWith(int status) {
    // A wait status carries either a signal or an exit status, so the signal's number and name are
    // given when there is one.
    if (WIFSIGNALED(status)) {
        return "the signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// Runs `command` through the shell; returns what it wrote to the pipe and how the shell ended.
std::pair<std::string, std::string> runShell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        output.push_back(static_cast<char>(c));
    }
    // pclose returns the shell's wait status, which carries the exit status of the shell's last
    // command, here the program.
    return {output, endedWith(pclose(pipe))};
}

std::string recordedReport() {
    std::ifstream file(EXPECTED_REPORT, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The line of `text` that holds the character at `at`.
std::string lineAt(const std::string& text, std::string::const_iterator at) {
    // Searching backwards from `at` for a newline and taking base() gives the character after it,
    // or the text's start when there is none.
    const auto begin = std::find(std::make_reverse_iterator(at), text.rend(), '\n').base();
    return {begin, std::find(at, text.end(), '\n')};
}

// Where `report` first differs from the recorded report, in one line; empty where it does not.
std::string differenceFromRecorded(const std::string& report) {
    const std::string recorded = recordedReport();
    const auto [ours, theirs] =
        std::mismatch(report.begin(), report.end(), recorded.begin(), recorded.end());
    if (ours == report.end() && theirs == recorded.end()) {
        return "";
    }
    return "line " + std::to_string(1 + std::count(report.begin(), ours, '\n')) + " reads \"" +
           lineAt(report, ours) + "\", not \"" + lineAt(recorded, theirs) + "\"";
}

TEST(RandomSource, IsTheStandardMinimalStandardEngineShiftedTo15Bits) {
    RandomSource random{};
    seedRandom(random, RNG_SEED);
    EXPECT_EQ(nextRandom(random), 595905495 >> 16) << "12345 * 48271 mod (2^31 - 1)";
    seedRandom(random, 1);
    // After reseeding, draws 1 to 9999 must each fit in 15 bits, so the next draw is the
    // ten-thousandth.
    for (int i = 1; i < 10000; ++i) {
        ASSERT_LE(nextRandom(random), 32767);
    }
    EXPECT_EQ(nextRandom(random), 399268537 >> 16) << "the 10000th value the standard fixes";
}

TEST(Program, PrintsTheRecordedReportAndEndsAtEndOfInput) {
    // Input from /dev/null ends the wait for Enter at once, and the extra arguments must leave the
    // report unchanged.
    const auto [report, status] = runShell(program + " ignored arguments </dev/null");
    EXPECT_EQ(status, "exit status 0");
    EXPECT_EQ(differenceFromRecorded(report), "");

    std::string iterations;
    for (int it = 1; it <= N_ITERATIONS; ++it) {
        iterations +=
            "\n Iteration=" + std::to_string(it) + ", APFD = 0\\.(?:38|42|46|50|54|58)0000";
    }
    // Each iteration's score must be one of the six listed values, and the backreference makes the
    // tour begin and end with the same test.
    const std::regex shape("initial APFD=0\\.540000 \n" + iterations +
                           "\n Final solution: \n:([1-5]) - ([1-5] - ){4}\\1 - ");
    ASSERT_TRUE(std::regex_match(report, shape))
        << "not a report's shape: the given order's 0.540000, a score for each iteration, a tour";
    // The regex fixes only the tour's shape, so each of the five tests is looked for after the
    // last colon.
    const std::string last = report.substr(report.rfind(':'));
    for (const char test : std::string("12345")) {
        EXPECT_NE(last.find(test), std::string::npos) << "the final tour visits every test";
    }
}

TEST(Program, FailsWithAMessageWhenTheReportCannotBeWritten) {
    // The failure shows with status 1 and a message whether the C library buffers standard
    // output or, under stdbuf -o0, does not; the trace fails the same way, naming itself. That
    // the report goes out in one write, the one-write checks show.
    const std::string fullDevice = " </dev/null 2>&1 >/dev/full";
    const std::string unbuffered = "stdbuf -o0 " + program;
    const std::string trace = ANTORDER_TRACE_EXE;
    // "2>&1" comes before ">/dev/full", so the message reaches the pipe while the report goes to
    // the full device; ">&-" closes standard output, so the write fails on a closed descriptor.
    for (const auto& [command, start, cause] :
         {std::tuple{program + fullDevice, "antorder: the report ", "No space left on device"},
          std::tuple{program + " </dev/null 2>&1 >&-", "antorder: the report ",
                     "Bad file descriptor"},
          std::tuple{unbuffered + fullDevice, "antorder: the report ", "No space left on device"},
          std::tuple{trace + fullDevice, "antorder-trace: the trace ",
                     "No space left on device"}}) {
        const auto [message, status] = runShell(command);
        EXPECT_EQ(status, "exit status 1") << command;
        // rfind from position 0 matches only at the start, so the message must begin with the
        // program's name and what it failed to write.
        EXPECT_EQ(message.rfind(start, 0), 0U) << message;
        EXPECT_NE(message.find(cause), std::string::npos) << message;
    }
}

TEST(Program, ShowsTheWholeReportWhileWaitingForEnter) {
    std::array<int, 2> input{};
    std::array<int, 2> output{};
    ASSERT_EQ(pipe(input.data()), 0);
    ASSERT_EQ(pipe(output.data()), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        // In the child, one pipe is standard input and the other standard output; 127 marks an
        // exec that failed.
        execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    // Closing the parent's write end lets a read return 0 once the child ends, so the loop fails
    // instead of waiting.
    close(output[1]);
    std::string report(recordedReport().size(), '\0');
    pollfd readable{output[0], POLLIN, 0};
    // Reads until exactly the recorded report's length has arrived, allowing ten seconds for each
    // wait.
    for (std::size_t got = 0; got < report.size();) {
        ASSERT_GT(poll(&readable, 1, 10000), 0) << "the report did not arrive in full";
        const ssize_t n = read(output[0], &report[got], report.size() - got);
        ASSERT_GT(n, 0) << "the program ended before the report was read";
        got += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(differenceFromRecorded(report), "");
    // No data and no hangup within 200 ms shows the program is still running and waiting for
    // input.
    EXPECT_EQ(poll(&readable, 1, 200), 0) << "the program must keep waiting for Enter";
    ASSERT_EQ(write(input[1], "\n", 1), 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(endedWith(status), "exit status 0");
}

}  // namespace
