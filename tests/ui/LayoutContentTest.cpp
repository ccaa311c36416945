#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/support/EngineFixture.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/local/LocalManager.h"
#include "src/local/UILocalText.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIPopupView.h"
#include "src/ui/UIViewManager.h"
#include "ui/support/LayoutFiles.h"

namespace {

using layoutfiles::AllLayouts;

class LayoutContentTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        // Pictures the build draws (the logo, the icon) live with the packed resources.
        engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        std::ifstream in(std::string(SHARDLANDS_SOURCE_DIR) + "/content/strings/String.json");
        table = nlohmann::json::parse(in);
    }
    void TearDown() override {
        LocalManager::ForceDestroy();
        engine::Resources::Main().Reset();
        EngineFixture::TearDown();
    }
    bool HasText(int id) const {
        for (const auto& row : table)
            if (row.value("Idx", -1) == id) return !row.value("Kr", std::string()).empty() && !row.value("En", std::string()).empty();
        return false;
    }
    nlohmann::json table;
};

TEST_F(LayoutContentTest, EveryLayoutLoadsWithItsHandlersPicturesFontsAndTextKeys) {
    const auto layouts = AllLayouts();
    // Guards the loop below: if the search for layouts found nothing, every check in it would pass
    // without running.
    ASSERT_GE(layouts.size(), 6u);
    for (const std::string& path : layouts) {
        SCOPED_TRACE(path);
        // Errors are collected across loads. Clearing them here ties the check at the end of the
        // loop to this layout.
        engine::Log::ClearErrors();
        engine::Object* root = engine::LoadObjectFile(path);
        // A layout that fails to load ends the whole test, so the layouts after it are not checked
        // in that run.
        ASSERT_NE(root, nullptr) << (engine::Log::ErrorLines().empty() ? "" : engine::Log::ErrorLines().back());
        // Handlers: every view binds the names its buttons use, and elements outside the views bind
        // theirs through a table of their own (the coin counter's). A layout without views (the
        // engine's UI demo) is bound by the code that shows it, which checks it itself.
        std::vector<std::string> problems;
        const bool game = root->GetComponent<UIViewManager>() || !root->GetComponentsInChildren<UIView>(true).empty();
        for (UIView* view : root->GetComponentsInChildren<UIView>(true))
            for (const auto& p : view->BindHandlers()) problems.push_back(p);
        // Both sides of the choice need the same type, so an empty container of the type NamesUsed
        // returns stands in for a layout without views, and the loop then runs zero times.
        for (const auto& [name, place] : game ? engine::HandlerTable::NamesUsed(*root) : decltype(engine::HandlerTable::NamesUsed(*root)){}) {
            bool bound = false;
            // A name is accepted if any table in the layout has it, wherever the button stands in
            // the tree.
            for (auto* t : root->GetComponentsInChildren<engine::HandlerTable>(true)) bound = bound || t->Has(name);
            if (!bound) problems.push_back(place + ": " + name);
        }
        // front() on an empty list would be undefined, but the message is built only when the
        // check fails, and then the list has an entry.
        EXPECT_TRUE(problems.empty()) << problems.front();
        for (auto* image : root->GetComponentsInChildren<engine::Image>(true)) {
            // An image may have no picture at all; just a picture that is named has to be found.
            if (image->sprite().empty()) continue;
            // Layouts name pictures without their ending, so .png is supplied for the search.
            EXPECT_TRUE(engine::Resources::Main().Find(image->sprite(), {".png"})) << image->gameObject().path() << ": " << image->sprite();
        }
        for (auto* text : root->GetComponentsInChildren<engine::Text>(true))
            EXPECT_TRUE(text->font()) << text->gameObject().path() << ": " << text->fontPath();
        for (auto* local : root->GetComponentsInChildren<UILocalText>(true))
            EXPECT_TRUE(HasText(local->id())) << local->gameObject().path() << ": key " << local->id();
        EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
        engine::Object::DestroyImmediate(root);
    }
}

