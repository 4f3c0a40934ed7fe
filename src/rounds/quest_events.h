#pragma once

namespace blorvy {

/// The texts of the message "OnQuestManagerEvent", which the round engine sends to the main camera's node, and the
/// names of the markers in its prompt queue. Besides these it sends "pauseon" and "pauseoff" around a hint,
/// "bubblestart", and "setupNextBtn"; the score board sends "bubbleend", "cloudclick" and "helpclick".
struct QuestEvents {
    using Name = const char*;

    /// Get a pack, and show the round's beginning on the board.
    static constexpr Name START_PRESENT_NEW_TARGET = "QZ_GameContact.START_PRESENT_NEW_TARGET";
    /// Let the child choose.
    static constexpr Name NEW_TARGET_PRESENTED = "QZ_GameContact.NEW_TARGET_PRESENTED";
    /// The engine is about to answer the active item itself: get a pack, and show its beginning and its end.
    static constexpr Name SCAFFOLDING_NEXT_PHONEME = "QZ_GameContact.SCAFFOLDING_NEXT_PHONEME";
    static constexpr Name CLEAR_TARGETS = "QZ_GameContact.CLEAR_TARGETS";
    /// Get a pack, all of it right, and let the child choose.
    static constexpr Name START_WARMUP = "QZ_GameContact.START_WARMUP";
    /// These two come together when the warm-up is over: get a pack.
    static constexpr Name RESUME_GAME_TARGETS = "QZ_GameContact.RESUME_GAME_TARGETS";
    static constexpr Name STOP_WARMUP = "QZ_GameContact.STOP_WARMUP";
    /// Take no more answers. Sent once.
    static constexpr Name ROUND_OVER = "QZ_GameContact.ROUND_OVER";
    /// The game may finish. Also a marker.
    static constexpr Name FLAG_GameEndSpeakOver = "QuestManager.FLAG_GameEndSpeakOver";

    static constexpr Name FLAG_GameIntroductionEnded = "QuestManager.FLAG_GameIntroductionEnded";
    static constexpr Name FLAG_startPresentNewTarget = "startPresentNewTarget";
    static constexpr Name FLAG_newTargetPresented = "newTargetPresented";
    static constexpr Name FLAG_StopWarmup = "FLAG_StopWarmup";
    /// Stands before what asks for a target, or a hint that asks again, which is dropped when the time runs out
    /// before it is said.
    static constexpr Name FLAG_QuestionBegins = "questionBegins";
};

} // namespace blorvy
