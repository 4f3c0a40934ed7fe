/*
 * Reads the bucket table into BucketData objects and packs or unpacks the wrong words of a dataset
 * entry. readCatalogue depends on the order of rows: a "bucket" row opens a bucket, and the game
 * rows after it are added to that bucket. kRowKinds links a row's keyword to its game id and to
 * the function that turns the remaining fields into the game's entries. The registry itself is
 * reached through registered.
 */
#include "buckets/catalogue.h"

#include "curriculum/tables.h"
#include "engine/log.h"
#include "engine/text.h"

namespace blorvy::buckets {
namespace {

using Entries = std::vector<BucketGameObject::Entry>;
using List = std::vector<std::string>;

Entries movie(const TableRow& row) {
    return {fieldOf(row, 1)};
}

Entries warmUp(const TableRow& row) {
    return {text::toInt(fieldOf(row, 1)).value_or(0)};
}

Entries dance(const TableRow& row) {
    return {BucketGameDataset{.words = {fieldOf(row, 1)}, .song = {fieldOf(row, 2)}}};
}

Entries plainWords(const TableRow& row) {
    return {BucketGameDataset{.words = text::words(fieldOf(row, 1)), .distractors = text::words(fieldOf(row, 2))}};
}

// Each field after the keyword becomes a dataset of its own. Its first word is the type, where a
// trailing "?" sets skipifperfect: "x? cat dog" gives type "x", skipifperfect true and the words
// cat and dog.
Entries wordBuilding(const TableRow& row) {
    Entries datasets;
    for (std::size_t i = 1; i < row.size(); ++i) {
        const List words = text::split(row[i], ' ');
        datasets.emplace_back(BucketGameDataset{.skipifperfect = words[0].ends_with('?'),
                                                .words = {words.begin() + 1, words.end()},
                                                .type = text::replace(words[0], "?", "")});
    }
    return datasets;
}

// Here all fields share one dataset, and a field holds a word followed by its wrong words: "cat
// cot cut cap can" adds "cat" and "cot^cut|cap^can". Both lists grow together, since addWords
// pairs them by index.
Entries wordMatching(const TableRow& row) {
    BucketGameDataset dataset;
    for (std::size_t i = 1; i < row.size(); ++i) {
        const List words = text::split(row[i], ' ');
        dataset.words.push_back(words[0]);
        dataset.distractors.push_back(distractorEntry({words.begin() + 1, words.end()}));
    }
    return {dataset};
}

struct RowKind {
    std::string_view keyword;
    const char* gameId;
    Entries (*read)(const TableRow&);
    int specialwa = 0;
};

constexpr RowKind kRowKinds[] = {
    {"teach", QZ_Consts::BUCKET_TEACHING, movie},
    {"interact", QZ_Consts::BUCKET_INTERACTIVE, movie},
    {"pump", QZ_Consts::BUCKET_PUMPING, movie},
    {"paint", QZ_Consts::BUCKET_PAINTING, movie},
    {"warmup", QZ_Consts::BUCKET_WARMUP, warmUp},
    {"dance", QZ_Consts::BUCKET_DANCE, dance},
    {"build", QZ_Consts::BUCKET_WORDBUILDING, wordBuilding},
    {"match", QZ_Consts::BUCKET_WORDMATCHING, wordMatching},
    {"match!", QZ_Consts::BUCKET_WORDMATCHING, wordMatching, 1},
    {"board", QZ_Consts::BUCKET_CLEARTHEBOARD, plainWords},
    {"capital", QZ_Consts::BUCKET_CAPITAL, plainWords},
    {"lowercase", QZ_Consts::BUCKET_LOWERCASE, plainWords},
    {"sounds", QZ_Consts::BUCKET_LETTERSOUND, plainWords},
};

BucketData bucketFrom(const TableRow& row) {
    BucketData bucket;
    bucket.id = text::toInt(fieldOf(row, 1)).value_or(0);
    bucket.bucket = fieldOf(row, 2);
    bucket.name = fieldOf(row, 3);
    bucket.keys = text::words(fieldOf(row, 4));
    return bucket;
}

} // namespace

std::vector<BucketData> readCatalogue() {
    std::vector<BucketData> buckets;
    for (const auto& row : readTable("buckets")) {
        const auto kind = std::find_if(std::begin(kRowKinds), std::end(kRowKinds),
                                       [&](const RowKind& candidate) { return candidate.keyword == row[0]; });
        // A game row that comes before the first bucket is logged as stray, because buckets.back()
        // needs a bucket to add to.
        if (row[0] == "bucket")
            buckets.push_back(bucketFrom(row));
        else if (kind != std::end(kRowKinds) && !buckets.empty())
            buckets.back().games.emplace_back(kind->gameId, kind->read(row)).specialwa = kind->specialwa;
        else
            log::error("The bucket table has a stray \"{}\" row", row[0]);
    }
    return buckets;
}

// The words a, b, c and d give "a^b|c^d"; a fifth and later ones are dropped.
std::string distractorEntry(const List& wrong) {
    return fieldOf(wrong, 0) + "^" + fieldOf(wrong, 1) + "|" + fieldOf(wrong, 2) + "^" + fieldOf(wrong, 3);
}

// Both separators are made equal before the split, so "a^b|c^d" comes back as four words and the
// pairing is lost.
List distractorsIn(const std::string& entry) {
    return text::words(text::replace(entry, "^", "|"), '|');
}

// init comes first so that the registry is filled. The lookup uses find because operator[] would
// add an empty bucket for an unknown id.
BucketData* registered(int id) {
    BucketData::init();
    const auto found = BucketData::Buckets.find(id);
    return found == BucketData::Buckets.end() ? nullptr : &found->second;
}

} // namespace blorvy::buckets
