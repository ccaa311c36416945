#include "src/game/PuzzleSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "src/game/PuzzleAngles.h"
#include "src/game/PuzzleBodies.h"
#include "src/game/UtilArcBall.h"

namespace {
// Degrees the body turns per pixel of pointer movement per second while held: the drag term and
// the same frame's coasting term together.
float TurnPerPixelSecond(const UtilArcBall& arcBall) {
    return (UtilArcBall::kDragGain + UtilArcBall::kCoastGain) * arcBall.speed;
}

std::string Angles(glm::vec2 error) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "x %.1f, y %.1f degrees off", static_cast<double>(error.x), static_cast<double>(error.y));
    return buf;
}
}  // namespace

PuzzleSolver::PuzzleSolver(engine::Object* model) : PuzzleSolver(model, Settings{}) {}
PuzzleSolver::PuzzleSolver(engine::Object* model, Settings settings) : m_Model(model), m_Settings(settings) {}

PuzzleSolver::Status PuzzleSolver::Fail(engine::Input& input, std::string why) {
    if (input.GetPointer()) input.PointerUp(m_Pointer);
    m_Failure = std::move(why);
    return Status::Failed;
}

PuzzleSolver::Status PuzzleSolver::Tick(engine::Input& input) {
    engine::Object* model = m_Model.get();
    if (!model) return Fail(input, "the puzzle model is gone");
    auto* arcBall = model->GetComponent<UtilArcBall>();
    if (!arcBall) return Fail(input, "the puzzle has no arc-ball to drag");

    const engine::Time& time = engine::Time::Current();
    if (m_Start < 0.0) m_Start = time.unscaledTime;
    bool allInPlace = false;
    engine::Object* body = Target(*model, allInPlace);
    const glm::vec3 euler = body->transform().localEulerAngles();
    const glm::vec2 error{PuzzleAngles::Signed(euler.x), PuzzleAngles::Signed(euler.y)};
    if (time.unscaledTime - m_Start > m_Settings.timeLimit) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "the puzzle was not solved within %g s", m_Settings.timeLimit);
        return Fail(input, std::string(buf) + " (" + Angles(error) + ")");
    }
    const glm::vec2 centre{static_cast<float>(input.screenWidth()) * 0.5f, static_cast<float>(input.screenHeight()) * 0.5f};

    switch (m_Phase) {
        case Phase::Idle: {
            if (!arcBall->enabled()) return Status::Running;  // the screen has not handed over yet
            if (arcBall->velocity != glm::vec2(0.0f)) {
                // Still coasting: a touch held still for a frame stops it.
                m_Pointer = centre;
                input.PointerDown(m_Pointer);
                m_Phase = Phase::StopTouch;
                return Status::Running;
            }
            if (allInPlace) {
                m_Pointer = centre;
                input.PointerDown(m_Pointer);
                m_Phase = Phase::Confirm;
                return Status::Running;
            }
            if (std::abs(error.y) > m_Settings.accept && arcBall->isHorizontal) m_Axis = Axis::Horizontal;
            else if (std::abs(error.x) > m_Settings.accept && arcBall->isVertical) m_Axis = Axis::Vertical;
            else return Fail(input, "the axis that needs turning is locked (" + Angles(error) + ")");
            m_Body = body;
            BeginDrag(input, *arcBall, error);
            return Status::Running;
        }
        case Phase::Steer:
            // A half that snapped into place under the finger hands the drags to the other one.
            if (arcBall->body() != m_Body.get()) m_Phase = Phase::Release;
            else Steer(input, *arcBall, error);
            return Status::Running;
        case Phase::StopTouch:
        case Phase::Hold: m_Phase = Phase::Release; return Status::Running;  // held still: no coasting after release
        case Phase::Release:
            input.PointerUp(m_Pointer);
            m_Phase = Phase::Idle;
            return Status::Running;
        case Phase::Confirm: m_Phase = Phase::ConfirmCheck; return Status::Running;  // the touch is seen while the body passes
        case Phase::ConfirmCheck:
            input.PointerUp(m_Pointer);
            m_Phase = Phase::Idle;
            for (engine::Object* b : PuzzleBodies::Of(*model))
                if (!PuzzleBodies::IsLined(*b)) return Status::Running;
            return Status::Solved;
    }
    return Status::Running;
}

