#include "cli/options.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/output.hpp"
#include "common/random_source.hpp"

#ifndef ANTORDER_VERSION
#error "ANTORDER_VERSION names the release, as the build defines it"
#endif

namespace {

// What an option's value is: an integer or a decimal from `low` to `high`, above `low` where it
// is excluded; one of the selection rules; a range of seeds; or none, for a flag.
enum class ValueKind { Integer, Decimal, Rule, Seeds, None };

// An option: its name, what stands for its value in the usage, what it sets, the values it
// accepts, how it reads a value into a command, typed, and reads back its value as a number.
struct OptionEntry {
    std::string_view name;
    std::string_view placeholder;
    std::string_view purpose;
    ValueKind kind;
    double low;
    double high;
    bool lowExcluded;
    bool (*read)(const OptionEntry& entry, std::string_view value, Command& command);
    double (*get)(const Command& command);
};

// Every seed from 1 to one below the generator's modulus starts a sequence of its own.
constexpr double MAX_SEED = static_cast<double>(decltype(RandomSource::engine)::modulus - 1);
constexpr double MAX_ITERATIONS = 1000.0;

// The seeds a study runs unless told otherwise.
constexpr SeedRange DEFAULT_SEEDS{1, 1000};

// The two selection rules, as --keep names them, in the order of Keep.
constexpr std::array<std::string_view, 2> RULES{"smallest", "largest"};

// The most digits a decimal may have after its point: its digits as one integer, and the power of
// ten it is divided by, are then exact in double precision, and so the quotient is the double
// nearest the decimal.
constexpr std::size_t MAX_DECIMALS = 15;
constexpr std::uint64_t DECIMAL_BASE = 10;

// The bytes of UTF-8 that continue a character; the control characters, below a blank or DEL.
constexpr unsigned CONTINUATION_MASK = 0xC0U;
constexpr unsigned CONTINUATION = 0x80U;
constexpr unsigned BLANK = 0x20U;
constexpr unsigned DELETE = 0x7FU;

// How much of a refused argument a refusal quotes; the usage's width, and its column where the
// description of an option begins, after its synopsis; room for a number's text.
constexpr std::size_t MAX_QUOTED = 40;
constexpr std::size_t USAGE_WIDTH = 80;
constexpr int DESCRIPTION_COLUMN = 20;
constexpr std::size_t NUMBER_TEXT_SIZE = 32;

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of `text` where it is decimal digits alone, leading zeros allowed, below 2^64.
std::optional<double> integerValue(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || !allDigits(text) || error != std::errc{}) {
        return std::nullopt;
    }
    return static_cast<double>(value);
}

// The value of `text` where it is a decimal from 0 to 1: digits with at most one point and at most
// MAX_DECIMALS digits after it, such as 0.5, .5, 1 or 1.0, leading zeros allowed. No sign,
// exponent, infinity or NaN is such a decimal, and no locale changes how it is read.
std::optional<double> unitDecimalValue(std::string_view text) {
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    const std::string_view units =
        whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    const bool fractionZero = fraction.find_first_not_of('0') == std::string_view::npos;
    if (!allDigits(whole) || !allDigits(fraction) || whole.size() + fraction.size() == 0 ||
        fraction.size() > MAX_DECIMALS || !(units.empty() || (units == "1" && fractionZero))) {
        return std::nullopt;
    }
    std::uint64_t digits = units.empty() ? 0 : 1;
    std::uint64_t power = 1;
    for (const char c : fraction) {
        digits = digits * DECIMAL_BASE + static_cast<std::uint64_t>(c - '0');
        power *= DECIMAL_BASE;
    }
    return static_cast<double>(digits) / static_cast<double>(power);
}

bool inRange(const OptionEntry& entry, const std::optional<double>& value) {
    return value && *value >= entry.low && *value <= entry.high &&
           !(entry.lowExcluded && *value == entry.low);
}

// The integer `text` gives the option `entry`, where it accepts it.
std::optional<double> integerFor(const OptionEntry& entry, std::string_view text) {
    const std::optional<double> value = integerValue(text);
    return inRange(entry, value) ? value : std::nullopt;
}

