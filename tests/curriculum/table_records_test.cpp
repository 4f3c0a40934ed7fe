/*
 * Holds TableRecords against nlohmann's ordered_json, which serves as the measure of what is
 * right. Each table is read by both, and every record is asked for every key through each of the
 * four readers, so that a value must equal a value and a refusal must meet a refusal. The second
 * case covers the text as a whole: anything but one complete JSON list gives nothing, while an
 * empty list is still a list.
 */
#include "curriculum/table_records.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace blorvy {
namespace {

using Json = nlohmann::ordered_json;

/// What a reading gives: its value, or that it refused.
template <class T>
std::optional<T> attempt(const std::function<T()>& read) {
    // Any standard exception counts as a refusal, so the two readers need to agree on when they
    // refuse, but not on the exception's type or message.
    try {
        return read();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The tables were read through a whole JSON document before; reading their records field by field must give the
// same for every record, whether its fields are right, missing, of another kind, given twice or nested.
TEST(TableRecords, GiveWhatTheWholeJsonDocumentGaveForEveryFieldAndEveryKindOfRecord) {
    // The numbers test the narrowing to int: 4294967301 is 2^32 + 5 and gives 5, 2.9 gives 2 and
    // true gives 1. For a name given twice, the last one counts. Entries that are no objects, such
    // as 5 or null, refuse every key, even where a fallback is offered.
    const char* const tables[] = {
        R"([{"word":"ship","ph":"sh i p","links":"0012","flags":"001","mod":""}])",
        R"([{"lesson":7,"flags":61,"story":null,"storywords":"#1 A"},{"lesson":-3,"flags":2.9,"story":"abc"}])",
        R"([{"lesson":4294967301,"flags":true,"asc":false},{"lesson":1e3,"flags":-0.5,"asc":18446744073709551615}])",
        R"([{"name":"a","name":"b","gfx":7},{"name":{"a":[1,{"b":2}]},"sim":["x"],"gfx":"g"},{"name":"\u00e9\n\"q\""}])",
        R"([{"word":"a","links":"0"}, 5, "text", null, [1, [2], {"word":"b"}], true, {}])",
        R"([{"word":"","ph":[],"links":{},"mod":null,"flags":"1"},{"word":"x","ph":"y","links":"z","mod":"-s"}])",
    };
    // "absent" stands in no table, so each object is also asked for a field that it lacks.
    const char* const keys[] = {"word",       "ph",   "links", "flags", "mod", "lesson", "story",
                                "storywords", "name", "gfx",   "sim",   "asc", "absent"};
    for (const char* table : tables) {
        const Json whole = Json::parse(table);
        const auto records = TableRecords::read(table);
        ASSERT_TRUE(records) << table;
        // Checked before the loop, because the index taken from one list is used on the other.
        ASSERT_EQ(records->size(), whole.size()) << table;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const Json& old = whole[i];
            const TableRecord now = (*records)[i];
            for (const char* key : keys) {
                const auto where = ::testing::Message() << table << " #" << i << " " << key;
                EXPECT_EQ(attempt<std::string>([&] { return now.text(key); }),
                          attempt<std::string>([&] { return old.at(key).get<std::string>(); }))
                    << where;
                // The fallback is for a missing field only. A field of another kind, null
                // included, is refused.
                EXPECT_EQ(attempt<std::string>([&] { return now.textOr(key, "fallback"); }),
                          attempt<std::string>([&] { return old.value(key, "fallback"); }))
                    << where;
                // A missing field becomes a null value here and so answers false, whereas an entry
                // that is no object refuses.
                EXPECT_EQ(attempt<bool>([&] { return now.hasText(key); }),
                          attempt<bool>([&] { return old.value(key, Json()).is_string(); }))
                    << where;
                EXPECT_EQ(attempt<int>([&] { return now.integer(key); }),
                          attempt<int>([&] { return old.at(key).get<int>(); }))
                    << where;
            }
        }
    }
}

TEST(TableRecords, AreNothingWhereTheTextIsNoWholeJsonList) {
    for (const char* text : {"", "  ", "{\"word\":\"a\"}", "5", "\"list\"", "null", "[{\"word\":\"a\"},", "[1] [2]",
                             "[{\"word\":\"a\",}]", "[{\"word\" \"a\"}]", "[\"\\x\"]", "[1]x"}) {
        // With exceptions turned off, text that cannot be parsed gives a discarded value, which is
        // no array. One check thus covers broken text and sound JSON of another kind, such as "5".
        EXPECT_FALSE(Json::parse(text, nullptr, false).is_array()) << text;
        EXPECT_FALSE(TableRecords::read(text)) << text;
    }
    for (const char* text : {"[]", " [ ] ", "[[]]"}) {
        const auto records = TableRecords::read(text);
        ASSERT_TRUE(records) << text;
        EXPECT_EQ(records->size(), Json::parse(text).size()) << text;
    }
}

} // namespace
} // namespace blorvy
