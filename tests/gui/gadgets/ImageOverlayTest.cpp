// The image overlay on the demo data: centred on the screen point of its 3D target and kept inside
// the GUI area, drawn from its texture section at that corner, greyed at its own position when
// disabled, saved to interface XML, and taking no part in item handling.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnGUISystem.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/support/GuiTestSupport.h"

namespace velmor::test {
namespace {

class ImageOverlayTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    StartGui(1024, 768);
    ui = VelmorInterface::create("Overlays");
  }

  // Where the engine puts a world point on the GUI's virtual screen.
  void ScreenOf(float x, float y, float z, float& sx, float& sy) const {
    engine_->Project3DPointTo2D(x, y, z, sx, sy);
    sx /= qnGUISystem::GUIScaleX;
    sy /= qnGUISystem::GUIScaleY;
  }

  static std::string Quad(const VelmorTexture& t, int x1, int y1, int x2, int y2,
                          const std::string& rest) {
    return "Draw_Texture(" + std::to_string(t.TVTextureHandle) + ", " + std::to_string(x1) + ", " +
           std::to_string(y1) + ", " + std::to_string(x2) + ", " + std::to_string(y2) + ", " +
           rest + ")";
  }

  std::shared_ptr<VelmorInterface> ui;
};

TEST_F(ImageOverlayTest, AMissingTextureAndSectionBecomeTheWholeWhiteTexture) {
  auto overlay = ui->AddImageOverlay(nullptr, nullptr, 5, 6, 100, 50, nullptr);
  ASSERT_NE(overlay->Image, nullptr);
  EXPECT_EQ(overlay->Image->FilenameAndPath, "Textures/Essential/White.png");
  ASSERT_NE(overlay->Section, nullptr);
  EXPECT_EQ(overlay->Section->U2, 1.0f);
  EXPECT_EQ(overlay->Section->V2, 1.0f);
  EXPECT_EQ(overlay->Section->Width, overlay->Image->GetWidth());
  EXPECT_EQ(overlay->Section->Height, overlay->Image->GetHeight());
  EXPECT_EQ(overlay->width, 100);
  EXPECT_EQ(overlay->X, 5);
  EXPECT_EQ(overlay->Opens(), 0);
  EXPECT_EQ(overlay->Closes(), 0);
  EXPECT_EQ(overlay->ContainsItems(), 0);
  ASSERT_NE(overlay->ImageOverlayHotSpot, nullptr);
  EXPECT_EQ(overlay->ImageOverlayHotSpot->Name, overlay->name + "_ImageOverlay");
  // A click only posts a gadget action from the overlay.
  ASSERT_TRUE(overlay->ImageOverlayHotSpot->OnMouseClicked);
  overlay->ImageOverlayHotSpot->OnMouseClicked(overlay.get(), 0, 0);
  const auto event = qnGUIEvent::Pop();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->ID, qnGUIEvent::EVENT_GADGETACTION);
  EXPECT_EQ(event->source.lock().get(), overlay.get());
  overlay->SetImage(overlay->Image, nullptr);
  EXPECT_EQ(overlay->Section->U2, 1.0f);
  EXPECT_EQ(overlay->Section->Width, 0);
}

TEST_F(ImageOverlayTest, ItIsCentredOnItsProjectedPointAndFollowsItOnlyWhenItMoves) {
  auto overlay = ui->AddImageOverlay(nullptr, nullptr, 0, 0, 101, 51, nullptr);
  overlay->Set3DPosition(0.0f, 0.0f, 10.0f);
  VelmorGUIImageOverlay::UpdateAll();
  float sx = 0.0f, sy = 0.0f;
  ScreenOf(0.0f, 0.0f, 10.0f, sx, sy);
  EXPECT_EQ(overlay->TwoDeeX, sx);
  EXPECT_EQ(overlay->TwoDeeY, sy);
  EXPECT_EQ(overlay->ImgTwoDeeX, sx - 50.0f);  // half the width, rounded down
  EXPECT_EQ(overlay->ImgTwoDeeY, sy - 25.0f);

  // A still point leaves the corner alone even when the size changed.
  overlay->width = 11;
  VelmorGUIImageOverlay::UpdateAll();
  EXPECT_EQ(overlay->ImgTwoDeeX, sx - 50.0f);

  overlay->Set3DPosition(1.0f, 0.5f, 10.0f);
  VelmorGUIImageOverlay::UpdateAll();
  ScreenOf(1.0f, 0.5f, 10.0f, sx, sy);
  EXPECT_EQ(overlay->ImgTwoDeeX, sx - 5.0f);

  // A hidden overlay is followed too; a destroyed one no longer.
  overlay->Hidden = 1;
  overlay->Set3DPosition(0.0f, 0.0f, 10.0f);
  VelmorGUIImageOverlay::UpdateAll();
  ScreenOf(0.0f, 0.0f, 10.0f, sx, sy);
  EXPECT_EQ(overlay->TwoDeeX, sx);
  overlay->Destroy();
  overlay->Set3DPosition(1.0f, 0.5f, 10.0f);
  VelmorGUIImageOverlay::UpdateAll();
  EXPECT_EQ(overlay->TwoDeeX, sx);
}

