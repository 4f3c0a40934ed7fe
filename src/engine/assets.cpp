#include "engine/assets.h"

#include "engine/ahead.h"
#include "engine/files.h"
#include "engine/inner/gl_objects.h"
#include "engine/inner/manifest.h"
#include "engine/inner/model.h"
#include "engine/inner/sound_file.h"
#include "engine/log.h"
#include "engine/text.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>

namespace blorvy::assets {
namespace {

/// A file of the content: its name in the bake's list, and where it is.
struct Located {
    std::string relative, file;
};

std::optional<Located> locate(const std::string& relative) {
    if (!files::isConfined(relative)) return std::nullopt;
    const auto file = files::contentFolder() / relative;
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return std::nullopt;
    return Located{relative, file.string()};
}

/// The file of a logical path.
std::optional<Located> fileOf(const std::string& lowerPath, std::string_view extension) {
    if (!files::isConfined(lowerPath)) return std::nullopt;
    return locate(lowerPath.ends_with(extension) ? lowerPath : lowerPath + std::string(extension));
}

/// The whole file; throws, saying how, when it is not what the bake made.
std::string readWhole(const Located& where) {
    auto bytes = files::read(where.file);
    if (!bytes) throw std::runtime_error("it cannot be read");
    if (const std::string damage = inner::damageOf(where.relative, *bytes); !damage.empty())
        throw std::runtime_error(damage);
    return std::move(*bytes);
}

/// Empty, and logged, when the file is damaged: for what is read after its lookup.
std::string readLater(const Located& where) {
    try {
        return readWhole(where);
    } catch (const std::exception& failure) {
        log::error("The file {} is damaged: {}", where.file, failure.what());
        return {};
    }
}

std::vector<std::string> gMissing;
std::vector<std::string> gDamaged;

template <class Pointer>
class Cache {
public:
    using Loader = Pointer (*)(std::string_view path, const Located& where);
    /// An asset that nothing holds stays for `scenesKept` scene ends after its last lookup.
    Cache(const char* extension, int scenesKept, Loader load)
        : mExtension(extension), mScenesKept(scenesKept), mLoad(load) {}

    struct Entry {
        Pointer asset;
        int age = 0;
    };

    /// Stays where it is until the entry is forgotten, which changes `epoch`.
    Entry& entry(std::string_view path) {
        // Asked many times a step by the same names, most of them lower-case already and found as they are; a short
        // one is lowered on the stack and found without a copy.
        const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
        char lowered[128];
        std::string longer;
        std::string_view key = path;
        if (std::ranges::none_of(path, isUpper)) {
            // as it is
        } else if (path.size() <= sizeof lowered) {
            std::ranges::transform(path, lowered, [&](char c) { return isUpper(c) ? char(c - 'A' + 'a') : c; });
            key = std::string_view(lowered, path.size());
        } else {
            longer = text::lower(path);
            key = longer;
        }
        auto found = mEntries.find(key);
        if (found == mEntries.end()) {
            const std::string owned(key);
            found = mEntries.emplace(owned, Entry{load(path, owned)}).first;
        }
        found->second.age = 0;
        return found->second;
    }

    Pointer find(std::string_view path) { return entry(path).asset; }

    /// Whether a lookup of this lower-cased path would load nothing.
    bool holds(const std::string& key) const { return mEntries.contains(key); }

    /// Changes whenever an entry is forgotten.
    unsigned epoch() const { return mEpoch; }

    Pointer require(std::string_view path) {
        Pointer asset = find(path);
        if (!asset) reportMissing(path);
        return asset;
    }

    void endScene() {
        for (auto& [key, entry] : mEntries) ++entry.age;
        dropUnused();
    }

    void dropUnused() {
        const auto dropped = std::erase_if(mEntries, [&](const auto& entry) {
            return entry.second.age > mScenesKept && entry.second.asset.use_count() <= 1;
        });
        if (dropped > 0) ++mEpoch;
    }

    void clear() {
        mEntries.clear();
        ++mEpoch;
    }

private:
    Pointer load(std::string_view path, const std::string& key) {
        const auto where = fileOf(key, mExtension);
        if (!where || std::ranges::count(gDamaged, key)) return nullptr;
        try {
            return mLoad(path, *where);
        } catch (const std::exception& failure) {
            log::error("The file {} is damaged: {}", where->file, failure.what());
            gDamaged.push_back(key);
            return nullptr;
        }
    }

