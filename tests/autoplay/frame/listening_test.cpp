/*
 * Feeds short scripts of spoken clips to a `Listening` and checks the faults that it reports as
 * text. Helpers turn rows of clips into calls in time order: `beginScene` before the first `add`,
 * then `finish` before `faults` is read. One helper plays a plain scene, one adds the learner's
 * language and a question on the screen, and one plays several voices that may overlap or stop
 * early. A `Listening` is made anew for each script, so nothing carries over between cases. Tables
 * of faults expect exactly one fault for each row, so an extra fault fails a row as surely as a
 * missing one.
 */
#include "autoplay/frame/listening.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace blorvy::autoplay {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Rows fill the fields by position and may stop early, so the order of the fields matters: `start`
// and `length` are both doubles, and swapping them would still compile.
struct Said {
    std::string words;
    // Seconds from the beginning of the script. `length` is a duration, to which the helpers add
    // `start`: {"rip", 4.3, 0.5} is heard until 4.8.
    double start, length;
    // The default is neither a word nor a sound by its path, so a row whose kind of clip matters
    // has to give its own.
    std::string path = "sfx/coach/line";
    // False leaves the clip's name out of the set that `faultsHeard` builds, unless another
    // captioned clip in the row has the same key.
    bool captioned = true;
};

/// `skipAt` is a touch after the last clip began, which ends the scene.
std::vector<std::string> faultsHeard(const std::vector<Said>& clips, double lastTouch = -1e9, double skipAt = -1e9) {
    std::set<std::string> captioned;
    // The set is filled before the first clip is added, because the constructor takes it whole. A
    // caption therefore counts wherever its clip stands in the script.
    for (const Said& clip : clips)
        if (clip.captioned) {
            // The folder stays in the key for these two kinds, so a sound and a word with the same
            // file name are kept apart. "coachwords/" does not match "/words/", as no slash stands
            // before its "words".
            const bool isSound = clip.path.find("lettersounds/") != std::string::npos;
            const bool isWord = clip.path.find("/words/") != std::string::npos;
            // "sfx/coach/lettersounds/m_camp" gives "lettersounds/m_camp", "viru/rhc/words/sb_mat"
            // gives "words/sb_mat", and "sfx/coach/coachwords/cwords_cone" gives just
            // "cwords_cone". The Korean clip of "cone" has that last key too, so it is covered by
            // the English caption even when its own row says false. A path without a slash is kept
            // whole, since `npos + 1` is 0.
            captioned.insert((isSound  ? "lettersounds/"
                              : isWord ? "words/"
                                       : "") +
                             clip.path.substr(clip.path.rfind('/') + 1));
        }
    // The pair is given both ways round, so either word may come first. "hot is the opposite of"
    // is expected to pass with "cold" and to be a fault with "night". The second list holds parts
    // of words, such as "fid" and "gle", which the cases then have called sounds.
    Listening listening({{"hot", "cold"}, {"cold", "hot"}}, {"fid", "gle", "less", "camp"}, captioned);
    // The expectations look for "Snowboard: " before the kind, so a fault has to name its scene
    // without the part in brackets.
    listening.beginScene("Snowboard (lesson 5, rhyme)");
    // Each clip gets the same `lastTouch`, even one that starts before it. A value far in the past
    // stands for no touch at all, and one far in the future for a child who has just touched
    // whenever a clip starts.
    for (const Said& clip : clips)
        listening.add({clip.path, clip.words, clip.start, clip.start + clip.length}, lastTouch);
    // Another scene begins so that the first one ends with whatever was left open in it. The fault
    // must still be put down to Snowboard, not to the scene that follows.
    listening.beginScene("ActivityBoard (lesson 5, rhyme)", skipAt);
    listening.finish();
    return listening.faults();
}

