#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/support/TestGame.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "platform/apps/IAppLauncher.h"
#include "src/local/LocalManager.h"
#include "src/menu/UISideMenu.h"
#include "src/ui/UIViewManager.h"
#include "src/user/Config.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include <filesystem>
#include <unistd.h>

namespace {

class MenuLobbyStandIn : public UIView {
    SHARDLANDS_COMPONENT(MenuLobbyStandIn)
};
// A screen the menu opens by its class name.
class UICardCollection : public UIView {
    SHARDLANDS_COMPONENT(UICardCollection)
};

class SideMenuTest : public EngineFixture {
protected:
    TestGame game;
    UIViewManager* views = nullptr;
    UISideMenu* menu = nullptr;
    UICardCollection* cards = nullptr;
    platform::FakeAppLauncher* launcher = nullptr;
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::TweenManager::Main().KillAll();
        platform::Platform::UseFakes();
        auto fake = std::make_unique<platform::FakeAppLauncher>();
        launcher = fake.get();
        platform::Platform::SetLauncher(std::move(fake));
        dataDir = std::filesystem::temp_directory_path() / ("side-menu-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        engine::Paths::SetDataDir(dataDir);
        engine::Prefs::Reload();
        LocalManager* local = LocalManager::Instance();
        local->SetCurLanguage(LocalManager::Language::En);
        local->SetStrings({{{"Idx", 1549}, {"En", "Version {0}"}}});

        engine::Object* root = engine::Object::Create("UI");
        views = root->AddComponent<UIViewManager>();
        engine::Object::Create("Lobby", root)->AddComponent<MenuLobbyStandIn>();
        engine::Object* o = engine::Object::Create("SideMenu", root);
        o->AddComponent<engine::RectTransform>();
        menu = o->AddComponent<UISideMenu>();
        menu->SetRenderOption(UIView::ViewRenderOption::Transparent);
        menu->graphicRaycaster = o->AddComponent<engine::GraphicRaycaster>();
        engine::Object* panel = engine::Object::Create("Panel", o);
        menu->panel = panel->AddComponent<engine::RectTransform>();
        menu->panel->anchoredPosition = {640.0f, 0.0f};
        menu->backdrop = engine::Object::Create("Backdrop", o)->AddComponent<engine::CanvasGroup>();
        menu->version = engine::Object::Create("Version", panel)->AddComponent<engine::Text>();
        auto look = [panel](const char* name) { return engine::Ref<engine::Object>(engine::Object::Create(name, panel)); };
        menu->soundOn = look("SoundOn"), menu->soundOff = look("SoundOff");
        menu->bgmOn = look("BgmOn"), menu->bgmOff = look("BgmOff");
        menu->vibrationOn = look("VibrationOn"), menu->vibrationOff = look("VibrationOff");
        menu->androidMoreGames = look("MoreGames");
        menu->androidMoreGames->SetActive(false);
        o->SetActive(false);
        cards = engine::Object::Create("Cards", root)->AddComponent<UICardCollection>();
        cards->gameObject().SetActive(false);
        views->RegisterViewsIn(*root);
        game.Attach(views);
        views->Init();
        views->PushView<MenuLobbyStandIn>();
    }
    void TearDown() override {
        engine::TweenManager::Main().KillAll();
        LocalManager::ForceDestroy();
        platform::Platform::UseFakes();
        std::filesystem::remove_all(dataDir);
        EngineFixture::TearDown();
    }
    void Open() {
        views->PushView(menu);
        Seconds(0.5);
    }
    bool Shows(const engine::Ref<engine::Object>& on, const engine::Ref<engine::Object>& off, bool value) const {
        return on->activeSelf() == value && off->activeSelf() == !value;
    }
};

TEST_F(SideMenuTest, SlidesInFromHiddenToTheLaidOutPositionWithTheBackKeyHeldOff) {
    views->PushView(menu);
    EXPECT_EQ(menu->originalPos(), glm::vec2(640.0f, 0.0f));
    EXPECT_FALSE(menu->IsBackButton());
    EXPECT_TRUE(menu->graphicRaycaster->enabled()) << "its buttons answer while it slides in";
    Frames(1);
    EXPECT_GT(menu->panel->anchoredPosition.x, 0.0f);
    EXPECT_LT(menu->panel->anchoredPosition.x, 640.0f);
    Seconds(0.4);
    EXPECT_EQ(menu->panel->anchoredPosition, glm::vec2(640.0f, 0.0f));
    EXPECT_TRUE(menu->IsBackButton());
    EXPECT_TRUE(menu->graphicRaycaster->enabled());
    EXPECT_TRUE(menu->androidMoreGames->activeSelf());
    EXPECT_EQ(menu->version->text(), "Version " + UISideMenu::VersionText());
}

TEST_F(SideMenuTest, SlidesOutWithoutTouchesAndOpensAgainFromHidden) {
    Open();
    views->RemoveView(menu);
    EXPECT_FALSE(menu->graphicRaycaster->enabled());
    EXPECT_FALSE(menu->IsBackButton());
    EXPECT_TRUE(menu->gameObject().activeSelf()) << "the panel stays while it slides out";
    Seconds(0.6);
    EXPECT_TRUE(menu->gameObject().activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_TRUE(menu->IsBackButton());
    EXPECT_EQ(menu->panel->anchoredPosition, glm::vec2(0.0f, 0.0f));

    views->PushView(menu);
    EXPECT_EQ(menu->panel->anchoredPosition, glm::vec2(0.0f, 0.0f)) << "the second opening starts hidden";
    Seconds(0.5);
    EXPECT_EQ(menu->panel->anchoredPosition, glm::vec2(640.0f, 0.0f)) << "and ends where the first one recorded";
    EXPECT_EQ(menu->originalPos(), glm::vec2(640.0f, 0.0f));
}

struct SwitchCase {
    const char* name;
    void (*click)(UISideMenu&);
    bool (Config::*setting)() const;
    engine::Ref<engine::Object> UISideMenu::*on;
    engine::Ref<engine::Object> UISideMenu::*off;
    bool RecordingSound::*applied;   // null: the sound is not told (vibration)
};

class SideMenuSwitch : public SideMenuTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SideMenuSwitch, FlipsTheSettingShowsItsLookAndAppliesIt) {
    const SwitchCase& c = GetParam();
    Open();
    Config& config = game.app.config();
    EXPECT_TRUE((config.*c.setting)());
    EXPECT_TRUE(Shows(menu->*c.on, menu->*c.off, true));
    c.click(*menu);
    EXPECT_FALSE((config.*c.setting)());
    EXPECT_FALSE((Config{}.*c.setting)()) << "kept in the preferences";
    EXPECT_TRUE(Shows(menu->*c.on, menu->*c.off, false));
    if (c.applied) {
        EXPECT_FALSE(game.sound.*c.applied);
    }
    c.click(*menu);
    EXPECT_TRUE((config.*c.setting)());
    EXPECT_TRUE(Shows(menu->*c.on, menu->*c.off, true));
    if (c.applied) {
        EXPECT_TRUE(game.sound.*c.applied);
    }
    // Another opening shows what the preferences hold.
    c.click(*menu);
    views->RemoveView(menu);
    Seconds(1.0);
    Open();
    EXPECT_TRUE(Shows(menu->*c.on, menu->*c.off, false));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SideMenuSwitch,
    ::testing::Values(
        SwitchCase{"Sound", [](UISideMenu& m) { m.OnConfigSoundClick(); }, &Config::isSound, &UISideMenu::soundOn, &UISideMenu::soundOff, &RecordingSound::sfx},
        SwitchCase{"Music", [](UISideMenu& m) { m.OnConfigBgmClick(); }, &Config::isBgm, &UISideMenu::bgmOn, &UISideMenu::bgmOff, &RecordingSound::bgm},
        SwitchCase{"Vibration", [](UISideMenu& m) { m.OnConfigVibrationClick(); }, &Config::isVibration, &UISideMenu::vibrationOn,
                   &UISideMenu::vibrationOff, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SideMenuTest, AScreenThatExistsIsPushedAndTheMenuCloses) {
    Open();
    menu->OnCardCollectionClick();
    EXPECT_EQ(views->GetFrontView(), cards);
    EXPECT_EQ(views->Find<UISideMenu>(), nullptr);
}

TEST_F(SideMenuTest, AScreenThatIsMissingLeavesTheMenuOpenAndLogs) {
    Open();
    UISideMenu* m = menu;
    const std::vector<std::function<void()>> clicks = {[m] { m->OnLandClick(); }, [m] { m->OnBgmCollectionClick(); },
                                                       [m] { m->OnMoreGamesClick(); }};
    for (const auto& click : clicks) {
        engine::Log::ClearErrors();
        click();
        EXPECT_EQ(views->GetFrontView(), menu);
        ASSERT_EQ(engine::Log::AllLines().size(), 1u);
        EXPECT_NE(engine::Log::AllLines()[0].find("is not in this build yet"), std::string::npos);
    }
}

TEST_F(SideMenuTest, CloseRemovesTheMenuWithItsSound) {
    Open();
    game.sound.played.clear();
    menu->OnCloseClick();
    EXPECT_EQ(views->GetFrontView()->TypeName(), std::string("MenuLobbyStandIn"));
    EXPECT_EQ(game.sound.played, std::vector<std::string>{"se_menuopen"});
}

TEST_F(SideMenuTest, PrivacyOpensTheStudiosPageInTheBrowser) {
    Open();
    menu->OnPrivacyClick();
    ASSERT_EQ(launcher->opened.size(), 1u);
    EXPECT_EQ(launcher->opened[0], UISideMenu::PrivacyAddress());
    EXPECT_EQ(UISideMenu::PrivacyAddress().substr(UISideMenu::PrivacyAddress().size() - 8), "/Privacy");
}

}  // namespace
