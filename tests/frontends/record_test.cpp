// Recordings: the file format, and a headless replay that ends where the
// recorded run ended (or says where it did not).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/common/input_record.h"
#include "backends/common/snapshot.h"
#include "backends/headless/headless_game.h"
#include "tests/support/probe.h"
#include "tests/support/paths.h"

namespace quorest::record {
namespace {

// Takes recordings through their whole life: a Writer puts down a header, numbered frames and an
// end state, read() turns the file back into a Recording, and replayRecording() plays that and
// compares where it ends. The first tests stay with the file, checking that values survive
// exactly, that bad input is refused with its line, and that writer and reader keep to the same
// bounds. The last one drives a real Runtime, records it and replays it headless. LimitsForTest
// lowers the shared bounds only while it is in scope, so it has to be alive around the reads and
// writes it is meant for.
const ComponentRegistry& registry() { return test::probeRegistry(); }

// The recorded run and its replay both load from these roots, so a difference between them cannot
// come from different content.
std::vector<std::string> roots() { return {test::sourceDir() + "/tests/e2e/fixtures", test::contentDir()}; }

// The unnamed ofstream is destroyed at the end of its statement, so the text is written out and
// the file closed before the caller gets the path to read.
std::string writeFile(const std::string& name, const std::string& text) {
    std::string f = test::tempDir("record") + "/" + name;
    std::ofstream(f) << text;
    return f;
}

TEST(Recording, EveryEventAndValueReadsBackExactly) {
    const std::string file = test::tempDir("record") + "/r.jsonl";
    Header h;
    // Above the largest signed 64-bit number and with more digits than a double holds, so a seed
    // passed through either type would come back changed.
    h.seed = 0xfedcba9876543210ull;
    h.width = 1920;
    h.height = 887;
    h.handheld = true;
    h.scene = "window";
    h.store = {{"AmLuongNhac", 0.1f}, {"Level2", std::int32_t{3}}};
    std::vector<Frame> frames(3);
    frames[0].delta = 0.0;
    frames[1].number = 1;
    // At this size neighbouring doubles are about 4.3e-19 apart, so adding 1e-17 does change the
    // value, and a writer that rounded to 15 digits would bring back a different delta.
    frames[1].delta = 1.0 / 360.0 + 1e-17;
    frames[1].width = 800;
    frames[1].height = 600;
    frames[1].adClose = true;
    // Mouse events use pointer -1, and object events carry a name in place of a position. The
    // quotes inside that name have to be escaped in the JSON and restored on reading.
    frames[1].input = {{InputEvent::MouseMove, -1, {1.25f, 2.5f}, ""},
                       {InputEvent::MouseDown, -1, {0.1f, 1e-3f}, ""},
                       {InputEvent::MouseUp, -1, {3, 4}, ""},
                       {InputEvent::FingerDown, 2, {100.123456f, 7.7f}, ""},
                       {InputEvent::FingerMove, 2, {101, 8}, ""},
                       {InputEvent::FingerUp, 2, {102, 9}, ""},
                       {InputEvent::ObjectDown, 80, {}, "Key \"Left\""},
                       {InputEvent::ObjectUp, 80, {}, "Key \"Left\""},
                       {InputEvent::FocusLost, 0, {}, ""}};
    frames[2].number = 2;
    frames[2].delta = 0.0123456789012345678;
    {
        Writer w(file, h);
        for (auto& f : frames) w.frame(f);
        w.end(json{{"scene", "window"}, {"gameTime", 0.5}});
    }
    const Recording r = read(file);
    EXPECT_EQ(r.header.seed, h.seed);
    EXPECT_EQ(r.header.width, 1920);
    EXPECT_EQ(r.header.height, 887);
    EXPECT_TRUE(r.header.handheld);
    EXPECT_EQ(r.header.scene, "window");
    EXPECT_EQ(r.header.store, h.store);
    ASSERT_EQ(r.frames.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.frames[i].delta, frames[i].delta) << i;  // bit for bit
        EXPECT_EQ(r.frames[i].adClose, frames[i].adClose);
        EXPECT_EQ(r.frames[i].width, frames[i].width);
        // Stops here on a wrong count, since the loop below indexes both lists by the expected
        // one.
        ASSERT_EQ(r.frames[i].input.size(), frames[i].input.size());
        for (std::size_t j = 0; j < frames[i].input.size(); ++j) {
            const InputEvent &a = r.frames[i].input[j], &b = frames[i].input[j];
            EXPECT_EQ(a.type, b.type);
            EXPECT_EQ(a.pointer, b.pointer);
            EXPECT_EQ(a.screen, b.screen);
            EXPECT_EQ(a.object, b.object);
        }
    }
    ASSERT_TRUE(r.end);
    EXPECT_EQ((*r.end)["gameTime"], 0.5);
}

TEST(Recording, BadFilesAreRefusedWithTheLine) {
    const std::string head = R"({"record":"quorest","version":1,"seed":1,"screen":[1280,720]})";
    // Several numbers would slip through if they were converted before being checked: 0.5 cut to a
    // whole number is 0, the very frame expected, while 1e10 does not fit an int32 and 1e39 does
    // not fit a float. The nesting case uses 17 brackets against a limit of 16.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "empty recording"},
        {R"({"record":"other"})", ":1: not a quorest recording"},
        {R"({"record":"quorest","version":2,"seed":1,"screen":[1,1]})", ":1: recording version 2 is not 1"},
        {head + "\n{\"f\":1,\"dt\":0.01}\n", ":2: frame 1 where frame 0 was expected"},
        {head + "\n{\"f\":0,\"dt\":-1}\n", ":2: \"dt\" expects a number from 0 to 3600, got -1"},
        {head + "\n{\"f\":0,\"dt\":0.01,\"in\":[[\"jump\",1]]}\n", ":2: unknown input event \"jump\""},
        {head + "\n{\"f\":0,\"dt\":0.01,\"in\":[[\"finger-down\",1,\"x\",2]]}\n",
         ":2: \"finger-down\" x expects a number from -1000000 to 1000000, got \"x\""},
        // Every number within its range before it is used.
        {head + "\n{\"f\":1e20,\"dt\":0.01}\n", ":2: \"f\" expects a whole number from 0 to 2000000, got 1e+20"},
        {head + "\n{\"f\":0.5,\"dt\":0.01}\n", ":2: \"f\" expects a whole number from 0 to 2000000, got 0.5"},
        {head + "\n{\"f\":0,\"dt\":0.01,\"in\":[[\"finger-down\",1e300,5,5]]}\n",
         ":2: \"finger-down\" pointer expects a whole number from 0 to 65535, got 1e+300"},
        {head + "\n{\"f\":0,\"dt\":0.01,\"in\":[[\"object-up\",-3,\"Key_Left\"]]}\n",
         ":2: \"object-up\" pointer expects a whole number from 0 to 65535, got -3"},
        {head + "\n{\"f\":0,\"dt\":0.01,\"in\":[[\"mouse-move\",1,2,3,4]]}\n", ":2: \"mouse-move\" is [kind, x, y]"},
        // An event's moment in its frame: a number of seconds, a second before its start to an hour.
        {head + "\n{\"f\":0,\"dt\":0.01,\"in\":[[\"mouse-move\",1,2,-1.5]]}\n",
         ":2: \"mouse-move\" moment in the frame"},
        {head + "\n{\"f\":0,\"dt\":0.01,\"in\":[[\"focus-lost\",\"soon\"]]}\n",
         ":2: \"focus-lost\" moment in the frame"},
        {R"({"record":"quorest","version":1,"seed":1,"screen":[1e20,720]})",
         ":1: \"screen\" width expects a whole number from 16 to 16384, got 1e+20"},
        {R"({"record":"quorest","version":1,"seed":1,"screen":[0,0]})",
         ":1: \"screen\" width expects a whole number from 16 to 16384, got 0"},
        {R"({"record":"quorest","version":1,"seed":1,"screen":[-640,-320]})",
         ":1: \"screen\" width expects a whole number from 16 to 16384, got -640"},
        {R"({"record":"quorest","version":1,"seed":-1,"screen":[640,320]})",
         ":1: \"seed\" expects a whole number from 0 to 18446744073709551615, got -1"},
        {R"({"record":"quorest","version":1,"seed":1,"screen":[640,320],"store":[["int","DoKho",1e10]]})",
         ":1: the store value \"DoKho\" expects a whole number from -2147483648 to 2147483647, got 10000000000.0"},
        {R"({"record":"quorest","version":1,"seed":1,"screen":[640,320],"store":[["float","AmLuongNhac",1e39]]})",
         ":1: the store value \"AmLuongNhac\" expects a number from -3.40282346638529e+38 to 3.40282346638529e+38"},
        {R"({"record":"quorest","version":1,"seed":1,"screen":[640,320],"store":[["int","Do Kho",1]]})",
         ":1: the store key \"Do Kho\" is not printable ASCII without spaces"},
        {R"({"record":"quorest","version":1,"seed":1,"screen":[640,320],"dpi":1e9})",
         ":1: \"dpi\" expects a number from 50 to 2000, got 1000000000.0"},
        {R"({"record":"quorest","version":1,"seed":1,"screen":[640,320],"device":"phone"})",
         ":1: \"device\" expects \"handheld\" or \"other\", got \"phone\""},
        // Nothing unknown passes without a word.
        {R"({"record":"quorest","version":1,"seed":1,"screen":[640,320],"colour":"red"})",
         ":1: unknown key \"colour\" in the header"},
        {head + "\n{\"f\":0,\"dt\":0.01,\"fingers\":2}\n", ":2: unknown key \"fingers\" in a frame line"},
        {head + "\n{\"hello\":1}\n", ":2: unknown key \"hello\" in a frame line"},
        {head + "\n[1,2]\n", ":2: a frame line is {"},
        {head + "\n{\"end\":{}}\n{\"f\":0,\"dt\":0.01}\n", ":3: a line after the recording's end"},
        {head + "\n{\"f\":0,\"f\":1,\"dt\":0.01}\n", ":2: the key \"f\" appears twice in one object"},
        {head + "\n" + std::string(17, '[') + std::string(17, ']') + "\n",
         ":2: lists and objects nested deeper than 16 levels"},
        {head + "\nnot json\n{\"f\":0,\"dt\":0.01}\n", ":2: not a JSON line"},
    };
    for (auto& c : cases) {
        try {
            read(writeFile("bad.jsonl", c.text));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            // The message starts with the file's path, which depends on the temporary folder, so
            // only the part from the line number on is looked for.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Not files at all, or more than a recording holds: the real size bound
    // (the file is sparse), and the line bound lowered so the file is small.
    const std::string dir = test::tempDir("record");
    const std::string huge = dir + "/huge.jsonl", lines = dir + "/lines.jsonl", fits = dir + "/fits.jsonl";
    std::ofstream(huge) << head << "\n";
    // One byte past the bound, the smallest size that must be refused. The header is already on
    // disk, as the stream above closed with its statement.
    std::filesystem::resize_file(huge, kMaxBytes + 1);
    // The first newline ends the header and the other 1000 make blank lines: 1001 lines against a
    // bound of 1000. With 999 newlines the next file stays under it, which also shows that blank
    // lines are skipped and not refused as bad JSON.
    std::ofstream(lines) << head << std::string(1001, '\n');
    std::ofstream(fits) << head << std::string(999, '\n');
    const struct {
        std::string file, message;
    } files[] = {
        {dir, dir + ": cannot be replayed: is a folder"},
        {"/dev/zero", "/dev/zero: cannot be replayed: not a regular file"},
        {dir + "/absent.jsonl", dir + "/absent.jsonl: cannot be replayed: cannot read: No such file or directory"},
        {huge, huge + ": cannot be replayed: larger than 64 MiB"},
        {lines, lines + ": more than 1000 lines, more than a recording holds"},
    };
    // The byte bound keeps its real value here, so the huge file is refused for its size and the
    // other one for its lines.
    const LimitsForTest bound({kMaxBytes, 1000});
    for (auto& c : files) {
        try {
            // /dev/zero never ends, so the kind of file has to be checked before its content is
            // read.
            read(c.file);
            ADD_FAILURE() << "accepted: " << c.file;
        } catch (const std::runtime_error& e) {
            // The path is known here, so the whole message is compared, unlike in the loop above.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_NO_THROW(read(fits));

    // A recording cut short in its last line keeps the frames before it.
    const Recording r = read(writeFile("cut.jsonl", head + "\n{\"f\":0,\"dt\":0.01}\n{\"f\":1,\"d"));
    // Frame 1 is dropped because its line breaks off with nothing after it. The "not json" line in
    // the table has another line behind it and is refused.
    EXPECT_EQ(r.frames.size(), 1u);
    EXPECT_FALSE(r.end);
}

// Each bound lowered in turn (the real ones are kMaxLines and kMaxBytes; the
// writer and the reader read the same bound, so a lower one proves the rule).
TEST(Recording, TheWriterStopsWhereTheReaderWould) {
    const std::string dir = test::tempDir("record");
    const struct {
        const char* name;
        // Bytes come first, then lines. Each case leaves the other bound at its real value, so it
        // is clear which one stopped the writer.
        Limits bound;
    } cases[] = {{"lines", {kMaxBytes, 5000}}, {"bytes", {64 * 1024, kMaxLines}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LimitsForTest bound(c.bound);
        const std::string file = dir + "/" + c.name + ".jsonl";
        long long written = 0;
        {
            Writer w(file, Header{});
            Frame f;
            f.delta = 0.016;
            for (f.number = 0; f.number < 20'000; ++f.number) w.frame(f);
            written = f.number;
            w.end(json{{"scene", "title"}});
        }
        const Recording r = read(file);  // it reads back under the same bound
        // Guards against a writer that gives up almost at once, which the next check alone would
        // let through.
        EXPECT_GT(r.frames.size(), 100u);
        EXPECT_LT(static_cast<long long>(r.frames.size()), written);
        // The end never came: the frames after the bound are missing.
        EXPECT_FALSE(r.end);
        // With 5000 lines that is 4998 frames: they and the header make 4999, and the last line
        // stays unused because end() wrote nothing once frames had been dropped.
        if (c.bound.lines < kMaxLines) {
            // The header, the frames, and one line kept for the end.
            EXPECT_EQ(static_cast<long long>(r.frames.size()), c.bound.lines - 2);
        } else {
            // Frame lines grow with the digits of their number, so no exact frame count is
            // expected here, only that the file stays within the bound.
            EXPECT_LE(std::filesystem::file_size(file), c.bound.bytes);
        }
    }
    EXPECT_EQ(limits().lines, kMaxLines);  // the real bounds are back
    EXPECT_EQ(limits().bytes, kMaxBytes);
}

// A run driven by hand with uneven deltas and input, recorded as the window does.
Recording recordedRun(const std::string& file) {
    RuntimeConfig cfg;
    cfg.contentRoots = roots();
    cfg.seed = 4242;
    cfg.logToStderr = false;
    cfg.audioFollowsFrames = false;
    Runtime rt(registry(), cfg);
    Header h;
    // The replay has only the recording to learn the seed from, and without the same seed the
    // random draws behind the clicks would differ.
    h.seed = cfg.seed;
    h.scene = "scenes/window.json";
    Writer w(file, h);
    rt.startScene(h.scene);
    // Press and release name the same pointer and object, so that together they make one click.
    const std::vector<InputEvent> press = {{InputEvent::ObjectDown, 44, {}, "Button"}};
    const std::vector<InputEvent> release = {{InputEvent::ObjectUp, 44, {}, "Button"}};
    for (long long i = 0; i < 400; ++i) {
        Frame f;
        f.number = i;
        // The remainder runs through 13 different values and then repeats: frame 0 gives 0.001 s,
        // and frame 1 has remainder 2 and gives about 0.00366 s. The deltas are uneven yet the
        // same on every run.
        f.delta = 0.001 + 0.0173 * static_cast<double>((i * 7919) % 13) / 13.0;  // 1 to 18 ms
        if (i % 37 == 5) f.input = press;
        if (i % 37 == 9) f.input = release;
        // The new size is set before the frame runs and is stored in that same frame, so the
        // replay can change size at the same step.
        if (i == 200) {
            f.width = 1000;
            f.height = 700;
            rt.screen().setSize(1000, 700);
        }
        // One Frame both drives the runtime and goes into the file. A value changed between the
        // two calls would make the recording differ from the run.
        rt.frame(f.delta, f.input);
        w.frame(f);
    }
    w.end(common::endState(rt));
    // The Writer is still alive at this point, so end() has to leave the complete recording on
    // disk.
    return read(file);
}

// An event's moment in its frame goes into the recording and comes back
// bit for bit, one stamped before the frame's start too; one at the frame's
// start writes nothing more.
TEST(Recording, EventsKeepTheirMomentInTheFrame) {
    InputEvent e{InputEvent::ObjectDown, 80, {}, "Key_Left"};
    // The three parts are the kind, the pointer and the object's name. A moment other than 0
    // becomes a fourth.
    EXPECT_EQ(encode(e).size(), 3u);
    // The negative moment lies within the one second before the frame's start that the reader
    // allows; -1.5 is refused in the table above.
    for (const double at : {0.0123456789, -0.0041}) {
        e.at = at;
        const json j = encode(e);
        EXPECT_EQ(j.size(), 4u);
        // Going through dump() and parse() tests the digits as printed, not just the value held in
        // memory.
        EXPECT_EQ(decode(json::parse(j.dump())).at, e.at);
        EXPECT_EQ(decode(json::parse(j.dump())).object, "Key_Left");
    }
}

TEST(Recording, HeadlessReplayEndsWhereTheRunEnded) {
    const std::string file = test::tempDir("record") + "/run.jsonl";
    const Recording r = recordedRun(file);
    ASSERT_TRUE(r.end);
    EXPECT_TRUE((*r.end)["store"].contains("Button.draw"));  // the clicks drew random numbers

    // No seed is set here, so the run's 4242 has to come from the recording's header.
    headless::SimOptions base;
    base.contentRoots = roots();
    base.quiet = true;
    json report = headless::replayRecording(registry(), base, r);
    EXPECT_EQ(report["replay"]["matches"], true) << report["replay"].dump(2);
    EXPECT_EQ(report["frames"], 400);
    // Presses fall on frames 5, 42 and so on up to 375, every 37 frames, and each release comes
    // four frames later, the last on 379. That makes 11 complete clicks within the 400 frames.
    EXPECT_EQ(report["store"]["Button.clicks"]["value"], 11);

    // One delta off by a millisecond: the replay says so, naming what differs.
    Recording bent = r;
    // Only the copy's delta changes; its stored end state is still that of the real run. The
    // comparison therefore has to be fine enough to notice one millisecond over 400 frames, and it
    // reports the mismatch instead of throwing.
    bent.frames[100].delta += 0.001;
    report = headless::replayRecording(registry(), base, bent);
    EXPECT_EQ(report["replay"]["matches"], false);
    EXPECT_NE(report["replay"]["differences"].dump().find("gameTime"), std::string::npos) << report["replay"].dump(2);
}

}  // namespace
}  // namespace quorest::record
