/*
 * Measures the heap that a `Transcript` adds, then looks up every baked line that has a tab, and a
 * few paths that must not be found.
 */
#include "autoplay/frame/transcript.h"

#include "engine/assets.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace blorvy::autoplay {
namespace {

size_t heapInUse() {
    const auto heap = mallinfo2();
    // glibc counts blocks that are mapped on their own, as large strings are, in `hblkhd`.
    return heap.uordblks + heap.hblkhd;
}

TEST(Transcript, KnowsTheWordsOfEveryBakedClipInLittleMoreThanTheirText) {
    const std::string baked = assets::findText("transcript").value_or("");
    ASSERT_GT(baked.size(), 100'000u) << "There is no baked content.";
    // Taken with `baked` already loaded, so that only the transcript's own memory counts.
    const size_t before = heapInUse();
    const Transcript transcript("");
    // A map of each clip's path to its words took three times the text.
    EXPECT_LT(heapInUse() - before, baked.size() * 3 / 2);

    size_t clips = 0;
    for (const std::string& line : text::lines(baked)) {
        const size_t tab = line.find('\t');
        if (tab == line.npos) continue;
        ++clips;
        // A path given twice with different words would fail here, as the later line wins.
        ASSERT_EQ(transcript.wordsOf(line.substr(0, tab)), text::trim(line.substr(tab + 1))) << line;
    }
    EXPECT_GT(clips, 10'000u);
    for (const std::string unknown : {"", "audio", "audio/words/", "zzz/no/such/clip"})
        EXPECT_EQ(transcript.wordsOf(unknown), "") << unknown;
}

} // namespace
} // namespace blorvy::autoplay
