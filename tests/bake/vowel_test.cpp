// The short vowels of the words that a child learns to read, as a recogniser hears them: each word against the same
// frame with each other short vowel.
#include "bake/speech/speech.h"
#include "bake/speech/vowels.h"

#include <gmock/gmock.h>
#include <pocketsphinx.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <unistd.h>

namespace blorvy::bake {
namespace {

constexpr const char* kModel = "/usr/share/pocketsphinx/model/en-us/en-us";
constexpr const char* kShortVowels[] = {"ae", "eh", "ih", "aa", "ah"};

/// A consonant, a short vowel and a consonant, as the course's words of lessons 3-17 are.
struct Frame {
    const char* word;
    const char* first;
    const char* vowel;
    const char* last;
};

/// Thirty-six words of each vowel, fixed so that a figure can be compared with the last; so many that one word more
/// or less heard right moves it by little. The first 80, sixteen of each vowel, were the whole sample once, and their
/// figure is printed on its own.
constexpr size_t kFirstSample = 80;
constexpr Frame kWords[] = {
    {"cat", "k", "ae", "t"},  {"hat", "hh", "ae", "t"}, {"bag", "b", "ae", "g"},  {"map", "m", "ae", "p"},
    {"van", "v", "ae", "n"},  {"jam", "jh", "ae", "m"}, {"sad", "s", "ae", "d"},  {"pan", "p", "ae", "n"},
    {"fan", "f", "ae", "n"},  {"bat", "b", "ae", "t"},  {"cap", "k", "ae", "p"},  {"rat", "r", "ae", "t"},
    {"tag", "t", "ae", "g"},  {"lap", "l", "ae", "p"},  {"nap", "n", "ae", "p"},  {"dad", "d", "ae", "d"},
    {"bed", "b", "eh", "d"},  {"pen", "p", "eh", "n"},  {"hen", "hh", "eh", "n"}, {"net", "n", "eh", "t"},
    {"leg", "l", "eh", "g"},  {"wet", "w", "eh", "t"},  {"web", "w", "eh", "b"},  {"jet", "jh", "eh", "t"},
    {"beg", "b", "eh", "g"},  {"men", "m", "eh", "n"},  {"ten", "t", "eh", "n"},  {"red", "r", "eh", "d"},
    {"peg", "p", "eh", "g"},  {"set", "s", "eh", "t"},  {"vet", "v", "eh", "t"},  {"den", "d", "eh", "n"},
    {"pig", "p", "ih", "g"},  {"sit", "s", "ih", "t"},  {"bin", "b", "ih", "n"},  {"lid", "l", "ih", "d"},
    {"zip", "z", "ih", "p"},  {"pin", "p", "ih", "n"},  {"kid", "k", "ih", "d"},  {"wig", "w", "ih", "g"},
    {"fin", "f", "ih", "n"},  {"hit", "hh", "ih", "t"}, {"dig", "d", "ih", "g"},  {"rib", "r", "ih", "b"},
    {"tin", "t", "ih", "n"},  {"big", "b", "ih", "g"},  {"lip", "l", "ih", "p"},  {"mill", "m", "ih", "l"},
    {"dog", "d", "aa", "g"},  {"hot", "hh", "aa", "t"}, {"pot", "p", "aa", "t"},  {"mop", "m", "aa", "p"},
    {"log", "l", "aa", "g"},  {"cot", "k", "aa", "t"},  {"hop", "hh", "aa", "p"}, {"top", "t", "aa", "p"},
    {"cod", "k", "aa", "d"},  {"fog", "f", "aa", "g"},  {"job", "jh", "aa", "b"}, {"lot", "l", "aa", "t"},
    {"nod", "n", "aa", "d"},  {"rob", "r", "aa", "b"},  {"pop", "p", "aa", "p"},  {"got", "g", "aa", "t"},
    {"sun", "s", "ah", "n"},  {"cup", "k", "ah", "p"},  {"bus", "b", "ah", "s"},  {"hut", "hh", "ah", "t"},
    {"mug", "m", "ah", "g"},  {"rug", "r", "ah", "g"},  {"bug", "b", "ah", "g"},  {"tub", "t", "ah", "b"},
    {"bun", "b", "ah", "n"},  {"cut", "k", "ah", "t"},  {"hug", "hh", "ah", "g"}, {"nut", "n", "ah", "t"},
    {"pup", "p", "ah", "p"},  {"rub", "r", "ah", "b"},  {"sum", "s", "ah", "m"},  {"tug", "t", "ah", "g"},
    {"bad", "b", "ae", "d"},  {"cab", "k", "ae", "b"},  {"fat", "f", "ae", "t"},  {"gap", "g", "ae", "p"},
    {"had", "hh", "ae", "d"}, {"jab", "jh", "ae", "b"}, {"lab", "l", "ae", "b"},  {"mad", "m", "ae", "d"},
    {"mat", "m", "ae", "t"},  {"pad", "p", "ae", "d"},  {"pat", "p", "ae", "t"},  {"rag", "r", "ae", "g"},
    {"sag", "s", "ae", "g"},  {"tab", "t", "ae", "b"},  {"tap", "t", "ae", "p"},  {"wag", "w", "ae", "g"},
    {"ham", "hh", "ae", "m"}, {"ram", "r", "ae", "m"},  {"nag", "n", "ae", "g"},  {"zap", "z", "ae", "p"},
    {"bet", "b", "eh", "t"},  {"fed", "f", "eh", "d"},  {"get", "g", "eh", "t"},  {"hem", "hh", "eh", "m"},
    {"keg", "k", "eh", "g"},  {"led", "l", "eh", "d"},  {"met", "m", "eh", "t"},  {"pet", "p", "eh", "t"},
    {"let", "l", "eh", "t"},  {"yet", "y", "eh", "t"},  {"gem", "jh", "eh", "m"}, {"wed", "w", "eh", "d"},
    {"bell", "b", "eh", "l"}, {"fell", "f", "eh", "l"}, {"tell", "t", "eh", "l"}, {"sell", "s", "eh", "l"},
    {"deck", "d", "eh", "k"}, {"neck", "n", "eh", "k"}, {"pep", "p", "eh", "p"},  {"debt", "d", "eh", "t"},
    {"bib", "b", "ih", "b"},  {"bit", "b", "ih", "t"},  {"did", "d", "ih", "d"},  {"dip", "d", "ih", "p"},
    {"fig", "f", "ih", "g"},  {"fit", "f", "ih", "t"},  {"hid", "hh", "ih", "d"}, {"him", "hh", "ih", "m"},
    {"hip", "hh", "ih", "p"}, {"jig", "jh", "ih", "g"}, {"kin", "k", "ih", "n"},  {"kit", "k", "ih", "t"},
    {"lit", "l", "ih", "t"},  {"mid", "m", "ih", "d"},  {"nip", "n", "ih", "p"},  {"pit", "p", "ih", "t"},
    {"rim", "r", "ih", "m"},  {"sip", "s", "ih", "p"},  {"tip", "t", "ih", "p"},  {"win", "w", "ih", "n"},
    {"bob", "b", "aa", "b"},  {"cop", "k", "aa", "p"},  {"dot", "d", "aa", "t"},  {"god", "g", "aa", "d"},
    {"hog", "hh", "aa", "g"}, {"jog", "jh", "aa", "g"}, {"mob", "m", "aa", "b"},  {"not", "n", "aa", "t"},
    {"pod", "p", "aa", "d"},  {"rod", "r", "aa", "d"},  {"rot", "r", "aa", "t"},  {"sob", "s", "aa", "b"},
    {"tot", "t", "aa", "t"},  {"bog", "b", "aa", "g"},  {"cob", "k", "aa", "b"},  {"dock", "d", "aa", "k"},
    {"lock", "l", "aa", "k"}, {"rock", "r", "aa", "k"}, {"sock", "s", "aa", "k"}, {"mom", "m", "aa", "m"},
    {"bud", "b", "ah", "d"},  {"but", "b", "ah", "t"},  {"cub", "k", "ah", "b"},  {"dug", "d", "ah", "g"},
    {"fun", "f", "ah", "n"},  {"gum", "g", "ah", "m"},  {"gun", "g", "ah", "n"},  {"hub", "hh", "ah", "b"},
    {"hum", "hh", "ah", "m"}, {"jug", "jh", "ah", "g"}, {"lug", "l", "ah", "g"},  {"mud", "m", "ah", "d"},
    {"nun", "n", "ah", "n"},  {"pun", "p", "ah", "n"},  {"run", "r", "ah", "n"},  {"rut", "r", "ah", "t"},
    {"sub", "s", "ah", "b"},  {"gut", "g", "ah", "t"},  {"jut", "jh", "ah", "t"}, {"pub", "p", "ah", "b"},
};

/// Eighteen words of each vowel kept apart: no setting of the voices was chosen by how they were heard, so their
/// figure tells how the vowels are heard in words that nothing was fitted to. Keep them so.
constexpr Frame kUntunedWords[] = {
    {"can", "k", "ae", "n"},   {"dam", "d", "ae", "m"},   {"gas", "g", "ae", "s"},   {"lag", "l", "ae", "g"},
    {"nab", "n", "ae", "b"},   {"tan", "t", "ae", "n"},   {"yam", "y", "ae", "m"},   {"sap", "s", "ae", "p"},
    {"sat", "s", "ae", "t"},   {"vat", "v", "ae", "t"},   {"hag", "hh", "ae", "g"},  {"ban", "b", "ae", "n"},
    {"man", "m", "ae", "n"},   {"ran", "r", "ae", "n"},   {"dab", "d", "ae", "b"},   {"fad", "f", "ae", "d"},
    {"lad", "l", "ae", "d"},   {"rap", "r", "ae", "p"},   {"fen", "f", "eh", "n"},   {"gel", "jh", "eh", "l"},
    {"yell", "y", "eh", "l"},  {"well", "w", "eh", "l"},  {"mess", "m", "eh", "s"},  {"less", "l", "eh", "s"},
    {"yes", "y", "eh", "s"},   {"guess", "g", "eh", "s"}, {"peck", "p", "eh", "k"},  {"heck", "hh", "eh", "k"},
    {"wreck", "r", "eh", "k"}, {"ted", "t", "eh", "d"},   {"zed", "z", "eh", "d"},   {"ken", "k", "eh", "n"},
    {"rep", "r", "eh", "p"},   {"beck", "b", "eh", "k"},  {"fez", "f", "eh", "z"},   {"dell", "d", "eh", "l"},
    {"bid", "b", "ih", "d"},   {"fib", "f", "ih", "b"},   {"nib", "n", "ih", "b"},   {"rig", "r", "ih", "g"},
    {"dim", "d", "ih", "m"},   {"lick", "l", "ih", "k"},  {"kick", "k", "ih", "k"},  {"pick", "p", "ih", "k"},
    {"sick", "s", "ih", "k"},  {"tick", "t", "ih", "k"},  {"hiss", "hh", "ih", "s"}, {"kiss", "k", "ih", "s"},
    {"sin", "s", "ih", "n"},   {"din", "d", "ih", "n"},   {"rip", "r", "ih", "p"},   {"wit", "w", "ih", "t"},
    {"bill", "b", "ih", "l"},  {"hill", "hh", "ih", "l"}, {"cog", "k", "aa", "g"},   {"lob", "l", "aa", "b"},
    {"gob", "g", "aa", "b"},   {"sod", "s", "aa", "d"},   {"nog", "n", "aa", "g"},   {"tog", "t", "aa", "g"},
    {"mock", "m", "aa", "k"},  {"hock", "hh", "aa", "k"}, {"jock", "jh", "aa", "k"}, {"con", "k", "aa", "n"},
    {"don", "d", "aa", "n"},   {"tom", "t", "aa", "m"},   {"doll", "d", "aa", "l"},  {"mod", "m", "aa", "d"},
    {"hod", "hh", "aa", "d"},  {"lop", "l", "aa", "p"},   {"sop", "s", "aa", "p"},   {"bop", "b", "aa", "p"},
    {"bum", "b", "ah", "m"},   {"mum", "m", "ah", "m"},   {"rum", "r", "ah", "m"},   {"dud", "d", "ah", "d"},
    {"cud", "k", "ah", "d"},   {"pug", "p", "ah", "g"},   {"dull", "d", "ah", "l"},  {"gull", "g", "ah", "l"},
    {"duck", "d", "ah", "k"},  {"luck", "l", "ah", "k"},  {"muck", "m", "ah", "k"},  {"puck", "p", "ah", "k"},
    {"suck", "s", "ah", "k"},  {"fuss", "f", "ah", "s"},  {"nub", "n", "ah", "b"},   {"dub", "d", "ah", "b"},
    {"sup", "s", "ah", "p"},   {"putt", "p", "ah", "t"},
};

/// A short vowel said too long or too close is heard as the long vowel beside it: each short vowel against those, and
/// the least share of the coach's fixed words that must be heard with their own.
struct LongNeighbours {
    const char* vowel;
    std::vector<const char*> longs;
    double least;
};

const std::vector<LongNeighbours>& longNeighbours() {
    static const std::vector<LongNeighbours> kNeighbours = {{"ae", {"ay", "aw"}, 0.8},
                                                            {"eh", {"ey"}, 0.8},
                                                            {"ih", {"ey", "iy"}, 0.25},
                                                            {"aa", {"ow"}, 0.8},
                                                            {"ah", {"ow", "uh", "oy"}, 0.5}};
    return kNeighbours;
}

/// Words that end in a stop, said by their phones, and the same word with the other voicing of that stop.
struct LastStop {
    const char *word, *phones, *other;
};

constexpr LastStop kLastStops[] = {
    {"bad", "b ae d", "b ae t"},   {"bat", "b ae t", "b ae d"},   {"mad", "m ae d", "m ae t"},
    {"mat", "m ae t", "m ae d"},   {"had", "hh ae d", "hh ae t"}, {"hat", "hh ae t", "hh ae d"},
    {"bed", "b eh d", "b eh t"},   {"bet", "b eh t", "b eh d"},   {"wed", "w eh d", "w eh t"},
    {"wet", "w eh t", "w eh d"},   {"led", "l eh d", "l eh t"},   {"let", "l eh t", "l eh d"},
    {"hid", "hh ih d", "hh ih t"}, {"hit", "hh ih t", "hh ih d"}, {"bid", "b ih d", "b ih t"},
    {"bit", "b ih t", "b ih d"},   {"pod", "p aa d", "p aa t"},   {"pot", "p aa t", "p aa d"},
    {"rod", "r aa d", "r aa t"},   {"rot", "r aa t", "r aa d"},   {"bud", "b ah d", "b ah t"},
    {"but", "b ah t", "b ah d"},   {"cab", "k ae b", "k ae p"},   {"cap", "k ae p", "k ae b"},
    {"tab", "t ae b", "t ae p"},   {"tap", "t ae p", "t ae b"},   {"mob", "m aa b", "m aa p"},
    {"mop", "m aa p", "m aa b"},   {"cub", "k ah b", "k ah p"},   {"cup", "k ah p", "k ah b"},
    {"rib", "r ih b", "r ih p"},   {"rip", "r ih p", "r ih b"},   {"bag", "b ae g", "b ae k"},
    {"back", "b ae k", "b ae g"},  {"tag", "t ae g", "t ae k"},   {"tack", "t ae k", "t ae g"},
    {"pig", "p ih g", "p ih k"},   {"pick", "p ih k", "p ih g"},  {"log", "l aa g", "l aa k"},
    {"lock", "l aa k", "l aa g"},  {"bug", "b ah g", "b ah k"},   {"buck", "b ah k", "b ah g"},
    {"tug", "t ah g", "t ah k"},   {"tuck", "t ah k", "t ah g"},  {"told", "t ow l d", "t ow l t"},
    {"toad", "t ow d", "t ow t"},  {"code", "k ow d", "k ow t"},  {"coat", "k ow t", "k ow d"},
    {"ride", "r ay d", "r ay t"},  {"right", "r ay t", "r ay d"}, {"feed", "f iy d", "f iy t"},
    {"feet", "f iy t", "f iy d"},
};

std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper(c));
    return text;
}

