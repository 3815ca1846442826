#pragma once
// What the save-game and mod pages share: entries shown five at a time on numbered pages (entry e
// of page p stands for item (p - 1) x 5 + e, so items run from 1 to 100), a preview canvas and a
// description label per entry, in every set of pages that shows the same entries.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/system/qnGUISystem.h"

class VelmorGUICanvas;
class VelmorGUILabel;
class VelmorInterface;
class VelmorTexture;

namespace velmor::screens {

class PagedPreviews {
 public:
  static constexpr int MaxPages = 20;
  static constexpr int EntriesPerPage = 5;

  // Finds the labels prefix + "1DescriptionLabel" .. "5DescriptionLabel" and the canvases
  // prefix + "1PreviewCanvas" .. "5PreviewCanvas" on the screen as one more set; a screen without
  // them adds a set of empty entries.
  void Bind(const std::shared_ptr<VelmorInterface>& screen, const std::string& prefix);
  void Unbind() { sets_.clear(); }

  int SetPageIndex(int page);
  int GetPageIndex() const { return page_; }
  int IncreasePageIndex();
  int DecreasePageIndex();
  // The item that entry (1 to 5) of the current page stands for.
  int ItemOf(int entry) const { return (page_ - 1) * EntriesPerPage + entry; }

  // Entry e's preview (0-based): the old texture is released and the new one shown in every set;
  // a null texture keeps the old one and the canvases' pictures.
  void SetPreview(int e, const std::shared_ptr<VelmorTexture>& texture);
  void SetCaption(int e, const std::string& caption);
  // Releases the five preview textures.
  void ReleasePreviews();

  // Whether the picture may be loaded as a preview: saved games and mods are shared, and a
  // picture is kept whole as pixels though it is shown 128 wide. One larger than kLargestPreview
  // a side is refused, said once in the serious-error log; a picture whose size cannot be told is
  // left to the loader.
  bool PreviewFits(const std::string& file);
  // The game writes its previews 128 x 128; this leaves room for a mod's full-screen shot.
  static constexpr int kLargestPreview = 2048;

  int Initialized = 0;

 private:
  struct Set {
    std::array<std::weak_ptr<VelmorGUILabel>, EntriesPerPage> labels;
    std::array<std::weak_ptr<VelmorGUICanvas>, EntriesPerPage> canvases;
  };
  std::vector<Set> sets_;
  std::set<std::string> refused_;
  std::array<std::shared_ptr<VelmorTexture>, EntriesPerPage> previews_;
  std::shared_ptr<qnUVSection> section_ =
      std::make_shared<qnUVSection>(qnUVSection{0.0f, 0.0f, 1.0f, 1.0f, 128, 128});
  int page_ = 0;
};

}  // namespace velmor::screens