    const char* mExtension;
    int mScenesKept;
    Loader mLoad;
    unsigned mEpoch = 1;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> mEntries;
};

/// While pictures are drawn: the most pixels each way that a picture could be drawn over.
std::optional<Vec2> gDrawnAtMost;
/// Pictures made ahead and not yet drawn hold at most this much memory, and no more are made ahead while they do: a
/// picture looked up and never drawn keeps its pixels for as long as it is held, most only until its scene ends.
constexpr long kMostBytesAhead = 16'000'000;
/// Baked pictures hold two pixels to the unit.
constexpr float kBakedPixelsPerUnit = 2;
/// A picture whose largest copy takes less is read whole whatever it is drawn at, and serves any drawing.
constexpr long kBytesWorthReadingHalved = 1 << 20;
long gBytesAhead = 0;
/// While a sheet drawn in parts is looked up.
bool gLookingUpSheet = false;
/// While pictures that a camera films into a picture of its own are looked up: its pixels to each logical unit of
/// theirs, and its size.
struct DrawnThere {
    float pixelsPerUnit;
    Vec2 largest;
};
std::optional<DrawnThere> gDrawnInto;

/// Counts the bytes of a picture made ahead until its first drawing takes them, or it is forgotten.
struct BytesAhead {
    explicit BytesAhead(long count) : bytes(count) { gBytesAhead += bytes; }
    ~BytesAhead() { gBytesAhead -= bytes; }
    BytesAhead(const BytesAhead&) = delete;
    long bytes;
};

/// Has the picture read and made ready for the driver on the thread of work ahead, unless too many wait to be drawn.
void prepareAhead(Texture& texture, const Located& where, int width, int height) {
    if (!gDrawnAtMost) return;
    // A picture that would be halved even to fill the window is halved as it is read, as the drawing would. So is a
    // large one that would be halved drawn at its own size in the window's scale: read whole, its largest copy waited
    // for the drawing only to be given up, 4 of the 5.3 MB of a backdrop of 1000 by 1000 pixels in a window of 640 by
    // 960, at the frame that reads the pictures that a scene shows next. Where it is drawn larger after all, the
    // drawing reads it again, as it reads one that was not made ahead.
    // Filmed into a picture of its own at another scale, it is read for the size that it is drawn at there: the reward
    // room's book films its paper and its pages' pictures larger than the window's scale would draw them, and each,
    // read halved, was read again, whole, by the frame that first filmed it, 14 ms for the paper.
    const Vec2 drawnAtMost = gDrawnInto ? gDrawnInto->largest : *gDrawnAtMost;
    const float perUnit = gDrawnInto ? gDrawnInto->pixelsPerUnit
                                     : std::min(gDrawnAtMost->x / kScreenWidth, gDrawnAtMost->y / kScreenHeight);
    const Vec2 ownSize = glm::min(drawnAtMost, Vec2(width, height) / kBakedPixelsPerUnit * perUnit);
    // A sheet's parts are drawn at sizes of their own, larger than the window's scale would draw it whole: the book's
    // sheet of letters, read halved as 1024 by 1536 pixels drawn at its own size would be, was read again, whole, by
    // the frame that first showed a page's words, 28 ms of it.
    const bool halve =
        !gLookingUpSheet &&
        (gl::Picture::needsHalving(width, height, drawnAtMost) ||
         (long(width) * height * 4 >= kBytesWorthReadingHalved && gl::Picture::needsHalving(width, height, ownSize)));
    const long bytes = long(width) * height * 4 * 4 / 3 / (halve ? 4 : 1);
    if (gBytesAhead + bytes > kMostBytesAhead) return;
    using Prepared = std::shared_ptr<const gl::PreparedPicture>;
    auto later = std::make_shared<Later<Prepared>>(
        [where, halve]() -> Prepared {
            auto bytes = files::read(where.file);
            if (!bytes || !inner::damageOf(where.relative, *bytes).empty()) return nullptr;
            const auto rows = PngRows::open(std::move(*bytes));
            return rows ? gl::PreparedPicture::read(*rows, halve) : nullptr;
        },
        true);
    texture.prepareAhead(
        [later, held = std::make_shared<BytesAhead>(bytes)]() -> Prepared {
            // Not begun, as for a picture shown in the frame that looked it up, it is read by the drawing, for the size
            // it is drawn at.
            try {
                return later->takeIfBegun().value_or(nullptr);
            } catch (const std::exception&) {
                return nullptr; // read again by the drawing, which says what is wrong
            }
        },
        [weak = std::weak_ptr(later)] {
            if (const auto ahead = weak.lock()) ahead->hurry();
        });
}

/// Reads only the size now; most pictures of a simulated run are never drawn.
TexturePtr loadTexture(std::string_view path, const Located& where) {
    std::error_code ignored;
    if (const auto entry = inner::listed(where.relative);
        entry && std::filesystem::file_size(where.file, ignored) != entry->size)
        throw std::runtime_error("its size is not the one that the bake made");
    char header[24] = {};
    std::ifstream(where.file, std::ios::binary).read(header, sizeof header);
    const auto number = [&](int at) {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(header[at + i]);
        return value;
    };
    const unsigned width = number(16), height = number(20);
    if (std::string_view(header, 4) != "\x89PNG" || std::min(width, height) < 1 || std::max(width, height) > 8192)
        throw std::runtime_error("it is no PNG picture");
    auto texture = std::make_shared<Texture>(
        text::lower(path), Vec2(width, height) / kBakedPixelsPerUnit,
        [where] {
            const std::string bytes = readLater(where);
            auto image = bytes.empty() ? std::nullopt : Image::decodePng(bytes);
            if (!image && !bytes.empty()) log::error("The file {} is damaged: its pixels cannot be read", where.file);
            return image ? std::move(*image) : Image(1, 1);
        },
        [where] { return PngRows::open(readLater(where)); });
    prepareAhead(*texture, where, int(width), int(height));
    return texture;
}

ClipPtr loadClip(std::string_view path, const Located& where) {
    if (ClipPtr clip = inner::openClip(std::string(path), readWhole(where), [where] { return readLater(where); }))
        return clip;
    throw std::runtime_error("it is no whole sound file");
}

/// A model read on the thread of work ahead, with the file of clips that it names where that could be read.
struct ModelAhead {
    std::shared_ptr<Model::File> model, clips;
    std::string clipsPath;
};
/// By file, until their lookup takes them.
std::unordered_map<std::string, std::shared_ptr<Later<ModelAhead>>> gModelsAhead;

bool holdsModel(const std::string& key);

/// What the thread does of a model; throws as the reading on the main thread would.
std::shared_ptr<Model::File> readModel(const std::string& file, const std::string& relative) {
    auto bytes = files::read(file);
    if (!bytes) throw std::runtime_error("it cannot be read");
    if (const std::string damage = inner::damageOf(relative, *bytes); !damage.empty()) throw std::runtime_error(damage);
    return Model::read(*bytes);
}

ModelAhead readModelAhead(const Located& where) {
    ModelAhead read{.model = readModel(where.file, where.relative)};
    const std::string clips = Model::clipsPath(*read.model) + ".glb";
    if (clips == ".glb" || !files::isConfined(clips)) return read;
    try {
        read.clips = readModel((files::contentFolder() / clips).string(), clips);
        read.clipsPath = clips;
    } catch (const std::exception&) {
        // read again by its lookup, which says what is wrong
    }
    return read;
}

ModelPtr loadModel(std::string_view, const Located& where) {
    const auto ahead = gModelsAhead.find(where.relative);
    if (ahead == gModelsAhead.end()) return Model::decode(readWhole(where));
    const auto later = ahead->second;
    gModelsAhead.erase(ahead);
    ModelAhead read = later->take();
    if (read.clips && !gModelsAhead.contains(read.clipsPath) &&
        !holdsModel(read.clipsPath.substr(0, read.clipsPath.size() - 4)))
        gModelsAhead[read.clipsPath] =
            std::make_shared<Later<ModelAhead>>([clips = std::move(read.clips)] { return ModelAhead{.model = clips}; });
    return Model::build(*read.model);
}

// The loader lies between any two scenes, so what is dear to load outlasts it; a model, the dearest, outlasts a scene
// and the loaders on either side, as the board's figures do a game or a page between two visits to the board.
Cache<TexturePtr> gTextures(".png", 0, loadTexture);
Cache<ClipPtr> gClips(".ogg", 2, loadClip);
Cache<ModelPtr> gModels(".glb", 4, loadModel);

bool holdsModel(const std::string& key) {
    return gModels.holds(key);
}

} // namespace

TexturePtr findTexture(std::string_view path) {
    return gTextures.find(path);
}

TextureName::TextureName(std::string path) : mPath(std::move(path)) {}

TexturePtr TextureName::find() const {
    if (mEpoch != gTextures.epoch()) {
        mEntry = &gTextures.entry(mPath);
        mEpoch = gTextures.epoch();
    }
    auto& entry = *static_cast<decltype(gTextures)::Entry*>(mEntry);
    entry.age = 0;
    return entry.asset;
}

TexturePtr TextureName::require() const {
    TexturePtr asset = find();
    if (!asset) reportMissing(mPath);
    return asset;
}

ClipPtr findClip(std::string_view path) {
    return gClips.find(path);
}

ModelPtr findModel(std::string_view path) {
    return gModels.find(path);
}

void preparePicturesAhead(std::optional<Vec2> largest) {
    gDrawnAtMost = largest;
}

long bytesOfPicturesAhead() {
    return gBytesAhead;
}

void prepareModel(std::string_view path) {
    const std::string key = text::lower(path);
    if (gModels.holds(key) || std::ranges::count(gDamaged, key)) return;
    const auto where = fileOf(key, ".glb");
    if (!where || gModelsAhead.contains(where->relative)) return;
    gModelsAhead[where->relative] =
        std::make_shared<Later<ModelAhead>>([where = *where] { return readModelAhead(where); });
}

std::optional<std::string> findText(std::string_view path) {
    const std::string key = text::lower(path);
    const auto where = fileOf(key, ".txt");
    if (!where || std::ranges::count(gDamaged, key)) return std::nullopt;
    try {
        return readWhole(*where);
    } catch (const std::exception& failure) {
        log::error("The file {} is damaged: {}", where->file, failure.what());
        gDamaged.push_back(key);
        return std::nullopt;
    }
}

std::optional<std::string> readText(std::string_view path) {
    const auto where = fileOf(text::lower(path), ".txt");
    return where ? std::optional(readWhole(*where)) : std::nullopt;
}

std::optional<std::string> readFile(std::string_view relativeFile) {
    const auto where = locate(std::string(relativeFile));
    if (!where) return std::nullopt;
    try {
        return readWhole(*where);
    } catch (const std::exception& failure) {
        log::error("The file {} is damaged: {}", where->file, failure.what());
        return std::nullopt;
    }
}

TexturePtr texture(std::string_view path) {
    return gTextures.require(path);
}

TexturePtr sheet(std::string_view path) {
    struct Looking {
        Looking() { gLookingUpSheet = true; }
        ~Looking() { gLookingUpSheet = false; }
    } looking;
    return gTextures.require(path);
}

DrawnInto::DrawnInto(float pixelsPerUnit, Vec2 largest) {
    if (gDrawnInto) mOuter.emplace(gDrawnInto->pixelsPerUnit, gDrawnInto->largest);
    gDrawnInto = DrawnThere{pixelsPerUnit, largest};
}

DrawnInto::~DrawnInto() {
    gDrawnInto.reset();
    if (mOuter) gDrawnInto = DrawnThere{mOuter->first, mOuter->second};
}

ClipPtr clip(std::string_view path) {
    return gClips.require(path);
}

ModelPtr model(std::string_view path) {
    return gModels.require(path);
}

std::string text(std::string_view path) {
    auto content = findText(path);
    if (!content) reportMissing(path);
    return std::move(content).value_or("");
}

void reportMissing(std::string_view path) {
    if (std::ranges::count(gMissing, path)) return;
    gMissing.emplace_back(path);
    if (!std::ranges::count(gDamaged, text::lower(path))) log::error("Loading failed : {}", path);
}

const std::vector<std::string>& missing() {
    return gMissing;
}

namespace {
int gGeneration = 0;
} // namespace

int generation() {
    return gGeneration;
}

void clear() {
    ++gGeneration;
    gModelsAhead.clear();
    inner::forgetManifest();
    gModels.clear();
    gTextures.clear();
    gClips.clear();
    gMissing.clear();
    gDamaged.clear();
}

void dropUnused() {
    gModels.dropUnused();
    gTextures.dropUnused();
    gClips.dropUnused();
}

void endScene() {
    gModelsAhead.clear(); // what the scene that ends did not look up
    gModels.endScene();
    gTextures.endScene();
    gClips.endScene();
}

} // namespace blorvy::assets
