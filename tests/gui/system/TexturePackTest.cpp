// The texture pack: the theme atlas of the demo data, and descriptions with faults.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "gui/system/tTexturePack.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

using TexturePackTest = LoggedFolderTest;

TEST_F(TexturePackTest, TheDemoThemeHoldsEveryPieceWithItsUVs) {
  // The path given to Load is relative, so both folders are pointed at the demo data before the
  // pack is read.
  WorkingFolder program(DemoDataFolder());
  VelmorGraphicsEngine::SetBaseFolder(DemoDataFolder());
  auto pack = tTexturePack::Load("Interfaces/GI.xml");
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->Name, "RedPlastic");
  // Loading also registers the pack under the name in its description, and the lookup gives the
  // same object, not a second one.
  EXPECT_EQ(tTexturePack::GetPackByName("RedPlastic"), pack);
  for (const char* name : {"Mouse01_NormalStatic.png", "ColorRed.png", "ColorWhiteShaded.png",
                           "Button_left_un.png", "Button_middle_hi.png", "Window_Body_Middle.png",
                           "Tooltip_Center.png", "Checkbox_se.png", "Arrow_Up_hi.png"}) {
    EXPECT_NE(pack->ImageMap.count(name), 0u) << name;
  }
  // The starting values of -1 can't pass for a real position, so a lookup that reported success
  // without filling them would show up.
  int x = -1, y = -1, w = -1, h = -1;
  ASSERT_EQ(pack->GetImagePositionDetailsByName("Mouse01_NormalStatic.png", x, y, w, h), 1);
  EXPECT_EQ(w, 32);
  float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
  ASSERT_EQ(pack->GetImageUVDetailsByName("Mouse01_NormalStatic.png", u1, v1, u2, v2), 1);
  // UVs are pixel edges divided by the pack's size. The right and bottom edges are x + w and y +
  // h, one past the last pixel.
  EXPECT_FLOAT_EQ(u1, static_cast<float>(x) / static_cast<float>(pack->Width));
  EXPECT_FLOAT_EQ(u2, static_cast<float>(x + w) / static_cast<float>(pack->Width));
  EXPECT_FLOAT_EQ(v2, static_cast<float>(y + h) / static_cast<float>(pack->Height));
}

TEST_F(TexturePackTest, ImagesGetUVsFromThePacksSizeAndLaterNamesReplaceEarlierOnes) {
  // The size is chosen for exact results, so the floats can be compared with ==: "Full" reaches
  // 200 / 200 = 1 across and 50 / 100 = 0.5 down.
  auto pack = tTexturePack::LoadFromMemory(
      "<Pack Name=\"P\" Width=\"200\" Height=\"100\">"
      "<ImagePackImage Name=\"Full\" X=\"0\" Y=\"0\" Width=\"200\" Height=\"50\"/>"
      "<ImagePackImage Name=\"Twice\" X=\"1\" Y=\"1\" Width=\"1\" Height=\"1\"/>"
      "<ImagePackImage Name=\"Twice\" X=\"100\" Y=\"50\" Width=\"50\" Height=\"25\"/>"
      "<Image Name=\"Skipped\"/></Pack>",
      "P.xml");
  ASSERT_NE(pack, nullptr);
  auto full = pack->GetImageByName("Full");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->U1, 0.0f);
  EXPECT_EQ(full->U2, 1.0f);
  EXPECT_EQ(full->V2, 0.5f);
  auto twice = pack->GetImageByName("Twice");
  // The second "Twice" has won: U1 is 100 / 200 = 0.5 and V2 is (50 + 25) / 100 = 0.75.
  EXPECT_EQ(twice->X, 100);
  EXPECT_EQ(twice->U1, 0.5f);
  EXPECT_EQ(twice->V2, 0.75f);
  // Three ImagePackImage elements leave two entries because of the repeated name. The Image
  // element is not added but reported in the log, and the rest of the pack still loads.
  EXPECT_EQ(pack->ImageMap.size(), 2u);
  EXPECT_NE(Log().find("INVALID NODE TYPEImage"), std::string::npos) << Log();
}

TEST_F(TexturePackTest, AbsentImagesAndPacksAndBrokenDescriptions) {
  // The width is zero and the height is not a number; the pack must load all the same.
  auto pack = tTexturePack::LoadFromMemory(
      "<Pack Name=\"Q\" Width=\"0\" Height=\"x\">"
      "<ImagePackImage Name=\"A\" X=\"5\" Y=\"5\" "
      "Width=\"5\" Height=\"5\"/></Pack>",
      "Q.xml");
  ASSERT_NE(pack, nullptr);
  // A pack without a size gives its images 0 rather than a division by zero.
  EXPECT_EQ(pack->GetImageByName("A")->U2, 0.0f);
  EXPECT_EQ(pack->GetImageByName("A")->V2, 0.0f);

  // The 7s show that a failed lookup leaves its output arguments as they were.
  int x = 7, y = 7, w = 7, h = 7;
  // Counted just before the position lookup, which must log nothing, whereas GetImageByName logs
  // the missing name.
  const std::size_t before = LogLines().size();
  EXPECT_EQ(pack->GetImagePositionDetailsByName("Nope", x, y, w, h), 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(LogLines().size(), before);  // silent
  EXPECT_EQ(pack->GetImageByName("Nope"), nullptr);
  EXPECT_EQ(LogLines().back(), "NO IMAGE NAMED Nope EXISTS");
  EXPECT_EQ(tTexturePack::GetPackByName("Nope"), nullptr);
  EXPECT_EQ(LogLines().back(), "NO PACK NAMED Nope EXISTS");

  // From here the base folder is the empty-handed test folder, so the relative path finds no file.
  VelmorGraphicsEngine::SetBaseFolder(dir.Dir());
  EXPECT_EQ(tTexturePack::Load("Interfaces/Missing.xml"), nullptr);
  EXPECT_EQ(LogLines().back(),
            "TEXTUREPACK MODULE ERROR : DEFINITION FILE INVALID OR NOT FOUND ( "
            "Interfaces/Missing.xml ) ");
  // A tag that is never closed gives no pack at all, not an empty one.
  EXPECT_EQ(tTexturePack::LoadFromMemory("<Pack", "Broken.xml"), nullptr);

  // The root element is called P here and still loads, so its name is not what makes a pack.
  auto a = tTexturePack::LoadFromMemory("<P Name=\"a\"/>", "a.xml");
  auto b = tTexturePack::LoadFromMemory("<P Name=\"b\"/>", "b.xml");
  // The sign is the reverse of strcmp: "a" against "b" gives 1. A sort that relies on Compare has
  // to allow for this.
  EXPECT_EQ(a->Compare(*b), 1);
  EXPECT_EQ(b->Compare(*a), -1);
  EXPECT_EQ(a->Compare(*a), 0);
}

}  // namespace
}  // namespace velmor::test