TEST(Listening, NotesWhatATeacherWouldCorrect) {
    // The times carry the meaning. Clips about 0.1 seconds apart are parts of one sentence, as
    // "The first sound in", "ant", "is". An overlap is a cut: "Let's build some words!" lasts
    // until 5, and "Find the letter" starts at 3. Several rows reach the same kind by different
    // ways, so that a change to one way shows up. In the row of "hugged", the Spanish meaning has
    // the same file name as the English word and is no repeat; "lugged", said twice by the same
    // clip, is.
    const std::pair<std::vector<Said>, std::string> cases[] = {
        {{{"All of these words end with", 0, 2}, {"Find the first sound in the word", 2.2, 2}, {"rip", 4.3, 0.5}},
         "an opening that runs into the next sentence"},
        {{{"That is the word for", 0, 1.5}, {"Time is up!", 1.6, 1}}, "an opening that runs into the next sentence"},
        {{{"Find the letter that makes the sound", 0, 2}}, "a sentence left unfinished"},
        {{{"Let's build some words! Put the sounds together.", 0, 5}, {"Find the letter", 3, 1}, {"b", 4.1, 0.4}},
         "a sentence cut by another"},
        {{{"hot", 0, 0.5}, {"is the opposite of", 0.6, 1}, {"night", 1.7, 0.5}}, "a false opposite"},
        {{{"The first sound in", 0, 1}, {"fiddle", 1.1, 0.5}, {"is", 1.7, 0.3}, {"fid", 2.1, 0.4}},
         "a part of a word called a sound"},
        {{{"That letter makes the sound", 0, 1.5}, {"gle", 1.6, 0.4}}, "a part of a word called a sound"},
        {{{"Find the word", 0, 1}, {"alto", 1.1, 0.5, "sfx_es/coach/coachwords/cwords_tall"}},
         "a prompt that asks for a word in the home language"},
        {{{"Busca la palabra", 0, 1, "sfx_es/coach/line"}, {"alto", 1.1, 0.5, "sfx_es/coach/coachwords/cwords_tall"}},
         "a prompt that asks for a word in the home language"},
        {{{"I will say a word, and you find its sounds, one at a time.", 0, 3},
          {"We are looking for the word", 10, 1.5},
          {"camp", 11.6, 0.5, "sfx/coach/lettersounds/m_camp"}},
         "a part of a word called a sound"},
        {{{"The first part of", 0, 1},
          {"camping", 1.1, 0.6},
          {"says", 1.8, 0.3},
          {"camp", 2.2, 0.4, "sfx/coach/lettersounds/m_camp"},
          {"The last sound in", 10, 1},
          {"camping", 11.1, 0.6},
          {"is", 11.8, 0.3},
          {"ing", 12.2, 0.4, "sfx/coach/lettersounds/m_ing"}},
         "a part of a word called a sound"},
        {{{"The first sound in", 0, 1},
          {"ant", 1.1, 0.4, "sfx/coach/coachwords/cwords_ant"},
          {"Time is up!", 1.6, 1},
          {"is", 2.7, 0.3},
          {"/ae/", 3.1, 0.3, "sfx/coach/lettersounds/c_ae"}},
         "a sentence cut in two"},
        {{{"Welcome back to the pool!", 0, 1.5}, {"Welcome back to the pool!", 600, 1.5}},
         "a welcome back said again in one sitting"},
        {{{"¡Aquí estamos otra vez en la piscina!", 0, 2, "sfx_es/coach/line"},
          {"¡Aquí estamos otra vez en la piscina!", 900, 2, "sfx_es/coach/line"}},
         "a welcome back said again in one sitting"},
        {{{"cone", 0, 0.5, "sfx/coach/coachwords/cwords_cone"},
          {"cone", 0.6, 0.5, "sfx/coach/coachwords/cwords_cone"},
          {"nose", 1.2, 0.5, "sfx/coach/coachwords/cwords_nose"}},
         "a word said twice in a row"},
        {{{"All of these words end with", 0, 1.5},
          {"ugged", 1.6, 0.5, "sfx/coach/lettersounds/c_ugged"},
          {"hugged", 2.2, 0.5, "sfx/coach/coachwords/cwords_hugged"},
          {"abrazó", 2.8, 0.5, "sfx_es/coach/coachwords/cwords_hugged"},
          {"lugged", 3.4, 0.5, "sfx/coach/coachwords/cwords_lugged"},
          {"lugged", 4, 0.5, "sfx/coach/coachwords/cwords_lugged"}},
         "a word said twice in a row"},
        {{{"Find the letter", 0, 1}, {"b", 1.1, 0.4, "sfx/coach/letternames/m_b", false}},
         "a caption that leaves out what its clip says"},
        {{{"Beautiful! That is the letter", 0, 2}, {"a", 2.1, 0.4, "sfx/c_a", false}, {"Can you pop it?", 2.6, 1}},
         "a caption that leaves out what its clip says"},
        {{{"Your next book is called", 0, 2}, {"A Mat for Sam", 2.1, 1.5, "viru/rhc/words/sb_mat", false}},
         "a caption that leaves out what its clip says"},
        {{{"At the end of a word, the letters d g e say /jh/.", 0, 3, "soundfix/lines/4b0c"},
          {"Now read them with me.", 20, 1.5, "sfx/page_together"},
          {"At the end of a word, the letters d g e say /jh/.", 30, 3, "soundfix/lines/4b0c"}},
         "a teaching page that explains again what it has just explained"},
    };
    // All rows fail at the same statement, so the kind is printed to tell which one it was.
    for (const auto& [clips, kind] : cases)
        EXPECT_THAT(faultsHeard(clips), ElementsAre(HasSubstr("Snowboard: " + kind))) << kind;
}

