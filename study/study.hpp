#pragma once

#include <cstdio>

#include "cli/options.hpp"
#include "common/parameters.hpp"

// The study: the search run once for each of many seeds, each run as antorder-trace runs it with
// that seed, and what each came to written as CSV (RFC 4180: a header line, then a record a line,
// each line ended with CR LF), numbers as the shortest text that reads back as the same value.

// The columns of a study's rows, one a run: the seed and the run's other parameters; the score the
// first iteration kept; the highest score the run kept and the first iteration that kept it; the
// score and the ordering the last iteration kept; whether the run ever kept the suite's highest
// score, its best; and how many moves followed the trail and how many the faults.
inline constexpr const char* RUN_COLUMNS =
    "seed,q0,rho,iterations,keep,first_score,best_score,best_iteration,last_score,last_ordering,"
    "kept_suite_best,trail_moves,faults_moves";

// The columns of a study's rows, one an iteration of a run, for convergence curves: the seed, the
// iteration, its kept score and its kept ant.
inline constexpr const char* ITERATION_COLUMNS = "seed,iteration,kept_score,kept_ant";

// Runs the search with `parameters` for each seed of `seeds` in turn, in place of the parameters'
// own seed, and writes the study to `file`: a row a run, or with `perIteration` a row an iteration.
void writeStudy(std::FILE* file, const SearchParameters& parameters, SeedRange seeds,
                bool perIteration);
