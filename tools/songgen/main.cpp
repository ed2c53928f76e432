// songgen: renders every sound of the game and writes the note charts.
//
//   songgen --scores content/songs --out build/generated [--stamp FILE] [--partial]
//     (--partial: while working on some scores, allow sounds of the game to be missing)
//   songgen --analyse FILE_OR_FOLDER... [--per-second] [--beats SECONDS_PER_BEAT]
//   songgen --mix FILE.wav [FROM TO]   (loudness, L/R correlation, 6-12 kHz against 60-250 Hz)
//   songgen --spectrogram IN.wav OUT.png [PIXELS_PER_SECOND]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tools/songgen/analyse.h"
#include "tools/songgen/effects.h"
#include "tools/songgen/render.h"
#include "tools/songgen/wav_io.h"

namespace fs = std::filesystem;
using namespace songgen;

namespace {

int usage() {
    std::cerr << "usage: songgen --scores DIR --out DIR [--stamp FILE] [--partial]\n"
                 "       songgen --analyse FILE_OR_DIR... [--per-second] [--beats SECONDS]\n"
                 "       songgen --mix FILE.wav [FROM TO]\n"
                 "       songgen --spectrogram IN.wav OUT.png [PIXELS_PER_SECOND]\n";
    // Wrong usage exits with 2, while failures at work exit with 1, so a calling script can tell
    // them apart.
    return 2;
}

void writeText(const fs::path& p, const std::string& text) {
    // Binary mode keeps line endings the same on every platform, and an existing file is replaced
    // as a whole.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())))
        throw std::runtime_error(p.string() + ": cannot write");
}

int generateAll(const fs::path& scores, const fs::path& outDir, const std::string& stamp, bool partial) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!fs::is_directory(scores)) throw std::runtime_error(scores.string() + ": not a folder of scores");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(scores))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // A directory is listed in no guaranteed order. Sorting makes the report, and the choice of
    // which score is blamed for a repeated level, the same on each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error(scores.string() + ": no scores (*.json)");

    std::vector<Score> parsed;
    parsed.reserve(files.size());
    // All scores are loaded before any rendering starts, so a broken one stops the run before the
    // long work begins.
    for (const auto& f : files) parsed.push_back(loadScore(f.string()));
    std::set<int> levels;
    // Level numbers above zero must be unique. Scores with level 0 are left out of the check, so
    // there may be several; the report below prints them as loops.
    for (const auto& s : parsed)
        if (s.level > 0 && !levels.insert(s.level).second)
            throw std::runtime_error(s.path + ": a second score for level " + std::to_string(s.level));

    std::vector<std::future<SongResult>> songs;
    songs.reserve(parsed.size());
    // Each task holds a reference to an element of parsed, so that vector must not change while
    // songs render. It is declared before the futures and so destroyed after them, and a future
    // from std::async waits for its task; this also holds when an exception leaves the function
    // early.
    for (const auto& s : parsed) songs.push_back(std::async(std::launch::async, [&s] { return renderSong(s); }));
    auto effects = std::async(std::launch::async, [] { return renderEffects(); });

    std::vector<SongResult> results;
    results.reserve(songs.size());
    // Results are collected in file order whichever song finishes first, and get passes on an
    // exception thrown while rendering.
    for (auto& f : songs) results.push_back(f.get());
    std::vector<SoundOut> sounds = effects.get();
    // The audio is moved out to spare a copy, so from here on only the charts and the report of
    // each result may be used.
    for (auto& r : results)
        for (auto& s : r.sounds) sounds.push_back(std::move(s));

    fs::create_directories(outDir / "sounds");
    fs::create_directories(outDir / "charts");
    std::set<std::string> written;
    std::vector<std::future<void>> writes;
    for (const auto& s : sounds) {
        // The name is checked before its task starts, so two threads never write to the same file.
        if (!written.insert(s.name).second) throw std::runtime_error("two scores write the sound " + s.name);
        writes.push_back(std::async(std::launch::async, [&s, &outDir] {
            std::string err;
            if (!writeWavFile((outDir / "sounds" / (s.name + ".wav")).string(), toPcm(s), kRate, s.channels(), err))
                throw std::runtime_error(err);
        }));
    }
    // An error inside a write task shows up only here, when its future is asked for the result.
    for (auto& w : writes) w.get();
    // This check comes after the writes: when a sound is missing, the finished ones are already on
    // disk, but no charts and no stamp are written.
    for (const auto& name : expectedSounds())
        if (!partial && !written.count(name)) throw std::runtime_error("no score or effect makes the sound " + name);
    for (const auto& r : results)
        for (const auto& c : r.charts) writeText(outDir / "charts" / (c.name + ".json"), c.json);

    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const auto& r : results) {
        const auto& p = r.report;
        auto sections = [&p] {
            for (const auto& sec : p.sections)
                std::printf("songgen:     %-22s %6.1f-%6.1f s  rms %6.1f dBFS\n", sec.name.c_str(), sec.from, sec.to,
                            sec.rmsDb);
        };
        // Level 0 gets a short line without note counts or sections. The tempo is derived from the
        // beat length: 0.5 s a beat gives 120 beats a minute.
        if (p.level == 0) {
            std::printf("songgen: %-16s loop %.2f s, %.1f beats a minute\n", p.title.c_str(), p.musicSeconds,
                        60.0 / p.beatSeconds);
            continue;
        }
        std::printf(
            "songgen: level %d %-12s music %.2f s of %.2f s; notes: opponent %d, player %d; busiest %.2f notes/s at "
            "%s; largest arrival error %.2g s\n",
            p.level, p.title.c_str(), p.musicSeconds, p.availableSeconds, p.notes[0], p.notes[1], p.busiestRate,
            p.busiestWhere.c_str(), p.maxArrivalError);
        std::printf("songgen:   %.1f beats a minute\n", 60.0 / p.beatSeconds);
        sections();
    }
    // The number of charts is worked out as two for each distinct level, not counted from the
    // files written.
    std::printf("songgen: %zu sounds, %zu charts in %.2f s\n", sounds.size(), levels.size() * 2, secs);
    // The stamp comes last, so a new one means that everything before it succeeded. A failed run
    // throws earlier and leaves an old stamp untouched.
    if (!stamp.empty()) writeText(stamp, "done\n");
    return 0;
}