/// A decoder that chooses between the words it is given, which are spelled by their phones.
class Recogniser {
public:
    /// The dictionary is the process's own: two runs of the tests at once rewrote and removed one shared file under
    /// each other's decoder, which crashed.
    Recogniser()
        : mDictionary(std::filesystem::temp_directory_path() /
                      ("blorvy_vowels_" + std::to_string(getpid()) + ".dict")) {
        std::set<std::string> spelled;
        for (const auto& words : {std::span<const Frame>(kWords), std::span<const Frame>(kUntunedWords)})
            for (const Frame& frame : words)
                for (const char* vowel : kShortVowels) spelled.insert(fmt(frame, vowel));
        for (const LastStop& word : kLastStops) spelled.insert({word.phones, word.other});
        for (const Frame& frame : kWords)
            for (const LongNeighbours& neighbours : longNeighbours())
                for (const char* vowel : neighbours.longs) spelled.insert(fmt(frame, vowel));
        std::ofstream dictionary(mDictionary);
        for (const std::string& phones : spelled) dictionary << nameOf(phones) << ' ' << upper(phones) << '\n';
        dictionary.close();
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kModel, "-dict", mDictionary.c_str(), "-logfn",
                                       "/dev/null", "-samprate", "16000", nullptr);
        mDecoder = config ? ps_init(config) : nullptr;
        if (config) cmd_ln_free_r(config);
    }
    ~Recogniser() {
        if (mDecoder) ps_free(mDecoder);
        std::filesystem::remove(mDictionary);
    }

    bool ready() const { return mDecoder != nullptr; }

    /// The vowel of the frame that the recogniser takes the sound for.
    std::string heard(const Frame& frame, const Audio& sound) {
        std::vector<std::string> choices;
        for (const char* vowel : kShortVowels) choices.push_back(fmt(frame, vowel));
        const std::string said = chosen(std::string("frame_") + frame.word, choices, sound);
        for (const char* vowel : kShortVowels)
            if (said == fmt(frame, vowel)) return vowel;
        return "nothing";
    }

    /// The phones, of those given, that the recogniser takes the sound for; empty when it hears none.
    std::string chosen(const std::string& search, const std::vector<std::string>& choices, const Audio& sound) {
        std::string grammar = "#JSGF V1.0;\ngrammar choice;\npublic <word> = ";
        for (const std::string& phones : choices)
            grammar += nameOf(phones) + (&phones == &choices.back() ? ";" : " | ");
        ps_set_jsgf_string(mDecoder, search.c_str(), grammar.c_str());
        ps_set_search(mDecoder, search.c_str());
        // A clip is heard as a speaker plays it, over a faint hiss of a few sixteen-bit steps, far under hearing: the
        // recogniser takes a closure or a pause that is exactly silent for a sound unlike any it was taught on, and
        // over such silence what it heard of a word's last stop, and of the second voice's vowels, turned on
        // differences that no ear hears.
        std::vector<int16_t> samples;
        unsigned noise = 7;
        for (float sample : sound.resampled(16000).samples) {
            noise = noise * 1664525u + 1013904223u;
            sample += kHiss * (float(noise >> 8) / float(1 << 24) - 0.5f);
            samples.push_back(int16_t(std::clamp(sample, -1.f, 1.f) * 32767));
        }
        ps_start_utt(mDecoder);
        ps_process_raw(mDecoder, samples.data(), samples.size(), FALSE, TRUE);
        ps_end_utt(mDecoder);
        int32 score = 0;
        const char* hypothesis = ps_get_hyp(mDecoder, &score);
        const std::string said = hypothesis ? hypothesis : "";
        for (const std::string& phones : choices)
            if (said == nameOf(phones)) return phones;
        return "";
    }

