#include "study/study.hpp"

#include <cstdint>
#include <string>

#include "cli/number_text.hpp"
#include "colony/search.hpp"
#include "common/random_source.hpp"
#include "model/instance.hpp"
#include "model/score.hpp"

namespace {

// What a run came to, gathered as the search tells its steps.
struct RunRecord {
    float firstScore;
    float bestScore;
    std::int32_t bestIteration;
    float lastScore;
    bool keptSuiteBest;
    std::int32_t trailMoves;
    std::int32_t faultsMoves;
};

// The study's text as it is written, with the text of each score written so far.
struct Csv {
    std::string text;
    FloatTexts floatTexts;
};

// The search's observer that gathers a run's record, with the suite's best score and the ant the
// last selection kept, and in a study of iterations, writes each iteration's row as it ends.
struct StudyObserver : SilentObserver {
    Csv* out;
    std::uint32_t seed;
    bool perIteration;
    float suiteBest;
    std::int32_t keptAnt;
    RunRecord record;
};

// Room for a study's text before it is written out, so that a study of any length stays small.
constexpr std::size_t FLUSH_SIZE = 1U << 16U;

void endRow(Csv& out) {
    out.text += "\r\n";
}

void onTourScored(StudyObserver& observer, std::int32_t ant, const ScoreDerivation& /*derivation*/,
                  bool best) {
    if (best) {
        observer.keptAnt = ant;
    }
}

void onMove(StudyObserver& observer, const ColonyState& /*colony*/, std::int32_t /*ant*/,
            std::int32_t /*from*/, const Move& move) {
    observer.record.trailMoves += move.rule == Rule::Trail ? 1 : 0;
    observer.record.faultsMoves += move.rule == Rule::Faults ? 1 : 0;
}

void onIterationEnd(StudyObserver& observer, std::int32_t iteration, const ColonyState& colony) {
    RunRecord& record = observer.record;
    const float score = colony.bestScore;
    if (iteration == 1) {
        record.firstScore = score;
    }
    if (iteration == 1 || score > record.bestScore) {
        record.bestScore = score;
        record.bestIteration = iteration;
    }
    record.lastScore = score;
    record.keptSuiteBest = record.keptSuiteBest || score == observer.suiteBest;
    if (observer.perIteration) {
        Csv& out = *observer.out;
        out.text += std::to_string(observer.seed) + ',' + std::to_string(iteration) + ',';
        appendShortest(out.text, score, out.floatTexts);
        out.text += ',' + std::to_string(observer.keptAnt + 1);
        endRow(out);
    }
}

// The row of a run with `parameters`, which came to `record` and whose last ordering is the first
// N_TESTS tests of `lastTour`, numbered from 1 and separated by blanks.
void writeRunRow(Csv& out, const SearchParameters& parameters, const RunRecord& record,
                 const Tour& lastTour) {
    out.text += std::to_string(parameters.seed) + ',';
    appendShortest(out.text, parameters.q0);
    out.text += ',';
    appendShortest(out.text, parameters.rho);
    out.text += ',' + std::to_string(parameters.iterations) + ',';
    out.text += parameters.keep == Keep::Smallest ? "smallest," : "largest,";
    for (const float score : {record.firstScore, record.bestScore}) {
        appendShortest(out.text, score, out.floatTexts);
        out.text += ',';
    }
    out.text += std::to_string(record.bestIteration) + ',';
    appendShortest(out.text, record.lastScore, out.floatTexts);
    out.text += ',';
    for (std::int32_t p = 0; p < N_TESTS; ++p) {
        out.text += std::to_string(lastTour[p] + 1) + (p + 1 < N_TESTS ? " " : ",");
    }
    out.text += record.keptSuiteBest ? "true," : "false,";
    out.text += std::to_string(record.trailMoves) + ',' + std::to_string(record.faultsMoves);
    endRow(out);
}

// Writes out what `out` holds.
void flush(std::FILE* file, Csv& out) {
    std::fwrite(out.text.data(), 1, out.text.size(), file);
    out.text.clear();
}

}  // namespace

void writeStudy(std::FILE* file, const SearchParameters& parameters, SeedRange seeds,
                bool perIteration) {
    Csv out;
    out.text = perIteration ? ITERATION_COLUMNS : RUN_COLUMNS;
    endRow(out);
    const float suiteBest = scoreRange()[1];
    for (std::uint64_t seed = seeds.first; seed <= seeds.last; ++seed) {
        SearchParameters run = parameters;
        run.seed = static_cast<std::uint32_t>(seed);
        RandomSource random{};
        CostTable cost{};
        ColonyState colony{};
        StudyObserver observer{};
        observer.out = &out;
        observer.seed = run.seed;
        observer.perIteration = perIteration;
        observer.suiteBest = suiteBest;
        runSearch(colony, cost, random, run, observer);
        if (!perIteration) {
            writeRunRow(out, run, observer.record, colony.bestTour);
        }
        if (out.text.size() > FLUSH_SIZE) {
            flush(file, out);
        }
    }
    flush(file, out);
}