// The decimal `text` gives the option `entry`, where it accepts it.
std::optional<double> decimalFor(const OptionEntry& entry, std::string_view text) {
    const std::optional<double> value = unitDecimalValue(text);
    return inRange(entry, value) ? value : std::nullopt;
}

// The seeds of `text`, "FIRST-LAST" or one seed alone, where the option `entry` accepts them.
std::optional<SeedRange> seedsFor(const OptionEntry& entry, std::string_view text) {
    const std::size_t dash = std::min(text.find('-'), text.size());
    const std::optional<double> first = integerFor(entry, text.substr(0, dash));
    const std::optional<double> last =
        dash == text.size() ? first : integerFor(entry, text.substr(dash + 1));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return SeedRange{static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*last)};
}

constexpr std::array<OptionEntry, 7> OPTIONS{{
    {"--seed", "N", "the random source's seed", ValueKind::Integer, 1.0, MAX_SEED, false,
     [](const OptionEntry& entry, std::string_view value, Command& command) {
         const std::optional<double> seed = integerFor(entry, value);
         command.parameters.seed = static_cast<std::uint32_t>(seed.value_or(0.0));
         return seed.has_value();
     },
     [](const Command& command) { return static_cast<double>(command.parameters.seed); }},
    {"--q0", "X", "a draw below this share of its limit follows the trail", ValueKind::Decimal, 0.0,
     1.0, false,
     [](const OptionEntry& entry, std::string_view value, Command& command) {
         const std::optional<double> q0 = decimalFor(entry, value);
         command.parameters.q0 = q0.value_or(0.0);
         return q0.has_value();
     },
     [](const Command& command) { return command.parameters.q0; }},
    {"--rho", "X", "how far each pheromone update moves a level", ValueKind::Decimal, 0.0, 1.0,
     true,
     [](const OptionEntry& entry, std::string_view value, Command& command) {
         const std::optional<double> rho = decimalFor(entry, value);
         command.parameters.rho = rho.value_or(0.0);
         return rho.has_value();
     },
     [](const Command& command) { return command.parameters.rho; }},
    {"--iterations", "N", "how many iterations the search runs", ValueKind::Integer, 1.0,
     MAX_ITERATIONS, false,
     [](const OptionEntry& entry, std::string_view value, Command& command) {
         const std::optional<double> iterations = integerFor(entry, value);
         command.parameters.iterations = static_cast<std::int32_t>(iterations.value_or(0.0));
         return iterations.has_value();
     },
     [](const Command& command) { return static_cast<double>(command.parameters.iterations); }},
    {"--keep", "RULE", "which score each iteration keeps", ValueKind::Rule, 0.0, 1.0, false,
     [](const OptionEntry& /*entry*/, std::string_view value, Command& command) {
         const auto* rule = std::find(RULES.begin(), RULES.end(), value);
         command.parameters.keep = static_cast<Keep>(rule - RULES.begin());
         return rule != RULES.end();
     },
     [](const Command& command) { return static_cast<double>(command.parameters.keep); }},
    {"--seeds", "FIRST-LAST", "the seeds the study runs, each once", ValueKind::Seeds, 1.0,
     MAX_SEED, false,
     [](const OptionEntry& entry, std::string_view value, Command& command) {
         const std::optional<SeedRange> seeds = seedsFor(entry, value);
         command.seeds = seeds.value_or(SeedRange{});
         return seeds.has_value();
     },
     [](const Command& /*command*/) { return 0.0; }},
    {"--per-iteration", "", "a row for each iteration of each run, not each run", ValueKind::None,
     0.0, 0.0, false,
     [](const OptionEntry& /*entry*/, std::string_view /*value*/, Command& command) {
         command.perIteration = true;
         return true;
     },
     [](const Command& /*command*/) { return 0.0; }},
}};

const OptionEntry& entryOf(Option option) {
    return OPTIONS[static_cast<std::size_t>(option)];
}

