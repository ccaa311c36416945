#pragma once
// A particle effect on an object: emits particles by rate and bursts over a duration (looping or
// once), moves them by their velocity and gravity, ages them, and colours and sizes them over
// their life. Particles are drawn as camera-facing quads by the RenderSystem, or by the UI
// canvas when `renderInCanvas` is set (the coin flight flies across the UI). Randomness comes
// from the system's own generator, so a fixed `randomSeed` gives the same particles every run.
//
// Simulation space Local keeps particle positions relative to the effect: world = effect world
// position + effect rotation * position (the effect's scale does not stretch the flight); World
// keeps world positions. GetParticles/SetParticles read and write the live particles in that
// space; a particle whose remaining lifetime is 0 or less is gone from the next draw and step.
// The component owns its particles; it never touches other components.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Camera;
class Canvas2D;
class Material;
class Texture;

class ParticleSystem : public Component {
    SHARDLANDS_COMPONENT(ParticleSystem)
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float rotation = 0.0f;             // degrees about the view axis
        float angularVelocity = 0.0f;      // degrees per second
        float remainingLifetime = 0.0f;    // seconds
        float startLifetime = 0.0f;        // seconds
        float size = 1.0f;                 // start size, world units (scaled over life when drawn)
        glm::vec4 color{1.0f};             // start colour (tinted over life when drawn)
    };
    struct Range {                         // a value drawn uniformly between min and max
        float min = 0.0f, max = 0.0f;
        Range(float v = 0.0f) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
    };
    struct ColorRange {
        glm::vec4 min{1.0f}, max{1.0f};
    };
    struct Burst {
        float time = 0.0f;                 // seconds into each cycle
        int count = 0;
    };
    struct ColorKey {
        float time;                        // 0..1 of the particle's life
        glm::vec4 color;
    };
    struct SizeKey {
        float time;
        float size;                        // multiplier
    };
    enum class SimulationSpace { Local, World };
    enum class Shape { Point, Sphere, Hemisphere, Cone, Circle };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{5.0f};
    Range startSpeed{5.0f};
    Range startSize{1.0f};
    Range startRotation{0.0f};             // degrees
    Range startAngularVelocity{0.0f};      // degrees per second
    ColorRange startColor;
    float gravityModifier = 0.0f;          // multiples of 9.81 m/s^2 along world -Y
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    // Emission and shape (directions along the effect's +Z for Cone, in its XY plane for Circle).
    float rateOverTime = 10.0f;            // particles per second
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f;              // cone half-angle, degrees
    float shapeRadius = 0.0f;              // emission from within this radius
    // Over the particles' lives (empty: unchanged). Keys sorted by time; linear in between.
    std::vector<ColorKey> colorOverLifetime;
    std::vector<SizeKey> sizeOverLifetime;
    // Drawing.
    std::shared_ptr<Material> material;    // "UI/Default" style: "_MainTex" and "_Color"; null: soft white dots
    bool renderInCanvas = false;           // drawn by the UI canvas, not by cameras
    std::uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;         // false: every Play restarts the generator from randomSeed

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    void Play(bool withChildren = true);             // starts (or restarts after a stop) from time 0
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);            // removes the live particles
    bool IsAlive(bool withChildren = true) const;    // emitting, or particles still alive
    bool isPlaying() const { return m_Playing; }     // emitting or playing out; false once stopped and empty
    bool isEmitting() const { return m_Emitting; }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    float time() const { return m_Time; }            // seconds into the current cycle

    int GetParticles(std::vector<Particle>& out) const;         // copies the live ones (resizes when shorter); returns the count
    void SetParticles(const std::vector<Particle>& in, int count);  // replaces the live particles with the first count
    void Emit(int count);                                       // emits at once (up to maxParticles)
    void Simulate(float deltaSeconds);                          // advances emission and particles

    // Drawing helpers: the particle's size and colour now, and its world position.
    float CurrentSize(const Particle& p) const;
    glm::vec4 CurrentColor(const Particle& p) const;
    glm::vec3 WorldPosition(const Particle& p) const;
    // Camera-facing quads (4 world corners each, bottom-left first, counter-clockwise as seen).
    struct Quad {
        glm::vec3 corners[4];
        glm::vec4 color;
    };
    void BuildQuads(const glm::vec3& cameraRight, const glm::vec3& cameraUp, std::vector<Quad>& out) const;
    void DrawInCanvas(Canvas2D& canvas, const glm::mat4& canvasFromWorld) const;  // quads in canvas pixels
    static Texture* DefaultTexture();      // a soft white dot, used without a material texture

protected:
    // Like the engine the game was designed against: an effect whose object is deactivated is
    // stopped and emptied, and one that plays on awake starts again when its object comes back.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<Particle> m_Particles;
    std::mt19937 m_Random{0u};
    float m_Time = 0.0f;
    float m_EmitCarry = 0.0f;              // fraction of a particle owed by the rate
    bool m_Playing = false;
    bool m_Emitting = false;
    std::vector<bool> m_BurstFired;        // per burst: fired in this cycle

    float Draw(const Range& r);
    void EmitOne();
    std::vector<ParticleSystem*> Systems(bool withChildren) const;  // this one, then those below it
    glm::quat EffectRotation() const;
};

}  // namespace engine