engine::Object* PuzzleSolver::Target(engine::Object& model, bool& allInPlace) const {
    const auto* split = model.GetComponent<PuzzleBodies>();
    for (engine::Object* body : PuzzleBodies::Of(model)) {
        if (split && split->IsLocked(*body)) continue;
        const glm::vec3 e = body->transform().localEulerAngles();
        if (std::abs(PuzzleAngles::Signed(e.x)) > m_Settings.accept || std::abs(PuzzleAngles::Signed(e.y)) > m_Settings.accept) {
            allInPlace = false;
            return body;
        }
    }
    allInPlace = true;
    return PuzzleBodies::Of(model).front();
}

void PuzzleSolver::BeginDrag(engine::Input& input, const UtilArcBall& arcBall, glm::vec2 error) {
    const float w = static_cast<float>(input.screenWidth());
    const float h = static_cast<float>(input.screenHeight());
    const float m = m_Settings.margin;
    if (m_Axis == Axis::Horizontal) {
        // Moving right turns the yaw down: start on the side that leaves the whole width to go.
        const bool right = error.y > 0.0f;
        m_Pointer = {right ? m : w - m, h * 0.5f};
    } else {
        // Moving up turns the pitch up.
        const bool up = error.x < 0.0f;
        m_Pointer = {w * 0.5f, up ? m : h - m};
    }
    if (arcBall.pickBody && arcBall.pickBody(m_Pointer) != m_Body.get()) {
        // Press where the press picks the body that needs turning, leaving the most room to go.
        const float xs[] = {m, w * 0.25f, w * 0.5f - m, w * 0.5f + m, w * 0.75f, w - m};
        const bool forward = m_Axis == Axis::Horizontal ? error.y > 0.0f : error.x < 0.0f;
        float bestRoom = -1.0f;
        for (float x : xs) {
            const glm::vec2 p{x, m_Pointer.y};
            if (arcBall.pickBody(p) != m_Body.get()) continue;
            const float room = m_Axis == Axis::Horizontal ? (forward ? w - x : x) : 1.0f;
            if (room > bestRoom) {
                bestRoom = room;
                m_Pointer = p;
            }
        }
    }
    input.PointerDown(m_Pointer);
    m_Phase = Phase::Steer;
    ++m_Drags;
}

void PuzzleSolver::Steer(engine::Input& input, const UtilArcBall& arcBall, glm::vec2 error) {
    const bool horizontal = m_Axis == Axis::Horizontal;
    const float e = horizontal ? error.y : error.x;
    const float dt = engine::Time::Current().deltaTime;  // last frame's; the next one is likely the same
    if (std::abs(e) <= m_Settings.aim || dt <= 0.0f) {
        // On aim (or the clock stands still): hold still this frame so nothing coasts, then let go.
        m_Phase = dt <= 0.0f ? Phase::Steer : Phase::Release;
        return;
    }
    // Pixels that turn the axis back to zero in one frame: a yaw of +e needs a move to the right,
    // a pitch of +e a move down.
    float pixels = (horizontal ? e : -e) / (TurnPerPixelSecond(arcBall) * dt);
    pixels = std::clamp(pixels, -m_Settings.maxPixelsPerFrame, m_Settings.maxPixelsPerFrame);
    const float size = static_cast<float>(horizontal ? input.screenWidth() : input.screenHeight());
    float& along = horizontal ? m_Pointer.x : m_Pointer.y;
    const float target = std::clamp(along + pixels, m_Settings.margin * 0.5f, size - m_Settings.margin * 0.5f);
    if (std::abs(target - along) < 0.5f) {
        // At the edge of the screen: let go and take a new grip.
        m_Phase = Phase::Release;
        return;
    }
    along = target;
    input.PointerMove(m_Pointer);
}
