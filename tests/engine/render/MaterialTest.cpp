/*
 * Checks how a material gets its values from a named shader, and how a renderer moves from a
 * shared material to an instance of its own. The first tests use materials alone: defaults, an
 * unknown shader, round trips and cloning. The fixture tests then go through MeshRenderer, where
 * reading material() swaps in a clone, while sharedMaterial() reports whatever is in use without
 * cloning it. Order matters there, because a clone keeps the values its source had at the moment
 * of the first access.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::Material;
using engine::MeshRenderer;

namespace {

TEST(MaterialTest, GameShadersAreFoundByNameWithTheirRestingValues) {
    for (const char* name : {"Velomar/UnlitVertexColor", "Velomar/StencilUnlitVertexColor"}) {
        SCOPED_TRACE(name);
        auto m = Material::Create(name);
        ASSERT_NE(m->shader(), nullptr);
        EXPECT_EQ(m->shader()->name(), name);
        EXPECT_EQ(m->GetColor("_Color"), glm::vec4(1.0f));
        EXPECT_EQ(m->GetFloat("_Intensity"), 1.0f);
        EXPECT_EQ(m->GetInt("_StencilMask"), 0);
        EXPECT_FALSE(m->transparent());
    }
    // The two shaders share the same property defaults; this state flag is what tells them apart
    // here.
    EXPECT_TRUE(Material::Create("Velomar/StencilUnlitVertexColor")->shader()->state().stencilEqualsMask);
    EXPECT_FALSE(Material::Create("Velomar/UnlitVertexColor")->shader()->state().stencilEqualsMask);
}

TEST(MaterialTest, UnknownShaderAndUnknownPropertiesReadAsEmpty) {
    engine::Log::SetQuiet(true);
    // The error list outlives a single test, so it is emptied first; the count of one below then
    // belongs to this constructor alone.
    engine::Log::ClearErrors();
    Material m("No/Such/Shader");
    EXPECT_EQ(m.shader(), nullptr);
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    // Without a shader there are no defaults to fall back on, so the colour reads as zeros and not
    // as the white of a real shader.
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(0.0f));
    EXPECT_EQ(m.GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_FALSE(m.HasProperty("_Glow"));
    engine::Log::SetQuiet(false);
}

TEST(MaterialTest, PropertiesRoundTripAndAlphaMakesItTransparent) {
    auto m = Material::Create("Velomar/UnlitVertexColor");
    m->SetColor("_Color", {0.2f, 0.4f, 0.6f, 0.5f});
    m->SetFloat("_Intensity", 1.6f);
    m->SetInt("_StencilMask", 10);
    EXPECT_EQ(m->GetColor("_Color"), glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_FLOAT_EQ(m->GetFloat("_Intensity"), 1.6f);
    EXPECT_EQ(m->GetInt("_StencilMask"), 10);
    // The alpha of 0.5 set above causes this; with the resting alpha of 1 the same shader reads as
    // opaque.
    EXPECT_TRUE(m->transparent());
    auto copy = m->Clone();
    EXPECT_NE(copy.get(), m.get());
    EXPECT_EQ(copy->GetColor("_Color"), m->GetColor("_Color"));
    copy->SetFloat("_Intensity", 1.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Intensity"), 1.6f) << "a clone has values of its own";
}

class MaterialInstanceTest : public EngineFixture {
protected:
    MeshRenderer* MakeRenderer(std::shared_ptr<Material> shared) {
        auto* r = engine::Object::Create("r")->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(shared));
        return r;
    }
};

TEST_F(MaterialInstanceTest, MaterialClonesOnFirstAccessAndKeepsTheCloneAfterwards) {
    auto shared = Material::Create("Velomar/UnlitVertexColor");
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    // This first access makes the clone. Renderer b is left alone, so it can show below that the
    // swap stays within one renderer.
    const auto instance = a->material();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(a->material(), instance) << "the second access returns the same instance";
    EXPECT_EQ(a->sharedMaterial(), instance) << "the instance is what the renderer now draws with";
    instance->SetColorTint({1, 1, 1, 0.25f});
    EXPECT_EQ(shared->color().a, 1.0f) << "the shared material is untouched";
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Done after a's clone was made: b reads 2.0 through the shared material, while a's copy still
    // holds the 1.0 it was cloned with.
    shared->SetFloat("_Intensity", 2.0f);
    EXPECT_EQ(b->sharedMaterial()->GetFloat("_Intensity"), 2.0f) << "changing the shared one reaches every sharer";
    EXPECT_EQ(a->material()->GetFloat("_Intensity"), 1.0f) << "but not an instance made before";
}

TEST_F(MaterialInstanceTest, AssigningASharedMaterialDropsTheInstance) {
    auto first = Material::Create("Velomar/UnlitVertexColor");
    auto fade = Material::Create("Velomar/UnlitVertexColor");
    MeshRenderer* r = MakeRenderer(first);
    // Holding this pointer keeps the old instance alive, so the next clone cannot land on the same
    // address and make the inequality below fail by chance.
    auto instance = r->material();
    r->SetSharedMaterial(fade);
    EXPECT_EQ(r->sharedMaterial(), fade);
    auto again = r->material();
    EXPECT_NE(again, fade) << "material() clones the newly assigned shared material";
    EXPECT_NE(again, instance);
    // Unlike SetSharedMaterial, this marks the material as already being the renderer's instance,
    // so the next material() call returns it without cloning.
    r->SetMaterial(fade);
    EXPECT_EQ(r->material(), fade) << "a material set as the instance is used as it is";
}

TEST_F(MaterialInstanceTest, MaterialsClonesEverySlot) {
    auto m0 = Material::Create("Velomar/UnlitVertexColor");
    auto m1 = Material::Create("Velomar/StencilUnlitVertexColor");
    auto* r = engine::Object::Create("r")->AddComponent<MeshRenderer>();
    r->SetSharedMaterials({m0, m1});
    const auto& all = r->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0], m0);
    EXPECT_NE(all[1], m1);
    // The slots use different shaders, so this also shows that the clones stay in slot order.
    EXPECT_EQ(all[1]->shader(), m1->shader());
}

}  // namespace
