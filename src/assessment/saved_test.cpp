// A running test in the profile: a JSON object with the answer string of each section that it has visited, its
// "gametype" and its "currentdataset".
#include "assessment/test_engine.h"
#include "engine/text.h"
#include "foundation/basics.h"
#include "profile/json_record.h"
#include "profile/prefs.h"

#include <nlohmann/json.hpp>

namespace blorvy {
namespace {

using Engine = AssessmentQuestManager;
using Json = nlohmann::ordered_json;

// Holds a copy of the first level test: reset() fills it and LoadSavedGameState() uses it up.
const std::string kFirstLevelTest = "assessallsave";

/// Empty when there is none or it is damaged.
Json readSaved(const std::string& key) {
    // A stored object may be wrapped in quotes as a whole and would then not parse as an object,
    // so the quotes beside the braces are dropped first.
    const std::string stored = text::replace(text::replace(Prefs::GetString(key), "\"{", "{"), "}\"", "}");
    if (stored.empty()) return Json::object();
    Json saved = json_record::parse(stored);
    if (saved.is_discarded()) Common::LogError("The saved test \"" + key + "\" is damaged");
    return saved.is_object() ? saved : Json::object();
}

std::string textOf(const Json& saved, const std::string& member) {
    const auto value = saved.find(member);
    return value != saved.end() && value->is_string() ? value->get<std::string>() : "";
}

} // namespace

std::string Engine::saveKey() const {
    return mGameType == eEoY ? "assessalleoy" : isBtS() ? "assessallbts" : "assessall";
}

void Engine::SaveGameState() const {
    if (isLessonTest()) return;
    // The saved object is read back first so that the answers of sections other than the current
    // one survive.
    Json saved = readSaved(saveKey());
    saved[mCurrent->name] = mCurrent->answerstring();
    saved["gametype"] = static_cast<int>(mGameType);
    saved["currentdataset"] = mCurrent->name;
    Prefs::SetString(saveKey(), saved.dump());
    if (isInitialAssess()) Prefs::SetInt("assesslevel", assesslevel());
}

/// False when the key holds no test of this kind.
bool Engine::loadSections(const std::string& key, bool resetifwrong, std::string& savedCurrent) {
    const Json saved = readSaved(key);
    // Several kinds of test can share a key, so the kind is compared before a section is touched.
    if (json_record::toInt(saved.value("gametype", Json())) != mGameType) return false;
    for (Section& section : mDataSets) section.load(textOf(saved, section.name), resetifwrong);
    savedCurrent = textOf(saved, "currentdataset");
    return true;
}

void Engine::startAfresh() {
    for (Section& section : mDataSets) section.reset();
    mCurrent = mFirst;
}

void Engine::LoadGameState() {
    std::string current;
    // loadSections() may already have filled the sections when the name proves unknown, hence the
    // full reset.
    if (!loadSections(saveKey(), false, current) || !find(current)) {
        startAfresh();
        Prefs::SetString("assesssletterbucket", "");
        return Prefs::SetString(saveKey(), "");
    }
    mCurrent = find(current);
    // Comes before the loop: a current section that is to be asked anew is no longer complete and
    // sets no buckets.
    mCurrent->resetifallanswered();
    for (const Section& section : mDataSets)
        if (checksBuckets() && section.allanswered()) setBucet(section);
}

void Engine::LoadSavedGameState() {
    // With true, wrong answers count as open again. The copy is cleared below in either case, so
    // it serves once.
    if (std::string unused; loadSections(kFirstLevelTest, true, unused)) {
        mCurrent = find(skipAnswered(mCurrent->name));
        if (!mCurrent) startAfresh();
    }
    Prefs::SetString(kFirstLevelTest, "");
}

void Engine::reset() const {
    // The copy must be taken before the key is cleared, and a copy already held is kept.
    if (isLevelTest() && !mIsSecLevelTest && Prefs::GetString(kFirstLevelTest).empty())
        Prefs::SetString(kFirstLevelTest, Prefs::GetString(saveKey()));
    Prefs::SetString(saveKey(), "");
}

} // namespace blorvy
