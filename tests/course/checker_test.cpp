// The course's sources, as shipped and with one fault put in.

#include "bake/course/stages.h"
#include "bake/text.h"
#include "support/folders.h"

#include <gmock/gmock.h>

namespace blorvy::bake {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Checks the course's sources on a private copy: each test edits a text of the copy, runs the
// checker over the whole course and looks for an error with the right place and wording.
// complaints() reads everything again at each call, so an edit takes effect at once and lasts
// until the file is written back. Faults are therefore planted one at a time, and the shipped text
// is restored before the next. Two tests plant nothing and read the words and splits that Course
// works out.
class CourseSources : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so edits never reach another test or the real
    // sources. Only the listed parts are copied, and a check that reads another part of the
    // content finds nothing there.
    CourseSources() {
        for (const char* part : {"course", "tables", "pictures/words", "pictures/things", "pictures/backdrops",
                                 "pictures/cast", "teaching"}) {
            // The recursive copy makes the last folder of its target but not the parents:
            // "pictures/words" needs "pictures" to exist first.
            std::filesystem::create_directories(content() / part);
            std::filesystem::copy(test::sourceFolder() / "content" / part, content() / part,
                                  std::filesystem::copy_options::recursive);
        }
    }

    std::filesystem::path content() const { return mFolder.path() / "content"; }
    // Output and cache lie in the temporary folder as well, beside the copied content, so a run
    // leaves nothing in the source tree. The values are positional and must follow the order of
    // the members of Settings.
    Settings settings() const { return {content(), mFolder.path() / "out", mFolder.path() / "cache", {}, 1, true}; }

    // Uses a new Bake for each call, so errors of an earlier fault cannot satisfy a later
    // expectation. Reading the course and checking it share that Bake, and the errors are returned
    // by value because it ends with the function.
    std::vector<std::string> complaints() const {
        Bake bake(settings());
        course::check(bake, Course(bake));
        return bake.errors();
    }

    /// Plants each fault in turn, a text of a file of the course replaced by another, and expects the checker to name
    /// its place and what is wrong; the file is put back after each.
    template <class Faults>
    void expectEachComplainedOf(const Faults& faults) const {
        // The table's type is a template parameter because each test declares its own local
        // struct. Any array will do whose rows have file, from, to, place and complaint.
        for (const auto& fault : faults) {
            SCOPED_TRACE(fault.to);
            // The path starts in the course folder, and a row can climb out of it, as
            // "../pictures/words/course.tsv" does.
            const auto file = content() / "course" / fault.file;
            const std::string source = readFile(file);
            // Without this, a text that the course no longer contains would be replaced nowhere,
            // and the row would fail as a missing complaint. It stops the whole table, before the
            // file has been touched.
            ASSERT_NE(source.find(fault.from), std::string::npos);
            // Every occurrence is replaced, so the text to replace must be long enough to hit only
            // the places that are meant.
            writeFile(file, replaceAll(source, fault.from, fault.to));
            // One and the same error must hold both the place and the wording. Further errors are
            // allowed, since one fault can upset several checks.
            EXPECT_THAT(complaints(), Contains(AllOf(HasSubstr(fault.place), HasSubstr(fault.complaint))));
            writeFile(file, source);
        }
    }

    test::TemporaryFolder mFolder;
};

// The baseline for the tests below: with no complaint about the untouched sources, what appears
// after an edit comes from that edit.
TEST_F(CourseSources, PassTheChecker) {
    EXPECT_THAT(complaints(), IsEmpty());
}

