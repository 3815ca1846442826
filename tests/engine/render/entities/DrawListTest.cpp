// Registration of renderable entities with the class-wide draw and glow lists, and the passes.

#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using velmor::test::EntityTest;
using R = Velmor3DRenderableEntity;

// The draw list and glow list an entity is in, by name ("-" for none).
std::string Lists(const R& e) {
  // A link knows the one list it is in, or null for none. The lists are told apart by address, and
  // a list not named here shows as "?", which no expectation matches.
  auto* draw = e.RenderLink.List();
  auto* glow = e.GlowLink.List();
  std::string d = !draw                             ? "-"
                  : draw == &R::OpaqueList()        ? "Opaque"
                  : draw == &R::AlphaList()         ? "Alpha"
                  : draw == &R::OverlayList()       ? "Overlay"
                  : draw == &R::CasterOpaqueList()  ? "CasterOpaque"
                  : draw == &R::CasterAlphaList()   ? "CasterAlpha"
                  : draw == &R::CasterOverlayList() ? "CasterOverlay"
                                                    : "?";
  std::string g = !glow                      ? "-"
                  : glow == &R::GlowList()   ? "Glow"
                  : glow == &R::NoGlowList() ? "NoGlow"
                                             : "?";
  return d + "/" + g;
}

int RenderCount(Velmor3DMesh& mesh) {
  // The table entry is dereferenced unchecked, so this must not be called for a mesh that has left
  // the table.
  return platform::gfx::MeshTable().Find(mesh.getIndex())->renderCount;
}

// One row of switches and the text Lists must give for them. For example, overlay and alpha both
// set give "Overlay/NoGlow", since overlay wins.
struct Flags {
  int enabled, occluded, cast, overlay, alpha, glow, ignoreGlow;
  const char* lists;
};

// Casting beats overlay and glow, overlay beats alpha; hidden entities are in no list.
const Flags kCases[] = {
    {1, 0, 0, 0, 0, 0, 0, "Opaque/NoGlow"},
    {1, 0, 0, 0, 1, 0, 0, "Alpha/NoGlow"},
    {1, 0, 0, 1, 1, 0, 0, "Overlay/NoGlow"},
    {1, 0, 0, 0, 0, 1, 0, "Opaque/Glow"},
    {1, 0, 0, 0, 0, 1, 1, "Opaque/-"},
    {1, 0, 1, 0, 0, 1, 0, "CasterOpaque/-"},
    {1, 0, 1, 0, 1, 0, 0, "CasterAlpha/-"},
    {1, 0, 1, 1, 1, 0, 0, "CasterOverlay/-"},
    {0, 0, 0, 0, 0, 1, 0, "-/-"},
    {1, 1, 1, 1, 0, 0, 0, "-/-"},
};

TEST_F(EntityTest, FlagsChooseExactlyOneDrawListAndAtMostOneGlowList) {
  for (const Flags& c : kCases) {
    SCOPED_TRACE(c.lists);
    auto mesh = engine->CreateBox(1, 1, 1, 0);
    // Glow is set as a plain field before the switches are called. The calls that follow, ending
    // in Enable or Disable, have to take it into account when they choose the lists.
    mesh->GlowEnabled = c.glow;
    if (c.cast) mesh->EnableShadowCasting();
    if (c.overlay) mesh->EnableOverlay(0);
    if (c.alpha) mesh->EnableAlphaBlending();
    if (c.ignoreGlow)
      mesh->IgnoreGlowPass();
    else
      mesh->HeedGlowPass();
    // Occlusion comes before Enable, so the last row shows that enabling does not bring an
    // occluded entity back into a list.
    if (c.occluded) mesh->Occlude();
    if (c.enabled)
      mesh->Enable();
    else
      mesh->Disable(1);
    EXPECT_EQ(Lists(*mesh), c.lists);
  }
}

TEST_F(EntityTest, UnoccludingADisabledEntityLeavesItOutAndDestroyLeavesEveryList) {
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  mesh->Disable(1);
  mesh->Occlude();
  // Being disabled and being occluded are separate reasons to stay out: lifting one must not
  // register the entity while the other holds.
  mesh->UnOcclude();
  EXPECT_EQ(Lists(*mesh), "-/-");
  mesh->Enable();
  EXPECT_EQ(Lists(*mesh), "Opaque/NoGlow");
  mesh->Destroy(-1, 0);
  // The shared pointer still keeps the object alive after Destroy, so its links can be read.
  EXPECT_EQ(Lists(*mesh), "-/-");
  EXPECT_FALSE(mesh->DynamicLink.Linked());
  EXPECT_FALSE(mesh->StaticLink.Linked());
}

TEST_F(EntityTest, RenderAllDrawsOpaqueNewestFirstThenAlphaThenOverlayAndNoCasters) {
  auto older = engine->CreateBox(1, 1, 1, 0);
  auto newer = engine->CreateBox(1, 1, 1, 0);
  auto glass = engine->CreateBox(1, 1, 1, 0);
  auto caster = engine->CreateBox(1, 1, 1, 0);
  glass->EnableAlphaBlending();
  caster->EnableShadowCasting();
  // The order is checked at the head of the list, because render counts tell how often a mesh was
  // drawn but not when.
  EXPECT_EQ(R::OpaqueList().First(), newer.get());
  EXPECT_EQ(R::AlphaList().First(), glass.get());

  R::RenderAll();
  EXPECT_EQ(RenderCount(*older), 1);
  EXPECT_EQ(RenderCount(*newer), 1);
  EXPECT_EQ(RenderCount(*glass), 1);
  EXPECT_EQ(RenderCount(*caster), 0);
  // Casters are left to this pass. It returns 1 with the one caster present and 0 once casting is
  // switched off.
  EXPECT_EQ(R::RenderAllCasters(), 1);
  EXPECT_EQ(RenderCount(*caster), 1);
  caster->DisableShadowCasting();
  EXPECT_EQ(R::RenderAllCasters(), 0);
}

