// play_levels: plays stages of the sample level data (or of a level-data
// file) with the scripted player for a number of fixed colour seeds, and
// prints a table per stage: the wins, the shots and seconds the wins
// needed, and why the others were lost; and the static check's reasons why
// a stage can never end (content/StageEnds.h).
//
//   play_levels [options] [all | world W | SLOT ...]
//     --seeds N        seeds per stage (default 5)
//     --data FILE      level data to play instead of the sample's
//     --pack FILE      the same from a data pack of the content set (its entry
//                      10), as the build writes it: build/release/r12
//     --time SECONDS   play time a stage gets at most (default 180)
//     --shots N        shots a stage of level kind 0 or 3 gets at most (default 100)
//     --jobs N         stages played side by side in child processes (default 1)
//     --verbose        one line per run
//     --trace          and one per shot
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "StagePlay.h"
#include "content/Pack.h"
#include "content/SampleContent.h"
#include "content/StageEnds.h"
#include "game/world/GameWorld.h"
#include "game/world/TuningTables.h"

namespace {

using testsupport::play::Outcome;
using testsupport::play::PlayBench;
using testsupport::play::StageId;
using testsupport::play::StageLimits;
using testsupport::play::StageResult;
using world::TuningTables;

// Empty fields carry meaning: an empty data path selects the sample's level data, and an empty
// stages list becomes the full list at the end of parse.
struct Options {
    int32_t seeds = 5;
    std::string data;
    bool fromPack = false;
    StageLimits limits;
    int32_t jobs = 1;
    bool verbose = false;
    bool trace = false;
    std::vector<StageId> stages;
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "play_levels: %s\n"
                 "usage: play_levels [--seeds N] [--data FILE | --pack FILE] [--time SECONDS] [--shots N] [--jobs N] [--verbose]\n"
                 "                   [all | world W | SLOT ...]\n",
                 why);
    return 2;
}

std::vector<StageId> allStages() {
    std::vector<StageId> out;
    for (int32_t w = 0; w < TuningTables::WORLDS; ++w)
        for (int32_t l = 0; l < TuningTables::LEVELS_PER_WORLD; ++l)
            for (int32_t s = 0; s < TuningTables::worldLevels[size_t(w)][size_t(l)].size(); ++s) out.push_back({w, l, s});
    return out;
}

// Reads from left to right and stops at the first bad argument, returning false with the reason in
// error; o is then only partly filled. Stage selections add up in argument order and duplicates
// stay, so naming a slot twice plays it twice.
bool parse(int argc, char** argv, Options& o, std::string& error) {
    const std::vector<StageId> every = allStages();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the value from the next argument and moves i past it, which is why i is captured
        // by reference. Only 0 to 1000000 is accepted, and into keeps its old value on failure.
        const auto number = [&](int32_t& into) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || v < 0 || v > 1000000) return false;
            into = int32_t(v);
            return true;
        };
        if (a == "--seeds") {
            if (!number(o.seeds) || o.seeds < 1) return error = "--seeds wants a count", false;
        } else if (a == "--time") {
            int32_t s = 0;
            if (!number(s) || s < 1) return error = "--time wants seconds", false;
            // The limit in number keeps this inside int32_t: 1000000 s gives 1000000000 ms, below
            // 2147483647.
            o.limits.playMs = s * 1000;
        } else if (a == "--shots") {
            if (!number(o.limits.shots) || o.limits.shots < 1) return error = "--shots wants a count", false;
        } else if (a == "--jobs") {
            if (!number(o.jobs) || o.jobs < 1) return error = "--jobs wants a count", false;
        } else if (a == "--data" || a == "--pack") {
            if (i + 1 >= argc) return error = a + " wants a file", false;
            // Both options write the same two fields, so the last one given decides the file and
            // how it is read.
            o.data = argv[++i];
            o.fromPack = a == "--pack";
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--trace") {
            o.verbose = o.trace = true;
        } else if (a == "all") {
            o.stages.insert(o.stages.end(), every.begin(), every.end());
        } else if (a == "world") {
            int32_t w = 0;
            if (!number(w) || w >= TuningTables::WORLDS) return error = "world wants 0 to 3", false;
            for (const StageId& s : every)
                if (s.world == w) o.stages.push_back(s);
        } else {
            char* end = nullptr;
            const long slot = std::strtol(a.c_str(), &end, 10);
            if (!end || *end != '\0') return error = "unknown argument " + a, false;
            try {
                o.stages.push_back(testsupport::play::stageOfSlot(int32_t(slot)));
            } catch (const std::out_of_range&) {
                return error = "no level plays slot " + a, false;
            }
        }
    }
    if (o.stages.empty()) o.stages = every;
    return true;
}

// The level data's entry in pack 12.
constexpr int32_t LEVEL_DATA_ENTRY = 10;

// One stage's runs, as a child hands them to its parent: a line per run.
struct Run {
    int32_t seed;
    StageResult result;
};