private:
    static constexpr float kHiss = 3e-4f;

public:
    static std::string fmt(const Frame& frame, const char* vowel) {
        return std::string(frame.first) + ' ' + vowel + ' ' + frame.last;
    }

private:
    static std::string nameOf(std::string phones) {
        std::replace(phones.begin(), phones.end(), ' ', '_');
        return phones;
    }

    std::filesystem::path mDictionary;
    ps_decoder_t* mDecoder = nullptr;
};

TEST(Vowels, TheShortVowelsOfBothVoicesAreHeardApart) {
    Recogniser recogniser;
    ASSERT_TRUE(recogniser.ready()) << "install pocketsphinx-en-us";
    // The coach teaches the vowels; the second voice says the words of some games. The least share heard right of
    // the fixed words, and of the words kept apart; and of the fixed words of each vowel, so that a voice cannot pass
    // by the four vowels that it says well while a child hears the fifth as another.
    struct Voice {
        Speaker speaker;
        double least, leastUntuned, leastOfEach;
    };
    const Voice voices[] = {{Speaker::Coach, 0.88, 0.9, 0.75}, {Speaker::Bot, 0.8, 0.8, 0.6}};
    for (const Voice& voice : voices) {
        const char* name = voice.speaker == Speaker::Coach ? "coach" : "second voice";
        // The share of the words heard right, and a line of what was heard for each vowel and what was heard wrong.
        const auto hear = [&](std::span<const Frame> words, int* rightInFirst,
                              std::map<std::string, std::pair<int, int>>* rightOfEach) {
            std::map<std::string, std::map<std::string, int>> confusions;
            std::string wrong;
            int right = 0;
            for (const Frame& frame : words) {
                const std::string text =
                    std::string(frame.word) + "{" + frame.first + ' ' + frame.vowel + "1 " + frame.last + "}";
                const std::string heard = recogniser.heard(frame, speak({text, voice.speaker}).audio);
                right += heard == frame.vowel;
                if (rightInFirst && &frame < words.data() + kFirstSample) *rightInFirst += heard == frame.vowel;
                if (rightOfEach) (*rightOfEach)[frame.vowel].first += heard == frame.vowel;
                ++confusions[frame.vowel][heard];
                if (heard != frame.vowel) wrong += std::string(" ") + frame.word + " as " + heard + ",";
            }
            std::string table;
            for (const auto& [vowel, heard] : confusions) {
                table += "\n  " + vowel + ":";
                for (const auto& [as, count] : heard) table += " " + as + " " + std::to_string(count);
            }
            if (!wrong.empty()) {
                wrong.pop_back();
                table += "\n  heard wrong:" + wrong;
            }
            return std::pair{right, table};
        };
        int rightInFirst = 0;
        std::map<std::string, std::pair<int, int>> ofEach; // right, of how many
        for (const Frame& frame : kWords) ++ofEach[frame.vowel].second;
        const auto [right, table] = hear(kWords, &rightInFirst, &ofEach);
        const auto [rightUntuned, tableUntuned] = hear(kUntunedWords, nullptr, nullptr);
        const double score = double(right) / std::size(kWords);
        const double scoreUntuned = double(rightUntuned) / std::size(kUntunedWords);
        std::printf(
            "Short vowels heard right in the %s's words: %d of %zu (%.0f %%); in the first %zu, %d (%.0f %%)%s\n"
            "  in the %zu words kept apart: %d (%.0f %%)%s\n",
            name, right, std::size(kWords), 100 * score, kFirstSample, rightInFirst,
            100.0 * rightInFirst / kFirstSample, table.c_str(), std::size(kUntunedWords), rightUntuned,
            100 * scoreUntuned, tableUntuned.c_str());
        EXPECT_GE(score, voice.least) << name;
        EXPECT_GE(scoreUntuned, voice.leastUntuned) << name << ", the words kept apart";
        for (const auto& [vowel, count] : ofEach)
            EXPECT_GE(double(count.first) / count.second, voice.leastOfEach)
                << name << ": \"" << vowel << "\" heard right in " << count.first << " of " << count.second;
    }
}

