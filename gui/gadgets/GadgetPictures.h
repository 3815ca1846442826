#pragma once
// What the picture-drawing gadget kinds share: loading a texture by the interface file's texture
// type, reading and writing a texture section under an attribute prefix, drawing a section of a
// texture plain or greyed, releasing a texture, and the rectangular hotspot whose click only posts
// a gadget-action event (canvases, bars, image maps, inventory slots). The click sound is in
// GadgetSkin.h.

#include <memory>
#include <string>

class VelmorGUIGadget;
class VelmorGUIHotspot;
class VelmorTexture;
struct qnUVSection;
typedef struct _xmlNode xmlNode;

namespace velmor::gui {

// The loaders by texture type: 0 (with an alpha channel when `alpha`, else without) and 5 with an
// alpha channel, 1 bump (20.0), 2 DUDV, 3 volume, 4 cube. None for an empty name or another type,
// and none for a picture larger than kLargestPicture a side (said in the serious-error log, with
// the interface file being read).
std::shared_ptr<VelmorTexture> LoadPictureByType(int type, const std::string& image, bool alpha);
// Interfaces come with mods, and a picture is kept whole as pixels (a 16384 x 16384 one is a
// gigabyte, for a bar a few hundred pixels wide): the game's own are at most 1024 a side.
inline constexpr int kLargestPicture = 4096;
// prefix + "SectionU1" ... "SectionHeight".
std::shared_ptr<qnUVSection> ReadSection(const xmlNode* element, const std::string& prefix);
void WriteSection(xmlNode* element, const std::string& prefix,
                  const std::shared_ptr<qnUVSection>& section);
// A section of the texture over (x1, y1)-(x2, y2), turned by `angle` degrees when not 0; a missing
// section draws the whole texture; nothing without a texture.
void DrawPicture(const std::shared_ptr<VelmorTexture>& texture,
                 const std::shared_ptr<qnUVSection>& section, float angle, float x1, float y1,
                 float x2, float y2, int c1, int c2, int c3, int c4, bool disabled);
// Untinted, not turned.
void DrawPicture(const std::shared_ptr<VelmorTexture>& texture,
                 const std::shared_ptr<qnUVSection>& section, float x1, float y1, float x2,
                 float y2, bool disabled);
void ReleaseTexture(std::shared_ptr<VelmorTexture>& texture);
// A rectangular hotspot over the whole gadget, at its layer, whose click posts a gadget action.
std::shared_ptr<VelmorGUIHotspot> ClickHotspot(VelmorGUIGadget* gadget, const std::string& name);
// Switches alpha writing / bilinear filtering between two Begin2D/End2D brackets (End2D, the
// switch, Begin2D); nothing without a graphics engine and its low-level GUI.
void SetAlphaWriting(bool on);
void SetBilinearFiltering(bool on);

}  // namespace velmor::gui