TEST_F(CourseSources, AreRefusedWithFileAndLine) {
    const struct {
        const char *file, *from, *to, *place, *complaint;
    } faults[] = {
        {"lessons/05-dip.txt", "build: sit", "build: rim sit", "05-dip.txt:6:", "\"rim\" is missing from the story"},
        {"lessons/05-dip.txt", "_ip dip", "_ip cat dip", "05-dip.txt:4:", "\"cat\" is not an onset and the rime"},
        {"lessons/54-book.txt", "_ood wood", "_ood wood food", "54-book.txt:4:", "\"food\" does not sound like"},
        {"lessons/05-dip.txt", "_ip dip", "_ip ship dip", "05-dip.txt:4:", "untaught sound: sh"},
        {"lessons/05-dip.txt", "vocabulary: sit", "vocabulary: the", "05-dip.txt:8:", "\"the\" has no picture"},
        {"translations.tsv", "cap\tgorra", "cap\t", "05-dip.txt:8:", "\"cap\" has no Spanish and Korean clip"},
        {"translations.tsv", "fridge\trefrigerador", "fridge\t",
         "39-hot.txt:3:", "\"fridge\" has no Spanish and Korean"},
        {"translations.tsv", "budge\tmoverse\t움직이다\n", "", "39-hot.txt:3:", "\"budge\" has no Spanish and Korean"},
        {"lessons/05-dip.txt", "Sad Sid.", "Sad Sidq.", "05-dip.txt:13:", "the dictionary lacks \"sidq\""},
        {"lessons/05-dip.txt", "Sad Sid.", "Sad, sad Sid.", "05-dip.txt:1:", "half 1 has 13 words and must have 12"},
        {"lessons/05-dip.txt", "Sad Sid.", "Sad Sid", "05-dip.txt:13:", "a page ends in"},
        {"lessons/05-dip.txt", "Sad Sid.", "Dim Sidney.", "05-dip.txt:13:", "append to course/released-words.txt"},
        {"lessons/05-dip.txt", "Sid and Dad sit.", "They were very quiet.", "05-dip.txt:1:", "can be sounded out"},
        {"sounds.tsv", "\t134", "\t133", "sounds.tsv:", "the code 133 is taken"},
        {"lessons/60-look.txt", "vocabulary: camping fishing tent raining rocks", "vocabulary: camping camp tent",
         "60-look.txt:6:", "\"camping\" and \"camp\" have one picture"},
        {"lessons/06-pit.txt", "vocabulary: pig fig hat", "vocabulary: pig hat", "06-pit.txt:7:", "needs 3 words"}};
    for (const auto& fault : faults) {
        const auto file = content() / "course" / fault.file;
        // The text as shipped, written back at the end of the pass. The expectation in between is
        // not fatal, so the file is restored even when a row fails.
        const std::string sound = readFile(file);
        writeFile(file, replaceAll(sound, fault.from, fault.to));
        EXPECT_THAT(complaints(), Contains(AllOf(HasSubstr(fault.place), HasSubstr(fault.complaint))));
        writeFile(file, sound);
    }
}

// A word is read only with the spellings that its lesson or an earlier one has taught, or as a taught sight word.
TEST_F(CourseSources, RefuseWordsBeforeTheyAreTaught) {
    // Taking a teaching step out of a lesson shows up in two ways. Without Teaching_F in lesson 6,
    // a story word with "ff" is refused there, and sounds.tsv is refused too, since it has "ff"
    // read from lesson 6 while lesson 17 is now the first to teach it. The last row reaches the
    // same conflict from the other side, by claiming in the table that "zz" is read from lesson 4.
    const struct {
        const char *file, *from, *to, *place, *complaint;
    } faults[] = {
        {"lessons/13-yes.txt", "\"*Egg* can get a nest,\"", "\"*Let's* get it a nest,\"",
         "13-yes.txt:15:", "the lesson check asks for \"Let's\""},
        {"lessons/62-sweet.txt", "sight: was\n", "", "62-sweet.txt:", "\"was\" is neither taught as a sight word"},
        {"lessons/11-bog.txt", "sits at the bog", "sits by the bog",
         "11-bog.txt:9:", "\"by\" is neither taught as a sight word nor read with what lesson 11 has taught: y_eye"},
        {"lessons/42-germs.txt", "title: Bert and the Bugs", "title: Germs", "42-germs.txt:1:", "has taught: gj"},
        {"lessons/61-things.txt", "six seats", "six chairs", "61-things.txt:19:", "has taught: air"},
        {"lessons/05-dip.txt", "Sad Sid.", "Sad Sandy.", "05-dip.txt:13:", "\"Sandy\" is neither"},
        {"lessons/04-rhc.txt", " 03b_Phonemes/Teaching_SZ", "", "05-dip.txt:16:", "\"is\" is neither"},
        {"lessons/06-pit.txt", " ML11/Teaching_F", "", "06-pit.txt:14:", "has taught: ff"},
        {"lessons/06-pit.txt", " ML11/Teaching_F", "", "sounds.tsv:", "\"ff\" is read from lesson 6, but lesson 17"},
        {"lessons/04-rhc.txt", " ML11/Teaching_S", "", "08-nat.txt:13:", "\"Hiss\" is neither"},
        {"lessons/03-panvid.txt", "sight: for a\n", "sight: for\n", "03-panvid.txt:11:", "\"A\" is neither"},
        {"sounds.tsv", "zz\tzz\tdouble\tz\n", "zz\tzz\tdouble\tz\t4\n",
         "sounds.tsv:36:", "\"zz\" is read from lesson 4, but lesson 19 teaches it"}};
    // A fatal failure in the helper returns only from the helper. The wrapper makes it end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(expectEachComplainedOf(faults));
}

