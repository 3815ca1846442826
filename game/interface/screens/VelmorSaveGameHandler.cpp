/*
 * Shows saved-game slots on three bound pages and saves to or deletes the slot a script has
 * chosen. Previews and captions are read from each slot's folder, whose path comes from
 * SlotFolder, so an interrupted save is settled before its files are looked at. Saving and
 * deleting take two steps: SetGameToSave or SetGameToDelete records a slot, then SaveGame or
 * DeleteGame acts on it. Neither of these refreshes the pages; UpdatePreviews and UpdateCaptions
 * do that.
 */
#include "game/interface/screens/VelmorSaveGameHandler.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/screens/PagedPreviews.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/saves/VelmorSaveSlot.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

struct Handler {
  velmor::screens::PagedPreviews pages;
  // Slot numbers, not entries of a page. 0 means nothing chosen: InRange starts at 1, so
  // DeleteGame and SaveGame then do nothing.
  int toDelete = 0;
  int toSave = 0;
};

Handler& State() {
  static Handler handler;
  return handler;
}

const velmor::ClassStateReset kSaveGameState("VelmorSaveGameHandler", velmor::StateLayer::Screens,
                                             [] { State() = Handler{}; });

constexpr const char* kBlack = "Textures/Essential/Black.png";

std::string SavesFolder() {
  return velmor::saves::SavesFolder("", VelmorGame::DataFolder);
}

// The slot's folder, after whatever an interrupted save left there has been settled.
std::string SlotFolder(int slot) {
  velmor::saves::Recover(SavesFolder(), slot);
  return velmor::saves::SlotFolder(SavesFolder(), slot);
}

bool IsFile(const std::string& path) {
  // With the error code this overload does not throw: a path that cannot be examined simply counts
  // as no file.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool InRange(int slot) {
  return slot >= 1 && slot <= velmor::screens::PagedPreviews::MaxPages *
                                  velmor::screens::PagedPreviews::EntriesPerPage;
}

std::shared_ptr<VelmorTexture> Load(const std::string& file, bool reload) {
  const auto& engine = VelmorGame::GraphicsEngine;
  if (!engine) return nullptr;
  // LoadTexture serves pictures that stay the same; ReloadTexture is for a file whose content may
  // have changed under the same name.
  return reload ? engine->ReloadTexture(file, file) : engine->LoadTexture(file, file);
}

// A slot's screenshot, or black where it is too large to be a preview.
std::shared_ptr<VelmorTexture> LoadShot(const std::string& shot, bool reload) {
  // The black picture is never reloaded, even when reload is set, as no save overwrites it.
  return State().pages.PreviewFits(shot) ? Load(shot, reload) : Load(kBlack, false);
}

}  // namespace

int VelmorSaveGameHandler::BindPages(const std::shared_ptr<VelmorInterface>& savePage,
                                     const std::shared_ptr<VelmorInterface>& loadPage,
                                     const std::shared_ptr<VelmorInterface>& inGameLoadPage) {
  auto& pages = State().pages;
  pages.Unbind();
  pages.Bind(savePage, "Game");
  pages.Bind(loadPage, "Game");
  pages.Bind(inGameLoadPage, "Game");
  return 0;
}

int VelmorSaveGameHandler::SetPageIndex(int page) {
  return State().pages.SetPageIndex(page);
}
int VelmorSaveGameHandler::GetPageIndex() {
  return State().pages.GetPageIndex();
}
int VelmorSaveGameHandler::IncreasePageIndex() {
  return State().pages.IncreasePageIndex();
}
int VelmorSaveGameHandler::DecreasePageIndex() {
  return State().pages.DecreasePageIndex();
}

int VelmorSaveGameHandler::Initialize() {
  const std::string saves = SavesFolder();
  std::error_code ec;
  // Creates the last folder of the path only, so its parent must exist. A failure is not reported:
  // the slots then have no screenshots to find.
  if (!std::filesystem::is_directory(saves, ec)) std::filesystem::create_directory(saves, ec);
  for (int e = 0; e < velmor::screens::PagedPreviews::EntriesPerPage; ++e) {
    const std::string shot = SlotFolder(e + 1) + "Screenshot.png";
    // A slot without a screenshot leaves its entry untouched on this first fill; UpdatePreviews
    // sets such an entry to black.
    if (IsFile(shot)) State().pages.SetPreview(e, LoadShot(shot, false));
  }
  State().pages.Initialized = 1;
  return 0;
}

