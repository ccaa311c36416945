/*
 * Sets LANG to a locale and checks the language and country that UtilLocale reads from it, and the
 * game language that LocalManager picks. The fixture first saves and clears the four variables, so
 * a test starts without a locale and LANG alone decides the answer. Logging is quiet from SetUp to
 * TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocale.h"

namespace {

// The desktop's locale comes from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as SDL
// reads them); each case sets them and puts the old values back.
class UtilLocaleTest : public ::testing::Test {
protected:
    const char* kVars[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[4];
    void SetUp() override {
        engine::Log::SetQuiet(true);
        for (int i = 0; i < 4; ++i) {
            // The value is copied before unsetenv, since the pointer from getenv need not stay
            // valid after it. A variable that was not set leaves its optional empty, which tells
            // TearDown to unset it again.
            if (const char* v = std::getenv(kVars[i])) saved[i] = v;
            unsetenv(kVars[i]);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) {
            if (saved[i]) setenv(kVars[i], saved[i]->c_str(), 1);
            else unsetenv(kVars[i]);
        }
        engine::Log::SetQuiet(false);
    }
};

// The system language and the picked language can differ: ms_MY is Unknown as a system language
// yet picks My, while nl_NL is Unknown and ends up as En.
TEST_F(UtilLocaleTest, TheDesktopLocaleGivesLanguageAndCountry) {
    struct Case {
        const char* lang;
        UtilLocale::SystemLanguage language;
        const char* country;
        LocalManager::Language picked;
    } cases[] = {
        {"pt_BR.UTF-8", UtilLocale::SystemLanguage::Portuguese, "BR", LocalManager::Language::Pt},
        {"ko_KR.UTF-8", UtilLocale::SystemLanguage::Korean, "KR", LocalManager::Language::Kr},
        {"zh_TW.UTF-8", UtilLocale::SystemLanguage::ChineseTraditional, "TW", LocalManager::Language::Tw},
        {"ms_MY.UTF-8", UtilLocale::SystemLanguage::Unknown, "MY", LocalManager::Language::My},
        {"hi_IN.UTF-8", UtilLocale::SystemLanguage::Unknown, "IN", LocalManager::Language::Hi},
        {"nl_NL.UTF-8", UtilLocale::SystemLanguage::Unknown, "NL", LocalManager::Language::En},
    };
    for (const auto& c : cases) {
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(UtilLocale::GetSystemLanguage(), c.language) << c.lang;
        EXPECT_EQ(UtilLocale::GetCountryCode(), c.country) << c.lang;
        EXPECT_EQ(LocalManager::GetDeviceLanguage(), c.picked) << c.lang;
    }
}

TEST_F(UtilLocaleTest, WithoutACountryTheCodeIsWorld) {
    setenv("LANG", "fr", 1);
    EXPECT_EQ(UtilLocale::GetCountryCode(), "world");
    EXPECT_EQ(LocalManager::GetDeviceLanguage(), LocalManager::Language::Fr);
}

}  // namespace
