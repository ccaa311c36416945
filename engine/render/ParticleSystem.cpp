/*
 * Runs a particle effect on the CPU and turns its live particles into quads. Play, Stop and Clear
 * only switch the playing and emitting flags or empty the list. Time moves on in Simulate, which
 * ages and moves what is alive, then lets EmitOne add newcomers by burst and by rate. Drawing
 * changes nothing: BuildQuads reads each particle's size, colour and place for its present age,
 * and DrawInCanvas maps those quads into canvas pixels. An effect that no longer emits still
 * counts as playing until its last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

// Built on the first call and kept in a function static, so callers borrow the pointer and must
// not delete it.
Texture* ParticleSystem::DefaultTexture() {
    static std::shared_ptr<Texture> dot = [] {
        constexpr int n = 32;
        std::vector<std::uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // Opacity falls with distance from the centre. Scaled by 1.6 and capped, it is
                // full out to 0.375 of the radius (1 - 0.375 = 0.625, times 1.6 is 1) and reaches
                // 0 at the rim, so the quad's corners stay clear.
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                std::uint8_t* p = &px[static_cast<size_t>(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, a * 1.6f) * 255));
            }
        auto t = Texture::FromPixels(n, n, std::move(px));
        t->SetKeepPixels(true);
        return t;
    }();
    return dot.get();
}

// Copies the settings but no running state: the copy starts stopped, empty and at time 0, and
// shares the material. A new setting must be added to this list by hand or copies will lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), duration(other.duration), looping(other.looping), playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime), startSpeed(other.startSpeed), startSize(other.startSize),
      startRotation(other.startRotation), startAngularVelocity(other.startAngularVelocity),
      startColor(other.startColor), gravityModifier(other.gravityModifier), maxParticles(other.maxParticles),
      simulationSpace(other.simulationSpace), rateOverTime(other.rateOverTime), bursts(other.bursts),
      shape(other.shape), shapeAngle(other.shapeAngle), shapeRadius(other.shapeRadius),
      colorOverLifetime(other.colorOverLifetime), sizeOverLifetime(other.sizeOverLifetime), material(other.material),
      renderInCanvas(other.renderInCanvas), randomSeed(other.randomSeed), useAutoRandomSeed(other.useAutoRandomSeed) {}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, StopBehavior::StopEmittingAndClear); }

// Particles put in by SetParticles do not set m_Playing, so the list is checked too; otherwise
// they would hang still.
void ParticleSystem::Update() {
    if (m_Playing || !m_Particles.empty()) Simulate(Time::Current().deltaTime);
}

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) const {
    std::vector<ParticleSystem*> out{const_cast<ParticleSystem*>(this)};
    if (withChildren)
        for (auto& child : gameObject().children())
            for (ParticleSystem* ps : child->GetComponentsInChildren<ParticleSystem>(true)) out.push_back(ps);
    return out;
}

// Restarting after a plain Stop keeps the particles still in flight; only the clock, the carry and
// the burst marks go back to the start.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Systems(withChildren)) {
        if (ps->m_Playing && ps->m_Emitting) continue;  // already playing: Play does not restart
        if (!ps->useAutoRandomSeed || !ps->m_Playing) ps->m_Random.seed(ps->randomSeed);
        ps->m_Playing = true;
        ps->m_Emitting = true;
        ps->m_Time = 0.0f;
        ps->m_EmitCarry = 0.0f;
        ps->m_BurstFired.assign(ps->bursts.size(), false);
        // Bursts at time 0 go out at once, as the effect starts.
        ps->Simulate(0.0f);
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* ps : Systems(withChildren)) {
        ps->m_Emitting = false;
        // Without the clear, m_Playing stays set while particles live on, and Simulate drops it
        // when the last one dies.
        if (behavior == StopBehavior::StopEmittingAndClear) ps->m_Particles.clear();
        if (ps->m_Particles.empty()) ps->m_Playing = false;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Systems(withChildren)) {
        ps->m_Particles.clear();
        if (!ps->m_Emitting) ps->m_Playing = false;
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (ParticleSystem* ps : Systems(withChildren))
        if (ps->m_Emitting || !ps->m_Particles.empty()) return true;
    return false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    // The vector only grows, so entries past the returned count are leftovers and must not be read
    // as live particles.
    if (out.size() < m_Particles.size()) out.resize(m_Particles.size());
    std::copy(m_Particles.begin(), m_Particles.end(), out.begin());
    return particleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    count = std::clamp(count, 0, static_cast<int>(in.size()));
    m_Particles.assign(in.begin(), in.begin() + count);
    if (static_cast<int>(m_Particles.size()) > maxParticles) m_Particles.resize(static_cast<size_t>(std::max(0, maxParticles)));
}

float ParticleSystem::Draw(const Range& r) {
    if (r.min == r.max) return r.min;
    // The distribution needs its lower bound first, so a reversed range is put in order. Equal
    // bounds returned above without using up a random number.
    std::uniform_real_distribution<float> d(std::min(r.min, r.max), std::max(r.min, r.max));
    return d(m_Random);
}

glm::quat ParticleSystem::EffectRotation() const { return transform().rotation(); }

// Does nothing once maxParticles are alive. The order of the random draws is part of the result:
// moving one changes what a fixed seed produces.
void ParticleSystem::EmitOne() {
    if (static_cast<int>(m_Particles.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Particle p;
    glm::vec3 dir(0.0f, 0.0f, 1.0f);
    glm::vec3 offset(0.0f);
    switch (shape) {
    case Shape::Point:
        break;
    case Shape::Sphere:
    case Shape::Hemisphere: {
        // An even spread of z with an even angle covers the sphere evenly; picking two angles
        // would crowd the poles.
        const float z = shape == Shape::Sphere ? unit(m_Random) * 2 - 1 : unit(m_Random);
        const float a = unit(m_Random) * 6.2831853f, r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        // The cube root fills the volume evenly: half the radius encloses an eighth of the volume,
        // and cbrt(0.125) is 0.5.
        offset = dir * shapeRadius * std::cbrt(unit(m_Random));
        break;
    }
    case Shape::Cone: {
        const float a = unit(m_Random) * 6.2831853f;
        // The square root spreads directions evenly over the cone's disc. At 25 degrees the
        // tangent is about 0.466, so a draw of 0.25 gives 0.233, or about 13 degrees off the axis.
        // The clamp keeps the tangent finite short of 90.
        const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f))) * std::sqrt(unit(m_Random));
        dir = glm::normalize(glm::vec3(std::cos(a) * spread, std::sin(a) * spread, 1.0f));
        const float rr = shapeRadius * std::sqrt(unit(m_Random));
        offset = {std::cos(a) * rr, std::sin(a) * rr, 0.0f};
        break;
    }
    case Shape::Circle: {
        const float a = unit(m_Random) * 6.2831853f;
        dir = {std::cos(a), std::sin(a), 0.0f};
        offset = dir * shapeRadius * std::sqrt(unit(m_Random));
        break;
    }
    }
    const float speed = Draw(startSpeed);
    p.position = offset;
    p.velocity = dir * speed;
    // World particles take the effect's place and rotation once, at birth, and do not follow it
    // later.
    if (simulationSpace == SimulationSpace::World) {
        const glm::quat q = EffectRotation();
        p.position = transform().position() + q * offset;
        p.velocity = q * p.velocity;
    }
    // The floor keeps a zero or negative lifetime from making a particle that is born dead.
    p.startLifetime = p.remainingLifetime = std::max(0.0001f, Draw(startLifetime));
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(startAngularVelocity);
    const float t = unit(m_Random);
    // One draw serves all four channels, so the colour lies on the straight blend between the two
    // ends.
    p.color = glm::mix(startColor.min, startColor.max, t);
    m_Particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    // Marks a stopped effect as playing until these particles have died, without turning on the
    // rate or the bursts.
    if (count > 0) m_Playing = true;
}

void ParticleSystem::Simulate(float dt) {
    dt = std::max(0.0f, dt);
    // Age and move the live particles first, so particles born in this step start fresh.
    if (!m_Particles.empty()) {
        glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
        // Local velocities are in the effect's axes, so world-down gravity is turned into them.
        if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(EffectRotation()) * gravity;
        size_t kept = 0;
        for (size_t i = 0; i < m_Particles.size(); ++i) {
            Particle p = m_Particles[i];
            if (p.remainingLifetime <= 0.0f) continue;
            p.remainingLifetime -= dt;
            if (p.remainingLifetime <= 0.0f) continue;
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
            // Survivors move down over the dead ones, which keeps their order and needs no second
            // list.
            m_Particles[kept++] = p;
        }
        m_Particles.resize(kept);
    }
    if (m_Emitting) {
        const float cycle = std::max(duration, 0.0001f);
        float remaining = dt;
        // Walk the cycle lap by lap, so a looping effect fires its bursts again on every lap.
        for (int lap = 0; lap < 10000; ++lap) {
            // A step never crosses the end of a cycle. With a 5 s loop at 4.9 and dt 0.3, the
            // first lap covers 0.1 and wraps to 0, and the second covers the other 0.2.
            const float step = std::min(remaining, cycle - m_Time);
            const float end = m_Time + step;
            m_BurstFired.resize(bursts.size(), false);
            for (size_t i = 0; i < bursts.size(); ++i)
                if (!m_BurstFired[i] && bursts[i].time <= end + 1e-6f) {
                    m_BurstFired[i] = true;
                    for (int k = 0; k < bursts[i].count; ++k) EmitOne();
                }
            m_EmitCarry += rateOverTime * step;
            // At 10 per second, a step of 0.25 s owes 2.5: two are emitted and 0.5 waits for the
            // next step. What is owed while the effect is full is spent, not saved up.
            while (m_EmitCarry >= 1.0f) {
                EmitOne();
                m_EmitCarry -= 1.0f;
            }
            m_Time = end;
            remaining -= step;
            if (m_Time >= cycle - 1e-6f) {
                // A one-shot effect drops the rest of the step here and leaves m_Time at the end
                // of its cycle.
                if (!looping) {
                    m_Emitting = false;
                    break;
                }
                m_Time = 0.0f;
                m_BurstFired.assign(bursts.size(), false);
            }
            if (remaining <= 0.0f) break;
        }
    }
    if (!m_Emitting && m_Particles.empty()) m_Playing = false;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (sizeOverLifetime.empty()) return p.size;
    // Age as a fraction of life: 4 s left of 5 gives 0.2. Between keys (0, 1) and (0.5, 2) that is
    // 0.4 of the way, so the size is multiplied by 1.4.
    const float t = p.startLifetime > 0 ? std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
    const auto& k = sizeOverLifetime;
    if (t <= k.front().time) return p.size * k.front().size;
    for (size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].time) {
            const float span = k[i].time - k[i - 1].time;
            const float f = span > 0 ? (t - k[i - 1].time) / span : 1.0f;
            return p.size * (k[i - 1].size + (k[i].size - k[i - 1].size) * f);
        }
    return p.size * k.back().size;
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.color;
    const float t = p.startLifetime > 0 ? std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
    const auto& k = colorOverLifetime;
    // Stands when the particle is older than the last key, as the loop below then finds no span.
    glm::vec4 tint = k.back().color;
    if (t <= k.front().time) {
        tint = k.front().color;
    } else {
        for (size_t i = 1; i < k.size(); ++i)
            if (t <= k[i].time) {
                const float span = k[i].time - k[i - 1].time;
                tint = glm::mix(k[i - 1].color, k[i].color, span > 0 ? (t - k[i - 1].time) / span : 1.0f);
                break;
            }
    }
    return p.color * tint;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return transform().position() + EffectRotation() * p.position;
}

void ParticleSystem::BuildQuads(const glm::vec3& cameraRight, const glm::vec3& cameraUp, std::vector<Quad>& out) const {
    for (const Particle& p : m_Particles) {
        if (p.remainingLifetime <= 0.0f) continue;
        const float half = CurrentSize(p) * 0.5f;
        const glm::vec4 colour = CurrentColor(p);
        if (half <= 0.0f || colour.a <= 0.0f) continue;
        const float a = glm::radians(p.rotation), c = std::cos(a), s = std::sin(a);
        // Both half axes turn counter-clockwise together. At 90 degrees r points along the
        // camera's up and u along minus its right, so the first corner lands at the bottom right.
        const glm::vec3 r = (cameraRight * c + cameraUp * s) * half;
        const glm::vec3 u = (cameraUp * c - cameraRight * s) * half;
        const glm::vec3 centre = WorldPosition(p);
        out.push_back({{centre - r - u, centre + r - u, centre + r + u, centre - r + u}, colour});
    }
}

void ParticleSystem::DrawInCanvas(Canvas2D& canvas, const glm::mat4& canvasFromWorld) const {
    Texture* texture = nullptr;
    glm::vec4 tint(1.0f);
    if (material) {
        texture = material->GetTexture("_MainTex").get();
        tint = material->color();
    }
    if (!texture) texture = DefaultTexture();
    std::vector<Quad> quads;
    BuildQuads({1, 0, 0}, {0, 1, 0}, quads);
    const std::array<glm::vec2, 4> uvs = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
    for (const Quad& q : quads) {
        std::array<glm::vec2, 4> corners;
        // There is no divide by w, so the matrix has to be affine.
        for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(canvasFromWorld * glm::vec4(q.corners[i], 1.0f));
        canvas.DrawQuad(corners, texture, uvs, q.color * tint);
    }
}

}  // namespace engine
