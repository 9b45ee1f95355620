#include "cli/number_text.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Room for any finite double printf writes with at most 17 significant digits, in either
// notation: the longest, the smallest denormal's fixed text, takes 326 characters.
constexpr std::size_t NUMBER_TEXT_SIZE = 400;

// The text of `value` with `format`, a printf conversion that takes a precision, at `precision`.
std::string printed(const char* format, int precision, double value) {
    std::array<char, NUMBER_TEXT_SIZE> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), format, precision, value);
    return {digits.data(), static_cast<std::size_t>(length)};
}

// The shortest text of `value` that `readBack` reads as `value` again, as std::to_chars writes
// it: the fewest significant digits, up to `mostDigits`, that read back, found by halving the
// range of digit counts, since more digits never read back worse; then written in fixed or
// exponent notation, whichever is shorter, fixed on a tie.
template <class Value, class ReadBack>
std::string shortestText(Value value, int mostDigits, ReadBack readBack) {
    const auto exponentText = [value](int digits) {
        return printed("%.*e", digits - 1, static_cast<double>(value));
    };
    int low = 1;
    int high = mostDigits;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (readBack(exponentText(middle).c_str()) == value) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    const std::string exponent = exponentText(low);
    const int power = std::atoi(exponent.c_str() + exponent.find('e') + 1);
    const std::string fixed =
        printed("%.*f", std::max(0, low - 1 - power), static_cast<double>(value));
    return fixed.size() <= exponent.size() ? fixed : exponent;
}

}  // namespace

// FLT_DECIMAL_DIG (9) significant digits read back as any float, DBL_DECIMAL_DIG (17) as any
// double.
void appendShortest(std::string& text, float value) {
    text += shortestText(value, FLT_DECIMAL_DIG,
                         [](const char* digits) { return std::strtof(digits, nullptr); });
}

void appendShortest(std::string& text, float value, FloatTexts& known) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto [entry, added] = known.try_emplace(bits);
    if (added) {
        appendShortest(entry->second, value);
    }
    text += entry->second;
}

void appendShortest(std::string& text, double value) {
    text += shortestText(value, DBL_DECIMAL_DIG,
                         [](const char* digits) { return std::strtod(digits, nullptr); });
}
