/*
 * Stands for a path of nodes by keeping a node counter and the given settings in the outside
 * store. Queries look up an entry keyed by their arguments and do no spline or speed arithmetic,
 * so an entry that was never stored reads as zero.
 */
#include "foundation/tv3d65/carried/CTVPath.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/TVCarriedSupport.h"
#include "foundation/tv3d65/core/CTVCamera.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Path;
}  // namespace

int CTVPath::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVPath> CTVPath::create() {
  return tvsurf::MakeOwned<CTVPath>(gfx::CreateCarried(kKind));
}

// Returns the count before the addition, which is the new node's zero-based index: the first call
// gives 0, the second 1, and GetNodeCount then gives 2.
int CTVPath::AddPathNode(const cTV_3DVECTOR& position) {
  (void)position;
  int index = int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
  // The braces build a float vector, and the cast is needed because they reject a narrowing int.
  gfx::CarriedSet(kKind, WrapperHandle, "__items", {float(index + 1)});
  return index;
}

int CTVPath::GetNodeCount() {
  return int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
}

cTV_3DVECTOR CTVPath::GetNode(int node) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Node", {float(node)}), 3);
  return {v[0], v[1], v[2]};
}

float CTVPath::GetNodeID(float position) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("NodeID", {float(position)}), 1);
  return v[0];
}

cTV_3DVECTOR CTVPath::GetSplinePoint(float position) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("SplinePoint", {float(position)}), 3);
  return {v[0], v[1], v[2]};
}

// Node and position share one entry, so the latest move replaces the previous one.
int CTVPath::MoveNode(int node, const cTV_3DVECTOR& position) {
  return Store(kKind, WrapperHandle, "MoveNode", node, position);
}

int CTVPath::ResetPath() {
  return 0;
}

int CTVPath::SetPathType(int type) {
  return Store(kKind, WrapperHandle, "PathType", type);
}

int CTVPath::MovePath(const cTV_3DVECTOR& offset) {
  return Store(kKind, WrapperHandle, "MovePath", offset);
}

int CTVPath::GetPathType() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "PathType", 1);
  return int(v[0]);
}

int CTVPath::EnableLooping(int enable) {
  return Store(kKind, WrapperHandle, "EnableLooping", enable);
}

// Releases the store entry that the counter and settings hang on, so it belongs after the last
// use.
int CTVPath::Destroy() {
  tvsurf::DestroyCarried(kKind, WrapperHandle);
  return 0;
}

int CTVPath::Save(const std::string& file) {
  SetText(kKind, WrapperHandle, "Save", file);
  return 0;
}

int CTVPath::Load(const std::string& file) {
  SetText(kKind, WrapperHandle, "Load", file);
  return 0;  // no such files or devices here
}

// Stores the camera's handle number, which neither moves the camera nor keeps it alive.
int CTVPath::CameraSpline(const std::shared_ptr<CTVCamera>& camera, float position,
                          float lookAhead) {
  return Store(kKind, WrapperHandle, "CameraSpline", HandleOf(camera), position, lookAhead);
}

// All three inputs form the key, so a change in any of them looks up a different entry.
float CTVPath::GetConstantSpeedAdvance(float position, float speed, float elapsed) {
  std::vector<float> v = gfx::CarriedGet(
      kKind, WrapperHandle,
      Key("ConstantSpeedAdvance", {float(position), float(speed), float(elapsed)}), 1);
  return v[0];
}