/// The coach's i was heard as the ay of bait, and a u said gliding as the oy of boy or the oo of book: each word of
/// the fixed sample against the same frame with the long vowels beside its own.
TEST(Vowels, TheCoachsShortVowelsAreNotHeardAsLongOnes) {
    Recogniser recogniser;
    ASSERT_TRUE(recogniser.ready()) << "install pocketsphinx-en-us";
    for (const LongNeighbours& neighbours : longNeighbours()) {
        int right = 0, count = 0;
        std::string wrong;
        for (const Frame& frame : kWords) {
            if (std::string_view(frame.vowel) != neighbours.vowel) continue;
            std::vector<std::string> choices = {Recogniser::fmt(frame, frame.vowel)};
            for (const char* vowel : neighbours.longs) choices.push_back(Recogniser::fmt(frame, vowel));
            const std::string text =
                std::string(frame.word) + "{" + frame.first + ' ' + frame.vowel + "1 " + frame.last + "}";
            const std::string said =
                recogniser.chosen(std::string("long_") + frame.word, choices, speak({text, Speaker::Coach}).audio);
            ++count;
            right += said == choices[0];
            if (said != choices[0]) wrong += " " + std::string(frame.word) + " as " + said + ",";
        }
        if (!wrong.empty()) wrong.pop_back();
        std::printf("The coach's \"%s\" heard as itself, not as a long vowel beside it: %d of %d; wrong:%s\n",
                    neighbours.vowel, right, count, wrong.c_str());
        EXPECT_GE(double(right) / count, neighbours.least) << neighbours.vowel;
    }
}