/// A question stands on the screen from `from` until `to`.
struct Shown {
    // Both default to a time after any clip in the tables, so a row with {} never has a question
    // on its screen.
    double from = 1e9, to = 1e9;
};

/// What a learner of `language` hears, one clip after another; the child touches the screen at `touch`.
std::vector<std::string> faultsHeardBy(const std::string& language, const std::vector<Said>& clips, Shown question = {},
                                       double touch = -1e9) {
    // No opposites, parts of words or captions are given here, so `captioned` has no effect on a
    // row played by this helper.
    Listening listening({}, {});
    // Set before the scene and its first clip, so that the whole script is judged for one learner.
    listening.setLanguage(language);
    listening.beginScene("gokart_02 (lesson 25, phoneme)");
    // Each turns true once and stays so, which keeps a question from being shown or taken down
    // again at every later clip.
    bool asked = false, answered = false;
    for (const Said& clip : clips) {
        // `std::exchange` hands back the old value and stores the new one, which the right side of
        // `&&` then reads, so the condition holds just at the first clip that starts at or after
        // `from`. With {2, 8} and clips at 0 and 20, nothing happens at 0; at 20 the question is
        // shown with its own time, 2, and not the clip's.
        if (!std::exchange(asked, asked || clip.start >= question.from) && asked)
            listening.showDialog("Are you sure you want to leave?", question.from);
        // An empty text takes the question down. This has to come after the showing, since both
        // may fall due at the same clip: with {2, 8} and a clip at 20, the question opens at 2 and
        // closes at 8 before that clip is added. With a last clip at 3.1 it is still open when the
        // script ends.
        if (!std::exchange(answered, answered || clip.start >= question.to) && answered)
            listening.showDialog("", question.to);
        // A clip that starts before the touch must not know of it. With a touch at 6, the clips at
        // 0 and 1.1 are added with none, and those at 9 and 10.1 with 6. `faultsHeard` differs
        // here, as it gives its touch to every clip.
        listening.add({clip.path, clip.words, clip.start, clip.start + clip.length},
                      clip.start >= touch ? touch : -1e9);
    }
    listening.finish();
    return listening.faults();
}

// Rows pair a learner's language with clips whose paths and words show another, and also cover
// prompts after the time is up, questions nobody says and blends called one sound. Each expects
// its one fault under "gokart_02".
TEST(Listening, NotesWhatALearnerOfTheLanguageWouldNotHear) {
    // Comes after the prompt in its row, whereas the Spanish row has its closing line before the
    // prompt. Both expect the same fault, so the prompt is wrong on either side of the end of the
    // game.
    const std::string kEnd = "That's the end of this game.";
    // `kind` stands last, so a row without a question still has to write {} in its place.
    const struct {
        std::string language;
        std::vector<Said> clips;
        Shown question;
        std::string kind;
    } cases[] = {
        {"es",
         {{"¡Aquí estamos otra vez en la piscina!", 0, 2, "sfx_es/coach/intropool_1.27_1"},
          {"Find the word joker. That joker makes us laugh. Joker.", 2.2, 5, "sfx/coach/new_assessment_level10_joker"}},
         {},
         "a line in another language than the learner's"},
        {"en",
         {{"Busca la palabra", 0, 1, "sfx_es/coach/assess_coach_inst_new_1_word"},
          {"joker", 1.1, 0.5, "sfx/coach/coachwords/cwords_joker"}},
         {},
         "a line in another language than the learner's"},
        {"en",
         {{"Good thinking!", 0, 1},
          {"Time is up!", 1.1, 1, "sfx/coach/times_up"},
          {"Find the letter", 2.2, 1},
          {"d", 3.3, 0.4, "sfx/coach/letternames/c_d"},
          {kEnd, 4, 2}},
         {},
         "a prompt after the time is up"},
        {"es",
         {{"¡Se acabó el tiempo!", 0, 1, "sfx_es/coach/times_up"},
          {"Aquí termina este juego.", 1.1, 1, "sfx_es/coach/end"},
          {"Busca la letra", 5, 1, "sfx_es/coach/find"},
          {"d", 6.1, 0.4, "sfx/coach/letternames/c_d"}},
         {},
         "a prompt after the time is up"},
        {"en",
         {{"Now we can play!", 0, 3}, {"Pick a toy.", 20, 1}},
         {2, 8},
         "a question on the screen that is never said"},
        {"en",
         {{"The first sound in", 0, 1},
          {"crow", 1.1, 0.5, "sfx/coach/coachwords/cwords_crow"},
          {"is", 1.7, 0.3},
          {"/kr/", 2.1, 0.4, "sfx/coach/lettersounds/c_cr"}},
         {},
         "a blend called a sound"},
        {"es",
         {{"Busca el primer sonido de la palabra", 0, 2, "sfx_es/coach/coach_build_second_1"},
          {"stop", 2.1, 0.5, "sfx/coach/coachwords/cwords_stop"},
          {"/st/", 10, 0.4, "sfx/coach/lettersounds/c_st"},
          {"op", 10.5, 0.4, "sfx/coach/lettersounds/c_op"},
          {"stop", 11, 0.5, "sfx/coach/coachwords/cwords_stop"}},
         {},
         "a blend called a sound"},
        {"en",
         {{"Let's practice the sound", 0, 1.5}, {"/st/", 1.7, 0.4, "sfx/coach/lettersounds/c_st"}},
         {},
         "a blend called a sound"},
    };
    for (const auto& [language, clips, question, kind] : cases)
        EXPECT_THAT(faultsHeardBy(language, clips, question), ElementsAre(HasSubstr("gokart_02: " + kind))) << kind;
}

