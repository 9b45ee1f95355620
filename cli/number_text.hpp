#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

// Numbers as the trace and the study write them.

// Appends to `text` the shortest decimal text that reads back as the finite `value`, "0.58" for
// the single-precision value nearest 0.58: the fewest significant digits that do, in fixed
// notation or, where it is shorter, in exponent notation, as std::to_chars writes it.
void appendShortest(std::string& text, float value);
void appendShortest(std::string& text, double value);

// The shortest texts of the floats written so far, by their bits: a trace or a study writes few
// values many times, a pheromone level in each table until it changes, a score in every row.
using FloatTexts = std::unordered_map<std::uint32_t, std::string>;

// appendShortest for a float, whose text is found once and then kept in `known`.
void appendShortest(std::string& text, float value, FloatTexts& known);
