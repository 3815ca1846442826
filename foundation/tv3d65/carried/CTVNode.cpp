/*
 * Remembers the placement and links of a scene node without computing any of them. Each setter
 * writes its arguments as floats under a key for this node's handle, and a getter reads the same
 * key back. Position, rotation, scale and the matrices are independent entries, so setting one
 * does not update another. Movement, turning and parenting calls are likewise recorded as given,
 * and the latest call under a key is the one that stays.
 */
#include "foundation/tv3d65/carried/CTVNode.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
// Shared by creation, access and destruction, which must name the same kind to reach one node.
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Node;
}  // namespace

int CTVNode::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

// Starts with a fresh store entry, whose handle the wrapper then uses in its calls.
std::shared_ptr<CTVNode> CTVNode::Create() {
  return tvsurf::MakeOwned<CTVNode>(gfx::CreateCarried(kKind));
}

int CTVNode::GetIndex() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Index", 1);
  return int(v[0]);
}

int CTVNode::SetPosition(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "Position", x, y, z);
}

int CTVNode::SetRotation(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "Rotation", x, y, z);
}

int CTVNode::SetScale(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "Scale", x, y, z);
}

// Asks for three floats, so indexing 0 to 2 is covered even for a node that was never placed,
// which reads as 0, 0, 0.
cTV_3DVECTOR CTVNode::GetPosition() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Position", 3);
  return {v[0], v[1], v[2]};
}

cTV_3DVECTOR CTVNode::GetRotation() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Rotation", 3);
  return {v[0], v[1], v[2]};
}

// Reads its own entry, filled by SetRotationMatrix; the angles given to SetRotation are not
// converted.
cTV_3DMATRIX CTVNode::GetRotationMatrix() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "RotationMatrix", 16);
  return Matrix(v, 0);
}

cTV_3DMATRIX CTVNode::GetMatrix() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Matrix", 16);
  return Matrix(v, 0);
}

// Records the step in the order forward, up, right. Position keeps what SetPosition gave.
int CTVNode::MoveRelative(float forward, float up, float right) {
  return Store(kKind, WrapperHandle, "MoveRelative", forward, up, right);
}

int CTVNode::RotateX(float angle) {
  return Store(kKind, WrapperHandle, "RotateX", angle);
}

int CTVNode::RotateY(float angle) {
  return Store(kKind, WrapperHandle, "RotateY", angle);
}

int CTVNode::RotateZ(float angle) {
  return Store(kKind, WrapperHandle, "RotateZ", angle);
}

int CTVNode::SetMatrix(const cTV_3DMATRIX& matrix) {
  return Store(kKind, WrapperHandle, "Matrix", matrix);
}

int CTVNode::SetRotationMatrix(const cTV_3DMATRIX& matrix) {
  return Store(kKind, WrapperHandle, "RotationMatrix", matrix);
}

cTV_3DVECTOR CTVNode::GetAbsolutePosition() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "AbsolutePosition", 3);
  return {v[0], v[1], v[2]};
}

cTV_3DMATRIX CTVNode::GetAbsoluteMatrix() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "AbsoluteMatrix", 16);
  return Matrix(v, 0);
}

// The axis is flattened ahead of the scalars: axis 0, 1, 0 with angle 90 and relative 1 is kept as
// 0, 1, 0, 90, 1.
int CTVNode::RotateAxis(const cTV_3DVECTOR& axis, float angle, int relative) {
  return Store(kKind, WrapperHandle, "RotateAxis", axis, angle, relative);
}

int CTVNode::AttachTo(int objectType, int objectIndex, int subIndex) {
  return Store(kKind, WrapperHandle, "AttachTo", objectType, objectIndex, subIndex);
}

int CTVNode::SetParent(int objectType, int objectIndex, int subIndex) {
  return Store(kKind, WrapperHandle, "Parent", objectType, objectIndex, subIndex);
}

// Has a key of its own, so it leaves the three values stored by SetParent alone.
int CTVNode::SetParentEx(int objectType, int objectIndex, int subIndex, int flags) {
  return Store(kKind, WrapperHandle, "ParentEx", objectType, objectIndex, subIndex, flags);
}

int CTVNode::LookAtPoint(const cTV_3DVECTOR& point, int flags) {
  return Store(kKind, WrapperHandle, "LookAtPoint", point, flags);
}

int CTVNode::GetUserData() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "UserData", 1);
  return int(v[0]);
}

// The value is stored as a float, so whole numbers up to 16777216 in size come back exact.
int CTVNode::SetUserData(int value) {
  return Store(kKind, WrapperHandle, "UserData", value);
}

std::string CTVNode::GetTag() {
  return GetText(kKind, WrapperHandle, "Tag");
}

// Stored as text, apart from the numbers, and returns 0 whatever the tag, an empty one included.
int CTVNode::SetTag(const std::string& tag) {
  SetText(kKind, WrapperHandle, "Tag", tag);
  return 0;
}