// A line that names an action needs a picture that draws it, or a written reason why it cannot.
TEST_F(CourseSources, RefusePicturesThatDoNotDrawTheirAction) {
    // The verb is matched through its forms and its synonyms: "sobbed" wants a picture of cry,
    // "bows" one of bow, and "sit" is also met by riding. Exceptions are checked as strictly as
    // pictures. A waiver must give a reason and name an action of its line, and a lesson that
    // draws everything may not stay on the list of undrawn books.
    const struct {
        const char *file, *from, *to, *place, *complaint;
    } faults[] = {{"lessons/05-dip.txt", "Sid and Dad sit. | pond: Sid sit happy wearing cap, Dad sit happy",
                   "Sid and Dad sit. | pond: Sid happy wearing cap, Dad happy",
                   "05-dip.txt:10:", "the line says \"sit\", and the picture draws none of: sit riding"},
                  {"lessons/05-dip.txt", "Sad Sid. | Sid cry, cap swim", "Sid sobbed. | Sid sad, cap swim",
                   "05-dip.txt:13:", "the line says \"sobbed\", and the picture draws none of: cry"},
                  {"lessons/05-dip.txt", "Sid and Dad sit. | pond: Sid sit happy wearing cap, Dad sit happy",
                   "Sid and Dad sit. | pond: Sid sit happy wearing cap, Dad sit happy\nunshown: hug because ...",
                   "05-dip.txt:10:", "\"unshown: hug\" waives an action that the line does not name"},
                  {"lessons/05-dip.txt", "Sid and Dad sit. | pond: Sid sit happy wearing cap, Dad sit happy",
                   "Sid and Dad sit. | pond: Sid sit happy wearing cap, Dad sit happy\nunshown: sit",
                   "05-dip.txt:11:", "expected \"unshown: VERB because REASON\""},
                  {"lessons/57-owl.txt", "clown bow laugh, crown tilt", "clown fall laugh, crown tilt",
                   "57-owl.txt:15:", "the line says \"bows\", and the picture draws none of: bow"},
                  {"undrawn-books.txt", "# The books", "5\n# The books", "undrawn-books.txt",
                   "lesson 5 draws every action now: take it off the list"}};
    // The helper has put every file back, so the edits below start from the shipped course.
    ASSERT_NO_FATAL_FAILURE(expectEachComplainedOf(faults));

    // A written reason lets an action go undrawn, and so does the list of books that are still to be re-scripted;
    // the boy Pat is not patting.
    const auto lesson = content() / "course/lessons/05-dip.txt";
    const std::string source = readFile(lesson);
    writeFile(lesson, replaceAll(source, "Sad Sid.", "Sad Pat."));
    EXPECT_THAT(complaints(), IsEmpty());
    // The fault of the first row again, which is refused when it stands alone. It is accepted
    // below in two separate ways.
    const std::string unsat = replaceAll(source, "Sid and Dad sit. | pond: Sid sit happy wearing cap, Dad sit happy",
                                         "Sid and Dad sit. | pond: Sid happy wearing cap, Dad happy");
    // The text to replace includes the line break, so that the waiver becomes a line of its own
    // directly under its page.
    writeFile(lesson, replaceAll(unsat, "Dad happy\n", "Dad happy\nunshown: sit because they sit out of sight\n"));
    EXPECT_THAT(complaints(), IsEmpty());
    // Takes the waiver out again, so that the next pass can only be due to lesson 5 standing on
    // the list.
    writeFile(lesson, unsat);
    const auto list = content() / "course/undrawn-books.txt";
    writeFile(list, readFile(list) + "5\n");
    EXPECT_THAT(complaints(), IsEmpty());
}