/// Before an "l" the second voice's "e", moved to its usual place, was heard as "i" in bell, fell and sell.
TEST(Vowels, AnEBeforeAnLIsHeardAsE) {
    Recogniser recogniser;
    ASSERT_TRUE(recogniser.ready()) << "install pocketsphinx-en-us";
    for (Speaker speaker : {Speaker::Coach, Speaker::Bot}) {
        int right = 0;
        std::string wrong;
        for (const Frame& frame : kWords) {
            if (std::string(frame.vowel) != "eh" || std::string(frame.last) != "l") continue;
            const std::string text = std::string(frame.word) + "{" + frame.first + " eh1 l}";
            const std::string heard = recogniser.heard(frame, speak({text, speaker}).audio);
            right += heard == "eh";
            if (heard != "eh") wrong += std::string(" ") + frame.word + " as " + heard;
        }
        EXPECT_GE(right, 3) << (speaker == Speaker::Coach ? "coach" : "second voice") << ":" << wrong;
    }
}

/// Whether a word's last stop has voice is heard in the vowel's length, in the hum of the closure and in the burst.
TEST(Stops, TheLastStopsOfBothVoicesAreHeardWithOrWithoutVoice) {
    Recogniser recogniser;
    ASSERT_TRUE(recogniser.ready()) << "install pocketsphinx-en-us";
    const std::pair<Speaker, double> voices[] = {{Speaker::Coach, 0.88}, {Speaker::Bot, 0.9}};
    for (const auto& [speaker, least] : voices) {
        int right = 0;
        std::string wrong;
        for (const LastStop& word : kLastStops) {
            const Audio sound = speak({std::string(word.word) + "{" + word.phones + "}", speaker}).audio;
            const bool isHeard =
                recogniser.chosen(std::string("last_") + word.word, {word.phones, word.other}, sound) == word.phones;
            right += isHeard;
            if (!isHeard) wrong += std::string(" ") + word.word;
        }
        const double score = double(right) / std::size(kLastStops);
        std::printf("Last stops heard with or without voice in the %s's words: %d of %zu (%.0f %%); wrong:%s\n",
                    speaker == Speaker::Coach ? "coach" : "second voice", right, std::size(kLastStops), 100 * score,
                    wrong.c_str());
        EXPECT_GE(score, least) << (speaker == Speaker::Coach ? "coach" : "second voice");
    }
}