// The program's option named `name`, or none.
const OptionEntry* findOption(const CommandLine& line, std::string_view name) {
    for (std::size_t k = 0; k < line.optionCount; ++k) {
        if (entryOf(line.options[k]).name == name) {
            return &entryOf(line.options[k]);
        }
    }
    return nullptr;
}

void printText(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

// Writes `text` in quotes, each control character escaped, as \n or \x1b, and shortened to its
// first MAX_QUOTED bytes and "..." where it is longer, cut before a character, not inside one.
void printQuoted(std::FILE* out, std::string_view text) {
    std::size_t shown = std::min(text.size(), MAX_QUOTED);
    while (shown < text.size() &&
           (static_cast<unsigned char>(text[shown]) & CONTINUATION_MASK) == CONTINUATION) {
        --shown;
    }
    std::fputc('"', out);
    for (const char c : text.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            std::fputs("\\n", out);
        } else if (c == '\t') {
            std::fputs("\\t", out);
        } else if (byte < BLANK || byte == DELETE) {
            std::fprintf(out, "\\x%02x", static_cast<unsigned>(byte));
        } else {
            std::fputc(c, out);
        }
    }
    std::fputs(shown < text.size() ? "...\"" : "\"", out);
}

// A number as the usage and the refusals write it: an integer whole, a decimal without trailing
// zeros.
std::string numberText(double value) {
    std::array<char, NUMBER_TEXT_SIZE> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.10g", value);
    return {text.data(), static_cast<std::size_t>(length)};
}

// What `entry` accepts, in words: "an integer from 1 to 1000".
std::string acceptedText(const OptionEntry& entry) {
    if (entry.kind == ValueKind::Rule) {
        return std::string(RULES[0]) + " or " + std::string(RULES[1]);
    }
    std::string text = entry.kind == ValueKind::Seeds     ? "FIRST-LAST or one seed, integers "
                       : entry.kind == ValueKind::Decimal ? "a decimal "
                                                          : "an integer ";
    text += entry.lowExcluded ? "greater than " : "from ";
    text += numberText(entry.low) + (entry.lowExcluded ? " and at most " : " to ");
    text += numberText(entry.high);
    if (entry.kind == ValueKind::Decimal) {
        text += " with at most " + std::to_string(MAX_DECIMALS) + " decimal places";
    }
    return text;
}

// The value `entry` has in `command`, as the command line gives it.
std::string valueText(const OptionEntry& entry, const Command& command) {
    if (entry.kind == ValueKind::Rule) {
        return std::string(RULES[static_cast<std::size_t>(command.parameters.keep)]);
    }
    if (entry.kind == ValueKind::Seeds) {
        return std::to_string(command.seeds.first) + "-" + std::to_string(command.seeds.last);
    }
    return numberText(entry.get(command));
}

// Writes `text` in lines of at most USAGE_WIDTH columns, broken between words, each after the
// first indented to DESCRIPTION_COLUMN, which the first reaches from `column`.
void printWrapped(std::FILE* out, std::string_view text, std::size_t column) {
    while (!text.empty()) {
        std::size_t room = USAGE_WIDTH - column;
        std::size_t cut = text.size() <= room ? text.size() : text.rfind(' ', room);
        printText(out, text.substr(0, cut));
        text.remove_prefix(std::min(text.size(), cut + 1));
        std::fprintf(out, text.empty() ? "\n" : "\n%*s", DESCRIPTION_COLUMN, "");
        column = DESCRIPTION_COLUMN;
    }
}

// What an argument that names no option of the program asks for: the usage, the version, or
// nothing, and so is refused.
Request requestOf(std::string_view name) {
    if (name == "--help" || name == "-h") {
        return Request::Help;
    }
    return name == "--version" ? Request::Version : Request::Refused;
}

// The command of a command line with no arguments: a run with antorder's own parameters.
constexpr Command DEFAULT_COMMAND{
    Request::Run, BUILT_IN_PARAMETERS, DEFAULT_SEEDS, false, Refusal::NotAnOption, {}, {}};

}  // namespace

