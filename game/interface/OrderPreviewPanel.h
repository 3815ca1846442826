#pragma once
// The HUD's action preview panel as the soldiers' and the entities' hover controls reach it: the
// order preview's hooks (VelmorOrderPreview), each filled with the panel's own display; over a
// soldier the attack's displays show the selected soldier's chance to hit over him as well
// (combat/TargetPreview.h).

namespace velmor {

// Connects the order preview's hooks to the panel; when the standard screens are loaded.
void InstallOrderPreviewPanel();

}  // namespace velmor
