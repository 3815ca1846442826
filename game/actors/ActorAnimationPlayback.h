#pragma once
// How a soldier's one-shot animations are played on its two models, shared by the animation
// choices and the stance changed at once.

class VelmorActor;

namespace actor_animation {

// Blends (or, instantly, switches) both models to the category's animation and plays it once to
// its end at `speed`.
void PlayOnce(VelmorActor& actor, int category, float speed, bool instant = false);

}  // namespace actor_animation
