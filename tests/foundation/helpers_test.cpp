/*
 * Checks small helpers by plain values: text and number conversion, random index pickers,
 * rotations, and which names count as modules. The cases need no scene and stand alone. Only the
 * last one works on shared state: it sets a global flag and expects the end of the learner's
 * lifetime to reset it.
 */
#include "flow/flags.h"
#include "flow/lifetime.h"
#include "foundation/basics.h"
#include "foundation/feedback.h"
#include "foundation/geometry.h"
#include "foundation/wrnd.h"

#include <gtest/gtest.h>

#include <set>

namespace blorvy {
namespace {

TEST(LogLine, DropsTrailingZerosOfTheFractionOnly) {
    EXPECT_EQ(Common::logTime(13, 45, 30, 120), "13:45:30.12");
    EXPECT_EQ(Common::logTime(8, 5, 0, 0), "08:05:00");
    EXPECT_EQ(Common::logTime(8, 5, 7, 5), "08:05:07.005");
}

TEST(Base64, RoundTripsAndRefusesMalformedText) {
    // The ñ takes two bytes in UTF-8, so the last text has six bytes and its code needs no
    // padding.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"niño!", "bmnDsW8h"}};
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(Common::EncodeBase64(text), encoded);
        EXPECT_EQ(Common::DecodeBase64(encoded), text);
    }
    for (const char* bad : {"Zg", "Z===", "Zg=a", "Zg==Zg==", "Z*g=", "Zg-_"})
        EXPECT_FALSE(Common::DecodeBase64(bad)) << bad;
}

TEST(TextHelpers, BreakLinesAndReadNumbers) {
    EXPECT_EQ(Common::BreakLine("aaa bbb ccc", 2), "aaa\nbbb\nccc");
    EXPECT_EQ(Common::BreakLine("aaa\nb ccc d", 3), "aaa\nb ccc\nd");
    // Length is counted in characters, not bytes: "ñá" is two, which does not exceed the limit of
    // 2, so the space stays.
    EXPECT_EQ(Common::BreakLine("ñá b", 2), "ñá b");
    const std::pair<const char*, int> numbers[] = {{" -12 ", -12}, {"+7", 7}, {"12a", 0}, {"2147483648", 0}, {"", 0}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(Common::TryParseInt(text), value) << text;
}

TEST(WeightedPicker, NeverRepeatsAndFavoursTheLongUnpicked) {
    WRnd picker(5);
    int fromFront = 0;
    for (int i = 0; i < 2000; ++i) {
        // Last and front are read before Get, because the pick is judged against the state it
        // started from.
        const int last = picker.Last(), front = picker.Values.front(), picked = picker.Get();
        ASSERT_NE(picked, last);
        fromFront += picked == front;
    }
    // Even picks among the four other indices would give about 500, so a count near 1000 shows
    // that the front is favoured.
    EXPECT_NEAR(fromFront, 1000, 120);
    EXPECT_EQ(WRnd().Get(3), 0);
}

TEST(WeightedPicker, DealsEveryIndexAndThenTheFirstAgain) {
    WRnd picker(5);
    for (int round = 0; round < 3; ++round) {
        std::vector<int> dealt;
        for (int i = 0; i < 5; ++i) dealt.push_back(picker.Pop());
        EXPECT_EQ(std::set(dealt.begin(), dealt.end()).size(), 5u);
        EXPECT_EQ(picker.Pop(), dealt.front());
    }
}

TEST(Geometry, BuildsARotationFromTwoAxes) {
    const Quat turn = U::ZYToQ({-1, 0, 0}, {-0.5f, 1, 0});
    EXPECT_LT(glm::distance(turn * kForward, Vec3(-1, 0, 0)), 1e-5f);
    EXPECT_LT(glm::distance(turn * kUp, kUp), 1e-5f);
    // Half of 200 degrees has a negative cosine. Of the two quaternions for this turn, the one
    // whose w is not below 0 is wanted.
    EXPECT_GE(U::MatrixToQuaternion(compose(Vec3(0), euler(0, 200, 0))).w, 0);
}

TEST(Feedback, CountsTheRewardRoomOnlyFromTheRewardBoardOfThisLearner) {
    ActivityBoardFlags::boardType = 1;
    EXPECT_TRUE(Feedback::CountsAsModule("rewardroom"));
    endLifetime(Lifetime::Learner);
    EXPECT_FALSE(Feedback::CountsAsModule("rewardroom"));
    EXPECT_TRUE(Feedback::CountsAsModule("workbook"));
    EXPECT_FALSE(Feedback::CountsAsModule("assessment"));
}

} // namespace
} // namespace blorvy
