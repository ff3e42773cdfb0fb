/*
 * Checks how a material keeps its float and colour properties, how renderers share or copy a
 * material, and when its version changes. A renderer draws with the shared material it was given
 * until GetMaterial is first called; from then on it draws with a copy of its own, which lasts
 * until a shared material is set again. Versions let a reader see that a material was set or
 * replaced without comparing its properties.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class MaterialTest : public testkit::EngineTest {};

TEST_F(MaterialTest, PropertiesByNameAndByIdAreTheSame) {
  // Being constexpr, the id is worked out by the compiler from the name alone, so it needs no
  // table filled at run time. Ids tell upper from lower case, as the check against _Cutoff shows.
  constexpr int cutOff = Material::PropertyToId("_CutOff");
  static_assert(cutOff == Material::PropertyToId("_CutOff"));
  EXPECT_NE(cutOff, Material::PropertyToId("_Cutoff"));

  Material m("Zombie", "Dissolve");
  EXPECT_FALSE(m.HasProperty("_CutOff"));
  m.SetFloat("_CutOff", 2);
  m.SetColor(Material::PropertyToId("_BaseColor"), {0.2f, 0.4f, 0.6f, 1});
  EXPECT_TRUE(m.HasProperty(cutOff));
  EXPECT_EQ(m.GetFloat(cutOff), 2);
  m.SetFloat(cutOff, -0.5f);
  EXPECT_EQ(m.GetFloat("_CutOff"), -0.5f);
  EXPECT_EQ(m.Floats().size(), 1u) << "setting again overwrites";
  EXPECT_EQ(m.GetColor("_BaseColor"), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(m.MainColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_FALSE(m.HasColor(cutOff)) << "a float property is not a colour";
}

// Covers the last two steps of the fallback; _BaseColor is read through MainColor in the test
// above.
TEST_F(MaterialTest, MainColorFallsBackFromBaseColorToColorToWhite) {
  Material m;
  EXPECT_EQ(m.MainColor(), (Color{1, 1, 1, 1}));
  m.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(m.MainColor(), (Color{1, 0, 0, 1}));
}

TEST_F(MaterialTest, ReadingAMissingPropertyLogsAndGivesZero) {
  Material m("Plain");
  EXPECT_EQ(m.GetFloat("_CutOff"), 0);
  EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{0, 0, 0, 0}));
  // One warning for each of the two reads. The zero colour has zero alpha too, unlike the opaque
  // white that MainColor falls back to.
  EXPECT_EQ(log().Count(LogType::Warning), 2);
  EXPECT_TRUE(log().Contains("Material 'Plain' has no float property"));
}

TEST_F(MaterialTest, OwnMaterialIsMadeOnDemandAndLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>("Zombie", "Dissolve");
  shared->SetFloat("_CutOff", 2);
  MeshRenderer& a = Create("A").AddComponent<MeshRenderer>();
  MeshRenderer& b = Create("B").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);
  EXPECT_EQ(a.RenderMaterial(), shared.get());

  // The first call makes the copy, later ones return it. The reference stays good only while the
  // renderer keeps that copy.
  Material& own = a.GetMaterial();
  EXPECT_EQ(&own, &a.GetMaterial()) << "one copy per renderer";
  EXPECT_EQ(own.GetFloat("_CutOff"), 2) << "copied from the shared material";
  EXPECT_EQ(own.Shader(), "Dissolve");
  own.SetFloat("_CutOff", -2);
  EXPECT_EQ(shared->GetFloat("_CutOff"), 2);
  EXPECT_EQ(a.RenderMaterial(), &own);
  EXPECT_EQ(b.RenderMaterial(), shared.get());

  shared->SetColor("_BaseColor", {0, 1, 0, 1});
  EXPECT_EQ(b.RenderMaterial()->MainColor(), (Color{0, 1, 0, 1}));
  EXPECT_FALSE(a.RenderMaterial()->HasProperty("_BaseColor")) << "the copy no longer follows the shared one";

  // Setting a shared material drops the renderer's copy, so the reference taken above is not used
  // past this line.
  a.SetSharedMaterial(std::make_shared<Material>("Other"));
  EXPECT_FALSE(a.HasOwnMaterial());
  EXPECT_EQ(a.RenderMaterial()->Name(), "Other");
}

TEST_F(MaterialTest, RendererWithoutMaterialGetsADefaultCopy) {
  MeshRenderer& r = Create("Cube").AddComponent<MeshRenderer>();
  EXPECT_EQ(r.RenderMaterial(), nullptr);
  r.GetMaterial().SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(r.RenderMaterial()->Shader(), "Lit");
  // The default material belongs to this renderer alone: it is not put in place as a shared one.
  EXPECT_EQ(r.SharedMaterial(), nullptr);
}

// A reader that keeps the version it read last sees every set since, on this material or on one
// that replaced it: no two states of any materials share a version, and reads change none.
TEST_F(MaterialTest, EverySetGivesANewVersionThatNoOtherMaterialHas) {
  Material a("A", "Dissolve");
  Material b("B", "Dissolve");
  EXPECT_NE(a.Version(), b.Version());
  uint64_t before = a.Version();
  a.SetFloat("_CutOff", 2);
  EXPECT_NE(a.Version(), before) << "a new property";
  before = a.Version();
  a.SetFloat("_CutOff", 2);
  // The version follows sets, not values: writing 2 over 2 counts as well.
  EXPECT_NE(a.Version(), before) << "the same value again";
  before = a.Version();
  a.SetColor("_BaseColor", {1, 0, 0, 1});
  EXPECT_NE(a.Version(), before) << "a colour";
  before = a.Version();
  EXPECT_EQ(a.GetFloat("_CutOff"), 2);
  EXPECT_EQ(a.MainColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(a.Version(), before) << "reads";

  const Material copy(a);
  EXPECT_EQ(copy.GetFloat("_CutOff"), 2);
  EXPECT_NE(copy.Version(), a.Version()) << "a copy";
  // Assignment takes over the properties but not the version, so the two materials can still be
  // told apart by it.
  b = a;
  EXPECT_EQ(b.GetFloat("_CutOff"), 2);
  EXPECT_NE(b.Version(), a.Version()) << "an assignment";
  EXPECT_NE(b.Version(), copy.Version());

  // A renderer's own copy, dropped and made again from the same shared material.
  auto shared = std::make_shared<Material>("Zombie", "Dissolve");
  MeshRenderer& r = Create("R").AddComponent<MeshRenderer>();
  r.SetSharedMaterial(shared);
  EXPECT_EQ(r.OwnMaterial(), nullptr) << "OwnMaterial makes none";
  const uint64_t first = r.GetMaterial().Version();
  EXPECT_EQ(r.OwnMaterial(), &r.GetMaterial());
  // Setting even the same shared material drops the copy, and the GetMaterial below makes another.
  // Its properties equal those of the first, so only the version, kept above as a plain number,
  // shows a reader that the material was replaced.
  r.SetSharedMaterial(shared);
  EXPECT_NE(r.GetMaterial().Version(), first);
}

}  // namespace
