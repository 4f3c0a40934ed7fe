#pragma once

#include "buckets/bucket_data.h"
#include "curriculum/dataset.h"
#include "engine/random.h"
#include "engine/text.h"
#include "flow/lifetime.h"
#include "profile/learner_hooks.h"
#include "profile/player_data.h"
#include "profile/prefs.h"
#include "profile/pux_main.h"
#include "support/log_capture.h"
#include "support/source_tables.h"

#include <gmock/gmock.h>

namespace blorvy::test {

using List = std::vector<std::string>;
using Ids = std::vector<int>;

/// A new learner in lesson 5 of a tiny course, with the shipped tables.
class NewLearner : public testing::Test {
protected:
    void SetUp() override {
        useSourceTables();
        Random::seed(7);
        endLifetime(Lifetime::Learner);
        PlayerData::ClearAll();
        loadCourse();
        PuxMain::SetLesson(5);
        BucketData::init();
        LearnerHooks::report.connect([this](int type, auto& item, auto& result, auto& answer, auto&) {
            reports.push_back(text::trim(fmt::format("{} {} {} {}", type, item, result, answer)));
        });
    }

    void TearDown() override {
        LearnerHooks::report.disconnect();
        EXPECT_THAT(log.errors, testing::IsEmpty());
    }

    static void enter(const Ids& buckets, int game = 0) {
        PuxMain::SetBucketList(buckets);
        BucketData::setLevel(0);
        BucketData::setGame(game);
    }

    static void addPhoneme(const std::string& name, const std::string& sound, const List& similar = {}) {
        DataSet::Phonemes[name] = {name, name, sound, 0, similar, 0};
    }

    static void addWords(const std::string& words) {
        for (const auto& word : text::words(words)) DataSet::Words[word] = Word::letterByLetter(word);
    }

    LogCapture log;
    List reports;

private:
    static void loadCourse() {
        DataSet::DataSets.clear();
        DataSet::Phonemes.clear();
        DataSet::Words.clear();
        DataSet::HFWlessons.clear();
        DataSet::highFrequencyWords = {"the", "for"};
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            const std::string name(1, letter);
            addPhoneme(name, name);
            addPhoneme(text::upper(name), name);
        }
        addPhoneme("c", "k");
        addPhoneme("b", "b", {"d"});
        addWords("pan tap");
        DataSet::addDataSet({.index = 1, .wrong = "A B C D E F"});
        DataSet::addDataSet({.index = 2, .wrong = "a b c d e f"});
        DataSet::addDataSet({.index = 3, .wrong = "a b c d k", .wordsWordRecognition = "pan tap"});
        DataSet::addDataSet({.index = 5, .curriculumLevel = 3});
        DataSet::addDataSet({.index = 68, .curriculumLevel = 11});
        DataSet::addDataSet({.index = 72, .curriculumLevel = 12});
        DataSet::addDataSet({.index = 73, .curriculumLevel = 12, .flags = DataSet::eBucketLesson});
        DataSet::addDataSet({.index = 84, .curriculumLevel = 15});
    }
};

} // namespace blorvy::test
