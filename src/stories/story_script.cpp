/*
 * Finds a book by its id, turns its JSON into a script and answers 1-based questions about its
 * pages and actions. load checks the id and fetches the text, parse builds the whole object or
 * nothing, and the getters read what parse stored.
 */
#include "stories/story_script.h"

#include "engine/log.h"
#include "engine/text.h"
#include "foundation/assets.h"

#include <nlohmann/json.hpp>

namespace blorvy {

// "dip" reads "viru/dip/script", while "Dip", "" and "a/b" are turned away before the lookup. A
// missing text gives null with no message from here; a damaged one is logged both here and in
// parse.
std::unique_ptr<StoryScript> StoryScript::load(std::string_view id) {
    // The asset lookup ignores letter case, and ids do not.
    if (id.empty() || id != text::lower(id) || text::contains(id, "/")) return nullptr;
    const auto json = AB::findText("viru/" + std::string(id) + "/script");
    if (!json) return nullptr;
    auto script = parse(*json);
    if (!script) log::error("The script of the book \"{}\" is damaged", id);
    return script;
}

std::unique_ptr<StoryScript> StoryScript::parse(std::string_view json) {
    try {
        const auto book = nlohmann::json::parse(json);
        auto script = std::make_unique<StoryScript>();
        script->mTitle = book.at("title");
        script->mTitleClip = book.at("titleClip");
        // Three counts are required: at() throws on a missing one, and the catch below then drops
        // the half-filled script.
        for (size_t i = 0; i < std::size(script->mWords); ++i) script->mWords[i] = book.at("words").at(i);
        for (const auto& page : book.at("pages")) script->mPages.push_back({page.at("text"), page.at("actions")});
        return script;
    } catch (const nlohmann::json::exception& failure) {
        log::warning("Not a book script: {}", failure.what());
        return nullptr;
    }
}

std::vector<std::string> StoryScript::GetAllPage() const {
    std::vector<std::string> texts;
    for (const Page& page : mPages) texts.push_back(page.text);
    return texts;
}

std::string StoryScript::GetAllWords(int half) const {
    // 0 and 1 pick their own entry; 2, -1 and 7 would all pick entry 2.
    return std::to_string(mWords[half == 0 || half == 1 ? half : 2]);
}

std::string StoryScript::GetPageText(int page) const {
    return page >= 1 && page <= pageCount() ? mPages[page - 1].text : "";
}

std::string StoryScript::GetPageAction(int page, int ndx) const {
    if (page < 1 || page > pageCount()) return "";
    const std::vector<std::string>& actions = mPages[page - 1].actions;
    return ndx >= 1 && ndx <= std::ssize(actions) ? actions[ndx - 1] : "";
}

} // namespace blorvy
