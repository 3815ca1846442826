#pragma once
// What the player is told while the mouse rests on a target in attack mode: the floating text over
// the target gives the chance to hit as the attack will roll against it ("73%"), and the action
// preview the attack's point cost, or why the target cannot be attacked (too few points, out of
// range, no line of sight). The soldiers' and the entities' hover controls reach the preview panel
// through the order preview's hooks; installing fills them all with the panel's own displays.

namespace velmor::combat {

// Connects the order preview's hooks to the HUD's action preview panel.
void InstallOrderPreview();

}  // namespace velmor::combat