/// A vowel made from a known source and known resonances: a pulse at each period, softened as the glottis softens it
/// and radiated from the lips as a voice is, through a resonator for each formant.
Audio madeVowel(int rate, double pitch, const std::vector<double>& formants) {
    Audio vowel{rate, std::vector<float>(size_t(0.4 * rate))};
    std::vector<double> sound(vowel.samples.size());
    for (double at = 0; at < double(sound.size()); at += rate / pitch) sound[size_t(at)] = 1;
    // The glottal pulse falls off at about 12 dB an octave above its first few harmonics.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 1; i < sound.size(); ++i) sound[i] += 0.95 * sound[i - 1];
    // The lips raise it by 6 dB an octave.
    for (size_t i = sound.size() - 1; i > 0; --i) sound[i] -= sound[i - 1];
    for (size_t k = 0; k < formants.size(); ++k) {
        const double width = 60 + 40 * double(k), radius = std::exp(-M_PI * width / rate);
        const double a1 = 2 * radius * std::cos(2 * M_PI * formants[k] / rate), a2 = -radius * radius;
        double y1 = 0, y2 = 0;
        for (double& sample : sound) {
            const double y = (1 - a1 - a2) * sample + a1 * y1 + a2 * y2;
            y2 = y1, y1 = y, sample = y;
        }
    }
    double peak = 0;
    for (double sample : sound) peak = std::max(peak, std::abs(sample));
    for (size_t i = 0; i < sound.size(); ++i) vowel.samples[i] = float(0.5 * sound[i] / peak);
    return vowel;
}

