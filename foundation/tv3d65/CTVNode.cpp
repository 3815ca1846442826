/*
 * Keeps a node's transform, parent link, tag and user data in named gfx slots, reached through
 * kKind and WrapperHandle. Setters pack floats in a fixed order and return a fixed 0; getters ask
 * for a set number of floats and unpack them by index. The code only moves values: it does no
 * vector or matrix arithmetic and derives no slot from another. Position, rotation and the
 * matrices are therefore separate entries as far as these methods go, and a change to one is not
 * carried over to the rest here.
 */
#include "foundation/tv3d65/CTVNode.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Node;
}  // namespace

// Takes the handle as an argument, so no CTVNode object is needed to end the gfx object.
int CTVNode::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVNode> CTVNode::Create() {
  // The order is fixed by the data: the handle must exist before MakeOwned can build a wrapper
  // around it.
  return tvsurf::MakeOwned<CTVNode>(gfx::CreateCarried(kKind));
}

int CTVNode::GetIndex() {
  // No method in this class writes Index, so the number comes wholly from the gfx layer.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Index", 1);
  return int(v[0]);
}

int CTVNode::SetPosition(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "Position", std::move(values));
  return 0;
}

// The angles are stored as given, without wrapping: 370 goes in as 370, not as 10.
int CTVNode::SetRotation(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "Rotation", std::move(values));
  return 0;
}

int CTVNode::SetScale(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "Scale", std::move(values));
  return 0;
}

cTV_3DVECTOR CTVNode::GetPosition() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Position", 3);
  return {v[0], v[1], v[2]};
}

cTV_3DVECTOR CTVNode::GetRotation() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Rotation", 3);
  return {v[0], v[1], v[2]};
}

// Asks for the matrix that SetRotationMatrix stores, not for one built from the angles given to
// SetRotation.
cTV_3DMATRIX CTVNode::GetRotationMatrix() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "RotationMatrix", 16);
  return Matrix(v, 0);
}

cTV_3DMATRIX CTVNode::GetMatrix() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Matrix", 16);
  return Matrix(v, 0);
}

// Forward comes first and right last, which differs from the x, y, z order of SetPosition. The
// step is passed on as it is; this method does not read Position or add to it.
int CTVNode::MoveRelative(float forward, float up, float right) {
  std::vector<float> values;
  Put(values, forward);
  Put(values, up);
  Put(values, right);
  gfx::CarriedSet(kKind, WrapperHandle, "MoveRelative", std::move(values));
  return 0;
}

// Each call sends just its own angle. After RotateX(10) and RotateX(20) the last value sent is 20,
// as no sum is formed here.
int CTVNode::RotateX(float angle) {
  std::vector<float> values;
  Put(values, angle);
  gfx::CarriedSet(kKind, WrapperHandle, "RotateX", std::move(values));
  return 0;
}

int CTVNode::RotateY(float angle) {
  std::vector<float> values;
  Put(values, angle);
  gfx::CarriedSet(kKind, WrapperHandle, "RotateY", std::move(values));
  return 0;
}

int CTVNode::RotateZ(float angle) {
  std::vector<float> values;
  Put(values, angle);
  gfx::CarriedSet(kKind, WrapperHandle, "RotateZ", std::move(values));
  return 0;
}

// Must stay paired with GetMatrix on the name Matrix; RotationMatrix is a different slot.
int CTVNode::SetMatrix(const cTV_3DMATRIX& matrix) {
  std::vector<float> values;
  Put(values, matrix);
  gfx::CarriedSet(kKind, WrapperHandle, "Matrix", std::move(values));
  return 0;
}

int CTVNode::SetRotationMatrix(const cTV_3DMATRIX& matrix) {
  std::vector<float> values;
  Put(values, matrix);
  gfx::CarriedSet(kKind, WrapperHandle, "RotationMatrix", std::move(values));
  return 0;
}

// The absolute values have getters but no setters in this class, and no parent chain is walked
// here to work them out.
cTV_3DVECTOR CTVNode::GetAbsolutePosition() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "AbsolutePosition", 3);
  return {v[0], v[1], v[2]};
}

cTV_3DMATRIX CTVNode::GetAbsoluteMatrix() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "AbsoluteMatrix", 16);
  return Matrix(v, 0);
}

// The axis is packed first, then angle and relative. It is not brought to unit length on the way.
int CTVNode::RotateAxis(const cTV_3DVECTOR& axis, float angle, int relative) {
  std::vector<float> values;
  Put(values, axis);
  Put(values, angle);
  Put(values, relative);
  gfx::CarriedSet(kKind, WrapperHandle, "RotateAxis", std::move(values));
  return 0;
}

int CTVNode::AttachTo(int objectType, int objectIndex, int subIndex) {
  std::vector<float> values;
  Put(values, objectType);
  Put(values, objectIndex);
  Put(values, subIndex);
  gfx::CarriedSet(kKind, WrapperHandle, "AttachTo", std::move(values));
  return 0;
}

// The parent is named by three numbers and not by a pointer, so this call holds no reference that
// would keep the parent alive.
int CTVNode::SetParent(int objectType, int objectIndex, int subIndex) {
  std::vector<float> values;
  Put(values, objectType);
  Put(values, objectIndex);
  Put(values, subIndex);
  gfx::CarriedSet(kKind, WrapperHandle, "Parent", std::move(values));
  return 0;
}

// Writes ParentEx, not Parent, so the two calls do not replace each other's values here.
int CTVNode::SetParentEx(int objectType, int objectIndex, int subIndex, int flags) {
  std::vector<float> values;
  Put(values, objectType);
  Put(values, objectIndex);
  Put(values, subIndex);
  Put(values, flags);
  gfx::CarriedSet(kKind, WrapperHandle, "ParentEx", std::move(values));
  return 0;
}

// Stores the target point itself; no rotation is computed from it in this method.
int CTVNode::LookAtPoint(const cTV_3DVECTOR& point, int flags) {
  std::vector<float> values;
  Put(values, point);
  Put(values, flags);
  gfx::CarriedSet(kKind, WrapperHandle, "LookAtPoint", std::move(values));
  return 0;
}

int CTVNode::GetUserData() {
  // A single float carries the int, so whole numbers up to 16777216 in size come through the float
  // type exactly.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "UserData", 1);
  return int(v[0]);
}

int CTVNode::SetUserData(int value) {
  std::vector<float> values;
  Put(values, value);
  gfx::CarriedSet(kKind, WrapperHandle, "UserData", std::move(values));
  return 0;
}

std::string CTVNode::GetTag() {
  return GetText(kKind, WrapperHandle, "Tag");
}

int CTVNode::SetTag(const std::string& tag) {
  SetText(kKind, WrapperHandle, "Tag", tag);
  return 0;
}
