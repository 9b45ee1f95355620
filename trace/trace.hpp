#pragma once

#include <cstdio>

#include "common/parameters.hpp"

// The trace: the search move by move, with every number each decision was made from, as one JSON
// document. trace/antorder-trace.schema.json describes every member, its type and its range.
// Tests, ants and faults are numbered from 1, as the report numbers tests; every number is written
// as the shortest text that reads back as the same value, a float's as a float, 0.58 for 0.58F.

// Runs the whole search with `parameters` and writes its trace to `file`, whole, once the search
// has ended. Returns false, having written nothing, where the search reached a number that is not
// finite, which JSON cannot hold.
bool writeTrace(std::FILE* file, const SearchParameters& parameters);
