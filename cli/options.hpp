#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "common/parameters.hpp"

// The command lines of antorder-trace and antorder-study, read by one reader, so that an option
// and its value mean the same in each: the search's parameters, and the study's seeds and rows.

// What a command line asks for: a run, the usage, the version, or nothing, as an argument was
// refused.
enum class Request { Run, Help, Version, Refused };

// Why an argument was refused: it is no option of the program; it is an option that takes no
// value, given one; it is an option whose value is missing; or its value is not one it accepts.
enum class Refusal { NotAnOption, NoValueTaken, ValueMissing, ValueRefused };

// The seeds a study runs, from `first` to `last`, each once.
struct SeedRange {
    std::uint32_t first;
    std::uint32_t last;
};

// The options of the programs: --seed, --q0 (the share of draws that follow the trail), --rho (the
// share of a level that evaporates), --iterations, --keep, --seeds and --per-iteration. Each
// program takes some of them, and --help, -h and --version.
enum class Option { Seed, TrailShare, Evaporation, Iterations, Keep, Seeds, PerIteration };

// A program's command line: its name, its options in the order its usage lists them, and the
// paragraphs of its usage before and after the options, each line at most 80 columns.
struct CommandLine {
    const char* program;
    const Option* options;
    std::size_t optionCount;
    const char* about;
    const char* closing;
};

// The command line read: what it asks for and the values it gives, which are the defaults where
// it gives none; and where it was refused, why, the argument or the option refused, and its value.
struct Command {
    Request request;
    SearchParameters parameters;
    SeedRange seeds;
    bool perIteration;
    Refusal refusal;
    std::string_view argument;
    std::string_view value;
};

// Reads the `count` arguments after the program's name, left to right, and stops at the first
// that is refused, or at --help (or -h) or --version. An option that takes a value takes it after
// it or after "=" (--seed 7, --seed=7); an option given again replaces its earlier value.
Command readCommandLine(const CommandLine& line, int count, const char* const* arguments);

// Writes to `out` the one line that says why the command line was refused and what is accepted,
// whatever the argument holds: its control characters escaped, and a long one shortened.
void printRefusal(std::FILE* out, const CommandLine& line, const Command& command);

// Writes the usage that --help prints to `out`.
void printUsage(std::FILE* out, const CommandLine& line);

// Writes the line that --version prints to `out`: "<program> <version>".
void printVersion(std::FILE* out, const CommandLine& line);

// The status of a command line that was refused, as other tools give it.
inline constexpr int EXIT_REFUSED = 2;

// Answers a command that asks for no run: writes the refusal on standard error and returns
// EXIT_REFUSED, or writes the usage or the version on standard output and returns EXIT_SUCCESS,
// or EXIT_FAILURE where it could not be written.
int answerWithoutRun(const CommandLine& line, const Command& command);
