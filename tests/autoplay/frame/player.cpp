/*
 * Keeps the entries handed in by the registrars and finds one by scene name, whatever its case, or
 * by what shows on the child's screen.
 */
#include "autoplay/frame/player.h"

#include "engine/text.h"

namespace blorvy::autoplay {
namespace {

template <class Entry>
std::deque<Entry>& registered() {
    // Made on first use, so a registrar may run during static initialization; a deque leaves
    // entries in place as it grows.
    static std::deque<Entry> entries;
    return entries;
}

} // namespace

Plays::Plays(Entry entry) {
    registered<Entry>().push_back(std::move(entry));
}

const Plays::Entry* Plays::find(std::string_view scene) {
    for (const Entry& entry : registered<Entry>())
        for (const std::string& name : entry.scenes)
            if (text::lower(name) == text::lower(scene)) return &entry;
    return nullptr;
}

PlaysOverlay::PlaysOverlay(Entry entry) {
    registered<Entry>().push_back(std::move(entry));
}

const PlaysOverlay::Entry* PlaysOverlay::showing(const Child& child) {
    const Entry* best = nullptr;
    for (const Entry& entry : registered<Entry>())
        if ((!best || entry.rank > best->rank) && entry.isShowing(child)) best = &entry;
    return best;
}

} // namespace blorvy::autoplay
