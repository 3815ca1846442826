#pragma once
// One entry of an item-holding gadget (select button, list box, text area): a caption, a selection
// flag and whatever text its creator attaches. Items are made only by the owner gadget's
// AddGadgetItem and InsertGadgetItem; scripts hold them by handle.

#include <string>

#include "engine/objects/VelmorScriptableObject.h"

class VelmorGUIGadget;

class VelmorGUIGadgetItem : public VelmorScriptableObject {
 public:
  std::string Caption;
  int selected = 0;
  std::string extra;
  VelmorGUIGadget* Owner = nullptr;
  int OwnerIndex = 0;
  // Given at creation and stored only.
  std::string OnSelectEventName;

  // Empties the owner's entry at OwnerIndex (the array keeps its length) and forgets the owner.
  int Remove();
  int Destroy() override { return VelmorScriptableObject::Destroy(); }
  int MakeSelected() {
    selected = 1;
    return 0;
  }
  int Deselect() {
    selected = 0;
    return 0;
  }
  int ToggleSelected() {
    selected = 1 - selected;
    return 0;
  }
  // Nothing in the game calls it; it completes the class's operations.
  int IsSelected() const { return selected; }
  // Orders items by caption.
  int Compare(const VelmorGUIGadgetItem& other) const { return Caption.compare(other.Caption); }
};