// Its corner is kept in the terms it is drawn in (the GUI's units with the GUI area's offset added,
// as the absolute drawing takes it off): on a screen of another shape it stays on its point, and
// one stood on its point has the point at the middle of its bottom edge.
TEST_F(ImageOverlayTest, ItKeepsToItsPointOnEveryScreenShapeCentredOrStoodOnIt) {
  float px = 0.0f, py = 0.0f;
  engine_->Project3DPointTo2D(0.0f, 0.0f, 10.0f, px, py);
  struct Case {
    const char* what;
    int offsetX, offsetY, areaWidth;
    float scale;
    int restsOnPoint;
  };
  const std::vector<Case> cases = {
      {"4:3, centred", 0, 0, 1024, 1.0f, 0},
      {"4:3, stood", 0, 0, 1024, 1.0f, 1},
      {"16:9 at 1280 x 720, centred", 160, 0, 960, 0.9375f, 0},
      {"16:9 at 1280 x 720, stood", 160, 0, 960, 0.9375f, 1},
      {"taller than 4:3, stood", 0, 40, 1024, 1.0f, 1},
  };
  for (const Case& c : cases) {
    qnGUISystem::GUIOffsetX = c.offsetX;
    qnGUISystem::GUIOffsetY = c.offsetY;
    qnGUISystem::GUIAreaWidth = c.areaWidth;
    qnGUISystem::GUIScaleX = qnGUISystem::GUIScaleY = c.scale;
    auto overlay = ui->AddImageOverlay(nullptr, nullptr, 0, 0, 60, 40, nullptr);
    overlay->RestsOnPoint = c.restsOnPoint;
    overlay->Set3DPosition(0.0f, 0.0f, 10.0f);
    VelmorGUIImageOverlay::UpdateAll();
    // The window pixel the drawn corner lands on, the GUI area's offset taken off and scaled.
    const float pointX = (px - static_cast<float>(c.offsetX)) / c.scale;
    const float pointY = (py - static_cast<float>(c.offsetY)) / c.scale;
    EXPECT_FLOAT_EQ(overlay->ImgTwoDeeX - static_cast<float>(c.offsetX), pointX - 30.0f) << c.what;
    EXPECT_FLOAT_EQ(overlay->ImgTwoDeeY - static_cast<float>(c.offsetY),
                    pointY - (c.restsOnPoint == 1 ? 40.0f : 20.0f))
        << c.what;
    overlay->Destroy();
  }
}

TEST_F(ImageOverlayTest, ItStaysInsideTheGuiAreaOnTheLeftTopAndRightButNotTheBottom) {
  float sx = 0.0f, sy = 0.0f;
  ScreenOf(0.0f, 0.0f, 10.0f, sx, sy);
  struct Case {
    const char* what;
    int offsetX, offsetY, areaWidth;
    float expectX, expectY;
  };
  const int left = static_cast<int>(sx) + 10, top = static_cast<int>(sy) + 10;
  const int narrow = static_cast<int>(sx) + 20;
  const std::vector<Case> cases = {
      {"left", left, 0, 1024, static_cast<float>(left), sy - 20.0f},
      {"top", 0, top, 1024, sx - 30.0f, static_cast<float>(top)},
      {"right", 0, 0, narrow, static_cast<float>(narrow - 60), sy - 20.0f},
      // Below the bottom of the area: not moved.
      {"bottom", 0, 0, 1024, sx - 30.0f, sy - 20.0f},
  };
  for (const Case& c : cases) {
    qnGUISystem::GUIOffsetX = c.offsetX;
    qnGUISystem::GUIOffsetY = c.offsetY;
    qnGUISystem::GUIAreaWidth = c.areaWidth;
    qnGUISystem::GUIAreaHeight = static_cast<int>(sy) - 100;
    auto overlay = ui->AddImageOverlay(nullptr, nullptr, 0, 0, 60, 40, nullptr);
    overlay->Set3DPosition(0.0f, 0.0f, 10.0f);
    VelmorGUIImageOverlay::UpdateAll();
    EXPECT_EQ(overlay->ImgTwoDeeX, c.expectX) << c.what;
    EXPECT_EQ(overlay->ImgTwoDeeY, c.expectY) << c.what;
    overlay->Destroy();
  }
}

