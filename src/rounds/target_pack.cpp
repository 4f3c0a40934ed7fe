/*
 * Fetches the choices for the active item, shows the round on the score board and hands the
 * child's pick back to the engine. `Target` carries the board's name for the round between these
 * steps, and keeps its old value when a pack comes back empty.
 */
#include "rounds/target_pack.h"

#include "foundation/common.h"
#include "rounds/quest_manager.h"

namespace blorvy {

void TargetPack::deal() {
    GameTargets = QuestManager::addGameTargetPack(kSize, true);
    for (const QuestManagerGameTarget& choice : GameTargets)
        if (choice.RightSolution && choice.TargetData) Target = plainWord(choice.TargetData->name());
}

void TargetPack::present() {
    deal();
    showOnBoard();
    // Counted after `showOnBoard`, which starts the clock only while `mRound` is still 0.
    ++mRound;
}

void TargetPack::presentAsFound() {
    present();
    QuestManager::setScoreBoardRoundEnd(Target);
}

void TargetPack::showOnBoard() const {
    QuestManager::setScoreBoardRoundBegin(Target, mRound == 0);
}

std::string TargetPack::text(int index) const {
    return has(index) ? GameTargets[index].Data->name() : "";
}

TexturePtr TargetPack::picture(int index) const {
    const bool isLetter = QuestManager::Puzzle && QuestManager::Puzzle->offersLetters();
    return isLetter ? Common::GetPhonemeTexture(text(index)) : Common::getWordTexture(text(index));
}

bool TargetPack::isRight(int index) const {
    return has(index) && QuestManager::betGameTarget(GameTargets[index], true, true);
}

void TargetPack::choose(int index) {
    if (!has(index) || QuestManager::isClosed()) return;
    // The board goes first, because scoring a right choice can move the engine on to the next
    // item, and the board call reads the engine's current index.
    if (isRight(index)) QuestManager::setScoreBoardRoundEnd(Target);
    QuestManager::betGameTarget(GameTargets[index], false, true);
}

} // namespace blorvy
