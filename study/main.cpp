// antorder-study: runs antorder's search once for each of a range of seeds, by default with its
// numbers and rule or with those the options give, and writes what each run came to, or each
// iteration, as CSV on standard output, for comparing the search's rules and numbers over many
// runs; `antorder-study --help` lists the options.

#include <array>
#include <cstdio>
#include <cstdlib>

#include "cli/options.hpp"
#include "cli/output.hpp"
#include "study/study.hpp"

namespace {

constexpr std::array<Option, 6> OPTIONS{Option::Seeds,       Option::TrailShare,
                                        Option::Evaporation, Option::Iterations,
                                        Option::Keep,        Option::PerIteration};

constexpr CommandLine COMMAND_LINE{
    "antorder-study", OPTIONS.data(), OPTIONS.size(),
    "Runs antorder's ant-colony search once for each seed of a range, each run as\n"
    "antorder-trace --seed runs it, and writes as CSV what each run came to: its\n"
    "first kept score, its best and the first iteration that kept it, its last score\n"
    "and ordering, whether it ever kept the suite's best score, and its trail and\n"
    "faults moves. Each option changes one of the search's numbers or its rule:\n",
    "A value follows its option, or \"=\" (--seeds=1-100), and leading zeros are read\n"
    "as usual (--iterations 010 is --iterations 10). An option given again replaces\n"
    "its value. Exit status: 0 when the study was written, 1 when it could not be,\n"
    "2 when an argument was refused.\n"};

}  // namespace

int main(int argc, char* argv[]) {
    const Command command = readCommandLine(COMMAND_LINE, argc - 1, argv + 1);
    if (command.request != Request::Run) {
        return answerWithoutRun(COMMAND_LINE, command);
    }
    writeStudy(stdout, command.parameters, command.seeds, command.perIteration);
    return finishOutput("antorder-study", "study") ? EXIT_SUCCESS : EXIT_FAILURE;
}
