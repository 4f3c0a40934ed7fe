#include "profile/braced.h"

#include "engine/text.h"
#include "foundation/basics.h"

#include <fmt/core.h>

#include <cctype>

namespace blorvy {
namespace {

constexpr auto kNone = std::string_view::npos;
/// A profile is five lists deep. The text comes from a server, so it must not choose how far we recurse.
constexpr int kMaxDepth = 32;

/// Reads the items of one level. Messages give lengths and places, never the text: it holds a child's name.
class LevelParser {
public:
    LevelParser(IOList& list, std::string_view line, int depth) : mList(list), mLine(line), mDepth(depth) {}

    void parse() {
        while (mAt < mLine.size()) {
            switch (mLine[mAt]) {
            case '[': readList(); break;
            case ']': reportStrayBracket(mAt++); break;
            case '"': readQuoted(); break;
            case '`': mAt = afterLiteral(mAt); break;
            default: readWord();
            }
        }
    }

private:
    void addText(std::size_t from, std::size_t to) {
        mList.items.push_back({std::string(mLine.substr(from, to - from)), {}});
    }

    void reportStrayBracket(std::size_t at) {
        if (!mUnbalanced) Common::LogError(fmt::format("ParserException: missing [ line index = {}", at));
        mUnbalanced = true;
    }

    void readWord() {
        const std::size_t end = std::min(mLine.find('[', mAt), mLine.size());
        if (const auto stray = mLine.substr(0, end).find(']', mAt); stray != kNone) reportStrayBracket(stray);
        addText(mAt, end);
        mAt = end;
    }

    void readQuoted() {
        const std::size_t end = std::min(mLine.find('"', mAt + 1), mLine.size());
        addText(mAt + 1, end);
        mAt = end + 1;
    }

    void readList() {
        const std::size_t start = mAt + 1;
        int open = 1;
        for (std::size_t i = start; i < mLine.size() && !mUnbalanced;) {
            const char c = mLine[i];
            if (c == '`') {
                i = afterLiteral(i);
            } else if (c == '"') {
                const std::size_t closing = mLine.find('"', i + 1);
                if (closing == kNone) addText(start, mLine.size());
                i = closing == kNone ? mLine.size() : closing + 1;
            } else if (c == ']' && --open == 0) {
                addList(mLine.substr(start, i - start));
                mAt = i + 1;
                return;
            } else {
                open += c == '[';
                ++i;
            }
        }
        Common::LogError(fmt::format("ParserException: missing ]\nline({})", mLine.size()));
        mAt = mLine.size();
    }

    void addList(std::string_view inside) {
        IOList& nested = mList.items.emplace_back();
        if (mDepth < kMaxDepth)
            LevelParser(nested, inside, mDepth + 1).parse();
        else
            Common::LogError("ParserException: lists are nested too deeply");
    }

    /// The three forms are two backquotes and a filler, `3`abc, and `/abc/ with any delimiter and a filler.
    std::size_t afterLiteral(std::size_t backquote) const {
        if (backquote + 1 >= mLine.size()) return mLine.size();
        const char first = mLine[backquote + 1];
        if (first == '`') return backquote + 3;

        const bool isCounted = std::isdigit(static_cast<unsigned char>(first));
        const std::size_t closing = mLine.find(isCounted ? '`' : first, backquote + 2);
        if (closing == kNone) {
            Common::LogError(isCounted ? "not found LDS close `" : "ParserException: not found LDS termination");
            return mLine.size();
        }
        if (!isCounted) return closing + 2;
        return closing + 1 + text::toInt(mLine.substr(backquote + 1, closing - backquote - 1)).value_or(0);
    }

    IOList& mList;
    std::string_view mLine;
    int mDepth;
    std::size_t mAt = 0;
    bool mUnbalanced = false; ///< after a stray "]" no list opens on this level
};

bool startsWithList(const IOList& list) {
    return !list.items.empty() && !list.items.front().text;
}

} // namespace

void Braced::parseTo(IOList& list, std::string_view line) {
    LevelParser(list, line, 0).parse();
}

std::string_view IOList::head() const {
    if (items.empty() || !items.front().text) return {};
    return *items.front().text;
}

int IOList::find(std::string_view match) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].text && text::contains(*items[i].text, match)) return static_cast<int>(i);
    return -1;
}

std::optional<std::string> IOList::getField(std::string_view match) const {
    if (!startsWithList(*this)) {
        const int index = find(match);
        return index < 0 ? std::nullopt : items[index].text;
    }
    for (const IOList& item : items)
        if (auto field = item.getField(match)) return field;
    return std::nullopt;
}

const IOList* IOList::findBranch(std::string_view match) const {
    for (const IOList& item : items) {
        if (startsWithList(item)) {
            if (const IOList* branch = item.items.front().findBranch(match)) return branch;
        } else if (!item.items.empty() && item.head() == match) {
            return &item;
        }
    }
    return nullptr;
}

int IOList::findBranchIdx(std::string_view match) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].items.empty() && items[i].items.front().text == match) return static_cast<int>(i);
    return -1;
}

std::string_view IOList::leaf(std::string_view name) const {
    for (const IOList& item : items)
        if (const auto whole = item.head(); whole.substr(0, whole.find(' ')) == name) return whole;
    return {};
}

const IOList& IOList::section(std::string_view name) const {
    static const IOList empty;
    const IOList* branch = items.empty() ? nullptr : items.front().findBranch(name);
    return branch && branch->items.size() > 1 ? branch->items[1] : empty;
}

} // namespace blorvy