// Spaces separate the six numbers and a tab precedes each fault, as in "2 1 37 64200 90 100" and
// then a tab and the fault. decode reads the same order, so the two must change together. A fault
// must hold no tab or newline, since those split faults and lines.
std::string encode(const Run& r) {
    std::string line = std::to_string(r.seed) + " " + std::to_string(int(r.result.outcome)) + " " +
                       std::to_string(r.result.shots) + " " + std::to_string(r.result.playMs) + " " +
                       std::to_string(r.result.popped) + " " + std::to_string(r.result.goal);
    for (const std::string& f : r.result.faults) line += "\t" + f;
    return line;
}

Run decode(const std::string& line) {
    Run r{};
    size_t tab = line.find('\t');
    int outcome = 0;
    std::sscanf(line.c_str(), "%d %d %d %d %d %d", &r.seed, &outcome, &r.result.shots, &r.result.playMs,
                &r.result.popped, &r.result.goal);
    r.result.outcome = Outcome(outcome);
    while (tab != std::string::npos) {
        const size_t next = line.find('\t', tab + 1);
        r.result.faults.push_back(line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
        tab = next;
    }
    return r;
}

// Plays seeds 1 to o.seeds in rising order, the same ones for each stage, and keeps the seed with
// its result.
std::vector<Run> playStage(PlayBench& bench, const StageId& id, const Options& o) {
    std::vector<Run> runs;
    for (int32_t k = 0; k < o.seeds; ++k) {
        const uint32_t seed = uint32_t(k + 1);
        testsupport::play::PlayerOptions player;
        player.trace = o.trace;
        runs.push_back({int32_t(seed), bench.play(id, seed, o.limits, player)});
        if (o.verbose) {
            const StageResult& r = runs.back().result;
            std::fprintf(stderr, "%s seed %u: %s, %d shots, %.1f s, %d popped of %d\n", id.text().c_str(), seed,
                         testsupport::play::outcomeName(r.outcome), r.shots, r.playMs / 1000.0, r.popped, r.goal);
        }
    }
    return runs;
}

// Sorts its own copy. An even count gives the upper of the two middle values, so 10, 20, 30, 40
// gives 30; an empty list gives zero.
template <class T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

void printRow(const StageId& id, const std::vector<Run>& runs, int32_t kind, int32_t mode,
              const std::vector<std::string>& cannotEnd) {
    std::vector<int32_t> shots, ms;
    std::map<std::string, int> losses;
    for (const Run& r : runs) {
        if (r.result.cleared()) {
            shots.push_back(r.result.shots);
            ms.push_back(r.result.playMs);
        } else {
            losses[testsupport::play::outcomeName(r.result.outcome)] += 1;
        }
    }
    std::string why;
    for (const auto& [reason, n] : losses) why += (why.empty() ? "" : ", ") + std::to_string(n) + " " + reason;
    char cells[96];
    if (shots.empty())
        std::snprintf(cells, sizeof cells, "%5s %7s", "-", "-");
    else
        std::snprintf(cells, sizeof cells, "%5d %7.1f", median(shots), median(ms) / 1000.0);
    // The world is printed from 0 but level and stage from 1: world 1, level 0, stage 2 shows as
    // 1-1-3.
    std::printf("%4d  %d-%d-%d   %4d %4d   %2d/%-2d %s  %s\n", id.slot(), id.world, id.level + 1, id.stage + 1, kind,
                mode, int(shots.size()), int(runs.size()), cells, why.c_str());
    // Each fault as the first run that met it tells it, with the runs that met it.
    std::vector<std::pair<std::string, int>> faults;
    for (const Run& r : runs)
        for (const std::string& f : r.result.faults) {
            // Faults are grouped by the text before the first colon, or by the whole text if there
            // is none. If two runs report "stuck: row 3" and "stuck: row 7", one line with the
            // first text and a count of 2 is printed.
            const std::string what = f.substr(0, f.find(':'));
            auto it = std::find_if(faults.begin(), faults.end(),
                                   [&](const auto& p) { return p.first.substr(0, p.first.find(':')) == what; });
            if (it == faults.end())
                faults.push_back({f, 1});
            else
                it->second += 1;
        }
    for (const auto& [f, n] : faults) std::printf("      ! %s (%d of %zu runs)\n", f.c_str(), n, runs.size());
    for (const std::string& f : cannotEnd) std::printf("      ! cannot end: %s\n", f.c_str());
}

// The stage's level kind and mode, as its start loads them.
std::pair<int32_t, int32_t> kindAndMode(PlayBench& bench, const StageId& id) {
    // The start must come first: both values are read without an object and tell of the stage
    // started last, so they are copied out before another start.
    bench.start(id, 1);
    return {world::GameWorld::levelKind, world::GameWorld::levelMode};
}

}  // namespace

