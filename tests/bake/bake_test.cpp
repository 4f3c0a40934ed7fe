/*
 * Bakes small sources inside a temporary folder and compares what comes out: the baked files, the
 * list in .manifest and the errors. Most tests make a Bake from the fixture's settings, add jobs
 * or let named steps add them, then call run(), so each Bake starts afresh and work is carried
 * over through the output and cache folders. To tell work done from work spared, jobs append to a
 * log file that the test reads back. The tally step takes its paths from one global, which its
 * test fills before the first bake and clears at the end.
 */
#include "bake/core/cache.h"
#include "bake/core/workers.h"
#include "fixture.h"

#include <csignal>
#include <fmt/format.h>
#include <fstream>
#include <set>

namespace blorvy::bake {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

TEST(OutputFile, IsLowerCaseWithTheKindsExtensionAndStaysInside) {
    EXPECT_EQ(outputFile(Kind::Picture, "gfx/Pictures/Cat.picture"), "gfx/pictures/cat.picture.png");
    // A lone dot counts as a file name here, not as the current folder, so ".png" is added to it
    // and gives "..png".
    EXPECT_EQ(outputFile(Kind::Picture, "gfx/phonemes/."), "gfx/phonemes/..png");
    EXPECT_EQ(outputFile(Kind::Text, "Songs/Cat.XML"), "songs/cat.txt");
    // Verbatim output keeps both its capitals and its extension, unlike the other two kinds.
    EXPECT_EQ(outputFile(Kind::Verbatim, "htmlassets/Page.html"), "htmlassets/Page.html");
    // None of these names a file inside the output folder: "a/../../x" steps out of a and then
    // once more, which comes to "../x", and "a/" has no file name at all.
    for (const char* path : {"", "/etc/passwd", "../x", "a/../../x", "a/"})
        EXPECT_THROW(outputFile(Kind::Text, path), Error) << path;
}

TEST_F(BakeTest, CopiesTablesAndPages) {
    source("tables/Buckets.tsv", "a\tb\n");
    source("tables/root/boot.xml", "<boot/>");
    source("pages/Kit/Main.js", "go()");
    ASSERT_THAT(bake(), IsEmpty());
    EXPECT_EQ(output("tables/buckets.txt"), "a\tb\n");
    // What lies in tables/root/ lands at the top of the output folder, so boot.txt has no tables/
    // before it.
    EXPECT_EQ(output("boot.txt"), "<boot/>");
    EXPECT_EQ(output("htmlassets/Kit/Main.js"), "go()");
}

TEST_F(BakeTest, ListsWhatItMadeWithSizeAndChecksumAndNeverWhatWasChangedSince) {
    source("tables/Buckets.tsv", "a\tb\n");
    source("tables/root/boot.xml", "<boot/>");
    ASSERT_THAT(bake(), IsEmpty());
    // The size is in bytes: "<boot/>" has 7, and "a", tab, "b", newline make 4. Matching both
    // lines as one string also pins their order.
    EXPECT_THAT(output(".manifest"), HasSubstr("boot.txt\t7\t4f315c8a\ntables/buckets.txt\t4\t1a1194ce\n"));

    // The damaged file is not made again, since the record says that it is current, and stays listed as it was.
    writeFile(root() / "out/boot.txt", "<boot>");
    // The new text is as long as the old one, so the size stays 4 and the checksum alone shows
    // that the entry was renewed.
    source("tables/Buckets.tsv", "a\tc\n");
    ASSERT_THAT(bake(), IsEmpty());
    EXPECT_THAT(output(".manifest"), HasSubstr("boot.txt\t7\t4f315c8a\ntables/buckets.txt\t4\t030aa58f\n"));

    // A folder baked before there was a list gets one.
    std::filesystem::remove(root() / "out/.manifest");
    // The right bytes go back first, so the same line for boot.txt is due whether it is worked out
    // from the file or from the product.
    writeFile(root() / "out/boot.txt", "<boot/>");
    ASSERT_THAT(bake(), IsEmpty());
    EXPECT_THAT(output(".manifest"), HasSubstr("boot.txt\t7\t4f315c8a\ntables/buckets.txt\t4\t030aa58f\n"));
}

// The recipe decides whether a job must run. Both output folders share the cache below root(), so
// what one has made the other can take, under whatever path it asks for.
TEST_F(BakeTest, RunsAJobOncePerRecipeAcrossPathsAndCheckouts) {
    const auto runOnce = [&](const char* checkout, const std::string& recipe) {
        Settings own = settings({"tables"});
        own.output = root() / checkout;
        Bake run(own);
        const auto make = [&] {
            // The log is a file opened for appending, so calls add up across bakes, and would even
            // if a job ran in another process.
            std::ofstream(root() / "calls", std::ios::app) << recipe;
            return Product{"made from " + recipe, "noted"};
        };
        const Ticket ticket = run.add({Kind::Text, {"one"}, recipe, {}, make});
        run.add({Kind::Text, {"two"}, recipe, {}, make});
        // The note is read inside later(), during run(), not straight after add(). The callback
        // refers to run and ticket, which both live until run() has returned.
        run.later([&] { run.write(Kind::Text, "note", run.note(ticket)); });
        EXPECT_TRUE(run.run());
    };
    // The first bake calls make once for its two paths and logs "A". The second has another output
    // folder but the same recipe, so it gets files and note without a call.
    runOnce("other", "A");
    runOnce("out", "A");
    EXPECT_EQ(output("two.txt"), "made from A");
    EXPECT_EQ(output("note.txt"), "noted");

    runOnce("out", "B");
    EXPECT_EQ(output("one.txt"), "made from B");
    EXPECT_EQ(readFile(root() / "other/one.txt"), "made from A");

    // The missing file comes back from the cache: four bakes with two jobs each leave just "AB" in
    // the log.
    std::filesystem::remove(root() / "out/one.txt");
    runOnce("out", "B");
    EXPECT_TRUE(baked("one.txt"));
    EXPECT_EQ(readFile(root() / "calls"), "AB");
}

TEST_F(BakeTest, TakesAFileThatIsItsProductForThatProductAndMakesItOnlyWhenAStepNeedsIt) {
    // A bake with nothing changed looks at each baked file once, not at the cache's copy as well: here the cache is
    // emptied between bakes, and a job runs again only for a file that is missing or a note that a step reads.
    const auto bakeWith = [&](std::vector<std::string> paths, bool readsNote) {
        Bake run(settings({"tables"}));
        const auto make = [&] {
            std::ofstream(root() / "calls", std::ios::app) << "x";
            return Product{"made", "noted"};
        };
        const Ticket ticket = run.add({Kind::Text, {paths[0]}, "A", {}, make});
        for (size_t i = 1; i < paths.size(); ++i) run.add({Kind::Text, {paths[i]}, "A", {}, make});
        if (readsNote) run.later([&] { run.write(Kind::Text, "note", run.note(ticket)); });
        EXPECT_TRUE(run.run());
        // With the cache gone, the output folder is all that can spare the next bake a call.
        std::filesystem::remove_all(root() / "cache");
        // Each call adds one byte, so the size of the log is the running total.
        return std::filesystem::exists(root() / "calls") ? readFile(root() / "calls").size() : 0;
    };
    struct Case {
        std::vector<std::string> paths;
        bool readsNote;
        size_t calls; ///< so far
    };
    // The order matters, as each case starts from the files the last one left. The third makes a
    // call because two.txt is missing, and the fifth because the note is wanted though both files
    // are there; the others find all they need.
    const Case cases[] = {
        {{"one"}, false, 1},        {{"one"}, false, 1},       {{"one", "two"}, false, 2},
        {{"one", "two"}, false, 2}, {{"one", "two"}, true, 3}, {{"one", "two"}, false, 3},
    };
    for (const Case& step : cases) {
        EXPECT_EQ(bakeWith(step.paths, step.readsNote), step.calls) << step.paths.size() << step.readsNote;
        EXPECT_EQ(output("one.txt"), "made");
        if (step.readsNote) {
            EXPECT_EQ(output("note.txt"), "noted");
        }
    }
    EXPECT_EQ(output("two.txt"), "made");
}

// The recipes of a and b differ and c is written without a job, so equal bytes are all that these
// three have in common.
TEST_F(BakeTest, MakesFilesWithTheSameBytesOneFileOnTheDisk) {
    const auto bakeAll = [&] {
        Bake run(settings({"tables"}));
        // The bytes are copied into the job, since it runs after this helper has returned.
        const auto made = [](std::string bytes) { return [bytes] { return Product{bytes}; }; };
        run.add({Kind::Text, {"a"}, "A", {}, made("same")});
        run.add({Kind::Text, {"b"}, "B", {}, made("same")});
        run.write(Kind::Text, "c", "same");
        run.add({Kind::Text, {"d"}, "D", {}, made("else")});
        EXPECT_TRUE(run.run());
    };
    const auto same = [&](const char* one, const char* other) {
        // True when both paths lead to one file on the disk; two files with equal contents would
        // not do.
        return std::filesystem::equivalent(root() / "out" / one, root() / "out" / other);
    };
    bakeAll();
    EXPECT_TRUE(same("a.txt", "b.txt"));
    EXPECT_TRUE(same("a.txt", "c.txt"));
    EXPECT_FALSE(same("a.txt", "d.txt"));
    EXPECT_EQ(output("c.txt"), "same");
    EXPECT_THAT(output(".manifest"), HasSubstr("a.txt\t4\t"));
    EXPECT_THAT(output(".manifest"), HasSubstr("c.txt\t4\t"));

    // A file changed by hand since it was listed is neither linked to the others nor they to it.
    std::filesystem::remove(root() / "out/b.txt");
    // The old b.txt is removed first because writing to a shared file could change a.txt as well.
    // "sane" is as long as "same", so the size does not give the change away.
    writeFile(root() / "out/b.txt", "sane");
    std::filesystem::remove(root() / "out/c.txt");
    bakeAll();
    EXPECT_EQ(output("b.txt"), "sane");
    EXPECT_EQ(output("a.txt"), "same");
    EXPECT_TRUE(same("a.txt", "c.txt"));
}

/// A step of these tests: each source below tally/ is baked as it is, and all of them with an installed file into
/// one more; a source that says "bad" is refused. Its jobs write their names into a log.
struct Tally {
    int runs = 0;
    std::filesystem::path log;
    std::filesystem::path installed;
    std::string rewrite; ///< what a.txt becomes just before the step reads it, as an editor might save it
};
// A step is handed nothing but the Bake, so the test passes it paths and reads its count through
// this global.
Tally tally;

void bakeTally(Bake& bake) {
    ++tally.runs;
    const auto made = [](const std::string& name, const std::string& bytes) {
        // Name, bytes and log path are copied, as the job outlives the call that made it.
        return [name, bytes, log = tally.log] {
            std::ofstream(log, std::ios::app) << name << '\n';
            return Product{bytes};
        };
    };
    std::string all = tally.installed.empty() ? "" : bake.readInstalled(tally.installed);
    // This comes after the bake has begun but before the sources are read, so the step sees other
    // bytes than the bake started with.
    if (!tally.rewrite.empty()) writeFile(bake.settings().source / "tally/a.txt", tally.rewrite);
    for (const std::string& source : bake.sources("tally")) {
        const std::string bytes = bake.read(source);
        // The error does not stop the step: the bad source still gets its job and goes into the
        // sum.
        if (bytes == "bad") bake.error({"content/" + source}, "a bad tally");
        // The bytes serve as recipe too, so a source that returns to earlier contents needs no new
        // run.
        bake.add({Kind::Text, {source}, bytes, {}, made(source, bytes)});
        all += bytes;
    }
    bake.add({Kind::Text, {"all"}, all, {}, made("all", all)});
}

// Constructing this makes the step known under the name that settings({"tally"}) asks for.
const Step kTally("tally", bakeTally);

TEST_F(BakeTest, RunsNoStepWhenNothingHasChangedAndMakesAgainOnlyWhatAChangeTouches) {
    tally.log = root() / "made";
    tally.installed = root() / "installed.txt";
    writeFile(tally.installed, "i");
    const auto remove = [&](const std::string& file) { std::filesystem::remove(root() / file); };
    // Each case builds on the one before. The recipe of "all" is the installed text and then the
    // sources: "i12" at first, "i32" once a.txt is 3, "i324" with c.txt. Taking c.txt away gives
    // "i32" again, which is in the cache, so the step runs but no job does. A bake with a fault is
    // not taken as current, so the next one runs the step and reports the fault again.
    const struct {
        const char* change;
        std::function<void()> apply;
        int runs;           ///< of the step
        const char* made;   ///< the jobs that ran, by name
        const char* errors; ///< those reported
    } cases[] = {
        {"the first bake", [&] { source("tally/a.txt", "1"), source("tally/b.txt", "2"); }, 1,
         "all tally/a.txt tally/b.txt", ""},
        {"nothing", [] {}, 0, "", ""},
        {"a source written again with the same bytes", [&] { source("tally/a.txt", "1"); }, 0, "", ""},
        {"a source", [&] { source("tally/a.txt", "3"); }, 1, "all tally/a.txt", ""},
        {"nothing", [] {}, 0, "", ""},
        {"a source added", [&] { source("tally/c.txt", "4"); }, 1, "all tally/c.txt", ""},
        {"that source taken away", [&] { remove("content/tally/c.txt"); }, 1, "", ""},
        {"a baked file taken away", [&] { remove("out/tally/b.txt"); }, 1, "", ""},
        {"a baked folder taken away", [&] { std::filesystem::remove_all(root() / "out/tally"); }, 1, "", ""},
        {"the record of baked files", [&] { remove("out/.manifest"); }, 1, "", ""},
        {"nothing", [] {}, 0, "", ""},
        {"the installed file", [&] { writeFile(tally.installed, "j"); }, 1, "all", ""},
        {"a source, and again while the bake runs", [&] { source("tally/a.txt", "6"), tally.rewrite = "5"; }, 1,
         "all tally/a.txt", ""},
        {"that source, back to what it was when that bake began",
         [&] { tally.rewrite.clear(), source("tally/a.txt", "6"); }, 1, "all tally/a.txt", ""},
        {"a source with a fault", [&] { source("tally/b.txt", "bad"); }, 1, "all tally/b.txt", "a bad tally"},
        {"nothing, after the fault", [] {}, 1, "", "a bad tally"},
        {"the fault mended", [&] { source("tally/b.txt", "2"); }, 1, "", ""},
        {"nothing", [] {}, 0, "", ""},
    };
    for (const auto& step : cases) {
        step.apply();
        const int runs = tally.runs;
        Bake run(settings({"tally"}));
        EXPECT_EQ(run.run(), *step.errors == 0) << step.change;
        EXPECT_EQ(tally.runs - runs, step.runs) << step.change;
        // The set sorts the names, so the order in which jobs finish does not matter.
        std::set<std::string> made;
        if (std::filesystem::exists(tally.log))
            for (const std::string& name : split(readFile(tally.log), '\n'))
                if (!name.empty()) made.insert(name);
        // The log must go before the next case, or its jobs would be counted there too.
        remove("made");
        EXPECT_EQ(join({made.begin(), made.end()}, " "), step.made) << step.change;
        EXPECT_EQ(join(run.errors(), ""), *step.errors ? "content/tally/b.txt: error: a bad tally" : "") << step.change;
        // Whatever the bake did, what it leaves is what the sources say.
        for (const char* name : {"a", "b"})
            EXPECT_EQ(output(fmt::format("tally/{}.txt", name)),
                      readFile(root() / fmt::format("content/tally/{}.txt", name)))
                << step.change;
        EXPECT_THAT(output(".manifest"), HasSubstr("tally/a.txt\t1\t")) << step.change;
    }
    // Later tests in this program must not find paths into this test's temporary folder.
    tally = {};
}

TEST_F(BakeTest, RemovesOnlyItsOwnStaleFiles) {
    OutputFolder first(root() / "out");
    first.write("old/gone.txt", "1", "x");
    first.write("kept.txt", "2", "x");
    first.save();
    writeFile(root() / "out/by-hand.txt", "x");

    // A second OutputFolder knows of the first one's files through what save() recorded. The
    // predicate turns down by-hand.txt as well, but that file is in no record and so stays.
    OutputFolder(root() / "out").removeStale([](const std::string& file) { return file == "kept.txt"; });
    // The folder goes too, once its last file is removed.
    EXPECT_FALSE(baked("old"));
    EXPECT_TRUE(baked("kept.txt"));
    EXPECT_TRUE(baked("by-hand.txt"));
}

TEST(Workers, ReportAThrowOrACrashAndDoTheRest) {
    const auto failures = runInWorkers(5, 1, [](size_t index) {
        if (index == 1) throw Error("bad");
        // SIGKILL cannot be caught, so the crash has to be reported from outside the process that
        // ran the job.
        if (index == 2) std::raise(SIGKILL);
    });
    EXPECT_THAT(failures, ElementsAre(testing::Pair(1, "bad"), testing::Pair(2, HasSubstr("crashed"))));
}

TEST_F(BakeTest, NamesFileAndLineOfEveryFaultAndBakesTheRest) {
    source("script/a.tsv", "# lines\n"
                           "sfx/a\tcoach\t<0.1>\n"
                           "sfx/A\tcoach\t<0.2>\n"
                           "sfx/b\tnobody\tHi\n"
                           "sfx/c\tcoach\t{k qq t}\n"
                           "sfx/d\tcoach\tFar too much to say in so little time\t\t\tmost=0.3\n");
    source("effects/a.score", "= sfx/e\ntempo 90\npiano: C4 H4\n");
    source("pictures/a.svgs", "= gfx/a 8x8\n<rect>\n= gfx/b 8x8 : nonesuch\n");
    EXPECT_THAT(bake(), testing::UnorderedElementsAre(
                            "content/script/a.tsv:3: error: \"sfx/a\" is already defined (content/script/a.tsv:2)",
                            StartsWith("content/script/a.tsv:4: error: unknown speaker"),
                            StartsWith("content/script/a.tsv:5: error: unknown phone \"qq\""),
                            StartsWith("content/script/a.tsv:6: error: sfx/d: too long"),
                            StartsWith("content/effects/a.score:3: error: \"H4\""),
                            StartsWith("content/pictures/a.svgs:1: error: gfx/a:"),
                            StartsWith("content/pictures/a.svgs:3: error: there is no picture of \"nonesuch\"")));
    // One good entry is baked although four others in its source have faults.
    EXPECT_TRUE(baked("sfx/a.ogg"));
    EXPECT_FALSE(baked("sfx/d.ogg"));
}

} // namespace
} // namespace blorvy::bake
