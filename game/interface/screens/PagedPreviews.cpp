#include "game/interface/screens/PagedPreviews.h"

#include "engine/render/graphics/PictureSize.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/debug/TDebugger.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/system/GadgetLookup.h"

namespace velmor::screens {

void PagedPreviews::Bind(const std::shared_ptr<VelmorInterface>& screen,
                         const std::string& prefix) {
  Set set;
  for (int e = 0; e < EntriesPerPage; ++e) {
    const std::string n = prefix + std::to_string(e + 1);
    set.labels[static_cast<std::size_t>(e)] =
        gui::FindGadget<VelmorGUILabel>(screen, n + "DescriptionLabel");
    set.canvases[static_cast<std::size_t>(e)] =
        gui::FindGadget<VelmorGUICanvas>(screen, n + "PreviewCanvas");
  }
  sets_.push_back(set);
}

int PagedPreviews::SetPageIndex(int page) {
  if (page_ == page) return 0;
  page_ = page;
  return 1;
}

int PagedPreviews::IncreasePageIndex() {
  ++page_;
  if (page_ > MaxPages) {
    page_ = MaxPages;
    return 0;
  }
  return 1;
}

int PagedPreviews::DecreasePageIndex() {
  --page_;
  if (page_ < 1) {
    page_ = 1;
    return 0;
  }
  return 1;
}

void PagedPreviews::SetPreview(int e, const std::shared_ptr<VelmorTexture>& texture) {
  // Without a new picture the old one stays, so no canvas is left showing a released texture.
  if (!texture) return;
  auto& preview = previews_[static_cast<std::size_t>(e)];
  // A picture read again (a slot's screenshot after a new save) comes back as another object of
  // the same loaded file, which the reload has already settled: releasing the old object too
  // would free the file's new picture under the canvas.
  const bool sameFile = preview && preview->FilenameAndPath == texture->FilenameAndPath &&
                        preview->TextureType == texture->TextureType;
  if (preview && preview != texture && !sameFile) preview->Destroy(1, 0);
  preview = texture;
  for (const Set& set : sets_) {
    if (auto canvas = set.canvases[static_cast<std::size_t>(e)].lock()) {
      canvas->SetImage(texture, section_);
    }
  }
}

void PagedPreviews::SetCaption(int e, const std::string& caption) {
  for (const Set& set : sets_) {
    if (auto label = set.labels[static_cast<std::size_t>(e)].lock()) label->SetCaption(caption);
  }
}

void PagedPreviews::ReleasePreviews() {
  for (auto& preview : previews_) {
    if (preview) preview->Destroy(1, 0);
    preview.reset();
  }
}

bool PagedPreviews::PreviewFits(const std::string& file) {
  int width = 0, height = 0;
  if (!velmor::pictures::ReadPictureSize(file, width, height)) return true;
  if (width <= kLargestPreview && height <= kLargestPreview) return true;
  if (refused_.insert(file).second) {
    TDebugger::DebugLog("Preview picture \"" + file + "\" is " + std::to_string(width) + " x " +
                            std::to_string(height) + ", larger than the " +
                            std::to_string(kLargestPreview) + " x " +
                            std::to_string(kLargestPreview) + " a preview may be: not shown",
                        1);
  }
  return false;
}

}  // namespace velmor::screens