// Many rows are near twins of the faults above and mark where a rule stops. "/st/" after "the
// sound" is a fault, but it passes after "the sounds"; "/sh/" and the "/ks/" of x pass as one
// sound. A question shown from 2 passes when a line at 3.1 asks it in other words. A prompt passes
// after a "Time is up!" that goes on to finish the word.
TEST(Listening, LetsWhatTheLearnerShouldHearPass) {
    // `question` stands last here, so most rows leave it out and get a `Shown` that never opens.
    const struct {
        std::string language;
        std::vector<Said> clips;
        Shown question;
    } cases[] = {
        // The English word, and its meaning in the learner's language.
        {"es",
         {{"Busca la palabra hopped. La rana saltó al estanque. Hopped.", 0, 5,
           "sfx_es/coach/new_assessment_level10_hopped"}}},
        // Korean learners hear English speech, with subtitles of their own.
        {"ko",
         {{"Find the word", 0, 1, "sfx/coach/assess_coach_inst_new_1_word"},
          {"joker", 1.1, 0.5, "sfx/coach/coachwords/cwords_joker"}}},
        // An English book is read in English.
        {"es", {{"The cat sat on the mat.", 0, 3, "sfx_en/sgs/stories/03/page_1"}}},
        // Nobody has signed in yet.
        {"", {{"Welcome to Blorvy Puxes! Ask a grown-up to help you log in.", 0, 3, "sfx/startup/welcome"}}},
        {"en",
         {{"Time is up! But let's finish this word.", 0, 2, "sfx/coach/times_up_bonus"},
          {"Find the letter", 3, 1},
          {"t", 4.1, 0.4, "sfx/coach/letternames/c_t"}}},
        {"en",
         {{"Find the letter", 0, 1},
          {"d", 1.1, 0.4, "sfx/coach/letternames/c_d"},
          {"Time is up!", 3, 1, "sfx/coach/times_up"}}},
        {"en",
         {{"Now we can play!", 0, 3}, {"Do you want to go back to your lesson? Your play time will end.", 3.1, 4}},
         {2, 8}},
        {"en",
         {{"Find the first sound in the word", 0, 2},
          {"sand", 2.1, 0.5, "sfx/coach/coachwords/cwords_sand"},
          {"/st/", 10, 0.4, "sfx/coach/lettersounds/c_st"},
          {"/s/", 12, 0.4, "sfx/coach/lettersounds/c_s"}}},
        {"en",
         {{"Find the first sounds in the word", 0, 2},
          {"crow", 2.1, 0.5, "sfx/coach/coachwords/cwords_crow"},
          {"/kr/", 10, 0.4, "sfx/coach/lettersounds/c_cr"}}},
        {"en", {{"Let's practice the sounds", 0, 1.5}, {"/st/", 1.7, 0.4, "sfx/coach/lettersounds/c_st"}}},
        {"en", {{"Let's practice the sound", 0, 1.5}, {"/sh/", 1.7, 0.4, "sfx/coach/lettersounds/c_sh"}}},
        {"en",
         {{"The letter", 0, 1},
          {"x", 1.1, 0.4},
          {"makes the sound", 1.6, 1},
          {"/ks/", 2.7, 0.4, "sfx/coach/lettersounds/c_x"}}},
        // A word of a list whose meaning is spelled the same.
        {"es",
         {{"teacups", 0, 0.6, "sfx/coach/coachwords/cwords_teacups"},
          {"tazas", 0.7, 0.5, "sfx_es/coach/coachwords/cwords_teacups"},
          {"idea", 1.3, 0.5, "sfx/coach/coachwords/cwords_idea"},
          {"idea", 1.9, 0.5, "sfx_es/coach/coachwords/cwords_idea"}}},
    };
    // These rows have no kind to print, so the words of the first clip tell which one failed.
    for (const auto& [language, clips, question] : cases)
        EXPECT_THAT(faultsHeardBy(language, clips, question), IsEmpty()) << clips.front().words;
    // The child starts the game again after the time is up.
    EXPECT_THAT(faultsHeardBy("en",
                              {{"Time is up!", 0, 1, "sfx/coach/times_up"},
                               {"That's the end of this game.", 1.1, 2},
                               {"Find the letter", 9, 1},
                               {"d", 10.1, 0.4, "sfx/coach/letternames/c_d"}},
                              {}, 6),
                IsEmpty());
}

