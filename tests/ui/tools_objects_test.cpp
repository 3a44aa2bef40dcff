/*
 * Tests the static helpers of UITools, together with the root's size answers and placing a widget
 * by a screen rectangle. Some tests loop over a table of cases and stream the case into the
 * failure message to show which row failed. The last two use a fixture that writes small Lua
 * sources into a temporary folder and points the engine's data path two levels below it, because
 * LoadUIFixDic finds its sources from that path. The text table it fills is static, so these tests
 * set it before loading.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/application.h"
#include "ui/ui_tools.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(UITest, FitOnScreenMovesAWidgetTheLeastThatBringsItInside) {
    struct Case {
        int width;
        // Half the widget is 100 x 40. At 1250 its right edge would be 1350, 70 too far, so it
        // ends at 1180; from (30, 20) it is pushed to (100, 40); at 700 its top would be 740, so
        // it ends at 680. A 1400-wide widget with its left edge at 0 has its centre at 700.
        glm::vec2 placedAt, endsAt;  // the widget's centre on the screen (1280 x 720)
    } cases[] = {
        {200, {640, 360}, {640, 360}},    // inside: stays
        {200, {1250, 360}, {1180, 360}},  // past the right edge
        {200, {30, 20}, {100, 40}},       // past the bottom-left corner
        {200, {640, 700}, {640, 680}},    // past the top
        {1400, {640, 360}, {700, 360}},   // wider than the screen: its left edge at the screen's
    };
    for (const Case& c : cases) {
        auto w = widget<UIWidget>("popup");
        w->SetDimensions(c.width, 80);
        const glm::vec3 world = camera->screenToWorldPoint({c.placedAt.x, c.placedAt.y, 0});
        // With no content given, the widget's own bounds are measured.
        UITools::FitOnScreen(*camera, w->transform(), nullptr, world);
        const glm::vec2 at = onScreen(*w);
        EXPECT_NEAR(at.x, c.endsAt.x, 0.01) << c.width << " at " << c.placedAt.x << "," << c.placedAt.y;
        EXPECT_NEAR(at.y, c.endsAt.y, 0.01) << c.width << " at " << c.placedAt.x << "," << c.placedAt.y;
        // Removes the widget so that the next case starts from an empty panel again.
        engine::destroyImmediate(w->sceneObjectPtr());
    }
}

TEST_F(UITest, FitOnScreenMeasuresTheContentGivenAndSkipsInactiveWidgets) {
    auto holder = child(*panelObject, "holder");
    auto inner = widget<UIWidget>("inner", holder.get());
    inner->SetDimensions(200, 80);
    auto hidden = widget<UIWidget>("hidden", holder.get());
    hidden->SetDimensions(2000, 80);
    // Its width of 2000 would change the result if it were measured, which makes the skipping
    // visible.
    hidden->sceneObject().setActive(false);
    const glm::vec3 world = camera->screenToWorldPoint({1250, 360, 0});
    // The holder is both what moves and what is measured, and it has no size of its own: the
    // bounds come from the widgets below.
    UITools::FitOnScreen(*camera, holder->transform(), &holder->transform(), world);
    EXPECT_NEAR(onScreen(*inner).x, 1180, 0.01);
    UITools::FitOnScreen(*camera, holder->transform(), &holder->transform(), world, true);  // the wide one counts
    // 2000 does not fit in 1280, so the left edge goes to 0 and the centre to 1000.
    EXPECT_NEAR(onScreen(*hidden).x, 1000, 0.01);
}

TEST_F(UITest, CreateUIBuildsARootCameraAndPanelOnTheLayerOnceAndReusesThem) {
    auto panel2D = UITools::CreateUI(nullptr, false, 8);
    engine::SceneObject& root2D = panel2D->sceneObject();
    EXPECT_EQ(root2D.name(), "UI Root");
    EXPECT_EQ(root2D.layer(), 8);
    EXPECT_TRUE(root2D.getComponent<UIRoot>());
    // Must hold before child(0) is used; the camera is the root's one child at this point.
    ASSERT_EQ(root2D.transform().childCount(), 1);
    engine::SceneObject& cameraObj = root2D.transform().child(0)->sceneObject();
    auto cam = cameraObj.getComponent<engine::Camera>();
    ASSERT_TRUE(cam && cameraObj.getComponent<UICamera>());
    EXPECT_TRUE(cam->orthographic);
    // The camera draws just its own layer: bit 8 alone is set.
    EXPECT_EQ(cam->cullingMask, 1 << 8);
    EXPECT_EQ(cameraObj.layer(), 8);

    auto loose = engine::SceneObject::create("loose");
    // An existing root on layer 8 is reused. The given object is hung below it and takes its
    // layer, which brings the child count from one to two.
    EXPECT_EQ(UITools::CreateUI(&loose->transform(), false, 8), panel2D);  // the same tree
    EXPECT_EQ(loose->transform().parent(), &root2D.transform());
    EXPECT_EQ(loose->layer(), 8);
    EXPECT_EQ(root2D.transform().childCount(), 2);

    // A different layer gets a root of its own, here with a perspective camera.
    auto panel3D = UITools::CreateUI(nullptr, true, 9);
    EXPECT_NE(panel3D, panel2D);
    EXPECT_FALSE(
        panel3D->sceneObject().transform().child(0)->sceneObject().getComponent<engine::Camera>()->orthographic);
    // Layers are bits of the camera's mask, 0 to 31, so 32 is the first one refused.
    EXPECT_THROW(UITools::CreateUI(nullptr, false, 32), std::invalid_argument);
}

TEST_F(UITest, SetActiveWithCompatibilityModeWakesEverythingBelow) {
    struct Case {
        bool state, compatibilityMode, objectActive, childActive;
    } cases[] = {
        {true, false, true, false},
        {true, true, true, true},
        {false, true, false, false},
    };
    for (const Case& c : cases) {
        auto object = child(*panelObject, "object");
        auto below = child(*object, "below");
        // Switched off by its own flag, so waking the parent alone does not bring it back; the
        // first two cases differ just in this.
        below->setActive(false);
        // Starts in the opposite state, so that the call has something to change.
        object->setActive(!c.state);
        UITools::SetActive(*object, c.state, c.compatibilityMode);
        // activeSelf reads the object's own flag, whatever the state of its parents.
        EXPECT_EQ(object->activeSelf(), c.objectActive) << c.state << c.compatibilityMode;
        EXPECT_EQ(below->activeSelf(), c.childActive) << c.state << c.compatibilityMode;
    }
}

TEST_F(UITest, BringForwardAndPushBackReorderWithinThePanel) {
    auto a = widget<UIWidget>("a"), b = widget<UIWidget>("b"), c = widget<UIWidget>("c");
    a->setDepth(0);
    b->setDepth(1);
    c->setDepth(2);
    UITools::BringForward(a->sceneObject());
    // a moves past the highest depth, then the depths are renumbered from 0 without gaps: b 0, c
    // 1, a 2.
    EXPECT_EQ(std::vector<int>({a->depth(), b->depth(), c->depth()}), std::vector<int>({2, 0, 1}));
    UITools::PushBack(c->sceneObject());
    // c goes below b, and renumbering gives c 0, b 1, a 2.
    EXPECT_EQ(std::vector<int>({a->depth(), b->depth(), c->depth()}), std::vector<int>({2, 1, 0}));
    // The result says what was adjusted: 1 for a panel, and 0 below for an object with nothing to
    // adjust.
    EXPECT_EQ(UITools::AdjustDepth(panelObject->transform().sceneObject(), 3), 1);  // the panel itself
    EXPECT_EQ(panel->depth, 3);
    EXPECT_EQ(UITools::AdjustDepth(*child(*root, "empty"), 3), 0);
}

TEST_F(UITest, TheRootAnswersItsConstraintAndPixelSizeForAScreenHeight) {
    // The factor is the root's height over the screen's: 720 / 1440 = 0.5.
    EXPECT_FLOAT_EQ(uiRoot->GetPixelSizeAdjustment_Int(1440), 0.5f);  // constrained to 720
    uiRoot->scalingStyle = Scaling::Flexible;
    EXPECT_FLOAT_EQ(uiRoot->GetPixelSizeAdjustment_Int(1080), 1.0f);
    // A screen of 200 is below the minimum, so the root's height stays 320 and the factor is 320 /
    // 200 = 1.6.
    EXPECT_FLOAT_EQ(uiRoot->GetPixelSizeAdjustment_Int(200), 1.6f);  // held at the minimum 320
    struct Case {
        bool fitWidth, fitHeight;
        Constraint constraint;
    } cases[] = {{true, true, Constraint::Fit},
                 {false, false, Constraint::Fill},
                 {true, false, Constraint::FitWidth},
                 {false, true, Constraint::FitHeight}};
    for (const Case& c : cases) {
        uiRoot->fitWidth = c.fitWidth;
        uiRoot->fitHeight = c.fitHeight;
        EXPECT_EQ(uiRoot->constraint(), c.constraint) << c.fitWidth << c.fitHeight;
    }
    EXPECT_EQ(UIRoot::list(), std::vector<UIRoot*>{uiRoot.get()});
    EXPECT_FLOAT_EQ(UIRoot::GetPixelSizeAdjustment(*panelObject), uiRoot->pixelSizeAdjustment());
}

TEST_F(UITest, SetScreenRectAnchorsAWidgetOverThatPartOfTheScreen) {
    auto w = widget<UIWidget>("box");
    // The arguments are left, top, width and height. On a 720-high screen counted from the bottom,
    // the top edge is 720 - 50 = 670, the bottom edge 670 - 200 = 470 and the right edge 100 + 300
    // = 400.
    w->SetScreenRect(100, 50, 300, 200);  // from the top-left corner
    const auto corners = w->localCorners();
    // Corner 0 is the bottom left and corner 2 the top right.
    const glm::vec2 bottomLeft = onScreen(*w, corners[0]), topRight = onScreen(*w, corners[2]);
    EXPECT_NEAR(bottomLeft.x, 100, 0.01);
    EXPECT_NEAR(bottomLeft.y, 470, 0.01);
    EXPECT_NEAR(topRight.x, 400, 0.01);
    EXPECT_NEAR(topRight.y, 670, 0.01);
    EXPECT_EQ(w->anchorCamera(), camera);
}

// The development sources of the fixed texts, next to a data folder two levels down.
class FixTextSources : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        top = fs::temp_directory_path() / ("orn-fix-texts-" + std::to_string(getpid()));
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(top);
        fs::create_directories(top / "a" / "b");
        // The sources are written under the top folder, so the loader has to climb from here to
        // find them.
        engine::Application::settings().dataPath = (top / "a" / "b").string();
    }
    void TearDown() override {
        fs::remove_all(top);
        UITest::TearDown();
    }
    void write(const std::string& file, const std::string& text) {
        const fs::path path = top / "Ember_Client_Data" / "Scripts" / "game" / file;
        fs::create_directories(path.parent_path());
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
        // statement, so the file is complete before anything loads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path top;
};

const char* kChinese = "data_language_cn = { version = \"1\",\n[2] = \"欢迎\",\n[3] = \"登录\",\n}\n";
// The first text is literal; the second names entry 3 of the language file, so its result changes
// with the language.
const char* kTexts = "_data_stringUIFix = {\n{id=1001,s1=\"你好\"},\n{id=1002,s1=\"localization(3)\"},\n}\n";

TEST_F(FixTextSources, LoadUIFixDicReadsTheTextsAndTheirLanguageEntries) {
    write("language/data_language_cn.lua", kChinese);
    write("language/data_language_en.lua", "x = { v = \"1\",\n[3] = \"Log in\",\n}\n");
    write("data/data_stringUIFix.lua", kTexts);
    // This entry must be missing afterwards, which shows that loading replaces the table and does
    // not add to it.
    UITools::uiFixString = {{7, "gone"}};
    UITools::LoadUIFixDic(1);
    // Type 1 reads the cn file, and localization(3) turns into its entry 3; type 2 below does the
    // same with the en file.
    EXPECT_EQ(UITools::uiFixString, (std::map<int32_t, std::string>{{1001, "你好"}, {1002, "登录"}}));
    UITools::LoadUIFixDic(2);
    EXPECT_EQ(UITools::uiFixString.at(1002), "Log in");
}

TEST_F(FixTextSources, LoadUIFixDicFailsOnBadSourcesAndKeepsTheTextsUntilItReadsThem) {
    struct Case {
        const char* what;
        int type;
        // An empty string means that the file is not written at all.
        std::string language, texts;
        bool cleared;  // the texts were read (and cleared) before the failure
    } cases[] = {
        {"no such language", 3, kChinese, kTexts, false},
        {"no language file", 1, "", kTexts, false},
        {"a repeated key", 1, "x = { v = \"1\",\n[2] = \"a\",\n[2] = \"b\",\n}", kTexts, false},
        {"a key that is no number", 1, "x = { v = \"1\",\n[two] = \"a\",\n}", kTexts, false},
        {"no texts file", 1, kChinese, "", false},
        {"an unknown language key", 1, kChinese, "{id=5,s1=\"localization(9)\"}", true},
        {"an id that is no number", 1, kChinese, "{id=x,s1=\"a\"}", true},
    };
    for (const Case& c : cases) {
        // Files of the previous case must go, or the cases about a missing file would find them.
        fs::remove_all(top / "Ember_Client_Data");
        if (!c.language.empty()) write("language/data_language_cn.lua", c.language);
        if (!c.texts.empty()) write("data/data_stringUIFix.lua", "t = {" + c.texts);
        // The entry with key 7 is a marker: whether it survives tells if the failure came before
        // or after the table was cleared.
        UITools::uiFixString = {{7, "kept"}};
        EXPECT_ANY_THROW(UITools::LoadUIFixDic(c.type)) << c.what;
        // Language errors and a missing texts file fail early and keep the old texts. A bad id or
        // an unknown language key shows up only while the texts are being read, after the old ones
        // are gone.
        EXPECT_EQ(UITools::uiFixString.count(7), c.cleared ? 0u : 1u) << c.what;
    }
}

}  // namespace
}  // namespace orn::ui::testing
