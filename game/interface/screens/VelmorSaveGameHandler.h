#pragma once
// The save and load pages' entries: five saved-game slots a page, each with its screenshot and a
// description read from the slot's folder (data folder + "Saves/Save" + N), written to the save
// page, the load page and the in-game load page alike. The page scripts drive it through the
// "VelmorSaveGame_" functions; saving and deleting act on the slot the script chose.

#include <memory>

class VelmorInterface;

class VelmorSaveGameHandler {
 public:
  VelmorSaveGameHandler() = delete;

  // Binds the entries of the save, load and in-game load pages (game shell, at start-up).
  static int BindPages(const std::shared_ptr<VelmorInterface>& savePage,
                       const std::shared_ptr<VelmorInterface>& loadPage,
                       const std::shared_ptr<VelmorInterface>& inGameLoadPage);

  static int SetPageIndex(int page);
  static int GetPageIndex();
  static int IncreasePageIndex();
  static int DecreasePageIndex();
  static int Initialize();
  static int Shutdown();
  static int UpdatePreviews();
  static int UpdateCaptions();

  static int SetGameToDelete(int entry);
  static int SetGameToSave(int entry);
  static int DeleteGame();
  static int SaveGame();

  static int GetGameToDelete();
  static int GetGameToSave();
};