// The counterpart of the table of faults for `faultsHeard`: the same openings, completed by
// something that fits them. "Find the beginning that says" may end in "un", because a beginning is
// not called a sound. "sound" may follow "Find the word", as its path makes it a word to find.
TEST(Listening, LetsWholeAndTrueSentencesPass) {
    const std::vector<Said> cases[] = {
        {{"The first sound in", 0, 1}, {"ant", 1.1, 0.5}, {"is", 1.7, 0.3}, {"/ae/", 2.1, 0.4}},
        {{"hot", 0, 0.5}, {"is the opposite of", 0.6, 1}, {"cold", 1.7, 0.5}},
        {{"Find the beginning that says", 0, 1.5}, {"un", 1.6, 0.4}},
        {{"That is the word for", 0, 1}, {"perro", 1.1, 0.5, "sfx_es/coach/coachwords/cwords_dog"}},
        {{"Your next book is called", 0, 1.5}, {"A Mat for Sam", 1.6, 1}},
        {{"Let's say the sound", 0, 1}, {"/k/", 1.1, 0.4}, {"together.", 1.6, 0.5}},
        {{"Find the letters that make the sound", 0, 1.5}, {"ink", 1.6, 0.4, "sfx/coach/lettersounds/c_ink"}},
        {{"Find the word", 0, 1}, {"sound", 1.1, 0.4, "sfx/coach/coachwords/cwords_sound"}},
        {{"I will say a word, and you find its sounds, one at a time.", 0, 3},
         {"Find the letter that makes the first sound in", 10, 2},
         {"pen", 12.1, 0.4, "sfx/coach/coachwords/cwords_pen"},
         {"/p/", 13.5, 0.3, "sfx/coach/lettersounds/c_p"}},
        {{"The last sound in", 0, 1},
         {"king", 1.1, 0.4},
         {"is", 1.6, 0.3},
         {"ing", 2, 0.4, "sfx/coach/lettersounds/m_ing"}},
        {{"I will say a word, and you find its parts, one at a time.", 0, 3},
         {"Now find the ending that says", 10, 1.5},
         {"ing", 11.6, 0.4, "sfx/coach/lettersounds/m_ing"}},
        // Said slowly, then at its speed; a word in the home language after its caption, which has none of its own.
        {{"/k/ /ow/ /n/", 0, 1.5},
         {"cone", 1.6, 0.8, "sfx/coach/quovwords/mwords_cone_long"},
         {"cone", 2.5, 0.5, "sfx/coach/quovwords/mwords_cone"}},
        {{"Find the word for", 0, 1},
         {"cone", 1.1, 0.5, "sfx/coach/coachwords/cwords_cone"},
         {"원뿔", 1.7, 0.5, "sfx_kr/coach/coachwords/cwords_cone", false}},
        // The ball names its word as it bounces, straight after the prompt; the story reads its sentences on.
        {{"Find the word", 0, 1},
         {"farm", 1.1, 0.5, "sfx/coach/quovwords/mwords_farm"},
         {"farm", 1.7, 0.5, "sfx/coach/coachwords/cwords_farm"},
         {"farm", 2.3, 0.5, "sfx/coach/coachwords/cwords_farm"}},
        {{"Find the word", 0, 1},
         {"grapes", 1.1, 0.5, "sfx/coach/quovwords/mwords_grapes"},
         {"grapes", 1.7, 0.5, "sfx/coach/coachwords/cwords_grapes"},
         {"lake", 2.3, 0.5, "sfx/coach/coachwords/cwords_lake"}},
        // A sound that a page asks for is spelt by its phones, and has no caption.
        {{"Tap the one that says", 0, 1.5}, {"{y uw1}", 1.6, 0.5, "soundfix/words/_fafc1c", false}},
        {{"Mom", 0, 0.4, "viru/tot/words/mom"},
         {"lifts", 0.5, 0.4, "viru/tot/words/lifts"},
         {"Dot", 1, 0.4, "viru/tot/words/dot"},
         {"Dot", 1.5, 0.4, "viru/tot/words/dot"}},
    };
    for (const auto& clips : cases) EXPECT_THAT(faultsHeard(clips), IsEmpty()) << clips.front().words;
}