// A line that counts things needs a picture that draws as many, by their name, a form of it or the name of their kind.
TEST_F(CourseSources, RefusePicturesThatMiscountTheirLine) {
    writeFile(content() / "pictures/things/planted.svgs", "= lady-beetle 20x14\n<rect width=\"20\" height=\"14\"/>\n");
    // The page as shipped, six pins in words and x6 in the picture. Most rows use it as the text
    // to replace, so it must match the lesson file to the letter.
    const char* const page = "Nan has *six* pins in a box. | Max sad, Nan happy, pin x6 in box";
    // The counts of one thing are added up over the whole picture: "pin x2, pin x3" draws 5, and a
    // box without pins draws 0. The drawn things may go by another name than the line uses, as Gus
    // does for the bugs of lesson 20.
    const struct {
        const char *file, *from, *to, *place, *complaint;
    } faults[] = {{"lessons/19-max.txt", page, "Nan has *six* pins in a box. | yard: Nan happy, pin x3 in box",
                   "19-max.txt:21:", "the line counts 6 pins, and the picture draws 3"},
                  {"lessons/19-max.txt", page, "Nan has *six* pins in a box. | yard: Nan happy, box",
                   "19-max.txt:21:", "the line counts 6 pins, and the picture draws 0"},
                  {"lessons/19-max.txt", page, "Nan has *six* pins in a box. | yard: Nan happy, pin x2, pin x3 in box",
                   "19-max.txt:21:", "the line counts 6 pins, and the picture draws 5"},
                  {"lessons/20-yak.txt", "Gus x10 pulling", "Gus x9 pulling",
                   "20-yak.txt:14:", "the line counts 10 bugs, and the picture draws 9"},
                  {"lessons/19-max.txt", page,
                   "Nan has *six* pins in a box. | yard: Nan happy, pin x6 in box\nunshown: box because ...",
                   "19-max.txt:21:", "\"unshown: box\" waives an action that the line does not name"}};
    ASSERT_NO_FATAL_FAILURE(expectEachComplainedOf(faults));

    // The backdrops of the fixture that are drawn without the picture set include the yard. A written reason lets a
    // count go undrawn; a number counts nothing past the end of its sentence or clause, nor what cannot be drawn ("six
    // pals"); and the bugs of the line may be ladybirds by name.
    const auto lesson = content() / "course/lessons/19-max.txt";
    const std::string source = readFile(lesson);
    // Three pins for a line that says six, which the first row shows to be refused. Each version
    // below starts from this text and changes one thing, so that change alone is what makes it
    // pass.
    const std::string three = replaceAll(source, page, "Nan has *six* pins in a box. | yard: Nan happy, pin x3 in box");
    writeFile(lesson, replaceAll(three, "pin x3 in box\n", "pin x3 in box\nunshown: pins because ...\n"));
    EXPECT_THAT(complaints(), IsEmpty());
    // The full stop after "six" ends the reach of the number, so the pins of the next sentence are
    // not counted against it.
    writeFile(lesson, replaceAll(three, "Nan has *six* pins in a box.", "Nan has *six*. Pins in a box."));
    EXPECT_THAT(complaints(), IsEmpty());
    writeFile(lesson, replaceAll(three, "Nan has *six* pins in a box.", "Nan has *six* pals, pins, a box."));
    EXPECT_THAT(complaints(), IsEmpty());
}

