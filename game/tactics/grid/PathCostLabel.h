#pragma once
// The floating "Move: nAP" label that the path display puts over the selected walk target, as a
// text overlay of the game's full-screen overlay interface; none while no target is selected.

#include <memory>

class VelmorGUITextOverlay;

namespace velmor::pathdisplay {

std::shared_ptr<VelmorGUITextOverlay> CostLabel();

}  // namespace velmor::pathdisplay
