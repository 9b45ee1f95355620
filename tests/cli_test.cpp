/*
 * Checks the shared command-line code. appendShortest must write exactly what std::to_chars writes
 * for fixed and random floats and doubles, and FloatTexts must keep each value's text once.
 * readCommandLine must read, default and refuse option values, printRefusal must give its reason
 * on one line, and printUsage must fit eighty columns. Every command line is read against
 * EVERYTHING.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cli/number_text.hpp"
#include "cli/options.hpp"

namespace {

// std::to_chars's shortest text of a value, the reference for the programs' own.
template <class Value>
std::string toChars(Value value) {
    // Sixty-four characters leave room for any finite float or double; the string is then cut back
    // to where to_chars stopped writing.
    std::string text(64, '\0');
    text.resize(static_cast<std::size_t>(
        std::to_chars(text.data(), text.data() + text.size(), value).ptr - text.data()));
    return text;
}

template <class Value>
std::string shortest(Value value) {
    std::string text;
    appendShortest(text, value);
    return text;
}

TEST(Shortest, WritesWhatToCharsWritesForEveryKindOfFloatAndDouble) {
    for (const float value : {0.58F, 0.54F, 10.0F, 25.0F, 0.0F, 1.0F, 12.0F, 0.016666668F, 1e-5F,
                              1e-45F, 3.4028235e38F, 123456792.0F}) {
        EXPECT_EQ(shortest(value), toChars(value));
    }
    for (const double value : {0.5, 0.8, 0.4135563076, 1e-15, 0.123456789012345, 1.0 / 0.58,
                               0.1 + 0.2, 5e-324, 1.7976931348623157e308, 1e21, 123456.0}) {
        EXPECT_EQ(shortest(value), toChars(value));
    }
    // A fixed seed gives the same 20000 bit patterns on every run, and random bits reach every
    // exponent, subnormals included. Infinities and NaNs are skipped, and a mismatch stops the
    // test and prints the bits so the value can be rebuilt.
    std::mt19937 bits(7);
    for (int k = 0; k < 20000; ++k) {
        const auto floatBits = static_cast<std::uint32_t>(bits());
        float asFloat = 0.0F;
        std::memcpy(&asFloat, &floatBits, sizeof asFloat);
        const std::uint64_t doubleBits = (std::uint64_t{bits()} << 32U) | bits();
        double asDouble = 0.0;
        std::memcpy(&asDouble, &doubleBits, sizeof asDouble);
        if (std::isfinite(asFloat)) {
            ASSERT_EQ(shortest(asFloat), toChars(asFloat)) << floatBits;
        }
        if (std::isfinite(asDouble)) {
            ASSERT_EQ(shortest(asDouble), toChars(asDouble)) << doubleBits;
        }
    }
}

TEST(Shortest, KeepsEachFloatsTextOnceFound) {
    FloatTexts known;
    std::string text;
    // 0.58 is written twice but stored once, so the text repeats it while the table ends with two
    // entries.
    for (const float value : {0.58F, 0.5F, 0.58F}) {
        appendShortest(text, value, known);
        text += ' ';
    }
    EXPECT_EQ(text, "0.58 0.5 0.58 ");
    EXPECT_EQ(known.size(), 2U);
}

constexpr std::array<Option, 7> EVERY_OPTION{
    Option::Seed, Option::TrailShare, Option::Evaporation, Option::Iterations,
    Option::Keep, Option::Seeds,      Option::PerIteration};
// Lists all seven options, so one table serves every test below.
constexpr CommandLine EVERYTHING{"program", EVERY_OPTION.data(), EVERY_OPTION.size(), "", ""};

Command read(std::vector<const char*> arguments) {
    return readCommandLine(EVERYTHING, static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, ReadsEachValueTypedAndTheLastOfAnOptionGivenTwice) {
    // Traced: "007" reads as 7 and "0010" as 10, "1.000000000000000" with fifteen decimal places
    // reads as 1, and the later --q0 replaces the first one's .25.
    const Command command =
        read({"--seed", "007", "--q0=.25", "--rho", "1.000000000000000", "--iterations", "0010",
              "--keep", "largest", "--seeds=5-9", "--per-iteration", "--q0", "0.4135563076"});
    EXPECT_EQ(command.request, Request::Run);
    EXPECT_EQ(command.parameters.seed, 7U);
    EXPECT_EQ(command.parameters.q0, 0.4135563076);
    EXPECT_EQ(command.parameters.rho, 1.0);
    EXPECT_EQ(command.parameters.iterations, 10);
    EXPECT_EQ(command.parameters.keep, Keep::Largest);
    EXPECT_EQ(command.seeds.first, 5U);
    EXPECT_EQ(command.seeds.last, 9U);
    EXPECT_TRUE(command.perIteration);
    const Command none = read({});
    EXPECT_EQ(none.parameters.seed, BUILT_IN_PARAMETERS.seed);
    EXPECT_EQ(none.parameters.q0, BUILT_IN_PARAMETERS.q0);
    EXPECT_EQ(none.seeds.first, 1U);
    EXPECT_EQ(none.seeds.last, 1000U);
    EXPECT_FALSE(none.perIteration);
    EXPECT_EQ(read({"--seeds", "2147483646"}).seeds.first, 2147483646U) << "one seed alone";
    // Help is answered even though an unknown option follows it.
    EXPECT_EQ(read({"-h", "--bogus"}).request, Request::Help);
}

// The line a refusal writes.
std::string refusal(std::vector<const char*> arguments) {
    // The refusal is printed into a temporary file and read back, so the exact text, final newline
    // included, can be compared.
    const Command command = read(std::move(arguments));
    EXPECT_EQ(command.request, Request::Refused);
    std::FILE* file = std::tmpfile();
    printRefusal(file, EVERYTHING, command);
    std::rewind(file);
    std::string text;
    for (int c = 0; (c = std::fgetc(file)) != EOF;) {
        text.push_back(static_cast<char>(c));
    }
    std::fclose(file);
    return text;
}

TEST(CommandLine, RefusesSeedsOutOfOrderOrRangeAndValuesThatAreNoneOfItsKind) {
    // Refused, in order: an end before its start, a start of 0, an end of 2147483647, a missing
    // end, a missing start, a second dash, more than one dash, and letters.
    for (const char* seeds : {"5-3", "0-3", "1-2147483647", "1-", "-5", "1--2", "1-2-3", "a-b"}) {
        EXPECT_EQ(read({"--seeds", seeds}).request, Request::Refused) << seeds;
    }
    // Above 1, a sign, an exponent, hexadecimal, empty text and sixteen decimal places are all
    // refused, while fifteen, as read above, are taken.
    for (const char* q0 : {"1.5", "-0", "5e-1", "0x1", "", "1.0000000000000001"}) {
        EXPECT_EQ(read({"--q0", q0}).request, Request::Refused) << q0;
    }
    EXPECT_EQ(read({"--rho", "0"}).request, Request::Refused) << "rho 0 moves nothing";
    // 2^64 + 1 wrapped would be 1, a valid count, so the refusal shows an overflowing value is
    // caught.
    EXPECT_EQ(read({"--iterations", "18446744073709551617"}).request, Request::Refused);
}

TEST(CommandLine, SaysWhyInOneLineWhateverTheArgumentHolds) {
    const std::string options =
        " is not an option; the options are --seed, --q0, --rho, "
        "--iterations, --keep, --seeds, --per-iteration, --help (or -h) "
        "and --version\n";
    EXPECT_EQ(refusal({"--bogus"}), "program: \"--bogus\"" + options);
    EXPECT_EQ(refusal({"--per-iteration=yes"}),
              "program: --per-iteration takes no value, not \"yes\"\n");
    EXPECT_EQ(refusal({"--iterations"}),
              "program: --iterations takes an integer from 1 to 1000, and no value follows it\n");
    EXPECT_EQ(refusal({"--rho", "0"}),
              "program: --rho takes a decimal greater than 0 and at most 1 with at most 15 "
              "decimal places, not \"0\"\n");
    // Control characters are written as escapes, so the message stays on one line.
    EXPECT_EQ(refusal({"--q0", "1\n2\t\x1b\x7f"}),
              "program: --q0 takes a decimal from 0 to 1 with at most 15 decimal places, not "
              "\"1\\n2\\t\\x1b\\x7f\"\n");
    // Thirty-nine letters, then two more bytes: the quoted value keeps the letters, drops both
    // bytes together and ends with "...".
    const std::string forty(39, 'a');
    EXPECT_EQ(refusal({("--keep=" + forty + "\xc3\xa9").c_str()}),
              "program: --keep takes smallest or largest, not \"" + forty + "...\"\n")
        << "shortened before a character, not inside one";
}

TEST(CommandLine, UsageFitsEightyColumns) {
    std::FILE* file = std::tmpfile();
    printUsage(file, EVERYTHING);
    std::rewind(file);
    std::array<char, 256> line{};
    int lines = 0;
    while (std::fgets(line.data(), line.size(), file) != nullptr) {
        // fgets keeps the newline, so 81 allows eighty visible columns.
        EXPECT_LE(std::strlen(line.data()), 81U) << line.data();
        ++lines;
    }
    std::fclose(file);
    EXPECT_GT(lines, 10);
}

}  // namespace
