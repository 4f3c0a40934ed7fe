/*
 * Decides where each item of a mode stands between earned and trophied, and moves it on. Letters
 * go from earned to rewarded, painted and trophied; other items skip painting. The getters and
 * setters all pass a test on Reward to a few shared helpers, which select from the current
 * lesson's items and the mode's table. The setters change the records in memory and note them in
 * hChanges, so nothing reaches the profile until the curriculum is saved.
 */
#include "curriculum/curriculum.h"
#include "curriculum/item_modes.h"
#include "engine/text.h"
#include "foundation/basics.h"

#include <functional>

namespace blorvy {
namespace {

using Text = Curriculum::Text;
using Words = Curriculum::Words;

/// One item's place in the reward cycle of a mode.
struct Reward {
    // The members are references, so a Reward changes the table's own record and must not outlive
    // the table entry or the item text.
    const ItemMode& mode;
    const std::string& item;
    CurriculumData& record;

    /// The exam borrows the plain flags, which count only beside its own.
    bool has(ItemMode::Flag flag) const {
        return record.*flag && (mode.number != Curriculum::eL2Exam || record.earned9);
    }

    bool isEarned() const { return has(mode.earned); }
    bool isRewarded() const { return has(mode.rewarded); }
    bool isFinished() const { return has(mode.finished); }
    bool isTrophied() const { return has(mode.trophied); }
    bool isPainted() const { return mode.hasLetters() && record.earned5; }

    bool awaitsReward() const { return isEarned() && !isRewarded(); }
    bool awaitsPaint() const { return mode.hasLetters() && isRewarded() && !isPainted(); }
    // The stage before the trophy depends on the kind of item: a letter has to be painted, any
    // other item only rewarded.
    bool awaitsTrophy() const { return (mode.hasLetters() ? isPainted() : isRewarded()) && !isTrophied(); }
};

using Test = std::function<bool(const Reward&)>;

// Goes through the lesson's items, not the table, so the result keeps the lesson's order and
// leaves out table entries from elsewhere. Items without a record are skipped, and an unknown mode
// gives an empty list.
std::vector<Reward> rewardsWhere(Curriculum& curriculum, Text modeName, const Test& test) {
    std::vector<Reward> rewards;
    const ItemMode* mode = itemMode(modeName);
    if (!mode) return rewards;
    Curriculum::ItemTable& table = curriculum.*mode->table;
    for (const auto& item : Curriculum::GetDataSet(curriculum.Lesson).*mode->items)
        if (const auto found = table.find(item); found != table.end())
            if (const Reward reward{*mode, item, found->second}; test(reward)) rewards.push_back(reward);
    return rewards;
}

Words itemsWhere(Curriculum& curriculum, Text mode, const Test& test) {
    Words items;
    for (const Reward& reward : rewardsWhere(curriculum, mode, test)) items.push_back(reward.item);
    return items;
}

// The matching items are collected before the first change, so a change that makes the test false
// cannot disturb the selection. The "mode.item" form of the note is what SaveCurriculumData splits
// again.
void changeWhere(Curriculum& curriculum, Text mode, const Test& test, void (*change)(const Reward&)) {
    for (const Reward& reward : rewardsWhere(curriculum, mode, test)) {
        change(reward);
        curriculum.hChanges.insert(mode + "." + reward.item);
    }
}

void giveReward(const Reward& reward) {
    reward.record.*reward.mode.rewarded = true;
}

/// A word of the book may be printed with a capital.
bool itemIs(Curriculum& curriculum, std::string item, Text modeName, const Test& test) {
    const ItemMode* mode = itemMode(modeName);
    if (!mode) return false;
    // The spelling is tried as given first, and only then in lower case: "Cat" is looked up as
    // "cat" unless "Cat" is itself a known word.
    if (mode->hasWords() && !DataSet::Words.contains(item)) {
        item = text::lower(item);
        if (!DataSet::Words.contains(item)) {
            Common::Log("Invalid word " + item);
            return false;
        }
    }
    Curriculum::ItemTable& table = curriculum.*mode->table;
    const auto found = table.find(item);
    return found != table.end() && test({*mode, item, found->second});
}

} // namespace

Words Curriculum::GetEarned() {
    return itemsWhere(*this, Mode, &Reward::awaitsReward);
}

Words Curriculum::GetAllRewarded() {
    return itemsWhere(*this, Mode, &Reward::isRewarded);
}

// Gives the items waiting for their next stage: letters that can be painted, or other items that
// can get a trophy.
Words Curriculum::GetRewarded(Text mode) {
    return itemsWhere(*this, mode, [](const Reward& reward) {
        return reward.mode.hasLetters() ? reward.awaitsPaint() : reward.awaitsTrophy();
    });
}

Words Curriculum::GetPainted(Text mode) {
    return itemsWhere(*this, mode, [](const Reward& reward) { return reward.isPainted() && !reward.isTrophied(); });
}

Words Curriculum::GetAllFinished() {
    return itemsWhere(*this, Mode, &Reward::isFinished);
}

Words Curriculum::GetTrophied(Text mode) {
    return itemsWhere(*this, mode, &Reward::isTrophied);
}

bool Curriculum::IsTrophied(Text item, Text mode) {
    // These four modes count as trophied for whatever item is asked about, without a look at any
    // table.
    return holds(std::array{"story", "lessoncheck", "levelcheck", "prelevelcheck"}, mode) ||
           itemIs(*this, item, mode, &Reward::isTrophied);
}

bool Curriculum::IsFinished(Text item, Text mode) {
    return itemIs(*this, item, mode, &Reward::isFinished);
}

void Curriculum::SetRewarded() {
    Common::Log("SetRewarded()");
    changeWhere(*this, Mode, &Reward::awaitsReward, giveReward);
}

// The item must match exactly, letter case included, unlike in SetPainted.
void Curriculum::SetRewarded(Text item, Text mode) {
    const auto isDue = [&](const Reward& reward) { return reward.item == item && reward.awaitsReward(); };
    changeWhere(*this, mode, isDue, giveReward);
}

void Curriculum::SetFinished() {
    Common::Log("SetFinished()");
    // A letter has to be rewarded already, while another item needs only to be earned and gets its
    // reward in the same step.
    const auto isDue = [](const Reward& reward) {
        return (reward.mode.hasLetters() ? reward.isRewarded() : reward.isEarned()) && !reward.isFinished();
    };
    changeWhere(*this, Mode, isDue, [](const Reward& reward) {
        giveReward(reward);
        reward.record.*reward.mode.finished = true;
    });
}

void Curriculum::SetPainted(Text letter) {
    // Case is ignored, so "a" also finds the item "A".
    const auto isDue = [&](const Reward& reward) {
        return text::lower(reward.item) == text::lower(letter) && reward.awaitsPaint();
    };
    changeWhere(*this, Mode, isDue, [](const Reward& reward) {
        Common::Log("SetPainted - " + reward.item);
        // Clearing Trophied after setting earned5 makes awaitsTrophy true again, even for a letter
        // that had its trophy before.
        reward.record.Finished = reward.record.Actboarded = reward.record.earned5 = true;
        reward.record.Trophied = false; // so that it passes through the reward room
    });
}

void Curriculum::SetTrophied(Text mode) {
    Common::Log("SetTrophied(" + mode + ")");
    changeWhere(*this, mode, &Reward::awaitsTrophy,
                [](const Reward& reward) { reward.record.*reward.mode.trophied = true; });
}

} // namespace blorvy
