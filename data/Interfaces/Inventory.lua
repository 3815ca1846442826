-- The inventory screen. Items are dragged between its slots by the slots themselves; closing it
-- puts what it shows back into the inventories.

function InventoryInterface_CloseButton_OnAction()
  VelmorGame_CloseInventory()
end
