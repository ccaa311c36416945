#pragma once
// What one tween animates: a value read through a getter and written through a setter, with its
// start and end. TweenRecord owns exactly one TweenValue and tells it where along its way it is;
// the value does the type's own interpolation (rotations turn the shortest way) or, for a punch,
// walks its shaking path. A TweenValue knows nothing of time, loops' timing or callbacks.
#include <functional>
#include <memory>
#include <variant>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Ease.h"

namespace engine {

// A start value given to From(value).
using TweenStart = std::variant<float, glm::vec2, glm::vec3, glm::vec4, glm::quat>;

class TweenValue {
public:
    virtual ~TweenValue() = default;

    virtual void CaptureStart() = 0;                        // start = the current value (getter)
    virtual bool SetStart(const TweenStart& start) = 0;     // start = given value, written at once; false: wrong type
    virtual bool SwapStartWithEnd() = 0;                    // From(): end = current value, start = old end, written at once
    // Writes the value at linear progress p (0..1) of a pass, eased by `ease`; `passOffset` whole
    // passes are added first (incremental loops). p = 0 and p = 1 with no offset give exactly the
    // start and the end.
    virtual void Apply(float p, int passOffset, Ease ease) = 0;

    template <class T>
    static std::unique_ptr<TweenValue> Lerp(std::function<T()> getter, std::function<void(const T&)> setter, const T& end);
    static std::unique_ptr<TweenValue> Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                                             const glm::vec3& punch, float duration, int vibrato, float elasticity);
};

}  // namespace engine