TEST(Listening, LeavesToTheChildWhatItCutShortOrAnswered) {
    // The line lasts until 5 and is cut at 3, which is a fault in the table above. Here the touch
    // at 2.5 lies between its start and the cut, so the child is taken to have caused it.
    EXPECT_THAT(faultsHeard({{"Let's build some words! Put the sounds together.", 0, 5}, {"Yes!", 3, 1}}, 2.5),
                IsEmpty());
    // The opening ends at 1.5 and the touch comes at 2.1, after 0.6 seconds of silence and before
    // the reply at 2.3. The child has answered, so the sentence need not be finished.
    EXPECT_THAT(faultsHeard({{"hot is the opposite of", 0, 1.5}, {"Not that one.", 2.3, 1}}, 2.1), IsEmpty());
    // A film skipped while its sentence waits for the title.
    EXPECT_THAT(faultsHeard({{"It's time for a new lesson! Your next book is called", 0, 3}}, -1e9, 3.1), IsEmpty());
    // A skip while the sentence is under way does not excuse leaving it unfinished.
    EXPECT_THAT(
        faultsHeard(
            {{"All of these words end with", 0, 2}, {"Find the first sound in the word", 2.2, 2}, {"rip", 4.3, 0.5}},
            2.1),
        ElementsAre(HasSubstr("an opening that runs into the next sentence")));
}

// The first start knows nobody, and welcomes in English; the learner who signs in meanwhile is Spanish.
TEST(Listening, JudgesTheLanguageOfALineByTheLearnerWhenItWasSaid) {
    // Driven directly, because `faultsHeardBy` keeps one language for the whole script and this
    // case changes it between two clips.
    Listening listening({}, {});
    listening.beginScene("StartScreen");
    // `add` takes the end of a clip and not its length: this one lasts from 0 to 4, and the
    // Spanish one below from 4.1 to 8.
    listening.add({"sfx/login_intro", "Welcome to Blorvy Puxes! Ask a grown-up to help you log in.", 0, 4}, -1e9);
    // No language is set before this. If lines were judged by the language known at the end, the
    // English welcome would be held against a Spanish learner.
    listening.setLanguage("es");
    listening.add({"sfx_es/puxselection_intro", "Toca el pux que lleva tu nombre. Luego toca el botón verde.", 4.1, 8},
                  -1e9);
    listening.finish();
    EXPECT_THAT(listening.faults(), IsEmpty());
}

TEST(Listening, WelcomesBackOnceForEachStartOfTheGame) {
    Listening listening({}, {});
    listening.beginScene("assessment (lesson 1, capital)");
    listening.add({"sfx/coach/intropool", "Welcome back to the pool!", 0, 1.5}, -1e9);
    // Without this the second welcome is a fault: the first table has the same words at 0 and 600
    // and expects "a welcome back said again in one sitting".
    listening.restart();
    // The title is the same as before, so the restart is all that sets the two welcomes apart, and
    // not a change of scene.
    listening.beginScene("assessment (lesson 1, capital)");
    listening.add({"sfx/coach/intropool", "Welcome back to the pool!", 600, 601.5}, -1e9);
    listening.finish();
    EXPECT_THAT(listening.faults(), IsEmpty());
}

// The same eight sayings are played at two speeds, and once more without a touch, so that the
// count, the time and the child's activity are each seen to matter.
TEST(Listening, NotesALineSaidEightTimesInTwoMinutes) {
    std::vector<Said> often, now_and_then;
    for (int i = 0; i < 8; ++i) {
        // Starts run from 0 to 70, so all eight fall within the two minutes.
        often.push_back({"Read this page. Then tap the button.", i * 10.0, 3});
        // Starts run from 0 to 140, so no stretch of two minutes holds more than seven of them.
        now_and_then.push_back({"Read this page. Then tap the button.", i * 20.0, 3});
    }
    // The child goes on playing, and hears the same line over and over.
    constexpr double kJustTouched = 1e9;
    // The touch is later than every clip, so each one is added as if the child had just acted. The
    // last expectation plays the same list with no touch and finds nothing.
    EXPECT_THAT(faultsHeard(often, kJustTouched),
                ElementsAre(HasSubstr("eight times in two minutes: \"Read this page. Then tap the button.\"")));
    // The touch is kept, so the wider spacing alone has to account for the empty list.
    EXPECT_THAT(faultsHeard(now_and_then, kJustTouched), IsEmpty());
    // A reminder to a child who does nothing is the child's doing.
    EXPECT_THAT(faultsHeard(often), IsEmpty());
}

