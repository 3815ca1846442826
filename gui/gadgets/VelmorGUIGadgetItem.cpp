#include "gui/gadgets/VelmorGUIGadgetItem.h"

#include "gui/gadgets/VelmorGUIGadget.h"

int VelmorGUIGadgetItem::Remove() {
  if (Owner && OwnerIndex >= 0 && OwnerIndex < static_cast<int>(Owner->ItemList.size()) &&
      Owner->ItemList[static_cast<std::size_t>(OwnerIndex)].get() == this) {
    // The entry may hold the last reference to this item: keep it until the call ends.
    auto keep = Owner->ItemList[static_cast<std::size_t>(OwnerIndex)];
    Owner->ItemList[static_cast<std::size_t>(OwnerIndex)].reset();
    Owner = nullptr;
    extra.clear();
    return 0;
  }
  Owner = nullptr;
  extra.clear();
  return 0;
}
