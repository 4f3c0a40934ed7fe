/*
 * Drives the curriculum from lesson start to lesson learned without any scene, by making the calls
 * that report answers, rewards and finished steps. playLesson goes through the modes of a lesson
 * and playAlphabet through the lettered steps of an alphabet lesson; both return what they played,
 * so that a test can compare the order. Between two steps nextScene either opens a new scene or
 * saves and signs in again.
 */
#pragma once

#include "curriculum/game_exit.h"
#include "support/small_course.h"

namespace blorvy::test {

/// Plays lessons through the library alone, as the scenes would play them.
class LessonPlayer : public LearnerTest {
protected:
    using C = Curriculum;

    static void nextScene(bool afterANight) { afterANight ? comeBackTomorrow() : C::Start(); }

    static void answerEveryTarget() {
        // Twenty rounds at most, so a mode that is not learned by right answers cannot hang the
        // test.
        for (int round = 0; round < 20 && !C::The->IsModeLearned(); ++round) {
            C::The->SetCurrentDataSet();
            for (const auto& target : C::Words(C::The->CurrentDataSet.Right)) C::The->Increase(target);
        }
        C::The->SetRewarded();
    }

    /// The modes played until the lesson is learned.
    static std::vector<int> playLesson(
        bool sleepsBetweenModes = false, bool movesByUpdate = false, void (*beforeAnswering)() = [] {}) {
        // Kept from the start, because the current lesson may be another one by the time this one
        // is marked as learned.
        const int lesson = PuxMain::GetLesson();
        std::vector<int> played;
        while (played.size() < 20) {
            played.push_back(PuxMain::GetModeI());
            if (C::The->Mode != "story" && C::The->itemTable(C::The->Mode)) {
                beforeAnswering();
                answerEveryTarget();
            } else {
                // A story, or a mode without an item table, has no targets to answer and gets a
                // single empty answer.
                C::The->Increase("");
            }
            // Checked before moving on, so the last mode is followed by neither a transition nor a
            // new scene.
            if (Prefs::GetInt(fmt::format("curriculum.lessonLearned.{}", lesson)) == 1) break;
            // With movesByUpdate, Transition is the fallback for when UpdateCurriculum returns
            // false.
            if (!movesByUpdate || !PlayerData::UpdateCurriculum()) C::The->Transition(false);
            nextScene(sleepsBetweenModes);
        }
        return played;
    }

    static void playAlphabetStep(char step) {
        switch (step) {
        case '0':
            for (const auto& letter : C::The->GetRewarded()) C::The->SetPainted(letter);
            return C::The->SetTrophied();
        case '1': return C::SetWorkBookFinished(C::GetCurrentWorkbookLetters());
        case '2': return C::SetGameShowFinished();
        case '3': C::The->Increase("", "levelcheck"); return;
        case '4': return C::SetLessonCheckDone();
        case '5': C::The->Increase("", "prelevelcheck"); return;
        default:
            // Any other character is itself the item: for 'a' the answer "a" is given three times
            // before the reward.
            for (int answers = 0; answers < 3; ++answers) C::The->Increase(std::string(1, step));
            C::The->SetRewarded();
        }
    }

    /// The steps played until the lesson is learned, with a blank where a group ends.
    static std::string playAlphabet(bool sleepsBetweenSteps) {
        const std::string learned = fmt::format("curriculum.lessonLearned.{}", PuxMain::GetLesson());
        std::string played;
        // The blanks count towards the 120 too.
        while (played.size() < 120) {
            if (C::The->IsModeLearned()) {
                played += ' ';
                C::EndSublesson();
            } else {
                // The character is recorded first and then played from the record; at() throws if
                // the index runs past the modes.
                played += C::GetSublessonModes().at(C::GetSublessonModeIndex());
                playAlphabetStep(played.back());
            }
            if (Prefs::GetInt(learned) == 1) break;
            nextScene(sleepsBetweenSteps);
        }
        return played;
    }
};

} // namespace blorvy::test
