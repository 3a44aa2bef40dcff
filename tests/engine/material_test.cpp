// Materials: blending, the shader's passes and tags, property ids, and copies.

#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/render/shader_property_id.h"
#include "engine/render/texture_2d.h"
#include "engine_fixture.h"

namespace orn::engine {
namespace {

class MaterialTest : public testing::EngineTest {};

TEST_F(MaterialTest, LerpBlendsEveryPropertyOfEitherSideWithTClamped) {
    auto shader = Shader::create("Standard");
    auto start = Material::create("start", shader);
    auto end = Material::create("end", shader);
    start->setFloat("_Gloss", 1.0f);
    end->setFloat("_Gloss", 3.0f);
    start->setColor("_Tint", glm::vec4(0, 0, 0, 1));
    end->setColor("_Tint", glm::vec4(1, 1, 0, 1));
    end->setVector("_Wind", glm::vec4(8, 0, 0, 0));
    // The blend factor, then the expected gloss, red part of the tint and x of the wind.
    struct Case {
        float t, gloss, tint, wind;
    };
    // At t = 0.5 the gloss is 1 + 0.5 * (3 - 1) = 2 and the wind 0 + 0.5 * 8 = 4. The factors -3
    // and 7 are clamped to 0 and 1, so they give exactly the start's and the end's values.
    for (Case c : {Case{0.5f, 2, 0.5f, 4}, Case{-3, 1, 0, 0}, Case{7, 3, 1, 8}, Case{0.25f, 1.5f, 0.25f, 2}}) {
        auto target = Material::create("target", shader);
        // A property that neither side has, to show that lerp writes into the target and does not
        // rebuild it.
        target->setFloat("_Other", 9.0f);
        target->lerp(start.get(), end.get(), c.t);
        EXPECT_FLOAT_EQ(target->getFloat("_Gloss"), c.gloss) << "t " << c.t;
        EXPECT_FLOAT_EQ(target->color("_Tint").x, c.tint) << "t " << c.t;
        EXPECT_FLOAT_EQ(target->color("_Tint").w, 1.0f) << "alpha stays";
        EXPECT_FLOAT_EQ(target->vector("_Wind").x, c.wind) << "only the end has it: blends from zero";
        EXPECT_FLOAT_EQ(target->getFloat("_Other"), 9.0f) << "properties of neither side stay";
    }
    // Target and start are the same object here, so lerp must not clear or overwrite a start value
    // before it has read it: 1 + 0.5 * (3 - 1) = 2.
    start->lerp(start.get(), end.get(), 0.5f);
    EXPECT_FLOAT_EQ(start->getFloat("_Gloss"), 2.0f) << "the target may be the start";
    EXPECT_THROW(start->lerp(nullptr, end.get(), 0.5f), std::invalid_argument);
}

TEST_F(MaterialTest, PassesAreTheShadersAndDisabledByName) {
    // Pass indices follow the order of this list: "FORWARD" is 0 and "OUTLINE" is 1.
    auto material = Material::create("m", Shader::create("Toon", {"FORWARD", "OUTLINE"}));
    EXPECT_EQ(Shader::find("Toon")->passes().size(), 2u);
    EXPECT_EQ(material->passCount(), 2);
    EXPECT_EQ(material->passName(1), "OUTLINE");
    // Index 2 is one past the last pass. Reading its name gives an empty string and selecting it
    // gives false, without an exception.
    EXPECT_EQ(material->passName(2), "");
    EXPECT_EQ(material->findPass("FORWARD"), 0);
    EXPECT_EQ(material->findPass("NONE"), -1);
    EXPECT_TRUE(material->setPass(1));
    EXPECT_FALSE(material->setPass(2));
    // Disabled twice on purpose: a counter of disables would still be at one after the single
    // enable below.
    material->setShaderPassEnabled("OUTLINE", false);
    material->setShaderPassEnabled("OUTLINE", false);
    EXPECT_FALSE(material->shaderPassEnabled("OUTLINE"));
    material->setShaderPassEnabled("OUTLINE", true);
    EXPECT_TRUE(material->shaderPassEnabled("OUTLINE")) << "one enable undoes repeated disables";
    // A material without a shader is allowed and acts as one with no passes.
    auto bare = Material::create("bare", nullptr);
    EXPECT_EQ(bare->passCount(), 0);
    EXPECT_EQ(bare->findPass("FORWARD"), -1);
}

TEST_F(MaterialTest, TagsFollowFallbacksAndALoopOfThemEnds) {
    auto a = Shader::create("A");
    auto b = Shader::create("B");
    // Fallbacks are named, not pointed to, so A and B can refer to each other. The tag is set on B
    // alone, which means that a material using A reaches it just through the fallback.
    a->setFallback("B");
    b->setFallback("A");
    b->setTag("Queue", "Overlay");
    auto material = Material::create("m", a);
    // The second argument says whether fallbacks are searched. Without them A has no such tag, and
    // the given default comes back.
    EXPECT_EQ(material->tag("Queue", false, "none"), "none");
    EXPECT_EQ(material->tag("Queue", true), "Overlay");
    EXPECT_EQ(material->tag("Missing", true, "none"), "none") << "the loop A -> B -> A ends";
    // An override belongs to the material and is found even with the fallback search off, where
    // the shader alone gave "none".
    material->setOverrideTag("Queue", "Geometry");
    EXPECT_EQ(material->tag("Queue", false), "Geometry");
}

TEST_F(MaterialTest, PropertyIdsAreStablePerNameAndOnlyTheirsResolve) {
    int32_t gloss = shaderPropertyToId("_Gloss");
    EXPECT_EQ(shaderPropertyToId("_Gloss"), gloss);
    EXPECT_NE(shaderPropertyToId("_Glow"), gloss);
    EXPECT_EQ(shaderPropertyName(gloss), "_Gloss");
    // 0 stands for no property, so code may use it as an empty id.
    EXPECT_EQ(shaderPropertyName(0), std::nullopt);
    // Relies on the process having handed out far fewer than 100000 ids after this one.
    EXPECT_EQ(shaderPropertyName(gloss + 100000), std::nullopt);
}

TEST_F(MaterialTest, CopiesCarryEveryPropertyAndDestroyedTexturesReadAsNone) {
    auto material = Material::create("m", Shader::create("Standard"));
    auto texture = Texture2D::create(2, 2);
    material->setTexture("_MainTex", texture);
    material->setTextureScale("_MainTex", glm::vec2(2, 3));
    material->setMatrix("_Frame", glm::mat4(2.0f));
    material->setVectorArray("_Points", {glm::vec4(1), glm::vec4(2)});
    // The copy is later expected to return this same buffer, so buffers are shared between copies,
    // not duplicated.
    material->setBuffer("_Data", std::make_shared<ComputeBuffer>(4, 16));
    material->setOverrideTag("RenderType", "Cutout");
    material->setEnableInstancing(true);
    auto copy = std::static_pointer_cast<Material>(material->adoptedCopy());
    EXPECT_EQ(copy->texture("_MainTex"), texture);
    EXPECT_EQ(copy->textureScale("_MainTex"), glm::vec2(2, 3));
    // The offset was not set on the original; setting just the scale must leave it at zero in the
    // copy too.
    EXPECT_EQ(copy->textureOffset("_MainTex"), glm::vec2(0));
    EXPECT_EQ(copy->matrix("_Frame"), glm::mat4(2.0f));
    EXPECT_EQ(copy->vectorArray("_Points").size(), 2u);
    EXPECT_EQ(copy->buffer("_Data"), material->buffer("_Data"));
    EXPECT_EQ(copy->tag("RenderType", false), "Cutout");
    EXPECT_TRUE(copy->enableInstancing());
    // An empty array is refused by an exception, not stored as a property with no elements.
    EXPECT_THROW(copy->setFloatArray("_Weights", {}), std::invalid_argument);
    // The local pointer keeps the texture's memory alive, so the null below comes from the texture
    // being destroyed and not from an expired pointer. The property itself stays listed without a
    // texture.
    destroyImmediate(texture, false);
    EXPECT_EQ(copy->texture("_MainTex"), nullptr);
    EXPECT_EQ(copy->texturePropertyNames(), std::vector<std::string>{"_MainTex"});
}

}  // namespace
}  // namespace orn::engine