// Japanese and Thai players read every screen in their own fonts, whether the screen was made
// before the language's fonts were chosen (as the game builds them) or after.
TEST_F(LayoutContentTest, EveryViewLayoutSwapsItsFontsForJapaneseAndThai) {
    struct Case {
        LocalManager::Language language;
        bool fontsFirst;
        const char* regular;
    };
    const Case cases[] = {{LocalManager::Language::Jp, true, "Fonts/SpoqaHanSansJP-Regular"},
                          {LocalManager::Language::Jp, false, "Fonts/SpoqaHanSansJP-Regular"},
                          {LocalManager::Language::Th, true, "Fonts/NotoSansThai-Regular"},
                          {LocalManager::Language::Th, false, "Fonts/NotoSansThai-Regular"}};
    for (const std::string& path : AllLayouts()) {
        if (path == "Layouts/DemoUI") continue;   // the engine's toolkit demo, not a screen of the game
        for (const Case& c : cases) {
            SCOPED_TRACE(path + " in " + LocalManager::LanguageName(c.language) + (c.fontsFirst ? ", fonts first" : ", screen first"));
            // Drops the language and fonts of the case before. Without this, a "screen first" case
            // would start with fonts already loaded.
            LocalManager::ForceDestroy();
            LocalManager* local = LocalManager::Instance();
            local->SetCurLanguage(c.language);
            // LoadFonts runs once per case, either here or after the screen is made. The second
            // order requires that texts which already exist are changed too.
            if (c.fontsFirst) local->LoadFonts();
            engine::Object* root = engine::LoadObjectFile(path);
            ASSERT_NE(root, nullptr);
            root->SetActive(true);
            if (!c.fontsFirst) local->LoadFonts();
            // Without a loaded font the checks below would fail for every text, so the case stops
            // at the real cause.
            ASSERT_TRUE(local->customRegularFont());
            int swapped = 0;
            for (auto* text : root->GetComponentsInChildren<engine::Text>(true)) {
                EXPECT_EQ(text->fontPath().find("NotoSansCJKkr"), std::string::npos) << text->gameObject().path();
                swapped += text->fontPath() == c.regular;
            }
            // The check for Korean fonts would also pass on a layout with no text. At least one
            // text must have become the language's regular font; others may use another weight.
            EXPECT_GT(swapped, 0);
            engine::Object::DestroyImmediate(root);
        }
    }
}

TEST_F(LayoutContentTest, AHandlerNameTheViewDoesNotBindIsReported) {
    // The two handler names differ in a single letter, OnOKClick and OnOkClick. The popup binds
    // the first, so exactly one problem is expected, and names must be compared with regard to
    // case.
    const nlohmann::json popup = {
        {"name", "Popup"},
        {"components", {{{"type", "RectTransform"}}, {{"type", "UIBasicPopup"}}}},
        {"children",
         {{{"name", "Ok"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}, {"onClick", "OnOKClick"}}}}},
          {{"name", "Typo"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}, {"onClick", "OnOkClick"}}}}}}}};
    engine::Object* root = engine::LoadObjectJson(popup, "Popup.json");
    ASSERT_NE(root, nullptr);
    const auto problems = root->GetComponent<UIBasicPopup>()->BindHandlers();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("OnOkClick"), std::string::npos) << problems[0];
    // The report has to name the element as well as the handler, or the faulty button could not be
    // found in a large layout.
    EXPECT_NE(problems[0].find("Typo"), std::string::npos) << problems[0];
}

TEST_F(LayoutContentTest, TheOverlayLayoutWiresTheManagerAndRegistersEveryPopup) {
    engine::Object* root = engine::LoadObjectFile("Layouts/UICommon");
    ASSERT_NE(root, nullptr);
    auto* views = root->GetComponent<UIViewManager>();
    ASSERT_NE(views, nullptr);
    EXPECT_TRUE(views->indicator && views->topToast && views->basicToast && views->topCoin && views->touchIcon && views->captureLogo);
    std::set<std::string> names;
    for (const auto& v : views->registeredViews()) names.insert(v->TypeName());
    EXPECT_EQ(names, (std::set<std::string>{"UIAdCoinPopup", "UIAttendanceNextPopup", "UIAttendanceReceivePopup",
                                            "UIBasicOneButtonPopup", "UIBasicPopup"}));
    for (const auto& v : views->registeredViews()) {
        EXPECT_FALSE(v->gameObject().activeSelf()) << v->TypeName() << " starts hidden";
        EXPECT_EQ(v->RenderOption(), UIView::ViewRenderOption::Transparent) << v->TypeName();
        EXPECT_TRUE(static_cast<UIPopupView*>(v.get())->panel) << v->TypeName();
    }
}

}  // namespace
