// Every text of every view layout, in all 17 languages, laid out at 1080 x 1920 and at the smallest
// window, 540 x 960, the way the game lays it out (the layout's own rects, the text's shrink-to-fit
// and line breaking, the fonts the language swaps in): none may need more room than its box, no
// line may start inside a word, no line may run into an icon beside it (a shown picture, ring or
// photo of the same parent), a label on a pill or a button keeps to one line, and no text of a
// screen runs under the coin counter.
// The texts are the layout's keyed labels (UILocalText), the texts it carries as they stand, and
// the texts the code writes at run time (fixtures/RuntimeTexts.json, with long arguments).
// Hidden elements are checked too, in the rect they have when shown.
//
// A failure names the layout, the element, the language and the text, with what went wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Font.h"
#include "engine/render/LineBreak.h"
#include "engine/render/TextRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/support/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/local/CompositeFormat.h"
#include "src/local/LocalManager.h"
#include "src/local/UIChangeFontChildAll.h"
#include "src/local/UILocalText.h"
#include "src/ui/UIViewManager.h"
#include "ui/support/LayoutFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Language = LocalManager::Language;

constexpr int kWidth = 1080, kHeight = 1920;

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return json::parse(in);
}

fs::path SourceDir() { return fs::path(SHARDLANDS_SOURCE_DIR); }

using layoutfiles::AllLayouts;

