/*
 * Fills the entries of two mod pages from the list of available mods, through one shared
 * PagedPreviews that both pages are bound to. BindPages connects the screens. The page index
 * functions here call neither UpdatePreviews nor UpdateCaptions, so a script that turns the page
 * asks for those itself. While nothing has been initialized, UpdatePreviews hands over to
 * Initialize.
 */
#include "game/interface/screens/VelmorModHandler.h"

#include <string>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "game/interface/screens/PagedPreviews.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorAvailableMod.h"

namespace {

velmor::screens::PagedPreviews& Pages() {
  static velmor::screens::PagedPreviews pages;
  return pages;
}

const velmor::ClassStateReset kModState("VelmorModHandler", velmor::StateLayer::Screens,
                                        [] { Pages() = velmor::screens::PagedPreviews{}; });

std::shared_ptr<VelmorTexture> Load(const std::string& file) {
  const auto& engine = VelmorGame::GraphicsEngine;
  return engine ? engine->LoadTexture(file, file) : nullptr;
}

// Item n's preview picture: the mod's, or black where the list has no such mod.
std::shared_ptr<VelmorTexture> Preview(int n) {
  const std::shared_ptr<VelmorAvailableMod> mod = VelmorAvailableMod::GetByIndex(n);
  const std::string preview = mod ? mod->GetPreviewScreenFilename() : "";
  // Black also stands in for a mod that names no preview and for a file PreviewFits turns down.
  // The empty name is tested first, so PreviewFits is not asked about it.
  return Load(!preview.empty() && Pages().PreviewFits(preview) ? preview
                                                               : "Textures/Essential/Black.png");
}

}  // namespace

int VelmorModHandler::BindPages(const std::shared_ptr<VelmorInterface>& modPage,
                                const std::shared_ptr<VelmorInterface>& inGameModPage) {
  // The old bindings go first, so that binding again replaces them and does not add to them.
  Pages().Unbind();
  Pages().Bind(modPage, "Mod");
  Pages().Bind(inGameModPage, "Mod");
  return 0;
}

int VelmorModHandler::SetPageIndex(int page) {
  return Pages().SetPageIndex(page);
}
int VelmorModHandler::GetPageIndex() {
  return Pages().GetPageIndex();
}
int VelmorModHandler::IncreasePageIndex() {
  return Pages().IncreasePageIndex();
}
int VelmorModHandler::DecreasePageIndex() {
  return Pages().DecreasePageIndex();
}

int VelmorModHandler::Initialize() {
  for (int e = 0; e < velmor::screens::PagedPreviews::EntriesPerPage; ++e) {
    // Entries count from 0 and mods from 1: entry 0 takes mod 1. An entry without a mod is left
    // untouched here, whereas UpdatePreviews gives it the black picture.
    if (VelmorAvailableMod::GetByIndex(e + 1)) Pages().SetPreview(e, Preview(e + 1));
  }
  Pages().Initialized = 1;
  return 0;
}

int VelmorModHandler::Shutdown() {
  Pages().ReleasePreviews();
  return 0;
}

int VelmorModHandler::UpdatePreviews() {
  if (Pages().Initialized == 0) return Initialize();
  for (int e = 0; e < velmor::screens::PagedPreviews::EntriesPerPage; ++e) {
    Pages().SetPreview(e, Preview(Pages().ItemOf(e + 1)));
  }
  return 0;
}

int VelmorModHandler::UpdateCaptions() {
  for (int e = 0; e < velmor::screens::PagedPreviews::EntriesPerPage; ++e) {
    const std::shared_ptr<VelmorAvailableMod> mod =
        VelmorAvailableMod::GetByIndex(Pages().ItemOf(e + 1));
    Pages().SetCaption(e, mod ? mod->GetTitle() : "No Mod Available");
  }
  return 0;
}