// Returns 2 through usage when the arguments, the data, a pipe or a child cannot be set up, and 0
// once the table is printed, however many runs were lost.
int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) return usage(error.c_str());
    lang::Bytes data;
    if (o.data.empty()) {
        data = content::sampleLevelData();
    } else {
        std::ifstream in(o.data, std::ios::binary);
        if (!in) return usage(("cannot read " + o.data).c_str());
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (o.fromPack) {
            try {
                const content::Pack pack = content::Pack::read(data);
                if (!pack.has(LEVEL_DATA_ENTRY)) return usage((o.data + " holds no level data entry").c_str());
                data = pack.get(LEVEL_DATA_ENTRY);
            } catch (const std::exception& e) {
                return usage((o.data + ": " + e.what()).c_str());
            }
        }
    }
    const auto began = std::chrono::steady_clock::now();

    // Children play the stages k, k + jobs, ...; each writes its runs to a pipe.
    std::vector<std::vector<Run>> results(o.stages.size());
    std::vector<std::pair<int32_t, int32_t>> kinds(o.stages.size());
    std::vector<std::pair<pid_t, int>> children;
    // With one job nothing is forked: pid 0 sends this process itself through the child's branch,
    // which fills results directly and leaves by the break. children then stays empty and the
    // collecting loop does nothing.
    for (int32_t job = 0; job < o.jobs; ++job) {
        int fds[2];
        if (o.jobs > 1 && pipe(fds) != 0) return usage("cannot make a pipe");
        const pid_t pid = o.jobs > 1 ? fork() : 0;
        if (pid < 0) return usage("cannot start a child");
        if (pid == 0) {
            if (o.jobs > 1) close(fds[0]);
            // Built after the fork, so each child has its own bench. kindAndMode reads game state
            // that exists once per process, so stages played side by side need separate processes.
            PlayBench bench(data);
            // With 3 jobs and 8 stages, job 0 plays 0, 3 and 6, job 1 plays 1, 4 and 7, and job 2
            // plays 2 and 5. A job numbered past the last stage plays none.
            for (size_t i = size_t(job); i < o.stages.size(); i += size_t(o.jobs)) {
                kinds[i] = kindAndMode(bench, o.stages[i]);
                results[i] = playStage(bench, o.stages[i], o);
                if (o.jobs == 1) continue;
                // The vectors filled above are the child's own copies, which the parent never
                // sees, so the stage goes over as text: a line like "stage 4 0 1" with index, kind
                // and mode, then its runs.
                std::string text = "stage " + std::to_string(i) + " " + std::to_string(kinds[i].first) + " " +
                                   std::to_string(kinds[i].second) + "\n";
                for (const Run& r : results[i]) text += encode(r) + "\n";
                text += "end\n";
                for (size_t done = 0; done < text.size();) {
                    const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
                    if (n <= 0) _exit(3);
                    done += size_t(n);
                }
            }
            // _exit skips the exit handlers and the flushing of stdio buffers copied from the
            // parent, which could print buffered text twice.
            if (o.jobs > 1) _exit(0);
            break;
        }
        // The parent must drop its write end, or the read below would never meet the end of the
        // data and would hang. Doing it before the next fork also keeps later children from
        // inheriting it.
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    for (auto [pid, fd] : children) {
        std::string text;
        char buffer[4096];
        // Reads to the end before waitpid: a child with more output than the pipe holds blocks in
        // write until someone reads, so waiting first could hang both.
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        size_t at = 0, stage = 0;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            // Run lines begin with the seed, a digit, so they cannot match this prefix. The index
            // stays in force for the run lines that follow.
            if (line.rfind("stage ", 0) == 0) {
                int i = 0, kind = 0, mode = 0;
                std::sscanf(line.c_str(), "stage %d %d %d", &i, &kind, &mode);
                stage = size_t(i);
                kinds[stage] = {kind, mode};
            } else if (line != "end" && !line.empty()) {
                results[stage].push_back(decode(line));
            }
        }
    }

    std::printf("slot  stage   kind mode   wins shots seconds  losses\n");
    int wins = 0, runs = 0, stagesWon = 0;
    for (size_t i = 0; i < o.stages.size(); ++i) {
        const StageId& id = o.stages[i];
        printRow(id, results[i], kinds[i].first, kinds[i].second,
                 content::stageEndFaults(data, id.world, id.level, id.stage));
        int w = 0;
        for (const Run& r : results[i]) w += r.result.cleared();
        wins += w;
        runs += int(results[i].size());
        // Tests for four fifths in whole numbers: 4 wins of 5 give 20 >= 20 and count, 3 give 15
        // and do not; of 3 runs, 2 wins give 10 against 12, so all must be won. Without the check
        // for empty, 0 >= 0 would count a stage without runs.
        stagesWon += w * 5 >= 4 * int(results[i].size()) && !results[i].empty();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%d of %d runs cleared; %d of %zu stages cleared in at least 4 of 5 runs; %.0f s\n", wins, runs,
                stagesWon, o.stages.size(), seconds);
    return 0;
}