// A word's card shows one meaning in its picture and its translations, and the one that the stories showing it mean.
TEST_F(CourseSources, RefuseCardsOfAnotherMeaning) {
    // Three things have to agree: what the picture shows, what the translations say and what the
    // story means. A translation must be one that the homograph table lists, so "sortija" for
    // "ring" is refused as unknown. The last two rows change the same entry: a pair that the table
    // does not know is reported in the table, while a known pair with another meaning is reported
    // at the lesson whose story means something else. The table's lesson numbers are checked too:
    // lesson 13 cannot be listed for "top" when its story does not use the word.
    const struct {
        const char *file, *from, *to, *place, *complaint;
    } faults[] = {
        {"translations.tsv", "top\ttrompo\t팽이", "top\tarriba\t꼭대기", "homographs.tsv:4:",
         "\"top\" is drawn meaning \"spinning toy\" but translated meaning \"highest part\": \"arriba\", \"꼭대기\""},
        {"translations.tsv", "well\tpozo\t우물", "well\tsano\t건강한",
         "homographs.tsv:6:", "\"well\" is drawn meaning \"water well\" but translated meaning \"being healthy\""},
        {"translations.tsv", "ring\tanillo\t반지", "ring\tsortija\t반지",
         "homographs.tsv:9:", "\"ring\" is translated \"sortija\", \"반지\", which is none of its meanings"},
        {"../pictures/words/course.tsv", "cone\ttraffic-cone", "cone\tpointed-hat",
         "homographs.tsv:", "the picture of \"cone\", \"pointed-hat\", shows none of its meanings"},
        {"lessons/09-tot.txt", "read: tot log to", "read: tot log top to",
         "09-tot.txt:8:", "the card of \"top\" means \"spinning toy\", which is not what the story means"},
        {"lessons/43-bang.txt", "vocabulary: king sing", "vocabulary: king ring sing",
         "43-bang.txt:7:", "the card of \"ring\" means \"jewel ring\""},
        {"homographs.tsv", "-\t9 11 12 60", "-\t9 11 12 13 60",
         "homographs.tsv:5:", "the story of lesson 13 does not use \"top\""},
        {"translations.tsv", "over\tvolcado\t넘어진", "over\tpor encima\t너머",
         "homographs.tsv:", "\"over\" is translated \"por encima\", \"너머\", which is none of its meanings"},
        {"translations.tsv", "over\tvolcado\t넘어진", "over\tpor encima\t위에",
         "65-mishaps.txt:2:", "the card of \"over\" means \"above\", which is not what the story means"}};
    ASSERT_NO_FATAL_FAILURE(expectEachComplainedOf(faults));
}

// "Dog is well" and "the ink had run": the cards show a water well and a running boy, so the games leave them out.
TEST_F(CourseSources, ChooseForTheGamesOnlyCardsThatMeanWhatTheStoryMeans) {
    Bake bake(settings());
    const Course course(bake);
    // "wag" and "cook" must remain, which shows that only the word with the wrong card is left out
    // and not the whole list.
    EXPECT_THAT(course.lessons[16].read, AllOf(Not(Contains("well")), Contains("wag")));
    EXPECT_THAT(course.lessons[54].vocabulary, AllOf(Not(Contains("run")), Contains("cook")));
}

// Two words may have one picture when one is a form of the other, or a character and its kind.
TEST_F(CourseSources, RefuseOnePictureForTwoMeanings) {
    // A disc, the same disc with a small mark on it, and a square.
    writeFile(content() / "pictures/things/planted.svgs",
              "= disc 40x40\n<circle cx=\"20\" cy=\"20\" r=\"20\"/>\n"
              "= marked-disc 40x40\n<circle cx=\"20\" cy=\"20\" r=\"20\"/><rect x=\"14\" y=\"26\" width=\"12\" "
              "height=\"2\" fill=\"#fff\"/>\n= square 40x40\n<rect width=\"40\" height=\"40\" fill=\"#f00\"/>\n");
    // Each row gives the word pictures, the cast to add, the pair to look for and whether it is
    // refused. Likeness is judged by the drawing, not by the name of the picture: the mark covers
    // 12 x 2 = 24 of the disc's roughly 1257 square units, about 2 percent, so the two still count
    // as one picture, and so does a disc scaled to 0.6. The square is different enough to pass.
    const struct {
        const char *words, *cast, *pair;
        bool refused;
    } cases[] = {{"black\tdisc\ndot\tdisc\n", "", "\"black\" and \"dot\"", true},
                 {"arm\tdisc\nstrong\tdisc\n", "", "\"arm\" and \"strong\"", true},
                 {"swim\tdisc\nswimming\tdisc\n", "", "\"swim\" and \"swimming\"", false},
                 {"ran\tdisc\nrunning\tdisc\n", "", "\"ran\" and \"running\"", false},
                 {"frog\tdisc\n", "Bob\tdisc\n", "\"frog\" and \"Bob\"", false},
                 {"", "Bob\tdisc\nTom\tdisc\n", "\"Bob\" and \"Tom\"", true},
                 {"face\tdisc\nsmile\tmarked-disc\n", "", "\"face\" and \"smile\"", true},
                 {"dog\tdisc\npup\tdisc *0.6\n", "", "\"dog\" and \"pup\"", true},
                 {"sad\tdisc\ncry\tsquare\n", "", "\"sad\" and \"cry\"", false}};
    const auto cast = content() / "course/cast.tsv";
    const std::string shipped = readFile(cast);
    for (const auto& [words, names, pair, refused] : cases) {
        SCOPED_TRACE(words);
        // The same file is overwritten in each pass, so the words of earlier rows do not pile up.
        writeFile(content() / "pictures/words/planted.tsv", words);
        // The shipped rows of Bob and Tom are removed before the row's own cast is appended, so
        // that neither stands in the table twice. Where a row adds no cast, both are absent.
        writeFile(cast, replaceAll(replaceAll(shipped, "Bob\tfrog\n", ""),
                                   "Tom\tboy tan spiky blackhair purple shorts\n", "") +
                            names);
        // Only the complaint about this pair is looked for. Whatever else the checker says about a
        // course with a changed cast does not decide the row.
        const auto complaint = Contains(HasSubstr(std::string(pair) + " mean different things but look the same"));
        if (refused)
            EXPECT_THAT(complaints(), complaint);
        else
            EXPECT_THAT(complaints(), Not(complaint));
    }
    writeFile(cast, shipped);
}