TEST_F(ImageOverlayTest, ItDrawsItsSectionAtTheProjectedCornerAndGreyedAtItsOwnPlace) {
  auto section = std::make_shared<qnUVSection>(qnUVSection{0.25f, 0.0f, 0.75f, 0.5f, 16, 8});
  auto overlay = ui->AddImageOverlay(nullptr, section, 30, 40, 100, 50, nullptr);
  overlay->Set3DPosition(0.0f, 0.0f, 10.0f);
  VelmorGUIImageOverlay::UpdateAll();
  const auto x = static_cast<int>(overlay->ImgTwoDeeX), y = static_cast<int>(overlay->ImgTwoDeeY);
  ASSERT_EQ(overlay->ImgTwoDeeX, static_cast<float>(x));
  const VelmorTexture& t = *overlay->Image;
  auto& log = platform::gfx::DrawLog::Instance();

  log.Clear();
  overlay->RenderImages();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             Quad(t, x, y, x + 99, y + 49, "-1, -2, -2, -2, 0.25, 0, 0.75, 0.5")}));

  // Tinted with the gadget's colour, filtered, absolute.
  overlay->Colored = 1;
  overlay->Filtered = 1;
  overlay->Absolute = 1;
  overlay->RenderColor = 0x11223344;
  const std::string c = std::to_string(0x11223344);
  log.Clear();
  overlay->RenderImages();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Settings_SetTextureFilter(1)",
                             Quad(t, x, y, x + 99, y + 49,
                                  c + ", " + c + ", " + c + ", " + c + ", 0.25, 0, 0.75, 0.5"),
                             "Settings_SetTextureFilter(0)"}));
  EXPECT_EQ(overlay->IsAffectedByColor(), 1);

  // Greyed at the gadget's own position, not at the projected corner.
  log.Clear();
  overlay->RenderImages_Disabled();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].rfind(
                Quad(t, 30, 40, 129, 89, "").substr(0, Quad(t, 30, 40, 129, 89, "").size() - 1), 0),
            0u)
      << log.Lines()[0];
  EXPECT_EQ(log.Lines()[0].find(", -1, -2, -2, -2, "), std::string::npos) << log.Lines()[0];

  overlay->Hidden = 1;
  log.Clear();
  overlay->RenderImages();
  overlay->RenderImages_Disabled();
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ImageOverlayTest, ItSavesItsPlaceSectionTextureAndFlagsInOrder) {
  auto section = std::make_shared<qnUVSection>(qnUVSection{0.25f, 0.0f, 0.75f, 0.5f, 16, 8});
  auto overlay = ui->AddImageOverlay(nullptr, section, 30, 40, 100, 50, nullptr);
  overlay->Colored = 1;
  overlay->Alphaed = 7;  // neither true nor false: not written
  XmlDocument doc(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* root = xmlNewNode(nullptr, BAD_CAST "VelmorInterface");
  xmlDocSetRootElement(doc.get(), root);
  xmlNode* saved = overlay->SaveToNode(root, "Child");
  std::vector<std::string> names;
  for (xmlAttr* a = saved->properties; a; a = a->next) {
    names.emplace_back(reinterpret_cast<const char*>(a->name));
  }
  const std::vector<std::string> order = {
      "GadgetType",   "GadgetName",    "XPosition",          "YPosition", "Width",
      "Height",       "SectionU1",     "SectionV1",          "SectionU2", "SectionV2",
      "SectionWidth", "SectionHeight", "SectionTextureType", "ImageName", "DisableAlphaWrite",
      "Colored"};
  EXPECT_EQ(names, order);
  EXPECT_EQ(xml::Attribute(saved, "GadgetType"), "ImageOverlay");
  EXPECT_EQ(xml::Attribute(saved, "XPosition"), "30");
  EXPECT_EQ(xml::Attribute(saved, "Height"), "50");
  EXPECT_EQ(xml::Attribute(saved, "SectionU2"), "0.750000000");
  EXPECT_EQ(xml::Attribute(saved, "SectionWidth"), "16");
  EXPECT_EQ(xml::Attribute(saved, "ImageName"), "Textures/Essential/White.png");
  EXPECT_EQ(xml::Attribute(saved, "DisableAlphaWrite"), "False");
  EXPECT_EQ(xml::Attribute(saved, "Colored"), "True");
}

}  // namespace
}  // namespace velmor::test
