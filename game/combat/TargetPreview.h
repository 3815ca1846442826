#pragma once
// What the player is told over a target while the mouse rests on it in attack mode: the floating
// text over the target gives the chance to hit as the attack will roll against it ("73%"). The
// action preview panel beside it, with the attack's point cost or why the target cannot be
// attacked, is the screens' (game/interface/OrderPreviewPanel.h), which show this text with it.

#include <memory>

class VelmorActor;

namespace velmor::combat {

// The selected soldier's chance against the target, over the target; nothing without a selected
// soldier or when he is the target.
void ShowChanceOfSelected(const std::shared_ptr<VelmorActor>& target);

}  // namespace velmor::combat
