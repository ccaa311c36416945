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
#include "src/ui/UIPopupView.h"
#include "src/ui/UIViewManager.h"

namespace {

// The framework's own layouts: the overlays with the view manager, and the popups it includes.
std::vector<std::string> FrameworkLayouts() {
    std::vector<std::string> out = {"Layouts/UICommon"};
    const auto dir = std::filesystem::path(SHARDLANDS_CONTENT_RESOURCES) / "Layouts" / "Popups";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".json") out.push_back("Layouts/Popups/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class LayoutContentTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        std::ifstream in(std::string(SHARDLANDS_SOURCE_DIR) + "/content/strings/String.json");
        table = nlohmann::json::parse(in);
    }
    void TearDown() override {
        UIViewManager::ForceDestroy();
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
    const auto layouts = FrameworkLayouts();
    ASSERT_GE(layouts.size(), 6u);
    for (const std::string& path : layouts) {
        SCOPED_TRACE(path);
        engine::Log::ClearErrors();
        engine::Object* root = engine::LoadObjectFile(path);
        ASSERT_NE(root, nullptr) << (engine::Log::ErrorLines().empty() ? "" : engine::Log::ErrorLines().back());
        // Handlers: every view binds the names its buttons use; other elements bind through their own table.
        std::vector<std::string> problems;
        for (UIView* view : root->GetComponentsInChildren<UIView>(true))
            for (const auto& p : view->BindHandlers()) problems.push_back(p);
        for (const auto& [name, place] : engine::HandlerTable::NamesUsed(*root)) {
            engine::Object* at = nullptr;
            for (auto* t : root->GetComponentsInChildren<engine::HandlerTable>(true))
                if (t->Has(name)) at = &t->gameObject();
            if (!at) problems.push_back(place + ": " + name);
        }
        EXPECT_TRUE(problems.empty()) << problems.front();
        for (auto* image : root->GetComponentsInChildren<engine::Image>(true)) {
            if (image->sprite().empty()) continue;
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

TEST_F(LayoutContentTest, TheOverlayLayoutWiresTheManagerAndRegistersEveryPopup) {
    engine::Object* root = engine::LoadObjectFile("Layouts/UICommon");
    ASSERT_NE(root, nullptr);
    auto* views = root->GetComponent<UIViewManager>();
    ASSERT_NE(views, nullptr);
    EXPECT_TRUE(views->indicator && views->topToast && views->basicToast && views->topCoin && views->touchIcon && views->capruteLogo);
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
