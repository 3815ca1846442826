// 2D sprites and texts: drawn under the GUI surface or over it, each from its own walk of the
// class-wide render list.

#include "engine/render/entities/Velmor2DSprite.h"
#include "engine/render/entities/Velmor2DText.h"
#include "engine/render/resources/VelmorTexture.h"
#include "tests/support/EntityTestSupport.h"

namespace {

using platform::gfx::DrawLog;
using velmor::test::EntityTest;

// The list is shared by the class, so the two zero counts at the start also show that no entity is
// left over from an earlier test.
TEST_F(EntityTest, EntitiesAreDrawnUnderOrOverTheGuiByTheirOwnWalk) {
  EXPECT_EQ(Velmor2DRenderableEntity::RenderAll(), 0);
  EXPECT_EQ(Velmor2DRenderableEntity::RenderAllOverGUI(), 0);

  auto under = Velmor2DSprite::Create("Backdrop");
  under->SetPosition(10, 20);
  under->Width = 30;
  under->Height = 40;
  auto texture = std::make_shared<VelmorTexture>();
  texture->TVTextureHandle = 7;
  under->SetTexture(texture);
  under->Enable();
  auto over = Velmor2DText::Create("Credits");
  over->SetPosition(5, 6);
  over->OverGUI = 1;
  over->Enable();
  // Left disabled for now, so the first pass under the GUI must count one entity although three
  // exist.
  auto hidden = Velmor2DText::Create("Hidden");

  DrawLog::Instance().Clear();
  // The result counts what this walk drew, not the length of the list: the text over the GUI and
  // the disabled one are both left out.
  EXPECT_EQ(Velmor2DRenderableEntity::RenderAll(), 1);
  ASSERT_EQ(DrawLog::Instance().Lines().size(), 1u);
  EXPECT_EQ(DrawLog::Instance().Calls()[0].call, "Draw_Texture");
  EXPECT_EQ(DrawLog::Instance().Calls()[0].args[0].i, 7);

  DrawLog::Instance().Clear();
  EXPECT_EQ(Velmor2DRenderableEntity::RenderAllOverGUI(), 1);
  const auto lines = DrawLog::Instance().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Credits\""), std::string::npos) << lines[0];

  // A fresh text is drawn only once enabled; a destroyed one never again.
  hidden->Enable();
  // The log keeps growing until it is cleared, so each pass is measured on its own.
  DrawLog::Instance().Clear();
  Velmor2DRenderableEntity::RenderAll();
  EXPECT_EQ(DrawLog::Instance().Lines().size(), 2u);
  // Destroying twice must be harmless: the walk afterwards still reaches the remaining text and
  // draws just that one.
  under->Destroy();
  under->Destroy();
  DrawLog::Instance().Clear();
  Velmor2DRenderableEntity::RenderAll();
  ASSERT_EQ(DrawLog::Instance().Lines().size(), 1u);
  EXPECT_NE(DrawLog::Instance().Lines()[0].find("\"Hidden\""), std::string::npos);
}

TEST_F(EntityTest, SpriteDefaultsAndDuplicatesCopyLookButNotPlace) {
  auto s = Velmor2DSprite::Create("Icon");
  EXPECT_EQ(s->Enabled, 0);
  EXPECT_EQ(s->Col1, -1);
  EXPECT_EQ(s->Col2, -2);
  EXPECT_EQ(s->Col4, -2);
  float u0, v0, u1, v1;
  s->GetUV(u0, v0, u1, v1);
  EXPECT_EQ(u0, 0.0f);
  EXPECT_EQ(v1, 1.0f);
  s->SetPosition(3, 4);
  s->SetUV(0.25f, 0.5f, 0.75f, 1.0f);
  // Set away from its default, so that finding 99 in the copy proves it was copied and not just
  // initialised.
  s->Col3 = 99;
  auto copy = std::static_pointer_cast<Velmor2DSprite>(s->Duplicate("Copy"));
  EXPECT_EQ(copy->GetName(), "Copy");
  EXPECT_EQ(copy->Col3, 99);
  EXPECT_EQ(copy->U0, 0.25f);
  // The source stands at x = 3, yet the copy starts at the origin.
  EXPECT_EQ(copy->X, 0.0f);
  // The copy must join the render and dynamic lists through its own links, or the walks would
  // never reach it.
  EXPECT_TRUE(copy->RenderLink.Linked());
  EXPECT_TRUE(copy->DynamicLink.Linked());
}

}  // namespace
