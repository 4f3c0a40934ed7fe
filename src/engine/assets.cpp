#include "engine/assets.h"

#include "engine/files.h"
#include "engine/inner/model.h"
#include "engine/inner/sound_file.h"
#include "engine/log.h"
#include "engine/text.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>

namespace blorvy::assets {
namespace {

/// The file of a logical path, or "" when there is none.
std::string fileOf(const std::string& lowerPath, std::string_view extension) {
    std::string relative = lowerPath;
    if (!relative.ends_with(extension)) relative += extension;
    if (!files::isConfined(lowerPath)) return {};
    const auto file = files::contentFolder() / relative;
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored) ? file.string() : "";
}

std::vector<std::string> gMissing;
std::vector<std::string> gDamaged;

template <class Pointer>
class Cache {
public:
    using Loader = Pointer (*)(std::string_view path, const std::string& file);
    /// An asset that nothing holds stays for `scenesKept` scene ends after its last lookup.
    Cache(const char* extension, int scenesKept, Loader load)
        : mExtension(extension), mScenesKept(scenesKept), mLoad(load) {}

    Pointer find(std::string_view path) {
        const std::string key = text::lower(path);
        auto entry = mEntries.find(key);
        if (entry == mEntries.end()) entry = mEntries.emplace(key, Entry{load(path, key)}).first;
        entry->second.age = 0;
        return entry->second.asset;
    }

    Pointer require(std::string_view path) {
        Pointer asset = find(path);
        if (!asset) reportMissing(path);
        return asset;
    }

    void dropUnused() {
        for (auto& [key, entry] : mEntries) ++entry.age;
        std::erase_if(mEntries, [&](const auto& entry) {
            return entry.second.age > mScenesKept && entry.second.asset.use_count() <= 1;
        });
    }

    void clear() { mEntries.clear(); }

private:
    struct Entry {
        Pointer asset;
        int age = 0;
    };

    Pointer load(std::string_view path, const std::string& key) {
        const std::string file = fileOf(key, mExtension);
        if (file.empty() || std::ranges::count(gDamaged, key)) return nullptr;
        try {
            return mLoad(path, file);
        } catch (const std::exception& failure) {
            log::error("The file {} is damaged: {}", file, failure.what());
            gDamaged.push_back(key);
            return nullptr;
        }
    }

    const char* mExtension;
    int mScenesKept;
    Loader mLoad;
    std::unordered_map<std::string, Entry> mEntries;
};

/// Reads only the size now; most pictures of a simulated run are never drawn.
TexturePtr loadTexture(std::string_view path, const std::string& file) {
    char header[24] = {};
    std::ifstream(file, std::ios::binary).read(header, sizeof header);
    const auto number = [&](int at) {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(header[at + i]);
        return value;
    };
    const unsigned width = number(16), height = number(20);
    if (std::string_view(header, 4) != "\x89PNG" || std::min(width, height) < 1 || std::max(width, height) > 8192)
        throw std::runtime_error("it is no PNG picture");
    return std::make_shared<Texture>(
        text::lower(path), Vec2(width, height) / 2.f,
        [file] {
            auto image = Image::decodePng(files::read(file).value_or(""));
            if (!image) log::error("The file {} is damaged: its pixels cannot be read", file);
            return image ? std::move(*image) : Image(1, 1);
        },
        [file] { return PngRows::open(files::read(file).value_or("")); });
}

ClipPtr loadClip(std::string_view path, const std::string& file) {
    if (ClipPtr clip = inner::openClip(std::string(path), file)) return clip;
    throw std::runtime_error("it is no whole sound file");
}

ModelPtr loadModel(std::string_view, const std::string& file) {
    return Model::decode(files::read(file).value_or(""));
}

// The loader lies between any two scenes, so what is dear to load outlasts it.
Cache<TexturePtr> gTextures(".png", 0, loadTexture);
Cache<ClipPtr> gClips(".ogg", 2, loadClip);
Cache<ModelPtr> gModels(".glb", 2, loadModel);

} // namespace

TexturePtr findTexture(std::string_view path) {
    return gTextures.find(path);
}

ClipPtr findClip(std::string_view path) {
    return gClips.find(path);
}

ModelPtr findModel(std::string_view path) {
    return gModels.find(path);
}

std::optional<std::string> findText(std::string_view path) {
    const std::string file = fileOf(text::lower(path), ".txt");
    return file.empty() ? std::nullopt : files::read(file);
}

TexturePtr texture(std::string_view path) {
    return gTextures.require(path);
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

void clear() {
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

} // namespace blorvy::assets