TEST(Listening, HearsAnOpeningThatEndsInAnotherWordAsAnotherSentence) {
    // Each language leaves its sentences open on words of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"That is the word for", "sfx/coach/coachwords/cwords_"},
        {"Esa palabra significa", "sfx_es/coach/coachwords/cwords_"},
        {"The last sound in the name", "sfx/coach/coachwords/cwords_"},
        {"El último sonido del nombre", "sfx/coach/coachwords/cwords_"},
    };
    // Without a touch the repeats would be excused as reminders, and the test would pass even if
    // openings were counted by themselves.
    constexpr double kJustTouched = 1e9;
    for (const auto& [opening, words] : cases) {
        std::vector<Said> often;
        // Eight rounds in 70 seconds: an opening counted without its word would reach the limit.
        for (int i = 0; i < 8; ++i) {
            // Ends at 1.5, and its word starts 0.1 seconds later, close enough to be heard as the
            // end of the same sentence.
            often.push_back({opening, i * 10.0, 1.5, "sfx/coach/opening"});
            // Even rounds end in "stop" and odd ones in "top", so each whole sentence is said four
            // times, half of what makes a fault. `words` is the beginning of a path:
            // "sfx/coach/coachwords/cwords_" becomes "sfx/coach/coachwords/cwords_stop".
            often.push_back({i % 2 ? "top" : "stop", i * 10.0 + 1.6, 0.5, words + (i % 2 ? "top" : "stop")});
        }
        EXPECT_THAT(faultsHeard(often, kJustTouched), IsEmpty()) << opening;
    }
}

TEST(Listening, LetsTheChildHearAgainWhatItTouched) {
    // A page that the child asked for again explains itself again.
    EXPECT_THAT(faultsHeard({{"At the end of a word, the letters d g e say /jh/.", 0, 3, "soundfix/lines/4b0c"},
                             {"At the end of a word, the letters d g e say /jh/.", 30, 3, "soundfix/lines/4b0c"}},
                            10),
                IsEmpty());
    // The letter that the child touched is said back to it.
    EXPECT_THAT(faultsHeard({{"Find the letter", 0, 1},
                             {"b", 1.1, 0.4, "sfx/coach/letternames/c_b"},
                             {"b", 1.8, 0.4, "sfx/coach/letternames/m_b"}},
                            1.6),
                IsEmpty());
}

/// A clip and the voice that says it; `cutAt` is when it falls silent before its end, stopped or `paused`.
struct Voiced {
    std::string words;
    double start, length;
    // An index into the four voices of `faultsOfVoices`, so it has to be from 0 to 3.
    int voice;
    // A time in the scene and not an offset into the clip: a title that starts at 4.1 with a
    // length of 1.5 and is cut at 4.6 loses its last second. Below zero, the clip plays to its
    // end.
    double cutAt = -1;
    std::string path = "sfx/coach/line";
    // Picks `pause` in place of `cut`, and has no effect unless `cutAt` is set.
    bool paused = false;
};

/// What is heard from several voices; a touch at `touch`, and a scene that ends at `sceneEnds`.
std::vector<std::string> faultsOfVoices(const std::vector<Voiced>& clips, double touch = -1e9, double sceneEnds = 1e9) {
    Listening listening({}, {});
    listening.beginScene("movie_lesson_intro (lesson 25, vocabulary)");
    // A clip may give two moments, its start and its cut, and other clips may start between them.
    // All moments are gathered first and then played in order of time.
    std::vector<std::pair<double, std::function<void()>>> events;
    // Just the addresses are used, to tell one voice from another; the numbers are never read.
    int voices[4] = {};
    for (const Voiced& clip : clips) {
        const void* voice = &voices[clip.voice];
        // What falls silent at the moment that another starts goes first, as a voice is given another clip.
        events.emplace_back(clip.start + 1e-6, [&, voice] {
            // The clip is announced with its full length even if it is cut later, as the cut
            // arrives as an event of its own. The times are those of the row, without the small
            // delay that orders the events.
            listening.add({clip.path, clip.words, clip.start, clip.start + clip.length},
                          clip.start >= touch ? touch : -1e9, voice);
        });
        // `voice` is copied into the event because the variable is gone after each turn of the
        // loop, while `clip` may be referred to, as the caller's list outlives the events.
        if (clip.cutAt >= 0)
            events.emplace_back(
                clip.cutAt, [&, voice] { clip.paused ? listening.pause(voice) : listening.cut(voice, clip.cutAt); });
    }
    // Sorted by time alone, since functions cannot be compared. The sort is stable, so moments
    // that fall together keep the order of the rows.
    std::ranges::stable_sort(events, {}, &std::pair<double, std::function<void()>>::first);
    // What falls at or after the end of the scene is left out, cuts included.
    for (const auto& [at, event] : events)
        if (at < sceneEnds) event();
    // The touch is passed on here as well, because a clip that started before it was added without
    // it. A title that starts at 0 and is cut at 1 after a touch at 0.9 has no later clip to carry
    // that touch, so this call is what makes it known.
    listening.beginScene("ActivityBoard (lesson 25, vocabulary)", touch);
    listening.finish();
    return listening.faults();
}

