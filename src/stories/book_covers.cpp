/*
 * Finds the reward models in the scene by node name and swaps the textures in their material
 * slots: pictures of the current story, loaded from its folder, and the pux's name drawn as a
 * texture. The nodes must already be in the scene when a cover is set, since nothing is retried.
 */
#include "stories/book_covers.h"

#include "curriculum/story_folders.h"
#include "engine/font.h"
#include "engine/scene.h"
#include "foundation/assets.h"
#include "profile/pux_main.h"

namespace blorvy {
namespace {

TexturePtr storyPicture(const std::string& name) {
    const std::string story = StoryFolders::GetStoryPath(0);
    return story.empty() ? nullptr : AB::Load<Texture>("viru/" + story + "/" + name);
}

void dress(std::string_view nodeName, size_t slot, TexturePtr picture) {
    Node* node = scene::find(nodeName);
    // A missing picture is assigned too, so the slot then loses its former texture.
    if (node && slot < node->materials.size()) node->materials[slot].texture = std::move(picture);
}

} // namespace

TexturePtr puxNameTexture() {
    return font::picture(PuxMain::GetPuxName() + " Pux",
                         {.size = 44, .anchor = Anchor::MiddleCenter, .bold = true, .fit = true}, {280, 56});
}

void BookCovers::SetBookCover() {
    for (const char* board : {"konyv_front", "konyv_gerinc", "konyv_back"})
        dress(board, 0, storyPicture("rewardbook_cover"));
    dress("konyv_front", 1, puxNameTexture());
}

void BookCovers::SetMovieBookCover() {
    dress("rewardbook", 0, storyPicture("rewardbook_cover"));
    dress("puxname_label", 0, puxNameTexture());
}

void BookCovers::SetDVDCover() {
    dress("rewarddvd", 1, storyPicture("rewardDVD_front"));
}

} // namespace blorvy
