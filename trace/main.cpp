// antorder-trace: runs antorder's search, by default with its seed, rule and numbers, or with
// those the options give, and writes every step of it to standard output as one JSON document:
// each draw, each move and the rule that made it, and the pheromone table after each update. The
// web page replays the search from it; `antorder-trace --help` lists the options.

#include <array>
#include <cstdio>
#include <cstdlib>

#include "cli/options.hpp"
#include "cli/output.hpp"
#include "trace/trace.hpp"

namespace {

constexpr std::array<Option, 5> OPTIONS{Option::Seed, Option::TrailShare, Option::Evaporation,
                                        Option::Iterations, Option::Keep};

constexpr CommandLine COMMAND_LINE{
    "antorder-trace", OPTIONS.data(), OPTIONS.size(),
    "Runs antorder's ant-colony search and writes every step of it, with the numbers\n"
    "each decision was made from, as one JSON document on standard output. Without\n"
    "options the search is antorder's own; each option changes one of its numbers\n"
    "or its rule:\n",
    "A value follows its option, or \"=\" (--seed=7), and leading zeros are read as\n"
    "usual (--seed 007 is --seed 7). An option given again replaces its value.\n"
    "antorder-trace.schema.json, installed in share/antorder (on Windows beside the\n"
    "program), is the document's JSON Schema. Exit status: 0 when the trace was\n"
    "written, 1 when it could not be, 2 when an argument was refused.\n"};

}  // namespace

int main(int argc, char* argv[]) {
    const Command command = readCommandLine(COMMAND_LINE, argc - 1, argv + 1);
    if (command.request != Request::Run) {
        return answerWithoutRun(COMMAND_LINE, command);
    }
    if (!writeTrace(stdout, command.parameters)) {
        std::fputs(
            "antorder-trace: the search reached a number that is not finite, which JSON "
            "cannot hold, so no trace was written\n",
            stderr);
        return EXIT_FAILURE;
    }
    return finishOutput("antorder-trace", "trace") ? EXIT_SUCCESS : EXIT_FAILURE;
}