TEST(Listening, HearsTwoVoicesAtOnceAndALineThatStopsShort) {
    const std::pair<std::vector<Voiced>, std::string> cases[] = {
        // The next line starts while the title is still said.
        {{{"It's time for a new lesson! Your next book is called", 0, 4, 0},
          {"Ben Tells Jokes", 4.1, 1.5, 0, -1, "viru/jokes/words/jokes"},
          {"Here are the words you will need.", 4.6, 2, 1}},
         "two lines said at once"},
        // A meaning in Korean over the next English word.
        {{{"cone", 0, 0.5, 0}, {"고깔", 0.6, 1.2, 1, -1, "sfx_kr/coach/coachwords/cwords_cone"}, {"nose", 1.1, 0.5, 0}},
         "two lines said at once"},
        // A touch does not excuse a second voice over the first.
        {{{"Let's build some words! Put the sounds together.", 0, 5, 0}, {"Find the letter", 3, 1, 1}},
         "two lines said at once"},
        // The title stops before its end, and nothing comes after it.
        {{{"It's time for a new lesson! Your next book is called", 0, 4, 0},
          {"Ben Tells Jokes", 4.1, 1.5, 0, 4.6, "viru/jokes/words/jokes"}},
         "a line cut short"},
        // The scene ends under it.
        {{{"You came in first! You win three coins!", 0, 3, 0, 1.5}}, "a line cut short"},
    };
    // Rows of two voices get a touch at 2.9, just before the second line of the row that starts at
    // 3, to show that a touch does not excuse them. Rows of lines cut short get none, since a
    // touch could excuse those.
    for (const auto& [clips, kind] : cases)
        EXPECT_THAT(faultsOfVoices(clips, kind == "two lines said at once" ? 2.9 : -1e9),
                    ElementsAre(HasSubstr("movie_lesson_intro: " + kind)))
            << kind << ": " << clips.back().words;

    // One voice after another, a voice that takes up a new clip, and the next line as soon as the first stops.
    EXPECT_THAT(faultsOfVoices({{"cone", 0, 0.5, 0},
                                {"고깔", 0.6, 0.8, 1, -1, "sfx_kr/coach/coachwords/cwords_cone"},
                                {"nose", 1.5, 0.5, 0},
                                {"Terrific!", 2.1, 1, 0}}),
                IsEmpty());
    // The coach says "Pause" as the game pauses the page that was speaking.
    EXPECT_THAT(faultsOfVoices({{"The letter a says /ae/. Listen for it at the start of each word.", 0, 5, 0, 1,
                                 "soundfix/lines/a", true},
                                {"pause", 1, 0.5, 1, -1, "sfx/coach/coachwords/cwords_pause"}},
                               0.9),
                IsEmpty());
    // What takes the place of a line that it cuts is a sentence cut by another, and nothing else.
    EXPECT_THAT(faultsOfVoices({{"Let's build some words! Put the sounds together.", 0, 5, 0, 3}, {"Yes!", 3, 1, 0}}),
                ElementsAre(HasSubstr("a sentence cut by another")));
    // The same cut as above, but another voice takes over. The first falls silent at 3 and the
    // second is added a moment later, so the two are not heard at once and the kind stays the
    // same.
    EXPECT_THAT(faultsOfVoices({{"Let's build some words! Put the sounds together.", 0, 5, 0, 3}, {"Yes!", 3, 1, 1}}),
                ElementsAre(HasSubstr("a sentence cut by another")));
    // The child stops it, or skips the film; a book read word by word and a song stop with the game.
    EXPECT_THAT(
        faultsOfVoices({{"Let's build some words! Put the sounds together.", 0, 5, 0, 3}, {"Yes!", 4, 1, 0}}, 2.5),
        IsEmpty());
    EXPECT_THAT(faultsOfVoices({{"Ben Tells Jokes", 0, 1.5, 0, 1, "viru/jokes/words/jokes"}}, 0.9), IsEmpty());
    // Neither clip plays out, one stopping at 0.2 of 0.5 seconds and the other at 2 though it
    // would last until 5, and no touch is given. It is the kind of clip that excuses them.
    EXPECT_THAT(faultsOfVoices({{"grins", 0, 0.5, 0, 0.2, "viru/jokes/words/grins"},
                                {"(sung) Look, look, look, the word is to", 1, 4, 1, 2, "dogsongs/to"}}),
                IsEmpty());
}

} // namespace
} // namespace blorvy::autoplay
