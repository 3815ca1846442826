#pragma once
// The mod pages' entries: five available mods a page, each with its preview picture and its title,
// written to the menu's mod page and the in-game one alike. The page scripts drive it through the
// "VelmorMod_" functions.

#include <memory>

class VelmorInterface;

class VelmorModHandler {
 public:
  VelmorModHandler() = delete;

  // Binds the entries of the mod page and the in-game mod page (game shell, at start-up).
  static int BindPages(const std::shared_ptr<VelmorInterface>& modPage,
                       const std::shared_ptr<VelmorInterface>& inGameModPage);

  static int SetPageIndex(int page);
  static int GetPageIndex();
  static int IncreasePageIndex();
  static int DecreasePageIndex();
  static int Initialize();
  static int Shutdown();
  static int UpdatePreviews();
  static int UpdateCaptions();
};
