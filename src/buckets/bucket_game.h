#pragma once

#include "buckets/command.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace blorvy {

/// Words that are played together.
struct BucketGameDataset {
    int skipifperfect = 0; ///< Non-zero: skipped when the dataset before it was played without a mistake.
    std::vector<std::string> words{};
    std::vector<std::string> song{};        ///< Dance: the song's name.
    std::vector<std::string> distractors{}; ///< Word matching: per word, "cup^cop|cut^rot".
    std::string type{};                     ///< Word building: "easy" or "hard".
};

/// One game of a bucket.
struct BucketGameObject {
    /// A movie path, the warm-up's lesson, or words.
    using Entry = std::variant<std::string, int, BucketGameDataset>;

    std::optional<GM_Command> task;
    std::string id; ///< One of `QZ_Consts::BUCKET_*`.
    std::string name;
    std::vector<Entry> dataset;
    int maxprogress = 0; ///< The progress at which a word is mastered; 0 is no cap.
    int specialwa = 0;

    /// Derives the name, the command and the cap from the id.
    BucketGameObject(std::string id, std::vector<Entry> dataset);

    /// The words at a dataset index; null when there are none.
    const BucketGameDataset* wordsAt(int index) const;
    /// Such as "11_BD/Teaching_SH"; "" unless it is a movie game.
    std::string moviePath() const;
    /// Whether it is done only when its words are mastered.
    bool isWordGame() const;
};

} // namespace blorvy
