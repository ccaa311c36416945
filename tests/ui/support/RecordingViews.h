#pragma once
// Views for view-stack tests: each records its steps ("Lobby.Show", "Popup.HideTransparent", ...)
// into one shared list, so a test can check the exact order of the calls.
#include <string>
#include <vector>

#include "src/ui/UIView.h"

struct CallLog {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    std::vector<std::string> Take() {
        auto out = std::move(lines);
        lines.clear();
        return out;
    }
};

template <class Self>
class RecordingView : public UIView {
public:
    CallLog* log = nullptr;
    std::string label;

    void InitView() override { Add("Init"); }
    void ShowView() override { Add("Show"); }
    void HideView() override { Add("Hide"); }
    void HideTransparentView() override { Add("HideTransparent"); }
    void RemoveView() override { Add("Remove"); }

private:
    void Add(const char* step) {
        if (log) log->Add(label + "." + step);
    }
};

class LobbyView : public RecordingView<LobbyView> {
    SHARDLANDS_COMPONENT(LobbyView)
};
class GameView : public RecordingView<GameView> {
    SHARDLANDS_COMPONENT(GameView)
};
class PopupView : public RecordingView<PopupView> {
    SHARDLANDS_COMPONENT(PopupView)
};
// A subclass of a registered view: "exactly that class" must not find it as a LobbyView.
class DerivedLobbyView : public LobbyView {
    SHARDLANDS_COMPONENT(DerivedLobbyView)
};