/// The first two formants are found where they are, whatever the rate of the voice and its pitch: at a high rate
/// a predictor of too high an order laid a stray resonance between them and took it for the second.
TEST(Vowels, TheFormantsOfAVowelAreFoundAtAnyRate) {
    struct Case {
        VowelSpace space;
        int rate;
        double pitch;
        std::vector<double> formants;
    };
    const Case cases[] = {
        {VowelSpace::Low, 16000, 110, {700, 1700, 2500, 3400, 4300}},
        {VowelSpace::Low, 16000, 110, {300, 2300, 2900, 3500, 4300}},
        {VowelSpace::Low, 16000, 110, {620, 1050, 2500, 3400, 4300}},
        {VowelSpace::Low, 22050, 160, {600, 1200, 2600, 3600, 4400}},
        {VowelSpace::High, 16000, 210, {950, 1850, 2950, 4000, 4800}},
        {VowelSpace::High, 32000, 210, {950, 1850, 2950, 4000, 4800}},
        {VowelSpace::High, 32000, 210, {420, 2500, 3100, 4100, 4800}},
        {VowelSpace::High, 32000, 210, {720, 1450, 2800, 3900, 4700}},
        {VowelSpace::High, 32000, 230, {850, 1250, 2800, 3900, 4700}},
    };
    for (const Case& made : cases) {
        const Formants found = measureFormants(madeVowel(made.rate, made.pitch, made.formants), made.space, 0.15, 0.25);
        EXPECT_NEAR(found.first, made.formants[0], 0.12 * made.formants[0])
            << made.rate << " Hz, pitch " << made.pitch << ", F1 " << made.formants[0];
        EXPECT_NEAR(found.second, made.formants[1], 0.08 * made.formants[1])
            << made.rate << " Hz, pitch " << made.pitch << ", F2 " << made.formants[1];
    }
}

