/*
 * Checks that a line of the stage script is split into who acts, what is done and an optional
 * argument, and that an incomplete or unknown one gives nothing but a warning.
 */
#include "games/rescue_dance/rescue/stage_script.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>

namespace blorvy::rescue {
namespace {

using testing::FieldsAre;
using testing::SizeIs;

TEST(StageCommand, NamesWhoActsAndMakesNoGuessesAboutTheRest) {
    EXPECT_THAT(readCommand("pux anim turn_to_charge"), testing::Optional(FieldsAre("pux", "anim", "turn_to_charge")));
    EXPECT_THAT(readCommand(" sfx  ar_tada_sfx"), testing::Optional(FieldsAre("sfx", "ar_tada_sfx", "")));
    EXPECT_THAT(readCommand("goto triumph"), testing::Optional(FieldsAre("goto", "triumph", "")));

    // Capturing starts here, so the four warnings belong to the four broken lines.
    const test::LogCapture logged;
    for (const char* broken : {"", "pux", "animal3 anim", "bee anim_queued "})
        EXPECT_FALSE(readCommand(broken)) << broken;
    EXPECT_THAT(logged.warnings, SizeIs(4));
}

} // namespace
} // namespace blorvy::rescue
