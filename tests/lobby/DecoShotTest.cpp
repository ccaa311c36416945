// The camera shot of a new decoration on every shipped land, for every Deco stage, the land's last
// one (with the owner beside it and the bird at its perch) included: the land built the way the
// game builds it, the decorations of the stages before shown, the new one raised, the camera
// where the presentation puts it. From there, at every turn of the ground's sway and on both
// window sizes: the decoration lies inside the picture with a margin; the camera stands inside no
// mesh; no line of sight from the camera to the decoration's corners and middle passes through
// another mesh's box; the owner's bubble covers neither her head nor the decoration.
// Then the keeper of the view: a thing that walks into the line of sight fades, and every mesh
// gets its own material back when it has passed and when the presentation ends.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/support/TestTables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/support/EngineFixture.h"
#include "src/data/TableManager.h"
#include "src/lobby/DecoFraming.h"
#include "src/lobby/LandController.h"
#include "src/lobby/LandPrimitive.h"
#include "src/lobby/PrinceController.h"
#include "src/lobby/SceneChangeBirdController.h"
#include "src/lobby/UILandOwnerChat.h"

namespace {

bool Under(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// The box of every shown mesh under the object.
bool ShownBox(engine::Object& o, engine::Bounds& box) {
    bool any = false;
    for (auto* r : o.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        const engine::Bounds b = r->bounds();
        if (b.extents == glm::vec3(0.0f)) continue;
        if (any) box.Encapsulate(b);
        else box = b;
        any = true;
    }
    return any;
}

// Does the segment pass through one of the renderer's triangles? Where it meets each triangle's
// plane, is that point on the inner side of all three edges?
bool Crosses(const glm::vec3& from, const glm::vec3& to, const engine::MeshRenderer& r) {
    const engine::Mesh* mesh = r.mesh();
    const engine::Bounds box = r.bounds();
    if (!mesh || glm::any(glm::lessThan(glm::max(from, to), box.min())) || glm::any(glm::greaterThan(glm::min(from, to), box.max()))) return false;
    const glm::mat4 m = r.transform().localToWorldMatrix();
    const auto& v = mesh->vertices();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        const auto& idx = mesh->GetIndices(sub);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const glm::vec3 a(m * glm::vec4(v[idx[i]], 1)), b(m * glm::vec4(v[idx[i + 1]], 1)), c(m * glm::vec4(v[idx[i + 2]], 1));
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float da = glm::dot(from - a, n), db = glm::dot(to - a, n);
            if (glm::length(n) < 1e-9f || (da > 0) == (db > 0) || da == db) continue;
            const glm::vec3 p = from + (to - from) * (da / (da - db));
            if (glm::dot(glm::cross(b - a, p - a), n) >= 0 && glm::dot(glm::cross(c - b, p - b), n) >= 0 &&
                glm::dot(glm::cross(a - c, p - c), n) >= 0)
                return true;
        }
    }
    return false;
}

