// Masks: what a card and its content draw is clipped to the card's rect as it is scaled,
// so a headline wider than the card still scaling in never shows outside it.
#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct MaskTest : UiTest {
    // card (masked, 600x400 at the centre) <- headline, wider than the card.
    GameObject* card = Panel("card", canvasObject, {540, 960}, {600, 400});
    GameObject* headline = Element("headline", card, {300, 300}, {800, 150});
    MaskTest() {
        card->AddComponent<RectMask>();
        headline->AddComponent<Text>()->text = "COMPLETE!";
    }
    DrawItem ItemOf(const GameObject* o) {
        std::vector<DrawItem> items;
        CollectDrawList(items);
        for (const DrawItem& i : items)
            if (i.object == o) return i;
        ADD_FAILURE() << "nothing drawn for " << o->name();
        return {};
    }
};

TEST_F(MaskTest, ContentIsClippedToTheCardAsScaled) {
    card->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));  // halfway through scaling in
    const DrawItem text = ItemOf(headline);
    ASSERT_TRUE(text.clipped);
    EXPECT_EQ(text.clip.min, Vec2(390, 860));  // 300x200 about the card's centre
    EXPECT_EQ(text.clip.size, Vec2(300, 200));
    EXPECT_EQ(text.scale, Vec2(0.5f, 0.5f)) << "the text shrinks with its card";
    EXPECT_GT(text.rect.size.x, text.clip.size.x) << "the fixture's headline is wider";
    EXPECT_TRUE(ItemOf(card).clipped);
}

TEST_F(MaskTest, NestedMasksClipToTheOverlapAndUnmaskedItemsAreNotClipped) {
    GameObject* inner = Panel("inner", card, {600, 200}, {400, 400});  // overhangs right
    inner->AddComponent<RectMask>();
    GameObject* icon = Panel("icon", inner, {200, 200}, {100, 100});
    const DrawItem item = ItemOf(icon);
    ASSERT_TRUE(item.clipped);
    EXPECT_EQ(item.clip.min, Vec2(640, 760));  // inner's left half, card's full height
    EXPECT_EQ(item.clip.size, Vec2(200, 400));

    card->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(ItemOf(icon).clip.size, Vec2(400, 400)) << "a switched-off mask clips nothing";
    GameObject* free = Panel("free", canvasObject, {100, 100}, {50, 50});
    EXPECT_FALSE(ItemOf(free).clipped);
}

}  // namespace
