#include "rewards/book/reward_book.h"

#include "curriculum/curriculum.h"
#include "engine/text.h"
#include "flow/flags.h"
#include "profile/pux_main.h"

#include <algorithm>

namespace blorvy {
namespace {

bool isSilentE(const std::string& sound) {
    static constexpr std::string_view kSounds[] = {"a_e", "e_e", "i_e", "o_e", "u_e", "u_e_oo", "u_e_yoo"};
    return std::find(std::begin(kSounds), std::end(kSounds), sound) != std::end(kSounds);
}

} // namespace

bool RRBook::isSightWord(const NWord& word) {
    if (word.has(NWord::NWord_Flag_SightWord)) return true;
    // The letters of a word that is spelled out keep the whole word's name.
    const auto found = DataSet::Words.find(word.mRealWord.empty() ? text::lower(word.mWord) : word.mRealWord);
    return found != DataSet::Words.end() && found->second.isRealSightWord();
}

std::string RRBook::soundOf(const NWord& word) {
    const std::string name = word.GetRealPhoneme(), small = text::lower(name);
    if (small == "sh_big" || small == "ch_big" || small == "tr_big") return small.substr(0, 2);
    return small == "u_e_yoo" ? "u_e" : name;
}

Vec3 RRBook::GetWordPos(int index) {
    if (PuxMain::GetLesson() < 3) return mSurface.toWorld({0, 0}); // the letter is in the picture
    const NWord& word = pageWords().at(index);
    return mSurface.toWorld({(word.mX0 + word.mX1) / 2, (word.mY0 + word.mY1) / 2});
}

void RRBook::WordHasArrived(int index) {
    std::vector<NWord>& words = pageWords();
    if (index < 0 || index >= std::ssize(words)) return;
    NWord& word = words[index];
    const std::string& mode = Curriculum::The->Mode;
    if (mode == "phoneme") {
        const size_t letters = word.mLinkIndex == -1 ? 1 : soundOf(word).size();
        for (size_t at = index; at < std::min(index + letters, words.size()); ++at)
            words[at].mFlag &= ~NWord::NWord_Flag_HidePhoneme;
    } else if (mode == "wordbuilding") {
        word.mFlag |= NWord::NWord_Flag_HidePhoneme;
    } else if (mode == "lowercase" || mode == "capital") {
        word.mFlag &= ~NWord::NWord_Flag_HidePhoneme;
        BookV::showBackground = true;
    } else if (mode == "wordrecognition" || mode == "leveltest" || RewardRoomFlags::isLessoncheck) {
        word.mFlag = (word.mFlag | NWord::NWord_Flag_NoUnderLine) & ~NWord::NWord_Flag_Colorized;
    }
}

void RRBook::claim(int index, const std::string& sound) {
    std::vector<NWord>& words = pageWords();
    const auto first = words.begin() + index;
    first->mUserCnt = 1;
    for (auto word = first; word != words.end() && text::lower(word->GetRealPhoneme()) == text::lower(sound); ++word)
        word->mUserCnt = 1;
    if (!isSilentE(soundOf(*first))) return;
    const auto e = std::find_if(first, words.end(), [](const NWord& word) { return text::lower(word.mWord) == "e"; });
    if (e != words.end()) e->mUserCnt = 1;
}

int RRBook::IsWordOnPage(const std::string& sound) {
    const bool skipsSightWords = PuxMain::GetModeI() <= Curriculum::eWordBuilding;
    for (int index = 0; index < std::ssize(pageWords()); ++index) {
        const NWord& word = pageWords()[index];
        if (skipsSightWords && isSightWord(word)) continue;
        if (word.mUserCnt != 0 || text::lower(soundOf(word)) != text::lower(sound)) continue;
        claim(index, sound);
        return index;
    }
    return -1;
}

std::vector<std::string> RRBook::GetWordsDone() {
    std::vector<std::string> done;
    for (int index = 0; index < std::ssize(pageWords()); ++index)
        if (const NWord& word = pageWords()[index]; !word.isPunctuation() && !word.has(NWord::NWord_Flag_HidePhoneme))
            done.insert(done.end(), {word.mWord, std::to_string(index)});
    return done;
}

bool RRBook::IsAllWordPressed() {
    return PuxMain::GetLesson() < 3 || std::all_of(pageWords().begin(), pageWords().end(), [](const NWord& word) {
               return word.isPunctuation() || word.has(NWord::NWord_Flag_Highlight);
           });
}

} // namespace blorvy
