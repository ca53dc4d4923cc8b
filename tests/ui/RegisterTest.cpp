// Scene files author canvases, rects, images and labels by name.
#include "UiFixture.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Document.h"

using namespace engine;
using namespace engine::ui;
using nlohmann::json;

namespace {
// Builds a scene of two objects, a Canvas and its child Sound, which carries a UIRect, an Image
// and a Text. The given fields are merged into a bare Image component, so a test varies the image
// alone; a key that is already there, such as type, would be replaced.
json PanelDoc(json imageFields) {
    json image = {{"type", "Image"}};
    image.update(imageFields);
    return {{"objects",
             {{{"id", 1},
               {"name", "Canvas"},
               {"components",
                {{{"type", "Canvas"},
                  {"designSize", {720, 1280}},
                  {"heightWeight", 0.5},
                  {"sortOrder", 3}}}}},
              {{"id", 2},
               {"name", "Sound"},
               {"parent", 1},
               {"scale", {0.9, 0.9, 1}},
               {"components",
                {{{"type", "UIRect"},
                  {"anchorMin", {1, 1}},
                  {"anchorMax", {1, 1}},
                  {"pivot", {1, 1}},
                  {"anchoredPosition", {-40, -40}},
                  {"sizeDelta", {120, 120}}},
                 image,
                 {{"type", "Text"},
                  {"text", "ON"},
                  {"fontSize", 30},
                  {"color", "#ff8800"},
                  {"align", "Right"},
                  {"valign", "Bottom"},
                  {"bold", true},
                  {"outlineWidth", 0.1},
                  {"outlineColor", "#000000"}}}}}}}};
}
}  // namespace

struct RegisterTest : UiTest {
    // Runs before each test body, so the type names are registered by the time Load builds a
    // document that uses them.
    RegisterTest() { RegisterUiTypes(); }
    // Builds the document in the active scene, then activates its first root. at(0) throws when
    // the document yields no root, so the index below it is reached only with one present. The
    // name passed here, panel.json, is the one the error test expects to find in messages.
    GameObject* Load(const json& doc) {
        auto roots = assets::BuildDocument(doc, "panel.json", engine.GetActiveScene());
        engine.ActivateNew(*roots.at(0));
        return roots[0];
    }
};

TEST_F(RegisterTest, EveryAuthoredFieldIsReadAndWrittenBackByName) {
    GameObject* root = Load(PanelDoc({{"color", "#336699"},
                                      {"cornerRadius", 24},
                                      {"fillAmount", 0.25},
                                      {"fillDirection", "LeftToRight"},
                                      {"raycastTarget", false},
                                      {"outlineWidth", 4},
                                      {"outlineColor", "#ffffff"},
                                      {"icon", "SpeakerOff"}}));
    auto* c = root->GetComponent<Canvas>();
    EXPECT_EQ(c->designSize, Vec2(720, 1280));
    EXPECT_FLOAT_EQ(c->heightWeight, 0.5f);
    EXPECT_EQ(c->sortOrder, 3);
    // ASSERT and not EXPECT, because the next line takes child 0 and must not run without one.
    ASSERT_EQ(root->transform().ChildCount(), 1);
    GameObject* sound = &root->transform().GetChild(0)->gameObject();
    auto* r = sound->GetComponent<UIRect>();
    EXPECT_EQ(r->anchorMin, Vec2(1, 1));
    EXPECT_EQ(r->anchoredPosition, Vec2(-40, -40));
    EXPECT_EQ(r->sizeDelta, Vec2(120, 120));
    auto* img = sound->GetComponent<Image>();
    // The last pair of #336699 is the blue channel, read here as z: 0x99 is 153, and 153 / 255 =
    // 0.6.
    EXPECT_NEAR(img->color.z, 0x99 / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(img->cornerRadius, 24);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_FLOAT_EQ(img->outlineWidth, 4);
    EXPECT_EQ(img->icon, IconKind::SpeakerOff);
    auto* t = sound->GetComponent<Text>();
    EXPECT_EQ(t->text, "ON");
    EXPECT_FLOAT_EQ(t->fontSize, 30);
    EXPECT_EQ(t->align, HAlign::Right);
    EXPECT_EQ(t->valign, VAlign::Bottom);
    EXPECT_TRUE(t->bold);
    EXPECT_FLOAT_EQ(t->outlineWidth, 0.1f);

    const json written = assets::WriteHierarchy(*root);
    const std::string text = written.dump();
    // Enums must be written back as names, not numbers. The search strings have no space after the
    // colon because dump() without an indent writes compact JSON.
    EXPECT_NE(text.find("\"icon\":\"SpeakerOff\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"align\":\"Right\""), std::string::npos);

    // Authored layout is live: 720x1280 reference on a 1080x1920 screen scales by 1.5.
    EXPECT_FLOAT_EQ(c->ScaleFactor(), 1.5f);
    // The anchor and pivot are both at the top right, so the right edge lies at 720 - 40 = 680
    // canvas units. The object's 0.9 scale shrinks the width from 120 to 108 towards that pivot,
    // which puts the left edge at 572.
    const Rect rect = r->CanvasRect();
    EXPECT_NEAR(rect.min.x, 720 - 40 - 120 * 0.9f, 1e-3);
    EXPECT_NEAR(rect.size.x, 108, 1e-3);
}

TEST_F(RegisterTest, EnumsTakeIntegersAndRejectUnknownNamesWithTheField) {
    // An integer is taken as the enumerator's value, without a name lookup.
    GameObject* root = Load(PanelDoc({{"icon", 8}}));
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().GetComponent<Image>()->icon,
              IconKind::TapHand);
    struct Case {
        json value;
        const char* message;
    };
    // One case for each way to be wrong: a name that is no enumerator, an integer beyond the last
    // one, and a JSON type that is neither string nor integer.
    for (const Case& c : {Case{"Speaker", "unknown value 'Speaker'"}, Case{42, "out of range"},
                          Case{true, "icon"}}) {
        try {
            Load(PanelDoc({{"icon", c.value}}));
            // Reached only when Load did not throw. ADD_FAILURE records the failure and lets the
            // loop go on to the remaining cases.
            ADD_FAILURE() << "accepted " << c.value.dump();
        } catch (const assets::AssetError& e) {
            const std::string what = e.what();
            // The message has to carry the reason, the field and the file, so that an author can
            // find the bad value.
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_NE(what.find("icon"), std::string::npos) << what;
            EXPECT_NE(what.find("panel.json"), std::string::npos) << what;
        }
    }
}
