#pragma once
// Solves the current puzzle the way a player would: by real drags of the pointer. Each call of
// Tick (once before every frame) feeds at most one pointer event: press, move, release. Between
// drags it reads the body's angles and picks the next drag: a horizontal one to bring the yaw back
// to zero, then a vertical one for the pitch, steering every frame from the angles it reads and
// holding still for a frame before each release so the body does not coast past the aim. A body
// that is still coasting is stopped by a touch first. It ends with a touch held still while the
// angles pass the completion test, as the play screen only tests while the player drags.
//
// A picture cut into two bodies is solved one half at a time: each drag starts where it picks the
// half that still needs turning (the arc-ball's own pick says which), and a half that is already
// in place is left alone.
//
// It never sets angles. It holds only weak handles to the model and its arc-ball; the script
// command `solve` or a test owns it.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Input;
class Object;
}  // namespace engine

class UtilArcBall;

class PuzzleSolver {
public:
    enum class Status { Running, Solved, Failed };
    struct Settings {
        float maxPixelsPerFrame = 48.0f;  // a quick but human swipe
        float aim = 0.25f;                // steer an axis until it is this close to zero (degrees)
        float accept = 1.0f;              // both axes this close: confirm instead of dragging again
        float margin = 80.0f;             // pixels kept clear of the screen's edges
        double timeLimit = 60.0;          // seconds of game time before giving up
    };

    explicit PuzzleSolver(engine::Object* model);
    PuzzleSolver(engine::Object* model, Settings settings);

    Status Tick(engine::Input& input);          // call once before every frame; feeds that frame's pointer
    const std::string& failure() const { return m_Failure; }
    int drags() const { return m_Drags; }       // drags begun so far

private:
    enum class Phase { Idle, Steer, Hold, Release, StopTouch, Confirm, ConfirmCheck };
    enum class Axis { Horizontal, Vertical };

    engine::Ref<engine::Object> m_Model;
    Settings m_Settings;
    Phase m_Phase = Phase::Idle;
    Axis m_Axis = Axis::Horizontal;
    glm::vec2 m_Pointer{0.0f};
    double m_Start = -1.0;
    int m_Drags = 0;
    std::string m_Failure;

    Status Fail(engine::Input& input, std::string why);
    engine::Ref<engine::Object> m_Body;   // the body the current drag is meant to turn

    engine::Object* Target(engine::Object& model, bool& allInPlace) const;
    void BeginDrag(engine::Input& input, const UtilArcBall& arcBall, glm::vec2 error);
    void Steer(engine::Input& input, const UtilArcBall& arcBall, glm::vec2 error);
};