Command readCommandLine(const CommandLine& line, int count, const char* const* arguments) {
    Command command = DEFAULT_COMMAND;
    const auto refuse = [&command](Refusal why) {
        command.request = Request::Refused;
        command.refusal = why;
        return command;
    };
    for (int k = 0; k < count; ++k) {
        const std::string_view argument = arguments[k];
        const std::size_t equals =
            argument.rfind("--", 0) == 0 ? argument.find('=') : std::string_view::npos;
        const bool valueGiven = equals != std::string_view::npos;
        command.argument = argument.substr(0, equals);
        command.value = valueGiven ? argument.substr(equals + 1) : std::string_view{};
        const OptionEntry* entry = findOption(line, command.argument);
        const Request asked = entry == nullptr ? requestOf(command.argument) : Request::Run;
        const bool takesValue = entry != nullptr && entry->kind != ValueKind::None;
        if (asked == Request::Refused) {
            command.argument = argument;
            return refuse(Refusal::NotAnOption);
        }
        if (valueGiven && !takesValue) {
            return refuse(Refusal::NoValueTaken);
        }
        if (asked != Request::Run) {
            command.request = asked;
            return command;
        }
        if (takesValue && !valueGiven) {
            if (k + 1 == count) {
                return refuse(Refusal::ValueMissing);
            }
            command.value = arguments[++k];
        }
        if (!entry->read(*entry, command.value, command)) {
            return refuse(Refusal::ValueRefused);
        }
    }
    return command;
}

void printRefusal(std::FILE* out, const CommandLine& line, const Command& command) {
    std::fprintf(out, "%s: ", line.program);
    if (command.refusal == Refusal::NotAnOption) {
        printQuoted(out, command.argument);
        std::fputs(" is not an option; the options are", out);
        for (std::size_t k = 0; k < line.optionCount; ++k) {
            std::fputc(' ', out);
            printText(out, entryOf(line.options[k]).name);
            std::fputc(',', out);
        }
        std::fputs(" --help (or -h) and --version\n", out);
        return;
    }
    printText(out, command.argument);
    if (command.refusal == Refusal::NoValueTaken) {
        std::fputs(" takes no value, not ", out);
    } else {
        std::fprintf(out, " takes %s, ", acceptedText(*findOption(line, command.argument)).c_str());
        std::fputs(command.refusal == Refusal::ValueMissing ? "and no value follows it" : "not ",
                   out);
    }
    if (command.refusal != Refusal::ValueMissing) {
        printQuoted(out, command.value);
    }
    std::fputc('\n', out);
}

void printUsage(std::FILE* out, const CommandLine& line) {
    std::fprintf(out, "Usage: %s [OPTION]...\n%s\n", line.program, line.about);
    for (std::size_t k = 0; k < line.optionCount; ++k) {
        const OptionEntry& entry = entryOf(line.options[k]);
        std::string synopsis =
            "  " + std::string(entry.name) + " " + std::string(entry.placeholder);
        std::string description(entry.purpose);
        if (entry.kind != ValueKind::None) {
            description +=
                ": " + acceptedText(entry) + ", by default " + valueText(entry, DEFAULT_COMMAND);
        }
        synopsis.resize(std::max<std::size_t>(synopsis.size() + 1, DESCRIPTION_COLUMN), ' ');
        printText(out, synopsis);
        printWrapped(out, description, synopsis.size());
    }
    std::fprintf(out,
                 "  -h, --help        print this usage and exit\n"
                 "  --version         print the version and exit\n\n%s",
                 line.closing);
}

void printVersion(std::FILE* out, const CommandLine& line) {
    std::fprintf(out, "%s " ANTORDER_VERSION "\n", line.program);
}

int answerWithoutRun(const CommandLine& line, const Command& command) {
    if (command.request == Request::Refused) {
        printRefusal(stderr, line, command);
        return EXIT_REFUSED;
    }
    const bool help = command.request == Request::Help;
    if (help) {
        printUsage(stdout, line);
    } else {
        printVersion(stdout, line);
    }
    return finishOutput(line.program, help ? "usage" : "version") ? EXIT_SUCCESS : EXIT_FAILURE;
}
