#pragma once

#include "engine/audio.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

/// From a voice's name to its clip. A word or a letter that one voice lacks is said by the other.
namespace blorvy::voice {

/// The lower-cased paths that the coach tries for `path`, in order.
std::vector<std::string> coachPaths(const std::string& path);
/// Those that the sound manager tries for `name` after its localised form.
std::vector<std::string> soundPaths(const std::string& name);

/// The first clip that exists. When none does, `wanted` is reported as missing and the result is null.
ClipPtr firstClip(const std::vector<std::string>& paths, const std::string& wanted);

/// Reads the table of lines that wait for more on a thread of its own, as at the game's start, where the coach's first
/// line read it. Does nothing where it is read or being read.
void readLinesAhead();

/// Whether the line of that clip is the beginning of a sentence, to be finished by a letter, a sound or a word: its
/// text ends without a stop, as in "The first sound in". By the clip's file name, whatever its folder.
bool waitsForMore(const std::string& path);
/// Whether the line of that clip goes on with a sentence begun before it: its text begins in lower case, as "is"
/// does after "The first sound in" and a word.
bool continuesSentence(const std::string& path);

/// How many of the queued entries finish a sentence under way: up to the first spoken one that neither waits for more
/// nor is followed by one that goes on with the sentence ("ant" before "is" and its sound). `isSpoken` tells clips
/// from commands and pauses.
size_t finishingEntries(const std::deque<std::string>& queue, const std::function<bool(const std::string&)>& isSpoken);

/// The numerals that say a number: 2000, 300 and 45 for 2345; none for 0.
std::vector<std::string> numberClips(int number);

/// The level of a source on the scale of the `GetDecibel` calls.
float decibel(const AudioSource& source, float min, float max, float refval);

} // namespace blorvy::voice