// The element's path below the layout's root ("Panel/OkButton/Title").
std::string ElementPath(const engine::Object& o, const engine::Object& root) {
    std::string path;
    for (const engine::Object* p = &o; p && p != &root; p = p->parent()) path = p->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Rects as the layout pass gives them, hidden elements included (each in the rect it has when
// shown): fitters and layout groups run top down like UILayout's pass.
void LayoutAll(engine::Object& o, int width = kWidth, int height = kHeight) {
    if (engine::RectTransform* r = engine::RectTransform::Of(o)) {
        if (auto* c = o.GetComponent<engine::Canvas>()) c->LayoutRoot(width, height);
        else r->Apply();
        if (auto* f = o.GetComponent<engine::ContentSizeFitter>(); f && f->enabled()) {
            f->SetLayout();
            r->Apply();
        }
        if (auto* g = o.GetComponent<engine::LayoutGroup>(); g && g->enabled()) g->SetLayout();
    }
    for (size_t i = 0; i < o.children().size(); ++i) LayoutAll(*o.children()[i], width, height);
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Where the lines of a layout start inside a word of its text (a line that does not start at a
// break opportunity or after a newline), or nothing.
std::optional<std::string> MidWordBreak(const std::string& text, const engine::TextLayout& layout) {
    std::u32string all = engine::TextRenderer::Decode(text);
    std::erase(all, U'\r');
    const std::vector<bool> breaks = engine::LineBreak::Opportunities(all);
    size_t pos = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const std::u32string line = engine::TextRenderer::Decode(layout.lines[i].text);
        bool hard = false;
        while (pos < all.size() && all.compare(pos, line.size(), line) != 0 && (IsSpace(all[pos]) || all[pos] == U'\n')) {
            hard = hard || all[pos] == U'\n';
            ++pos;
        }
        if (all.compare(pos, line.size(), line) != 0) return "line " + std::to_string(i + 1) + " is not in the text: " + layout.lines[i].text;
        if (i > 0 && !hard && !breaks[pos])
            return "breaks inside a word: " + engine::TextRenderer::Encode(all.substr(0, pos)) + " | " +
                   engine::TextRenderer::Encode(all.substr(pos));
        pos += line.size();
    }
    return std::nullopt;
}

// How far the drawn lines of a laid-out text reach into a screen rect: the widest overlap of a
// line with it, in screen pixels, or 0. A line's letters take roughly 0.8 em above its baseline
// and 0.15 em below.
float LinesInto(engine::Text& text, const engine::Rect& pic) {
    const engine::TextLayout& layout = text.layout();
    engine::RectTransform* tr = engine::RectTransform::Of(text.gameObject());
    const engine::Rect box = tr->screenRect();
    const float scale = tr->size().x > 0.0f ? box.width / tr->size().x : 1.0f;   // screen pixels per layout unit
    const float em = static_cast<float>(text.usedFontSize());
    float widest = 0.0f;
    for (const auto& line : layout.lines) {
        const float x0 = box.xMin() + line.x * scale, x1 = x0 + line.width * scale;
        const float top = box.yMax() - (line.baseline - 0.8f * em) * scale, bottom = box.yMax() - (line.baseline + 0.15f * em) * scale;
        const float w = std::min(x1, pic.xMax()) - std::max(x0, pic.xMin());
        const float h = std::min(top, pic.yMax()) - std::max(bottom, pic.yMin());
        if (w > 2.0f * scale && h > 2.0f * scale) widest = std::max(widest, w);
    }
    return widest;
}

// The shown picture beside the text (an icon, a ring or a photo of the same parent) that its lines
// run into, or nothing. A picture that holds the whole text box is a background, not an icon
// beside it.
std::optional<std::string> CoveredPicture(engine::Text& text) {
    engine::Object* parent = text.gameObject().parent();
    if (!parent) return std::nullopt;
    const engine::Rect box = engine::RectTransform::Of(text.gameObject())->screenRect();
    for (const auto& child : parent->children()) {
        engine::Object& sibling = *child;
        if (&sibling == &text.gameObject() || !sibling.activeSelf()) continue;
        engine::Graphic* picture = nullptr;   // an image, a ring or a photo; a text beside it is no picture
        for (auto* g : sibling.GetComponents<engine::Graphic>())
            if (g->enabled() && !dynamic_cast<engine::Text*>(g)) picture = g;
        auto* rect = engine::RectTransform::Of(sibling);
        if (!picture || !rect) continue;
        const engine::Rect pic = rect->screenRect();
        if (pic.xMin() <= box.xMin() + 1 && pic.xMax() >= box.xMax() - 1 && pic.yMin() <= box.yMin() + 1 && pic.yMax() >= box.yMax() - 1)
            continue;
        if (const float w = LinesInto(text, pic); w > 0.0f)
            return "runs into the picture " + sibling.name() + " beside it (" + std::to_string(std::lround(w)) + " px)";
    }
    return std::nullopt;
}

// The panel a text is drawn on: the nearest shown picture above it (a button, a box). A picture
// drawn with no colour (an invisible touch area) is no panel.
engine::Object* PanelOf(engine::Object& text) {
    for (engine::Object* p = text.parent(); p; p = p->parent()) {
        auto* image = p->GetComponent<engine::Image>();
        if (image && image->enabled() && !image->sprite().empty() && image->color.a > 0.0f) return p;
    }
    return nullptr;
}

// A label on a pill or a button: a text on a panel less than three times its size high (room for
// one line), or on a button less than four times its size high (a big card that is a button
// holds a title of two lines).
bool IsOneLineLabel(engine::Text& text) {
    engine::Object* panel = PanelOf(text.gameObject());
    if (!panel) return false;
    const float height = engine::RectTransform::Of(*panel)->size().y, size = static_cast<float>(text.fontSize);
    return height < 3.0f * size || (panel->GetComponent<engine::Button>() && height < 4.0f * size);
}

// How far such a label may shrink for a long translation before it reads as squeezed.
constexpr float kLabelShrinkFloor = 0.65f;

// What is wrong with the laid-out text, or nothing: a box too small at the size it shrank to, or
// a line that starts inside a word.
std::optional<std::string> Problem(engine::Text& text) {
    const engine::TextLayout& layout = text.layout();
    const glm::vec2 box = engine::RectTransform::Of(text.gameObject())->size();
    if (box.x <= 0.0f || box.y <= 0.0f)
        return "has no room: its box is " + std::to_string(std::lround(box.x)) + "x" + std::to_string(std::lround(box.y));
    if (text.overflows()) {
        std::ostringstream why;
        why << "needs " << std::lround(layout.textSize.x) << "x" << std::lround(layout.textSize.y) << " px at size "
            << text.usedFontSize() << " (smallest " << text.smallestSize() << "), its box is " << std::lround(box.x) << "x"
            << std::lround(box.y);
        return why.str();
    }
    if (auto midWord = MidWordBreak(text.text(), layout)) return midWord;
    // A label on a pill or a button keeps to one line: wrapped, it shrinks and its lines run to the
    // pill's rim.
    if (IsOneLineLabel(text) && layout.lines.size() > 1 && text.text().find('\n') == std::string::npos)
        return "wraps onto " + std::to_string(layout.lines.size()) + " lines on " + PanelOf(text.gameObject())->name();
    return CoveredPicture(text);
}

// How far the drawn lines of a laid-out text come to its panel's edges, in layout units: the
// smallest gap to the left or right edge, and to the top or bottom (a line's letters take
// roughly 0.8 em above its baseline and 0.15 em below).
struct EdgeGaps {
    float side, end;
};
EdgeGaps GapsInside(engine::Text& text, engine::Object& panel) {
    const engine::TextLayout& layout = text.layout();
    engine::RectTransform* tr = engine::RectTransform::Of(text.gameObject());
    const engine::Rect box = tr->screenRect(), outer = engine::RectTransform::Of(panel)->screenRect();
    const float scale = tr->size().x > 0.0f ? box.width / tr->size().x : 1.0f;   // screen pixels per layout unit
    const float em = static_cast<float>(text.usedFontSize());
    EdgeGaps gaps{1e9f, 1e9f};
    for (const auto& line : layout.lines) {
        const float x0 = box.xMin() + line.x * scale, x1 = x0 + line.width * scale;
        const float top = box.yMax() - (line.baseline - 0.8f * em) * scale, bottom = box.yMax() - (line.baseline + 0.15f * em) * scale;
        gaps.side = std::min({gaps.side, (x0 - outer.xMin()) / scale, (outer.xMax() - x1) / scale});
        gaps.end = std::min({gaps.end, (outer.yMax() - top) / scale, (bottom - outer.yMin()) / scale});
    }
    return gaps;
}

class TextFitContentTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        engine::Font::ClearCache();
        const json strings = ReadJson(SourceDir() / "content" / "strings" / "String.json");
        m_Strings.assign(strings.begin(), strings.end());
        const json fixture = ReadJson(SourceDir() / "tests" / "content" / "fixtures" / "RuntimeTexts.json");
        m_Runtime = fixture.at("texts");
        m_Rows = fixture.at("rows");
        m_Canvas = engine::Object::Create("Canvas");
        m_Canvas->AddComponent<engine::Canvas>();
        m_Canvas->AddComponent<engine::CanvasScaler>();
        engine.input().SetScreenSize(kWidth, kHeight);
    }
    void TearDown() override {
        engine::Object::DestroyImmediate(m_Canvas);
        LocalManager::ForceDestroy();
        engine::Font::ClearCache();
        engine::Resources::Main().Reset();
        EngineFixture::TearDown();
    }

    // The language's table and fonts, as LocalManager::Init leaves them.
    LocalManager& UseLanguage(Language language) {
        LocalManager& local = *LocalManager::Instance();
        local.SetCurLanguage(language);
        local.SetStrings(m_Strings);
        local.LoadFonts();
        return local;
    }

    // The text keys a run-time entry puts into its element.
    std::vector<int> KeysOf(const json& entry) {
        std::vector<int> keys;
        for (const auto& k : entry.value("keys", json::array())) keys.push_back(k.get<int>());
        if (entry.contains("table")) {
            const json& t = entry["table"];
            const std::string file = t.at("file").get<std::string>(), field = t.at("field").get<std::string>();
            std::set<int> seen;
            for (const auto& row : ReadJson(SourceDir() / "content" / "tables" / (file + ".json")))
                if (row.contains(field) && row[field].is_number_integer() && row[field].get<int>() > 0 && seen.insert(row[field].get<int>()).second)
                    keys.push_back(row[field].get<int>());
        }
        return keys;
    }

    std::vector<std::string> CheckLayout(const std::string& path, Language language);
    std::vector<std::string> CheckMargins(const std::string& path, const std::string& under, Language language, int width, int height,
                                          float side, float end);

    std::vector<json> m_Strings;
    json m_Runtime;
    json m_Rows;
    int m_Checked = 0;                                    // texts laid out
    std::vector<std::pair<float, std::string>> m_Shrunk;  // size used / size asked, and which text
    engine::Object* m_Canvas = nullptr;
};

std::vector<std::string> TextFitContentTest::CheckLayout(const std::string& path, Language language) {
    std::vector<std::string> problems;
    LocalManager& local = UseLanguage(language);
    // The coin counter stands over every screen (the popups open in the middle, below it).
    std::optional<engine::Rect> counter;
    // The lobby's zoom view fades the lobby out, and the counter with it.
    if (!path.starts_with("Layouts/Popups/") && path != "Layouts/UICommon" && path != "Layouts/UILobbyZoom") {
        engine::Object* common = engine::LoadObjectFile("Layouts/UICommon", m_Canvas);
        engine::Object* coin = common ? common->FindChild("UITopCoin") : nullptr;
        if (!coin) return {"Layouts/UICommon: no UITopCoin"};
        m_Canvas->GetComponent<engine::Canvas>()->LayoutRoot(kWidth, kHeight);
        LayoutAll(*m_Canvas);
        counter = engine::RectTransform::Of(*coin)->screenRect();
        engine::Object::DestroyImmediate(common);
    }
    engine::Object* root = engine::LoadObjectFile(path, m_Canvas);
    if (!root) return {path + ": does not load"};
    // Fonts: every subtree the game swaps (a UIChangeFontChildAll does it when it wakes).
    for (auto* swap : root->GetComponentsInChildren<UIChangeFontChildAll>(true)) local.ChangeFontIfLoaded(&swap->gameObject());
    // List rows: the template goes where the code puts its copies, so the list lays it out.
    std::vector<std::pair<std::string, std::string>> moved;  // template path, its path in the list
    for (const json& row : m_Rows) {
        if (row.at("layout").get<std::string>() != path) continue;
        const std::string templ = row.at("template").get<std::string>(), list = row.at("list").get<std::string>();
        engine::Object* t = root->FindChild(templ);
        engine::Object* l = root->FindChild(list);
        if (!t || !l) {
            problems.push_back(path + ": no " + (t ? list : templ) + " (fixtures/RuntimeTexts.json is out of date)");
            continue;
        }
        t->SetParent(l, false);
        t->SetActive(true);  // a list lays out its shown rows only, as the copies are
        moved.emplace_back(templ, list + "/" + t->name());
    }
    for (auto* keyed : root->GetComponentsInChildren<UILocalText>(true))
        if (auto* t = keyed->gameObject().GetComponent<engine::Text>()) t->SetText(local.GetText(keyed->id()));
    m_Canvas->GetComponent<engine::Canvas>()->LayoutRoot(kWidth, kHeight);
    LayoutAll(*m_Canvas);

    const std::string lang = LocalManager::LanguageName(language);
    auto check = [&](engine::Text& text) {
        if (text.text().empty()) return;
        ++m_Checked;
        if (text.usedFontSize() < text.fontSize)
            m_Shrunk.push_back({static_cast<float>(text.usedFontSize()) / static_cast<float>(text.fontSize),
                                path + ": " + ElementPath(text.gameObject(), *root) + " [" + lang + "] \"" + text.text() + "\" " +
                                    std::to_string(text.fontSize) + " -> " + std::to_string(text.usedFontSize())});
        std::optional<std::string> p = Problem(text);
        if (!p && counter)
            if (const float w = LinesInto(text, *counter); w > 0.0f) p = "runs under the coin counter (" + std::to_string(std::lround(w)) + " px)";
        if (!p && IsOneLineLabel(text) && text.usedFontSize() < kLabelShrinkFloor * static_cast<float>(text.fontSize))
            p = "shrinks to " + std::to_string(text.usedFontSize()) + " of " + std::to_string(text.fontSize) + " on its pill";
        if (p) problems.push_back(path + ": " + ElementPath(text.gameObject(), *root) + " [" + lang + "] \"" + text.text() + "\": " + *p);
    };
    for (auto* text : root->GetComponentsInChildren<engine::Text>(true)) check(*text);

    for (const json& entry : m_Runtime) {
        if (entry.at("layout").get<std::string>() != path) continue;
        std::string element = entry.at("element").get<std::string>();
        for (const auto& [from, to] : moved)
            if (element.starts_with(from + "/")) element = to + element.substr(from.size());
        engine::Object* o = root->FindChild(element);
        engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
        if (!text) {
            problems.push_back(path + ": " + element + ": no text element there (fixtures/RuntimeTexts.json is out of date)");
            continue;
        }
        std::vector<FormatArg> args;
        for (const auto& a : entry.value("args", json::array())) {
            std::string s = a.get<std::string>();
            if (s.starts_with("@")) {
                const size_t space = s.find(' ');
                s = local.GetText(std::stoi(s.substr(1, space - 1))) + (space == std::string::npos ? "" : s.substr(space));
            }
            args.emplace_back(s);
        }
        for (const auto& literal : entry.value("texts", json::array())) {
            text->SetText(literal.get<std::string>());
            check(*text);
        }
        const std::vector<int> keys = KeysOf(entry);
        if (keys.empty() && !entry.contains("texts")) problems.push_back(path + ": " + element + ": the fixture gives no texts");
        for (int key : keys) {
            std::string s = local.GetText(key);
            try {
                s = CompositeFormat::Format(s, args);
            } catch (const FormatError& e) {
                problems.push_back(path + ": " + element + " [" + lang + "] key " + std::to_string(key) + ": " + e.what());
                continue;
            }
            text->SetText(s);
            check(*text);
        }
    }
    engine::Object::DestroyImmediate(root);
    return problems;
}

// Every text below `under` that lies on a panel, with every text it can show (its key, the
// run-time texts of the fixture), keeps `side` layout units from its panel's left and right
// edges and `end` from its top and bottom, laid out at width x height.
std::vector<std::string> TextFitContentTest::CheckMargins(const std::string& path, const std::string& under, Language language,
                                                          int width, int height, float side, float end) {
    std::vector<std::string> problems;
    LocalManager& local = UseLanguage(language);
    engine::Object* root = engine::LoadObjectFile(path, m_Canvas);
    if (!root) return {path + ": does not load"};
    for (auto* swap : root->GetComponentsInChildren<UIChangeFontChildAll>(true)) local.ChangeFontIfLoaded(&swap->gameObject());
    engine::Object* top = root->FindChild(under);
    if (!top) return {path + ": no " + under};
    engine.input().SetScreenSize(width, height);
    m_Canvas->GetComponent<engine::Canvas>()->LayoutRoot(width, height);
    LayoutAll(*m_Canvas, width, height);
    const std::string lang = LocalManager::LanguageName(language);
    for (auto* text : top->GetComponentsInChildren<engine::Text>(true)) {
        engine::Object* panel = PanelOf(text->gameObject());
        if (!panel) continue;
        const std::string element = ElementPath(text->gameObject(), *root);
        std::vector<std::string> shown;
        if (auto* keyed = text->gameObject().GetComponent<UILocalText>()) shown.push_back(local.GetText(keyed->id()));
        for (const json& entry : m_Runtime) {
            if (entry.at("layout").get<std::string>() != path || entry.at("element").get<std::string>() != element) continue;
            for (const auto& literal : entry.value("texts", json::array())) shown.push_back(literal.get<std::string>());
            for (int key : KeysOf(entry)) shown.push_back(local.GetText(key));
        }
        if (shown.empty()) shown.push_back(text->text());
        for (const std::string& s : shown) {
            text->SetText(s);
            ++m_Checked;
            const EdgeGaps gaps = GapsInside(*text, *panel);
            if (gaps.side < side || gaps.end < end) {
                std::ostringstream why;
                why << path << ": " << element << " [" << lang << "] \"" << s << "\" at " << width << "x" << height << " comes "
                    << std::lround(gaps.side) << " units from the side of " << panel->name() << " and " << std::lround(gaps.end)
                    << " from its top or bottom (at size " << text->usedFontSize() << ")";
                problems.push_back(why.str());
            }
        }
    }
    engine::Object::DestroyImmediate(root);
    return problems;
}

// The result screen's labels and figures (the result panel and the play screen's boxes above it)
// sit inside their boxes and buttons with room to spare in every language at a phone's full size
// and at half of it: a long translation shrinks inside its margin instead of running up to the
// box's edge.
TEST_F(TextFitContentTest, TheResultScreensTextsKeepAMarginInsideTheirPanels) {
    constexpr float kSide = 24.0f, kEnd = 6.0f;
    std::vector<std::string> problems;
    for (const char* part : {"ResultRoot", "Hud"})
        for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}})
            for (int l = 0; l < LocalManager::kLanguageCount; ++l)
                for (auto& p : CheckMargins("Layouts/UIGame", part, static_cast<Language>(l), w, h, kSide, kEnd))
                    problems.push_back(std::move(p));
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts come too near their panel's edge:" << all;
    // Eight texts of the result panel and two of the coins-on-offer box, in each language and size.
    EXPECT_GE(m_Checked, 2 * 17 * 10) << "the result screen's texts were not all laid out";
}

