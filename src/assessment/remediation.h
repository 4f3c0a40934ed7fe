#pragma once

#include <string>

namespace blorvy {

/// The list of sounds and words that the server finds a learner should practise again, and what teaches each of them.
class Remediation {
public:
    using Text = const std::string&;

    static inline bool listArrived = false;

    /// No request goes out, so whoever waits for the list goes on at once.
    static void AskForList() { listArrived = true; }
    static bool IsListArrived() { return listArrived; }
    /// Stores the server's reply under "ltremediation", with the lesson and a progress of 0 for each item. A reply
    /// that cannot be used leaves no list.
    static void OnRemediationList(Text result);

    // No item is ever made active, so these have fixed answers.
    static std::string GetMode() { return ""; }
    static std::string GetContent() { return ""; }
    static float GetProgress() { return 1; }
    static void UpdateProgress(Text /*mode*/ = "", Text /*content*/ = "") {}

    /// Whether the text occurs in "aeiou".
    static bool isVowel(Text letters);
    /// The exercise that teaches a sound, or "".
    static std::string GetTeaching(Text phoneme);
    /// Its lesson, or -1.
    static int GetLesson(Text phoneme);
    /// The dog's song about a word, or "".
    static std::string GetSong(Text word);
};

} // namespace blorvy
