#pragma once
// A named screen of the GUI. What the game's objects need of it is here: an empty interface made
// by name (the game makes its in-game interface "MainGameGameInterface" so), found again by name,
// and the text overlays added to it. Loading interfaces from XML with their gadgets and scripts
// comes with the GUI.

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"

class VelmorGUIGadget;
class VelmorGUITextOverlay;

class VelmorInterface : public VelmorScriptableObject {
 public:
  std::string Name;
  // The overlays added to the interface, oldest first.
  std::vector<std::shared_ptr<VelmorGUITextOverlay>> TextOverlays;

  // A new empty interface of that name, registered so that FindByName finds it (a newer one of
  // the same name takes its place).
  static std::shared_ptr<VelmorInterface> create(const std::string& name);
  // The registered interface of that name, or null.
  static std::shared_ptr<VelmorInterface> FindByName(const std::string& name);

  // A new overlay showing the text, at (x, y) until its 3D point places it.
  std::shared_ptr<VelmorGUITextOverlay> AddTextOverlay(
      const std::string& text, int x, int y, const std::shared_ptr<VelmorGUIGadget>& parent,
      int flag);
  // Forgets overlays that were destroyed.
  int RemoveDestroyedOverlays();
};