TEST_F(TextFitContentTest, EveryTextOfEveryLayoutFitsItsBoxInEveryLanguage) {
    const std::vector<std::string> layouts = AllLayouts();
    ASSERT_GE(layouts.size(), 10u);
    std::set<std::string> runtimeLayouts;
    for (const json& entry : m_Runtime) runtimeLayouts.insert(entry.at("layout").get<std::string>());
    for (const std::string& path : runtimeLayouts)
        EXPECT_NE(std::find(layouts.begin(), layouts.end(), path), layouts.end()) << "fixtures/RuntimeTexts.json names " << path;
    for (const std::string& path : layouts) {
        std::vector<std::string> problems;
        for (int l = 0; l < LocalManager::kLanguageCount; ++l)
            for (auto& p : CheckLayout(path, static_cast<Language>(l))) problems.push_back(std::move(p));
        std::string all;
        for (const auto& p : problems) all += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:" << all;
    }
    // Every layout, language and fixture entry was really laid out (a broken walk checks nothing).
    EXPECT_GT(m_Checked, 17 * 150);
    std::sort(m_Shrunk.begin(), m_Shrunk.end());
    std::cout << m_Checked << " texts laid out, " << m_Shrunk.size() << " of them shrunk to fit; the most:\n";
    for (size_t i = 0; i < std::min<size_t>(m_Shrunk.size(), 8); ++i)
        std::cout << "  " << std::lround(m_Shrunk[i].first * 100) << "%  " << m_Shrunk[i].second << "\n";
}