// The part of the screen (canvas units from the middle, y up) that a box covers.
glm::vec4 OnScreen(const engine::Camera& cam, const engine::Bounds& box, const glm::vec2& canvas) {
    glm::vec4 r(1e9f, 1e9f, -1e9f, -1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 s((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 v = cam.WorldToViewportPoint(box.center + s * box.extents);
        const glm::vec2 p((v.x - 0.5f) * canvas.x, (v.y - 0.5f) * canvas.y);
        r = {std::min(r.x, p.x), std::min(r.y, p.y), std::max(r.z, p.x), std::max(r.w, p.y)};
    }
    return r;
}

bool Overlap(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

std::string Rect(const glm::vec4& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " .. " << r.z << ", " << r.w << "]";
    return s.str();
}

class DecoShotTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    engine::Object* closeUp = nullptr;
    glm::vec2 bubbleSize{0.0f};
    TableManager tables;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        tables = testtables::UseShippedTables();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        // The camera and its close-up as the game sets them up.
        closeUp = engine::Object::Create("CameraZoomIn");
        closeUp->transform().SetPosition({0.0f, 9.0f, -17.5f});
        closeUp->transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
        engine::Object* cam = engine::Object::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 42.0f;
        // The owner's bubble as the lobby's layout sizes it.
        std::ifstream in(std::string(SHARDLANDS_CONTENT_RESOURCES) + "/Layouts/UILobby.json");
        const nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
        std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& o) {
            if (!o.is_object()) return;
            if (o.value("name", "") == "OwnerChat")
                for (const auto& c : o.value("components", nlohmann::json::array()))
                    if (c.value("type", "") == "RectTransform") bubbleSize = {c["sizeDelta"][0].get<float>(), c["sizeDelta"][1].get<float>()};
            for (const auto& child : o.value("children", nlohmann::json::array())) find(child);
        };
        find(layout);
    }
    void TearDown() override {
        engine::Camera::SetScreenSize(1080, 1920);
        engine::Resources::Main().Reset();
        engine::Log::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    LandController* Load(const std::string& name) {
        auto op = engine.scenes().LoadSceneAsync(name);
        Frames(3);
        if (!op->isDone || op->failed) return nullptr;
        engine::Scene* scene = engine.scenes().GetSceneByName(name);
        if (!scene) return nullptr;
        engine.scenes().SetActiveScene(*scene);
        engine::Object* root = engine.scenes().FindWithTag("LandController");
        return root ? root->GetComponent<LandController>() : nullptr;
    }
    void Place(const DecoFraming::Shot& shot) {
        camera->transform().SetPosition(shot.position);
        camera->transform().SetEulerAngles(shot.euler);
    }

    // Everything the shot must hold, checked from where the camera stands now. `seen` must show
    // whole and unhidden; `bird` counts as in the way.
    void CheckView(LandController& land, const std::vector<engine::Object*>& seen, engine::Object& deco, const DecoClearSight& sight,
                   const std::string& what) {
        const glm::vec2 canvas(1080.0f, 1080.0f / camera->aspect());
        const glm::vec3 eye = camera->transform().position();
        std::vector<engine::MeshRenderer*> all = land.gameObject().GetComponentsInChildren<engine::MeshRenderer>(false);
        for (engine::MeshRenderer* r : all) {
            const engine::Bounds b = r->bounds();
            if (b.extents != glm::vec3(0.0f)) {
                EXPECT_FALSE(b.Contains(eye)) << what << ": the camera stands inside " << r->gameObject().name();
            }
        }
        for (engine::Object* o : seen) {
            engine::Bounds box;
            ASSERT_TRUE(ShownBox(*o, box)) << what << ": " << o->name() << " shows nothing";
            // Inside the picture, clear of its edges.
            const glm::vec4 r = OnScreen(*camera, box, canvas);
            const float mx = 0.03f * canvas.x, my = 0.03f * canvas.y;
            EXPECT_TRUE(r.x > -canvas.x / 2 + mx && r.z < canvas.x / 2 - mx && r.y > -canvas.y / 2 + my && r.w < canvas.y / 2 - my)
                << what << ": " << o->name() << " on the screen at " << Rect(r) << " of " << canvas.x << " x " << canvas.y;
            // Lines of sight to the corners (from just above the ground it stands on) and the
            // middle of its own mesh (a decoration's picture; the owner: all of her and her company).
            engine::Bounds lines = box;
            if (auto* own = o->GetComponent<engine::MeshRenderer>(); own && own->mesh()) lines = own->bounds();
            glm::vec3 lo = lines.min(), hi = lines.max();
            lo.y = std::max(lo.y, o->transform().position().y + DecoFraming::kFloorLift);
            std::vector<glm::vec3> points{(lo + hi) * 0.5f};
            for (int c = 0; c < 8; ++c) points.emplace_back((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
            for (engine::MeshRenderer* other : all) {
                if (Under(other->gameObject(), *o) || sight.IsFaded(*other)) continue;   // faded while in the way
                const engine::Bounds b = other->bounds();
                if (b.extents == glm::vec3(0.0f)) continue;
                int crossed = 0;
                for (const glm::vec3& p : points) crossed += Crosses(eye, p, *other) ? 1 : 0;
                EXPECT_EQ(crossed, 0) << what << ": " << other->gameObject().name() << " (under "
                                      << (other->gameObject().parent() ? other->gameObject().parent()->name() : "-") << ") stands in front of "
                                      << o->name() << " on " << crossed << " of 9 lines";
            }
        }
        // The owner's bubble, placed as the game places it, off her head and off the decoration.
        engine::Object& owner = land.princeController->gameObject();
        glm::vec4 headPlace;
        ASSERT_TRUE(UILandOwnerChat::HeadRect(owner, *camera, canvas, headPlace)) << what;
        engine::Bounds decoShown;
        ASSERT_TRUE(ShownBox(deco, decoShown));
        const glm::vec4 avoid = OnScreen(*camera, decoShown, canvas);
        glm::vec4 bubble;
        DecoFraming::BubblePlace(headPlace, canvas, bubbleSize, &avoid, &bubble);
        engine::Object* head = nullptr;
        owner.ForEachInTree([&](engine::Object& o) {
            if (!head && o.name() == "Head") head = &o;
        });
        ASSERT_NE(head, nullptr) << what << ": the owner has a head";
        engine::Bounds headBox, decoBox;
        ASSERT_TRUE(ShownBox(*head, headBox) && ShownBox(deco, decoBox));
        const glm::vec4 headRect = OnScreen(*camera, headBox, canvas), decoRect = OnScreen(*camera, decoBox, canvas);
        EXPECT_FALSE(Overlap(bubble, headRect)) << what << ": the bubble " << Rect(bubble) << " covers her head " << Rect(headRect);
        EXPECT_FALSE(Overlap(bubble, decoRect)) << what << ": the bubble " << Rect(bubble) << " covers " << deco.name() << " " << Rect(decoRect);
    }
};

TEST_F(DecoShotTest, EveryNewDecorationShowsWholeAndUnhiddenWithTheBubbleBesideIt) {
    ASSERT_GT(bubbleSize.x, 0.0f) << "the lobby's layout sizes the bubble";
    const TableManager& t = tables;
    const auto lands = t.GetLands();
    ASSERT_EQ(lands.size(), 8u) << "every shipped land";
    const float startYaws[] = {-6.0f, 0.0f, 7.0f};
    int shots = 0, turned = 0, faded = 0, withOwnerShots = 0;
    for (const auto& landRow : lands) {
        LandController* land = Load(landRow->resource);
        ASSERT_NE(land, nullptr) << landRow->resource;
        ASSERT_TRUE(land->princeController && land->ground && land->sceneChangeBirdController) << landRow->resource;
        std::vector<std::string> shown;
        for (const auto& stage : t.GetStagesByLand(landRow->id)) {
            if (stage->stageCondition != StageCondition::Deco) continue;
            const bool last = t.IsLastStageInLand(landRow->id, stage->id);
            for (const glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(540, 960)}) {
                const float startYaw = startYaws[shots % 3];
                const std::string what = landRow->resource + " " + stage->resource + (last ? " (last)" : "") + " at " +
                                         std::to_string(size.x) + "x" + std::to_string(size.y);
                SCOPED_TRACE(what);
                engine::Camera::SetScreenSize(size.x, size.y);
                // The land as the lobby shows it: the decorations of the stages solved before.
                land->HideDecoAll();
                for (const std::string& d : shown) land->ShowDeco(d);
                land->HideBird();
                land->ground->transform().SetEulerAngles({0.0f, startYaw, 0.0f});
                camera->transform().SetPosition(closeUp->transform().position());
                camera->transform().SetEulerAngles(closeUp->transform().eulerAngles());

                // The presentation's shot, chosen before the decoration rises; then it is up.
                DecoFraming::Subject subject = DecoFraming::ForStage(*land, stage->resource, last, false);
                subject.bubbleSize = bubbleSize;
                ASSERT_NE(subject.deco, nullptr);
                const DecoFraming::Lens lens = DecoFraming::CloseUpLens(closeUp->transform(), *camera);
                DecoFraming::Shot shot = DecoFraming::Choose(*land, subject, lens);
                ASSERT_TRUE(shot.valid);
                // Most shots are clear; in the few that cannot be, what still stands in front fades.
                faded += shot.blockedLines > 0 ? 1 : 0;
                EXPECT_TRUE(shot.bubbleClear);
                EXPECT_GE(shot.euler.x, 22.0f - 1e-3f) << "the close-up's pitch or a little steeper";
                EXPECT_LE(shot.euler.x, 46.0f + 1e-3f) << "the close-up's pitch or a little steeper";
                EXPECT_LE(std::fabs(shot.turn), 40.0f) << "a standing picture is not seen edge-on";
                turned += shot.turn != 0.0f ? 1 : 0;
                ++shots;
                Place(shot);
                land->ShowDeco(stage->resource);
                // The owner is in the shot on a land's last stage, and on others when she can be.
                const bool withOwner = last || glm::distance(shot.position, DecoFraming::Choose(*land, [&] {
                                                                                  DecoFraming::Subject alone = subject;
                                                                                  alone.withSpeaker = false;
                                                                                  return alone;
                                                                              }(), lens).position) > 1e-3f;
                std::vector<engine::Object*> seen{subject.deco};
                if (withOwner) seen.push_back(&land->princeController->gameObject());
                withOwnerShots += withOwner ? 1 : 0;
                if (last) {
                    // The bird comes: the camera takes it in at its perch, beside the owner.
                    land->ShowBird();
                    subject.hasExtra = DecoFraming::PerchBox(*land, subject.extra);
                    ASSERT_TRUE(subject.hasExtra);
                    shot = DecoFraming::Choose(*land, subject, lens);
                    EXPECT_TRUE(shot.bubbleClear);
                    Place(shot);
                    engine::Object& bird = land->sceneChangeBirdController->gameObject();
                    bird.transform().SetPosition(SceneChangeBirdController::Perch(land->princeController->transform().position()));
                    seen.push_back(&bird);
                }
                // At every turn of the ground's sway, the camera still; the view's keeper running.
                DecoClearSight* sight = land->gameObject().GetComponent<DecoClearSight>();
                if (!sight) sight = land->gameObject().AddComponent<DecoClearSight>();
                sight->Keep({subject.deco, &land->princeController->gameObject()});
                for (float yaw : {-8.0f, -4.0f, 0.0f, 4.0f, 8.0f}) {
                    land->ground->transform().SetEulerAngles({0.0f, yaw, 0.0f});
                    sight->Look();
                    CheckView(*land, seen, *subject.deco, *sight, what + ", ground at " + std::to_string(static_cast<int>(yaw)) + " degrees");
                }
                sight->Stop();
                land->HideBird();
            }
            shown.push_back(stage->resource);
        }
        for (engine::Object* r : engine.scenes().activeScene().GetRootObjects()) r->SetActive(false);
    }
    EXPECT_GE(shots, 2 * 35) << "every Deco stage of the eight lands, at both sizes";
    EXPECT_GT(turned, 0) << "some decorations are seen from a turned direction";
    EXPECT_LE(faded, shots / 4) << "fading is for the few shots that cannot be clear";
    EXPECT_GE(withOwnerShots, shots / 2) << "the owner is mostly in the shot beside her decoration";
}

// ---------------------------------------------------------------------------------------------
// The keeper of the view

class DecoClearSightTest : public EngineFixture {
protected:
    engine::Object* land = nullptr;
    engine::Object* deco = nullptr;
    engine::Object* walker = nullptr;
    engine::Object* tree = nullptr;
    DecoClearSight* sight = nullptr;

    engine::Object* Box(const char* name, const glm::vec3& at) {
        engine::Object* o = engine::Object::Create(name, land);
        o->transform().SetPosition(at);
        auto* p = o->AddComponent<LandPrimitive>();
        p->shape = LandPrimitive::Shape::Box;
        p->size = {1.0f, 2.0f, 1.0f};
        p->Build();
        return o;
    }
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Object* cam = engine::Object::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0.0f, 1.0f, -10.0f});
        land = engine::Object::Create("Land");
        deco = Box("Deco", {0.0f, 0.0f, 0.0f});
        walker = Box("Walker", {6.0f, 0.0f, -5.0f});
        tree = Box("Tree", {-6.0f, 0.0f, 5.0f});
        sight = land->AddComponent<DecoClearSight>();
        sight->Keep({deco});
        Frames(1);
    }
    float Alpha(engine::Object* o) { return o->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color().a; }
};

