/*
 * Fills a temporary content folder with clips, pictures and locale files, then asks for them by
 * path and checks which file answers and what is logged. The active language is a global that the
 * cases switch as they go, so the order of the rows matters where loaded assets or gathered
 * strings might carry over. Misses are judged by the captured log as well as by the empty result.
 */
#include "foundation/common.h"
#include "foundation/locale.h"
#include "stage.h"

#include <algorithm>

namespace blorvy {
namespace {

using Lookup = Stage;

TEST_F(Lookup, PrefersTheActiveLanguageAndFallsBackToEnglish) {
    for (const char* path :
         {"sfx/hello", "sfx_es/hello", "sfx/click", "sfx_en/sgs/host", "viru/cat", "interactive2/sounds/a"})
        addClip(path);
    // Each row holds the language, the path asked for and the path found. With "es", sfx/sgs/host
    // has neither a Spanish nor a plain file, so the English folder answers. The last row finds a
    // lower-case folder but keeps the spelling it was asked by.
    const std::string cases[][3] = {
        {"es", "sfx/hello", "sfx_es/hello"},
        {"kr", "sfx/hello", "sfx/hello"},
        {"es", "sfx/click", "sfx/click"},
        {"es", "sfx/sgs/host", "sfx_en/sgs/host"},
        {"kr", "sfx/sgs/host", "sfx_en/sgs/host"},
        {"en", "sfx/sgs/host", "sfx_en/sgs/host"},
        {"es", "viru/cat", "viru/cat"},
        {"es", "Interactive2/sounds/a", "Interactive2/sounds/a"},
    };
    for (const auto& [language, asked, found] : cases) {
        LocaleSettings::LANGUAGE = language;
        const ClipPtr clip = AB::Load<AudioClip>(Locale::GetSfxPath(asked));
        EXPECT_EQ(clip ? clip->path() : "", found) << language << " " << asked;
    }
    // Falling back to another folder is not an error.
    EXPECT_EQ(log.errors, Texts{});
}

TEST_F(Lookup, AnInterfacePictureIsThatOfTheActiveLanguageAndOfTheContentAsItIsNow) {
    addPicture("gfx/board", 1);
    addPicture("gfx_es/board", 2);
    addPicture("gfx/only", 3);
    const auto width = [](const TexturePtr& picture) { return picture ? picture->size().x : 0.f; };
    // The widths 1, 2 and 3 tell the files apart, and 0 stands for no picture. Languages alternate
    // and rows recur, so a picture kept from the language before would show up as a wrong width.
    const std::tuple<std::string, std::string, float> cases[] = {
        {"en", "gfx/board", 1}, {"es", "gfx/board", 2}, {"kr", "gfx/board", 1}, {"es", "gfx/only", 3},
        {"en", "gfx/only", 3},  {"es", "gfx/board", 2}, {"es", "gfx/none", 0},  {"en", "gfx/board", 1},
    };
    for (const auto& [language, path, expected] : cases) {
        LocaleSettings::LANGUAGE = language;
        EXPECT_EQ(width(Locale::gfxPicture(path)), expected) << language << " " << path;
        EXPECT_EQ(Locale::gfxPicture(path), AB::Load<Texture>(Locale::GetGfxPath(path))) << language << " " << path;
    }
    addPicture("gfx/board", 4);
    // The file was replaced under the same path, so the loaded assets are cleared before the new
    // width can be expected.
    assets::clear();
    EXPECT_EQ(width(Locale::gfxPicture("gfx/board")), 4);
    LocaleSettings::LANGUAGE = "en";
}

TEST_F(Lookup, ReportsAMissOnceUnderItsLastName) {
    EXPECT_FALSE(AB::Find<Texture>("gfx_es/quiet"));
    EXPECT_FALSE(AB::Load<AudioClip>("sfx_es/sgs/gone"));
    // Find stays silent about its miss, so the one error is that of Load, which names the last
    // path tried and not the one asked for.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], testing::HasSubstr("sfx_en/sgs/gone"));
}

TEST_F(Lookup, ATypedLoadSaysInItsOwnWordsWhatIsMissing) {
    EXPECT_FALSE(AB::LoadType<Texture>("gfx_es/icons/lost"));
    EXPECT_THAT(log.errors, testing::Contains(testing::EndsWith("LoadType aName=gfx/icons/lost missing")));
}

TEST_F(Lookup, AWordFromOutsideCannotLeaveTheContentFolder) {
    addPicture("secret.picture");
    addPicture("content/gfx/pictures/cat.picture");
    // The content folder is now one level below the secret picture. From gfx/pictures three steps
    // up lead exactly there, so the refusal is not just a file that does not exist.
    useContent(folder.path() / "content");
    EXPECT_TRUE(Common::getWordTexture("cat", true));
    EXPECT_FALSE(Common::getWordTexture("../../../secret", true));
    EXPECT_FALSE(AB::Find<Texture>((folder.path() / "secret.picture").string()));
}

TEST_F(Lookup, PrintsLettersAndWordsUnlessAFileReplacesThem) {
    addPicture("gfx/phonemes/q");
    // Without a file the name decides the text: "b_big" prints a capital B and the star of "*sh"
    // is dropped. Only q has a picture of its own.
    const std::pair<const char*, const char*> cases[] = {{"a", "text:a"},        {"A", "text:A"}, {"b_big", "text:B"},
                                                         {"*sh", "text:sh"},     {".", "text:."}, {"_", "text:_"},
                                                         {"q", "gfx/phonemes/q"}};
    for (const auto& [phoneme, shown] : cases) {
        const TexturePtr picture = Common::GetPhonemeTexture(phoneme);
        EXPECT_EQ(picture ? picture->name() : "", shown);
    }
    EXPECT_EQ(AB::Load<Texture>("gfx_es/words/word_Sam.picture")->name(), "text:Sam");
    EXPECT_FALSE(Common::getWordTexture(""));
}

TEST_F(Lookup, AMissingPhonemePictureIsReportedOnceUntilTheScoreBoardStartsAgain) {
    const auto reports = [&] {
        return std::ranges::count_if(log.infos, [](const std::string& line) {
            return line.ends_with("missing texture : gfx/phonemes/../lost");
        });
    };
    // The miss is remembered, so three asks give one report. Clearing forgets it, and the next ask
    // reports again.
    for (int ask = 0; ask < 3; ++ask) EXPECT_FALSE(Common::GetPhonemeTexture("../lost"));
    EXPECT_EQ(reports(), 1);
    Common::ClearPhonemeTextures();
    EXPECT_FALSE(Common::GetPhonemeTexture("../lost"));
    EXPECT_EQ(reports(), 2);
}

TEST_F(Lookup, ReadsLocaleFilesOverOneAnother) {
    // The section head, the note, the blank line and the line with two equals signs give no entry,
    // so "a" is later answered by its own key.
    addFile("locale_en.txt", "[head]\n;note\n\nGo=Go!\nStay=Stay!\na=b=c\n");
    addFile("locale_es.txt", "Go=¡Ya!\nTwo\\nlines=Dos\\nlíneas\n");
    Locale::GatherStrings("kr");
    EXPECT_EQ(Locale::Get("Go"), "Go!");
    Locale::GatherStrings("es");
    // There is no file for "fr", and the Spanish strings gathered before it stay in force.
    Locale::GatherStrings("fr");
    const std::pair<const char*, const char*> cases[] = {
        {"Go", "¡Ya!"}, {"Stay", "Stay!"}, {"Two\nlines", "Dos\nlíneas"}, {"a", "a"}, {"Not\nthere", "Not\nthere"}};
    for (const auto& [key, text] : cases) EXPECT_EQ(Locale::Get(key), text);
}

} // namespace
} // namespace blorvy