// The checker itself: a box too small and a word cut in two are both caught, and a text that
// fits, or breaks only between words, is not.
TEST_F(TextFitContentTest, TheCheckCatchesOverflowAndMidWordBreaks) {
    engine::Object* o = engine::Object::Create("Label", m_Canvas);
    auto* r = o->AddComponent<engine::RectTransform>();
    auto* t = o->AddComponent<engine::Text>();
    t->SetFont("Fonts/NotoSansCJKkr-Regular");
    t->fontSize = 40;
    m_Canvas->GetComponent<engine::Canvas>()->LayoutRoot(kWidth, kHeight);
    struct Case {
        const char* text;
        glm::vec2 box;
        bool shrink;
        bool problem;
    };
    const Case cases[] = {
        {"Zoom", {300, 80}, true, false},
        {"Free coins for everyone", {260, 200}, true, false},
        {"Приблизить", {120, 80}, true, true},
        {"Приблизить", {120, 80}, false, true},
        {"Gratis-Münzen", {200, 200}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        r->sizeDelta = c.box;
        r->Apply();
        t->shrinkToFit = c.shrink;
        t->SetText(c.text);
        EXPECT_EQ(Problem(*t).has_value(), c.problem) << Problem(*t).value_or("");
    }
    auto lines = [](std::vector<std::string> texts) {
        engine::TextLayout layout;
        for (auto& s : texts) layout.lines.push_back({std::move(s), 0, 0, 0});
        return layout;
    };
    EXPECT_FALSE(MidWordBreak("Open for 300 coins", lines({"Open for", "300 coins"})));
    EXPECT_FALSE(MidWordBreak("ab\ncd", lines({"ab", "cd"})));
    EXPECT_FALSE(MidWordBreak("ขอบคุณที่เล่นเกมนี้", lines({"ขอบคุณที่", "เล่นเกมนี้"})));
    EXPECT_TRUE(MidWordBreak("Приблизить", lines({"Прибли", "зить"})));
    EXPECT_TRUE(MidWordBreak("ขอบคุณที่เล่นเกมนี้", lines({"ขอบคุณที่เล", "่นเกมนี้"})));
    EXPECT_TRUE(MidWordBreak("스테이지 클리어", lines({"스테이지 클", "리어"})));
    EXPECT_TRUE(MidWordBreak("Open for", lines({"Open", "four"}))) << "a line that is not in the text";

    // A button: a background picture under the whole label, and an icon at its left edge.
    engine::Object* button = engine::Object::Create("Button", m_Canvas);
    auto* br = button->AddComponent<engine::RectTransform>();
    br->sizeDelta = {600, 140};
    button->AddComponent<engine::Image>()->SetSprite("UI/button");
    engine::Object* back = engine::Object::Create("Back", button);
    back->AddComponent<engine::RectTransform>()->Stretch();
    back->AddComponent<engine::Image>();
    engine::Object* icon = engine::Object::Create("Icon", button);
    auto* ir = icon->AddComponent<engine::RectTransform>();
    ir->anchorMin = ir->anchorMax = {0, 0.5f};
    ir->sizeDelta = {64, 64};
    ir->anchoredPosition = {70, 0};
    icon->AddComponent<engine::Image>();
    engine::Object* label = engine::Object::Create("Label", button);
    auto* lr = label->AddComponent<engine::RectTransform>();
    lr->Stretch();
    auto* lt = label->AddComponent<engine::Text>();
    lt->SetFont("Fonts/NotoSansCJKkr-Regular");
    lt->fontSize = 54;
    lt->alignment = engine::TextAnchor::MiddleCenter;
    struct IconCase {
        const char* text;
        glm::vec2 offsetMin;
        const char* says;   // what the problem names, or nothing
    };
    const IconCase iconCases[] = {
        {"OK", {0, 0}, nullptr},                          // centred and short: clear of the icon
        {"Münzen verdoppeln", {0, 0}, "Icon"},            // long enough to reach the icon
        {"Verdoppeln", {120, 0}, nullptr},                // the label starts right of the icon
        {"Münzen verdoppeln", {120, 0}, "wraps onto 2 lines on Button"},   // a button's label keeps to one line
    };
    for (const IconCase& c : iconCases) {
        SCOPED_TRACE(c.text);
        lr->SetOffsetMin(c.offsetMin);
        lt->SetText(c.text);
        LayoutAll(*m_Canvas);
        const auto p = Problem(*lt);
        EXPECT_EQ(p.has_value(), c.says != nullptr) << p.value_or("");
        if (p && c.says) {
            EXPECT_NE(p->find(c.says), std::string::npos) << "names " << c.says << ": " << *p;
        }
    }
}

}  // namespace
