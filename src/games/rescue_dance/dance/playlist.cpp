/*
 * Reads lesson, kind and word out of song names and builds from them the titles and the ordered
 * list of songs. Playlist is a position in that list. Its limits look at the neighbouring song
 * alone, which works because songTable sorts by lesson.
 */
#include "games/rescue_dance/dance/playlist.h"

#include "buckets/song_list.h"
#include "curriculum/curriculum.h"
#include "curriculum/tables.h"
#include "engine/text.h"
#include "foundation/basics.h"

#include <algorithm>
#include <fmt/format.h>

namespace blorvy::dance {
namespace {

constexpr int kLastLessonWithSongs = 69;

// A name without a readable number counts as lesson 0 and so sorts to the front.
int lessonOf(const std::string& song) {
    return text::toInt(GetSongNumber(song)).value_or(0);
}

/// Gives a proper name its capital.
std::string FixName(const std::string& name) {
    if (name.empty()) return name;
    const std::string word = text::upper(name.substr(0, 1)) + name.substr(1);
    return word == "I" || word == "Barb" || Curriculum::IsProperName(word) || Common::IsProperName(word) ? word : name;
}

} // namespace

std::string GetSongNumber(const std::string& song) {
    // Without a "_" the whole name is returned.
    return song.substr(0, song.find('_'));
}

std::string GetSongName(const std::string& song) {
    const TableRow parts = text::split(text::lower(song), '_');
    const std::string kind = fieldOf(parts, 1);
    std::string word = fieldOf(parts, 2);
    // A digit only tells two readings apart.
    if (word.ends_with('2')) word.pop_back();
    // "ed" bypasses FixName and stays in small letters whatever the name lists hold.
    const std::string shown = "'" + (word == "ed" ? word : FixName(word)) + "'";

    // The first matching row wins, so a row for "rhy_en" must stand above the general one for
    // "rhy". With no row, "13_rhy_en_01a.xml" falls back to 'en'rhy.
    for (const TableRow& row : readTable("song_titles"))
        if (row.front() == kind + "_" + word || row.front() == kind)
            return text::replace(text::replace(fieldOf(row, 1), "{}", shown), "\\n", "\n");
    return shown + kind;
}

std::vector<std::string> songTable() {
    std::vector<std::string> songs;
    for (const std::string& song : SongList::List())
        if (!text::contains(song, "_srd_") && lessonOf(song) <= kLastLessonWithSongs)
            songs.push_back(text::replace(song, "_rhy_edn_", "_rhy_ed_"));
    // Stable, so songs of one lesson keep the order of SongList.
    std::ranges::stable_sort(songs, {}, lessonOf);
    return songs;
}

Playlist Playlist::forLesson(int lesson) {
    Playlist list{songTable()};
    const auto first = std::ranges::find(list.songs, lesson, lessonOf);
    if (first != list.songs.end()) list.songIndex = static_cast<int>(first - list.songs.begin());
    return list;
}

std::string Playlist::current() const {
    if (songIndex >= 0 && songIndex < std::ssize(songs)) return songs[songIndex];
    Common::LogError(fmt::format("Song index is out of range. idx = {}", songIndex));
    return "";
}

bool Playlist::hasNext(int lesson) const {
    // With songs of lessons 12, 13, 13 and 14, a visit for lesson 13 starts at index 1, may go on
    // to 2, and is refused 3.
    return songIndex + 1 < std::ssize(songs) && lessonOf(songs[songIndex + 1]) <= lesson;
}

bool Playlist::hasPrevious(int lesson) const {
    // An index one past the end is allowed, since only the song before it is read.
    return songIndex > 0 && songIndex <= std::ssize(songs) && lessonOf(songs[songIndex - 1]) >= lesson;
}

} // namespace blorvy::dance