int analyse(const std::vector<std::string>& inputs, bool perSecond, double beat) {
    std::vector<fs::path> files;
    for (const auto& in : inputs) {
        // Folders are searched to any depth for .wav files only, while a path that is not a folder
        // is taken as it is, whatever its extension.
        if (fs::is_directory(in)) {
            for (const auto& e : fs::recursive_directory_iterator(in))
                if (e.is_regular_file() && e.path().extension() == ".wav") files.push_back(e.path());
        } else {
            files.push_back(in);
        }
    }
    std::sort(files.begin(), files.end());
    int bad = 0;
    std::printf("%-24s %5s %4s %8s %8s %8s %6s %7s %9s %7s%s\n", "file", "rate", "ch", "seconds", "peak dB", "rms dB",
                "R-L dB", "clipped", "silence", "DC 1 s", beat > 0 ? "  beats" : "");
    for (const auto& f : files) {
        WavData w;
        std::string err;
        if (!readWavFile(f.string(), w, err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            // An unreadable file is reported and skipped, so the rest still get their lines; the
            // exit code tells at the end that at least one failed.
            ++bad;
            continue;
        }
        const FileStats st = analyseWav(w);
        std::printf("%-24s %5d %4d %8.2f %8.2f %8.2f %6.1f %7ld %5.2f@%-3.0f", f.stem().string().c_str(), w.rate,
                    w.channels, st.seconds, st.peakDb, st.rmsDb, st.sideDb, st.clipped, st.longestSilence,
                    st.silenceAt);
        std::printf(" %7.4f", worstDc(w));
        if (beat > 0) std::printf("  %5.2f", beatContrast(w, beat, 0, st.seconds));
        std::printf("\n");
        if (perSecond) {
            for (size_t i = 0; i < st.secondRmsDb.size(); ++i)
                std::printf("    %4zu s  peak %7.2f  rms %7.2f\n", i, st.secondPeakDb[i], st.secondRmsDb[i]);
        }
    }
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty()) return usage();
        // The first argument alone picks the mode, so the switches for analysing, mixing and
        // spectrograms must come first. Anything else is read as a request to generate.
        if (args[0] == "--analyse") {
            std::vector<std::string> inputs;
            bool perSecond = false;
            double beat = 0;
            for (size_t i = 1; i < args.size(); ++i) {
                if (args[i] == "--per-second") perSecond = true;
                else if (args[i] == "--beats" && i + 1 < args.size()) beat = std::stod(args[++i]);
                else inputs.push_back(args[i]);
            }
            if (inputs.empty()) return usage();
            return analyse(inputs, perSecond, beat);
        }
        if (args[0] == "--mix") {
            // the mix of one span: loudness, stereo width, the air band against the low mids
            if (args.size() != 2 && args.size() != 4) return usage();
            WavData w;
            std::string err;
            if (!readWavFile(args[1], w, err)) {
                std::cerr << "songgen: " << err << "\n";
                return 1;
            }
            // FROM and TO are accepted only as a pair; without them the span is the whole file.
            // The loudness printed below always covers the whole file, as its label says.
            const double from = args.size() == 4 ? std::stod(args[2]) : 0,
                         to = args.size() == 4 ? std::stod(args[3]) : w.seconds();
            const double low = bandDb(w, 60, 250, from, to), air = bandDb(w, 6000, 12000, from, to);
            std::printf(
                "%s %.1f-%.1f s: %.1f LUFS (whole file), L/R correlation %.3f, 60-250 Hz %.1f dBFS, 6-12 kHz %.1f dBFS "
                "(%.1f dB under)\n",
                fs::path(args[1]).stem().string().c_str(), from, to, loudnessLufs(w), correlationLR(w, from, to), low,
                air, low - air);
            return 0;
        }
        if (args[0] == "--spectrogram") {
            if (args.size() != 3 && args.size() != 4) return usage();
            WavData w;
            std::string err;
            const double pps = args.size() == 4 ? std::stod(args[3]) : 40.0;
            // The spectrogram is attempted only if the file could be read, so err holds the
            // message of whichever step failed.
            if (!readWavFile(args[1], w, err) || !writeSpectrogram(w, args[2], err, pps)) {
                std::cerr << "songgen: " << err << "\n";
                return 1;
            }
            return 0;
        }
        std::string scores, out, stamp;
        bool partial = false;
        for (size_t i = 0; i < args.size(); ++i) {
            // An option that needs a value but stands last fails the i + 1 test, runs down the
            // chain and ends in the usage text.
            if (args[i] == "--scores" && i + 1 < args.size()) scores = args[++i];
            else if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
            else if (args[i] == "--stamp" && i + 1 < args.size()) stamp = args[++i];
            else if (args[i] == "--partial") partial = true;
            else return usage();
        }
        if (scores.empty() || out.empty()) return usage();
        return generateAll(scores, out, stamp, partial);
    } catch (const std::exception& e) {
        // Errors thrown by any mode end here, including those from std::stod when a number cannot
        // be parsed, so such a typo exits with 1 and not with the usage code.
        std::cerr << "songgen: error: " << e.what() << "\n";
        return 1;
    }
}
