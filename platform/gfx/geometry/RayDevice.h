#pragma once
// The Embree device every ray structure of the stand-in is built on (the physics world's ray
// scene, the frozen scene's segment structure): made on first use and kept for the life of the
// process, with one thread (the game casts its rays from the main thread and builds small scenes;
// threads that share a built structure only read it), its errors printed.

#include <embree3/rtcore.h>

namespace platform::gfx {

RTCDevice RayDevice();

}  // namespace platform::gfx