// Compares two words without reading any file, so it needs no fixture.
TEST(WordForms, AreToldFromOtherWords) {
    // A shared beginning is not enough: "sea" and "seal" or "be" and "bed" are different words,
    // and so are a word and its compound, "bath" and "bathtub". Changed vowels, as in "sit" and
    // "sat", and doubled letters, as in "swimming", still count as forms.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"swim", "swimming", true}, {"ran", "running", true}, {"cry", "cried", true},   {"race", "racing", true},
        {"Kate", "Kate's", true},   {"kick", "kicked", true}, {"box", "boxes", true},   {"sit", "sat", true},
        {"bath", "bathtub", false}, {"can", "tin", false},    {"arm", "strong", false}, {"be", "bed", false},
        {"sea", "seal", false},     {"black", "dot", false}};
    for (const auto& [one, other, areForms] : cases)
        EXPECT_EQ(course::areForms(one, other), areForms) << one << " " << other;
}

TEST_F(CourseSources, SplitWordsAsTheyAreTaught) {
    Bake bake(settings());
    const Course course(bake);
    // The links hold one digit for each letter, the index of the piece it belongs to. In "cake"
    // the pieces c, a_e and k are 0, 1 and 2, and the final e goes back to piece 1: 0121. A star
    // marks a piece that is a whole word, as in "mailbox". The modifier is empty unless an ending
    // changes the word before it: "hugged" has 000122, which sets the doubled g apart from "hug"
    // and "ed", though the links count it to "hug".
    const struct {
        const char *word, *pieces, *links, *modifier;
        int lesson;
    } words[] = {{"cake", "c a_e k", "0121", "", 21},
                 {"his", "h i sz", "012", "", 6},
                 {"quit", "qu i t", "0012", "", 19},
                 {"fudge", "f u dge", "01222", "", 39},
                 {"mice", "m i_e c_soft", "0121", "", 45},
                 {"book", "b oo_book k", "0112", "", 54},
                 {"snow", "s n ow_oh", "0122", "", 58},
                 {"Chet", "Ch_big e t", "0012", "", 34},
                 {"said", "s e d", "0112", "", kNeverTaught},
                 {"hair", "h air", "0111", "", kNeverTaught},
                 {"along", "a_uh l ong", "01222", "", 43},
                 {"sniff", "s n i ff", "01233", "", 6},
                 {"unhappy", "u n h a pp y_ee", "0123445", "", 65},
                 {"mailbox", "*mail *box", "0000111", "", 49},
                 {"hugged", "*hug ed", "000011", "000122", 60},
                 {"making", "*make ing", "000111", "-000111", 64},
                 {"puddle", "pud dle", "000111", "", 66},
                 {"didn't", "*did *not", "000111", "", 67}};
    for (const auto& [word, pieces, links, modifier, lesson] : words) {
        SCOPED_TRACE(word);
        const Split split = course.splitOf(word);
        EXPECT_EQ(join(split.pieces, " "), pieces);
        EXPECT_EQ(split.links, links);
        EXPECT_EQ(split.modifier, modifier);
        // The lesson from which the word can be read by its spellings. "said" and "hair" are split
        // like the others but never reach one, which agrees with the refusal of "chairs" in lesson
        // 61 for its untaught "air".
        EXPECT_EQ(course.phonics.firstLesson(word), lesson);
    }
}

} // namespace
} // namespace blorvy::bake
