// Every land with every decoration up, as a player who has solved all its stages sees it: no
// decoration may meet another decoration or a prop that stands on the ground (a house, a lamp, an
// umbrella, the owner and her companions). A decoration is a flat picture on a pad, but it shows
// a solid thing, so it is taken as that thing: its picture's outline, as deep on either side of
// the picture as half its width and at least as its pad. A lamp a step in front of the car's
// picture stands in the car. Walkers are left out (they move; the lobby keeps them clear), and so
// is what lies flat on the ground (the land's base, a pond, the paving of a square), which a
// decoration's pad may stand on, and what hangs in the air (fireflies, stars, clouds), which
// floats around the decorations.
//
// A failure names the land and the pair that meet, with a point where they do.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/support/TestTables.h"
#include "lobby/support/LandScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "src/data/TableManager.h"
#include "src/lobby/DecoWalkController.h"
#include "src/lobby/LandController.h"
#include "src/lobby/PrinceController.h"
#include "content/support/TriangleOverlap.h"

namespace {

using landoverlap::Piece;

constexpr float kPadRadius = 1.3f;   // the pads decorations stand on (land_parts.py)

// Everything under an object drawn by a mesh, in world space (or in the frame `into` takes it to),
// as one piece named `name`.
Piece Gather(engine::Object& root, const std::string& name, const glm::mat4& into = glm::mat4(1.0f)) {
    Piece piece{name, {}};
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        const engine::Mesh* mesh = r->mesh();
        if (!mesh) continue;
        const glm::mat4 m = into * r->gameObject().transform().localToWorldMatrix();
        const auto& v = mesh->vertices();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& idx = mesh->GetIndices(s);
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                landoverlap::Triangle t;
                for (int k = 0; k < 3; ++k) t.p[k] = glm::vec3(m * glm::vec4(v[idx[i + k]], 1.0f));
                piece.triangles.push_back(t);
            }
        }
    }
    return piece;
}

bool IsWalker(engine::Object& o) {
    bool walks = false;
    o.ForEachInTree([&](engine::Object& child) { walks = walks || child.GetComponent<DecoWalkController>() != nullptr; });
    return walks;
}

using LandOverlapContentTest = landscenes::ShippedLandsTest;

TEST_F(LandOverlapContentTest, NoDecorationStandsInAnotherOrInAProp) {
    const TableManager& t = tables;
    const auto lands = t.GetLands();
    ASSERT_GE(lands.size(), 8u);
    for (const auto& land : lands) {
        SCOPED_TRACE(land->resource);
        LandController* controller = LoadLand(land->resource);
        ASSERT_NE(controller, nullptr);
        engine::Object* ground = controller->ground.get();
        ASSERT_NE(ground, nullptr);
        // The land at rest, every decoration up.
        ground->transform().SetEulerAngles({0, 0, 0});
        for (auto& d : controller->gameDecos) d->SetActive(true);
        Frames(1);
        ground->transform().SetEulerAngles({0, 0, 0});

        std::vector<Piece> decos, props;
        for (auto& d : controller->gameDecos) decos.push_back(Gather(*d, d->name()));
        // Each decoration's picture in its own frame: the cut-out and how deep the thing it shows is.
        struct CutOut {
            std::vector<landoverlap::Triangle> outline;
            float depth = 0.0f;
            glm::mat4 toLocal{1.0f};
        };
        std::vector<CutOut> cutOuts;
        for (auto& d : controller->gameDecos) {
            CutOut c;
            c.toLocal = d->transform().worldToLocalMatrix();
            auto* r = d->GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(r && r->mesh()) << d->name();
            const auto& v = r->mesh()->vertices();
            const auto& idx = r->mesh()->GetIndices(0);
            float lo = 1e30f, hi = -1e30f;
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                landoverlap::Triangle face{{v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]}};
                for (const auto& p : face.p) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
                c.outline.push_back(face);
            }
            c.depth = std::max(kPadRadius, (hi - lo) * 0.5f);
            cutOuts.push_back(std::move(c));
        }
        engine::Object* decoRoot = controller->gameDecos.empty() ? nullptr : controller->gameDecos.front()->parent();
        for (auto& child : ground->children()) {
            engine::Object& o = *child;
            if (&o == decoRoot || o.name() == "Base" || !o.activeSelf() || IsWalker(o)) continue;
            const bool owner = controller->princeController && &controller->princeController->gameObject() == &o;
            Piece p = Gather(o, owner ? "the owner (" + o.name() + ")" : o.name());
            if (p.triangles.empty() || landoverlap::LiesFlat(p) || landoverlap::Hovers(p)) continue;
            props.push_back(std::move(p));
        }
        ASSERT_GE(decos.size(), 3u);
        ASSERT_GE(props.size(), 3u);

        // Where `other` meets the decoration i: through its pad, or inside the thing its picture shows.
        auto meet = [&](size_t i, const Piece& other) -> std::optional<glm::vec3> {
            if (auto at = landoverlap::Meet(decos[i], other)) return at;
            Piece local{other.name, other.triangles};
            for (auto& face : local.triangles)
                for (auto& p : face.p) p = glm::vec3(cutOuts[i].toLocal * glm::vec4(p, 1.0f));
            if (auto at = landoverlap::InCutOut(cutOuts[i].outline, cutOuts[i].depth, local))
                return glm::vec3(glm::inverse(cutOuts[i].toLocal) * glm::vec4(*at, 1.0f));
            return std::nullopt;
        };
        for (size_t i = 0; i < decos.size(); ++i) {
            for (size_t j = i + 1; j < decos.size(); ++j)
                if (auto at = meet(i, decos[j]) ? meet(i, decos[j]) : meet(j, decos[i]))
                        ADD_FAILURE() << land->resource << ": the decorations " << decos[i].name << " and " << decos[j].name
                                      << " meet near (" << at->x << ", " << at->y << ", " << at->z << ")";
            for (const Piece& prop : props)
                if (auto at = meet(i, prop))
                    ADD_FAILURE() << land->resource << ": the decoration " << decos[i].name << " meets " << prop.name
                                  << " near (" << at->x << ", " << at->y << ", " << at->z << ")";
        }
        for (engine::Object* r : engine.scenes().activeScene().GetRootObjects()) r->SetActive(false);
    }
}

}  // namespace