TEST_F(DecoClearSightTest, WhatWalksIntoTheLineOfSightFadesAndComesBackWhenItHasPassed) {
    auto* renderer = walker->GetComponent<engine::MeshRenderer>();
    const auto own = renderer->sharedMaterial();
    EXPECT_EQ(sight->fadedCount(), 0);
    walker->transform().SetPosition({0.0f, 0.0f, -5.0f});   // between the camera and the decoration
    Seconds(0.5);
    EXPECT_TRUE(sight->IsFaded(*renderer));
    EXPECT_NEAR(Alpha(walker), DecoClearSight::kFadedAlpha, 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(deco), 1.0f) << "what must be seen never fades";
    EXPECT_FLOAT_EQ(Alpha(tree), 1.0f) << "nor what stands aside";
    EXPECT_EQ(own->color().a, 1.0f) << "the shared material is not touched";
    walker->transform().SetPosition({6.0f, 0.0f, -5.0f});
    Seconds(0.5);
    EXPECT_FALSE(sight->IsFaded(*renderer));
    EXPECT_EQ(renderer->sharedMaterial(), own) << "its own material back";
    // Faded when the presentation ends: everything back at once.
    walker->transform().SetPosition({0.0f, 0.0f, -5.0f});
    Seconds(0.5);
    ASSERT_NE(renderer->sharedMaterial(), own);
    sight->Stop();
    EXPECT_EQ(renderer->sharedMaterial(), own);
    walker->transform().SetPosition({0.0f, 0.0f, -5.0f});
    Seconds(0.5);
    EXPECT_EQ(renderer->sharedMaterial(), own) << "stopped, it fades nothing";
}

TEST_F(DecoClearSightTest, AllOfAThingFadesWhenAPartOfItIsInTheWay) {
    // A walker whose outstretched arm alone comes into the line of sight: all of the walker
    // fades, and the tree beside it does not.
    engine::Object* hat = engine::Object::Create("Arm", walker);
    hat->transform().SetLocalPosition({-1.4f, 1.0f, 0.0f});
    auto* p = hat->AddComponent<LandPrimitive>();
    p->shape = LandPrimitive::Shape::Box;
    p->size = {0.6f, 0.4f, 0.6f};
    p->Build();
    walker->transform().SetPosition({1.6f, 0.0f, -5.0f});
    Seconds(0.5);
    EXPECT_TRUE(sight->IsFaded(*hat->GetComponent<engine::MeshRenderer>()));
    EXPECT_TRUE(sight->IsFaded(*walker->GetComponent<engine::MeshRenderer>())) << "the rest of the walker with its arm";
    EXPECT_FALSE(sight->IsFaded(*tree->GetComponent<engine::MeshRenderer>()));
    EXPECT_EQ(sight->fadedCount(), 2);
}

}  // namespace
