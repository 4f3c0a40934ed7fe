/*
 * Turns a game id and its entries into a game that can be started: its name, its command and the
 * progress at which a word is mastered. The constructor looks the id up in one table of kinds and
 * then derives the command from the kind or, failing that, from the type of the first entry. Later
 * callers ask the finished game for its words or movie and whether mastery decides its end.
 */
#include "buckets/bucket_game.h"

#include "curriculum/qz_consts.h"

namespace blorvy {
namespace {

// A zero drillMode means that the pool has no drill for the kind, and a zero maxprogress that its
// words have no cap.
struct GameKind {
    const char* id;
    const char* name;
    int drillMode = 0; ///< The mode in which the pool plays it.
    int maxprogress = 0;
};

constexpr GameKind kKinds[] = {
    {QZ_Consts::BUCKET_WARMUP, "Warm-Up"},
    {QZ_Consts::BUCKET_WORDBUILDING, "Word Building", 4, 1},
    {QZ_Consts::BUCKET_WORDMATCHING, "Word Matching", 6, 2},
    {QZ_Consts::BUCKET_TEACHING, "Teaching Movie"},
    {QZ_Consts::BUCKET_MORPHGOO, "Word Bubbles"},
    {QZ_Consts::BUCKET_DANCE, "Word Song"},
    {QZ_Consts::BUCKET_PUMPING, "Pumping"},
    {QZ_Consts::BUCKET_INTERACTIVE, "Interactive Lesson"},
    {QZ_Consts::BUCKET_LETTERSOUND, "Letter Sound", 3},
    {QZ_Consts::BUCKET_CLEARTHEBOARD, "Clear The Board", 0, 1},
    {QZ_Consts::BUCKET_CAPITAL, "Capital Letters", 1},
    {QZ_Consts::BUCKET_LOWERCASE, "Lowercase Letters", 2},
};

GameKind kindOf(const std::string& id) {
    for (const auto& kind : kKinds)
        if (id == kind.id) return kind;
    // Empty strings rather than null, because the constructor copies the name into a std::string.
    return {"", ""};
}

// Drills and the board need no entries, so they come before the empty check. After it the first
// entry decides: a number is a warm-up, a path a movie. Only words are left when the dance is
// reached, so wordsAt(0) is not null there.
std::optional<GM_Command> commandFor(const BucketGameObject& game) {
    if (const int mode = kindOf(game.id).drillMode) return GM_Command::drill(mode);
    if (game.id == QZ_Consts::BUCKET_CLEARTHEBOARD) return GM_Command::clearTheBoard();
    if (game.dataset.empty()) return std::nullopt;
    if (const int* lesson = std::get_if<int>(&game.dataset.front())) return GM_Command::warmUp(*lesson);
    if (const auto* path = std::get_if<std::string>(&game.dataset.front())) return GM_Command::teachingMovie(*path);
    if (game.id == QZ_Consts::BUCKET_DANCE) return GM_Command::dance(game.wordsAt(0)->song);
    return std::nullopt;
}

} // namespace

BucketGameObject::BucketGameObject(std::string gameId, std::vector<Entry> entries)
    : id(std::move(gameId)), name(kindOf(id).name), dataset(std::move(entries)), maxprogress(kindOf(id).maxprogress) {
    // Set in the body because it reads id and dataset, which are declared after task and so are
    // initialised later.
    task = commandFor(*this);
}

const BucketGameDataset* BucketGameObject::wordsAt(int index) const {
    return index >= 0 && index < std::ssize(dataset) ? std::get_if<BucketGameDataset>(&dataset[index]) : nullptr;
}

std::string BucketGameObject::moviePath() const {
    const auto* path = dataset.empty() ? nullptr : std::get_if<std::string>(&dataset.front());
    return path ? *path : "";
}

bool BucketGameObject::isWordGame() const {
    return kindOf(id).drillMode != 0 || id == QZ_Consts::BUCKET_CLEARTHEBOARD;
}

} // namespace blorvy