/// A held vowel is heard alone, which the recogniser cannot judge: its formants, in the middle, must lie nearer to its
/// own place in the voice's space than to any other vowel's.
TEST(Vowels, TheHeldShortVowelsLieAtTheirOwnPlace) {
    const std::pair<Speaker, VowelSpace> voices[] = {{Speaker::Coach, VowelSpace::Low},
                                                     {Speaker::Bot, VowelSpace::High}};
    for (const auto& [speaker, space] : voices)
        for (const char* vowel : kShortVowels) {
            Audio sound = speak({std::string("/") + vowel + "/", speaker}).audio.resampled(16000);
            sound.trimSilence();
            const Formants heard = measureFormants(sound, space, 0.3 * sound.seconds(), 0.7 * sound.seconds());
            std::string nearest;
            double least = 1e9;
            for (const auto& [other, place] : shortVowelTargets(space)) {
                const double distance =
                    std::hypot(std::log(heard.first / place.first), std::log(heard.second / place.second));
                if (distance < least) least = distance, nearest = other;
            }
            EXPECT_EQ(nearest, vowel) << (speaker == Speaker::Coach ? "coach" : "second voice") << ": F1 "
                                      << heard.first << " Hz, F2 " << heard.second << " Hz";
        }
}

} // namespace
} // namespace blorvy::bake
