/*
 * Feeds arbitrary bytes to the readers of models, pictures, sounds and content tables. The first
 * three decode straight from memory. Tables are found by file name, so that target writes its
 * input into a scratch content folder, clears the loaded assets and runs all the table readers
 * over it. Apart from a few required properties, results are dropped: the point is that reading
 * damaged data ends in an orderly way.
 */
#include "assessment/section.h"
#include "buckets/catalogue.h"
#include "curriculum/curriculum.h"
#include "engine/assets.h"
#include "engine/files.h"
#include "engine/inner/model.h"
#include "engine/inner/sound_file.h"
#include "engine/text.h"
#include "foundation/locale.h"
#include "foundation/my_font.h"
#include "fuzz/targets.h"
#include "games/rescue_dance/dance/song.h"
#include "support/folders.h"

namespace blorvy::fuzz {
namespace {

/// A content folder of its own, which holds the font's sheet and the input.
const std::filesystem::path& scratchContent() {
    static const test::TemporaryFolder folder;
    if (files::contentFolder() != folder.path()) {
        // The sheet is read from the former content folder, so this has to come before the switch.
        // Later calls find the folder already set and skip the copy.
        if (const auto sheet = files::read(files::contentFolder() / "c_font_secunder.png"))
            files::write(folder.path() / "c_font_secunder.png", *sheet);
        files::setContentFolder(folder.path());
    }
    return folder.path();
}

void readTables() {
    // Goes first, so that the readers below do not answer from the tables of the last input.
    Curriculum::unloadContent();
    Curriculum::unusableTable();
    Curriculum::GetDataSet(5);
    Curriculum::GetAllWords();
    buckets::readCatalogue();
    AssessmentDataSet::readAll();
    Locale::GatherStrings("es");
    MyFont font;
    if (font.Load("c_font_secunder", {1, 1})) font.GetLineWidth("The cat sat.");
}

} // namespace

void models(const std::string& input) {
    try {
        const auto model = Model::decode(input);
        for (const auto& clip : model->clips) require(clip != nullptr, "a model's clips are whole");
    } catch (const std::exception&) {
        // Damage is reported so, and the asset then counts as absent.
    }
}

void pictures(const std::string& input) {
    const auto image = Image::decodePng(input);
    // The width is widened before the multiplication, so a large picture cannot overflow an int.
    if (image) require(image->pixels.size() == std::size_t(image->width) * image->height, "a picture has its pixels");
    if (const auto rows = PngRows::open(input)) {
        std::vector<Pixel> row(rows->width());
        // Stops at the first row that cannot be read; the buffer holds exactly one row.
        for (int y = 0; y < rows->height() && rows->next(row.data()); ++y) {}
    }
}

void sounds(const std::string& input) {
    if (const auto clip = AudioClip::decode("fuzz", input)) clip->toWav();
    if (const auto clip = inner::openClip("fuzz", input, [input] { return input; })) clip->samples();
}

void tables(const std::string& input) {
    const auto [name, table] = splitHead(input);
    // The head of the input picks the table: "Locale_ES" becomes locale_es.txt, which
    // GatherStrings reads.
    const std::string file = text::lower(name) + ".txt";
    // The name comes from the input, so it is checked before anything is written.
    if (!files::isConfined(file)) return;
    const auto folder = scratchContent();
    files::write(folder / file, table);
    assets::clear();
    readTables();
    dance::readCueFile(table);
    std::error_code ignored;
    // The file must not be left for the next input. The error code keeps a failed removal from
    // throwing.
    std::filesystem::remove_all(folder / file, ignored);
}

} // namespace blorvy::fuzz
