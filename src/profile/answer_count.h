#pragma once

#include <string>
#include <vector>

namespace blorvy {

/// Right and wrong answers per lesson and mode number. Every change is written to the profile ("qzanswers").
class AnswerCount {
public:
    static AnswerCount& GetInstance();

    void AddAnswer(int lesson, int mode, bool right);
    /// The same, unnoticed by `CheckIfCalledAddAnswer`.
    void AddAnswer2(int lesson, int mode, bool right) { AddAnswer3(lesson, mode, right, 1); }
    /// Adds `count` answers.
    void AddAnswer3(int lesson, int mode, bool right, int count);
    /// `AddAnswer`, unless that was called since `ResetCalls`.
    void CheckIfCalledAddAnswer(int lesson, int mode, bool right);
    static void ResetCalls() { addAnswerCalled = false; }

    /// The share of right answers, 0 without any.
    double GetRate(int lesson, int mode) const;
    /// At least three in five were right.
    bool HasSuccessRate(int lesson, int mode) const;

    void Reset();
    /// Zeroes one mode of the current lesson.
    void ResetMode(int mode);

    /// Replaces the tally with the profile's; false when the profile has none.
    bool Parse();
    /// The stored form: Base64 of `GetString`.
    std::string Dump() const;
    /// The tally as JSON.
    std::string GetString() const;

    static inline bool addAnswerCalled = false;

private:
    struct Tally {
        int lesson = 0, mode = 0, right = 0, wrong = 0;
    };
    Tally& tallyOf(int lesson, int mode);
    void save() const;

    std::vector<Tally> mTallies;
};

} // namespace blorvy