TEST_F(EntityTest, DrawingAFrameChangesNoListOnlyFlagChangesDo) {
  auto a = engine->CreateBox(1, 1, 1, 0);
  auto b = engine->CreateBox(1, 1, 1, 0);
  // A copy of the list's contents and order, so that a frame which removed and re-added an entity
  // in another place would also be noticed.
  const auto before = R::OpaqueList().ToVector();
  for (int frame = 0; frame < 3; ++frame) {
    Velmor3DEntity::TweenAll(0.5f);
    R::RenderOutlinePass();
    R::RenderAll();
  }
  EXPECT_EQ(R::OpaqueList().ToVector(), before);
  a->EnableOverlay(0);
  EXPECT_EQ(R::OverlayList().ToVector(), std::vector<R*>{a.get()});
}

TEST_F(EntityTest, OutlinePassDrawsOnlyOutlinedOpaqueAndAlphaEntities) {
  auto plain = engine->CreateBox(1, 1, 1, 0);
  auto outlined = engine->CreateBox(1, 1, 1, 0);
  auto outlinedOverlay = engine->CreateBox(1, 1, 1, 0);
  outlined->EnableOutline();
  outlinedOverlay->EnableOutline();
  // The outline stays on, but the overlay list is not one the outline pass draws from, so this
  // mesh keeps a count of 0.
  outlinedOverlay->EnableOverlay(0);
  R::RenderOutlinePass();
  EXPECT_EQ(RenderCount(*plain), 0);
  EXPECT_EQ(RenderCount(*outlined), 1);
  EXPECT_EQ(RenderCount(*outlinedOverlay), 0);
}

// The outline list follows the switches and the entity's end; the pass draws from the draw lists.
TEST_F(EntityTest, OutlineListFollowsEnableDisableAndDestroy) {
  auto a = engine->CreateBox(1, 1, 1, 0);
  auto b = engine->CreateBox(1, 1, 1, 0);
  EXPECT_TRUE(R::OutlineList().Empty());
  a->EnableOutline();
  a->EnableOutline();
  b->EnableOutline();
  // Enabling the outline twice enters a only once. The order here is oldest first, the reverse of
  // the opaque list, whose head is the newest entity.
  EXPECT_EQ(R::OutlineList().ToVector(), (std::vector<R*>{a.get(), b.get()}));
  a->DisableOutline();
  R::RenderOutlinePass();
  EXPECT_EQ(RenderCount(*a), 0);
  EXPECT_EQ(RenderCount(*b), 1);
  b->Destroy(0, 0);
  // a had already left through DisableOutline, so destroying b must leave nothing behind.
  EXPECT_TRUE(R::OutlineList().Empty());
  a->EnableOutline();
  a->Disable(0);
  R::RenderOutlinePass();  // outlined but drawn by no list: nothing
  EXPECT_EQ(RenderCount(*a), 0);
}

TEST_F(EntityTest, GlowFlagIsRaisedByTheGlowListAndNeverCleared) {
  // Handed to UpdateBrushes by reference and only ever raised there, so a caller that wants a new
  // answer has to set it back to 0 itself.
  int anyGlow = 0;
  auto mesh = engine->CreateBox(1, 1, 1, 0);
  R::UpdateBrushes(anyGlow);
  EXPECT_EQ(anyGlow, 0);
  // Glow is raised on a clone, which leaves the brush the mesh already has, and whatever else may
  // use it, unchanged.
  auto glowing = mesh->Brush[0]->Clone();
  glowing->GlowEnabled = 1;
  mesh->Paint(glowing, -1, 0);
  EXPECT_EQ(mesh->GlowEnabled, 1);
  // Paint alone moves the mesh to the glow list; the test makes no call to register it.
  EXPECT_EQ(Lists(*mesh), "Opaque/Glow");
  R::UpdateBrushes(anyGlow);
  EXPECT_EQ(anyGlow, 1);
  mesh->Disable(1);
  R::UpdateBrushes(anyGlow);
  // No glowing mesh is drawn any more, yet the flag keeps the 1 from the call before.
  EXPECT_EQ(anyGlow, 1);
}

TEST_F(EntityTest, GlowPassSkipsNonGlowingEntitiesWithoutBrushes) {
  auto glowing = engine->CreateBox(1, 1, 1, 0);
  auto painted = engine->CreateBox(1, 1, 1, 0);
  auto bare = engine->CreateMesh("Bare");
  bare->Enable();
  glowing->GlowEnabled = 1;
  // Writing GlowEnabled directly does not go through a switch, so the mesh is registered again by
  // hand to be moved to the glow list.
  glowing->RegisterWithRenderer();
  // Makes sure that bare is in the lists at all. Its count of 0 below then comes from its missing
  // brush, and not from being left out; painted is also in no glow, but has a brush and is drawn.
  ASSERT_EQ(Lists(*bare), "Opaque/NoGlow");
  R::RenderGlowPass();
  EXPECT_EQ(RenderCount(*glowing), 1);
  EXPECT_EQ(RenderCount(*painted), 1);
  EXPECT_EQ(RenderCount(*bare), 0);
}

}  // namespace