int VelmorSaveGameHandler::Shutdown() {
  State().pages.ReleasePreviews();
  return 0;
}

int VelmorSaveGameHandler::UpdatePreviews() {
  auto& pages = State().pages;
  if (pages.Initialized == 0) return Initialize();
  for (int e = 0; e < velmor::screens::PagedPreviews::EntriesPerPage; ++e) {
    const int slot = pages.ItemOf(e + 1);
    const std::string shot = SlotFolder(slot) + "Screenshot.png";
    if (InRange(slot) && IsFile(shot)) {
      // A screenshot overwritten by a new save is read again.
      std::shared_ptr<VelmorTexture> texture = LoadShot(shot, true);
      // A null texture gets one more attempt; if that gives null too, the entry is set to null and
      // not to black.
      if (!texture) texture = LoadShot(shot, true);
      pages.SetPreview(e, texture);
    } else {
      pages.SetPreview(e, Load(kBlack, false));
    }
  }
  return 0;
}

int VelmorSaveGameHandler::UpdateCaptions() {
  auto& pages = State().pages;
  for (int e = 0; e < velmor::screens::PagedPreviews::EntriesPerPage; ++e) {
    const int slot = pages.ItemOf(e + 1);
    const std::string description = SlotFolder(slot) + "Description.xml";
    // This caption stays when the slot is out of range, has no description file or has one that
    // does not parse. Otherwise Time "10:15", Date "Monday" and MissionName "Harbour" give "10:15
    // / Monday - Harbour".
    std::string caption = "No Save Game Available";
    if (InRange(slot) && IsFile(description)) {
      if (const velmor::XmlDocument doc = velmor::datafiles::ParseXml(description)) {
        const xmlNode* root = doc.Root();
        caption = velmor::xml::Attribute(root, "Time") + " / " +
                  velmor::xml::Attribute(root, "Date") + " - " +
                  velmor::xml::Attribute(root, "MissionName");
      }
    }
    pages.SetCaption(e, caption);
  }
  return 0;
}

int VelmorSaveGameHandler::SetGameToDelete(int entry) {
  // The entry, counted from 1 on the current page, becomes a slot number at once, so turning the
  // page afterwards does not change which game is deleted.
  State().toDelete = State().pages.ItemOf(entry);
  return 0;
}

int VelmorSaveGameHandler::SetGameToSave(int entry) {
  State().toSave = State().pages.ItemOf(entry);
  return 0;
}

int VelmorSaveGameHandler::GetGameToDelete() {
  return State().toDelete;
}
int VelmorSaveGameHandler::GetGameToSave() {
  return State().toSave;
}

int VelmorSaveGameHandler::DeleteGame() {
  const int slot = State().toDelete;
  // The chosen slot is not cleared after the deletion: a second call acts on the same slot until
  // SetGameToDelete picks another.
  if (!InRange(slot)) return 0;
  velmor::saves::DeleteSlot(SavesFolder(), slot);
  return 0;
}

int VelmorSaveGameHandler::SaveGame() {
  const int slot = State().toSave;
  if (!InRange(slot)) return 0;
  VelmorInterfaceManager::HideAndDisableMainGameInGameMenuInterface(1);
  // 0 means the save succeeded. The result only picks the message below: the HUD is enabled and
  // the game resumed after a failure as well, and SaveGame itself returns 0 either way.
  const int saved = VelmorGame::Save(slot, "");
  if (const auto& hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD)) {
    hud->Enable(1);
  }
  VelmorGame::Resume();
  VelmorHUD::SetToActor(VelmorGame::SelectedActor());
  // The one message the player gets of this save: Save shows none and logs why it failed.
  VelmorFadingMessage::Display(saved == 0 ? "Game Saved" : VelmorGame::kSaveFailedMessage);
  return 0;
}
