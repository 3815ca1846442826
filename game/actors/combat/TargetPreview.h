#pragma once
// What the player is told while the mouse rests on a target in attack mode: the floating text over
// the target gives the chance to hit as the attack will roll against it ("73%"), and the action
// preview the attack's point cost, or why the target cannot be attacked (too few points, out of
// range, no line of sight). Hiding takes both away again.

class VelmorActor;

namespace velmor::combat {

// The attacker is the selected soldier; nothing when there is none or it is the target.
int ShowAttackPreview(VelmorActor& attacker, VelmorActor& target);
int HideAttackPreview(VelmorActor& target);

}  // namespace velmor::combat
