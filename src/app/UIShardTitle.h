#pragma once
// The start screen's title, made of the game's own shards: flat-coloured triangles that fly in
// from scattered places, each turned about its own centre, and settle into the word, the way a
// puzzle's shards line up into a solved picture. The triangles come from the layout (points in
// the element's rect, relative to its pivot, and each one's scatter: offset, turn and start
// time); the title only reads them. Assembly starts with Play() and runs on scaled game time.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

class UIShardTitle : public engine::Graphic {
    SHARDLANDS_COMPONENT(UIShardTitle)
public:
    struct Shard {
        glm::vec2 a{0.0f}, b{0.0f}, c{0.0f};   // corners in place, in rect units from the pivot
        glm::vec4 colour{1.0f};
        glm::vec2 from{0.0f};                  // where it starts, as an offset from its place
        float turn = 0.0f;                     // degrees it starts turned by, about its centre
        float start = 0.0f;                    // seconds after Play() that it starts to move
    };

    float flightSeconds = 1.2f;                // how long one shard takes to settle

    void Play();                               // from the first shard's start; again restarts
    void Finish();                             // every shard in place at once
    bool assembled() const;                    // every shard has settled
    float time() const { return m_Time; }
    const std::vector<Shard>& shards() const { return m_Shards; }
    void SetShards(std::vector<Shard> shards) { m_Shards = std::move(shards); }

    // Where a shard's corners are `seconds` after Play() (rect units from the pivot), and its alpha.
    std::array<glm::vec2, 3> CornersAt(const Shard& shard, float seconds, float* alpha = nullptr) const;

    void Update() override;
    void Draw(engine::Canvas2D& canvas, const engine::UIDrawState& state) override;
    void LoadFields(const engine::SceneReader& reader) override;

private:
    std::vector<Shard> m_Shards;
    float m_Time = -1.0f;                      // < 0: not playing (drawn in place)
    bool m_Playing = false;
};
