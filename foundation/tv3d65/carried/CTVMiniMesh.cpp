/*
 * Keeps the settings of a mini-mesh as plain numbers and text in a store outside the object, and
 * draws nothing. Setters flatten their arguments into floats and file them under the object kind,
 * WrapperHandle and a text key; getters ask for a key with a fixed number of floats and rebuild
 * the value from them. Values that belong to one item have the item number worked into the key.
 * Since a setter and its getter meet only through the key and the order of the floats, both sides
 * must change together. Names and tags take a separate text route.
 */
#include "foundation/tv3d65/carried/CTVMiniMesh.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/TVCarriedSupport.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
// Creation, access and destruction all pass this kind beside the handle, so they must agree on it
// to reach the same object.
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::MiniMesh;
}  // namespace

// Works from a handle alone and passes on the result of the destroy call, whereas MeshDestroy uses
// the object's own handle and returns 0.
int CTVMiniMesh::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

// The store entry is created first, because MakeOwned needs its handle to build the wrapper.
std::shared_ptr<CTVMiniMesh> CTVMiniMesh::create() {
  return tvsurf::MakeOwned<CTVMiniMesh>(gfx::CreateCarried(kKind));
}

// Files the three numbers in argument order and builds no geometry: a width of 2, a height of 3
// and centerHeight 1 become 2, 3, 1.
int CTVMiniMesh::CreateBillboard(float width, float height, int centerHeight) {
  std::vector<float> values;
  Put(values, width);
  Put(values, height);
  Put(values, centerHeight);
  // The vector is moved into the call, so nothing may read values after this line.
  gfx::CarriedSet(kKind, WrapperHandle, "CreateBillboard", std::move(values));
  return 1;
}

// The mesh goes in as its handle number, not as a shared pointer, so this entry does not keep the
// mesh alive.
int CTVMiniMesh::CreateFromMesh(const std::shared_ptr<CTVMesh>& mesh, int flags) {
  std::vector<float> values;
  Put(values, HandleOf(mesh));
  Put(values, flags);
  gfx::CarriedSet(kKind, WrapperHandle, "CreateFromMesh", std::move(values));
  return 1;
}

int CTVMiniMesh::Render() {
  return 0;
}

// Drops the result of the destroy call and returns 0. The C++ wrapper itself lives on until its
// last shared pointer goes.
int CTVMiniMesh::MeshDestroy() {
  tvsurf::DestroyCarried(kKind, WrapperHandle);
  return 0;
}

// The count is the first float and the vector data follows, so a reader of this entry has to skip
// one value. The key is separate from the per-item Position keys that GetPosition reads.
int CTVMiniMesh::SetPositionArray(int count, const cTV_3DVECTOR& positions) {
  std::vector<float> values;
  Put(values, count);
  Put(values, positions);
  gfx::CarriedSet(kKind, WrapperHandle, "PositionArray", std::move(values));
  return 1;
}

int CTVMiniMesh::SetRotationArray(int count, const cTV_3DVECTOR& rotations) {
  std::vector<float> values;
  Put(values, count);
  Put(values, rotations);
  gfx::CarriedSet(kKind, WrapperHandle, "RotationArray", std::move(values));
  return 1;
}

int CTVMiniMesh::SetScaleArray(int count, const cTV_3DVECTOR& scales) {
  std::vector<float> values;
  Put(values, count);
  Put(values, scales);
  gfx::CarriedSet(kKind, WrapperHandle, "ScaleArray", std::move(values));
  return 1;
}

// Same layout as the other array setters: the count in front, then the matrix data.
int CTVMiniMesh::SetMatrixArray(int count, const cTV_3DMATRIX& matrices) {
  std::vector<float> values;
  Put(values, count);
  Put(values, matrices);
  gfx::CarriedSet(kKind, WrapperHandle, "MatrixArray", std::move(values));
  return 1;
}

// The argument order is the layout GetFadeOptions unpacks: 1, 10, 50, 0 comes back as enable 1,
// start 10, end 50, flags 0.
int CTVMiniMesh::SetFadeOptions(int enable, float start, float end, int flags) {
  return Store(kKind, WrapperHandle, "FadeOptions", enable, start, end, flags);
}

int CTVMiniMesh::SetTexture(int texture) {
  return Store(kKind, WrapperHandle, "Texture", texture);
}

int CTVMiniMesh::SetMaterial(int material) {
  return Store(kKind, WrapperHandle, "Material", material);
}

// Numbers come back as floats, so the cast restores the int. A texture that was never set reads as
// 0.
int CTVMiniMesh::GetTexture() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Texture", 1);
  return int(v[0]);
}

int CTVMiniMesh::GetMaterial() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Material", 1);
  return int(v[0]);
}

// The item number is part of the key, so items do not overwrite each other: 1, 2, 3 stored for
// item 4 is found by GetPosition(4) and not by GetPosition(5).
int CTVMiniMesh::SetPosition(float x, float y, float z, int item) {
  return Store(kKind, WrapperHandle, Key("Position", {float(item)}), x, y, z);
}

cTV_3DVECTOR CTVMiniMesh::GetPosition(int item) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Position", {float(item)}), 3);
  return {v[0], v[1], v[2]};
}

int CTVMiniMesh::SetScale(float x, float y, float z, int item) {
  return Store(kKind, WrapperHandle, Key("Scale", {float(item)}), x, y, z);
}

cTV_3DVECTOR CTVMiniMesh::GetScale(int item) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Scale", {float(item)}), 3);
  return {v[0], v[1], v[2]};
}

int CTVMiniMesh::SetRotation(float x, float y, float z, int item) {
  return Store(kKind, WrapperHandle, Key("Rotation", {float(item)}), x, y, z);
}

cTV_3DVECTOR CTVMiniMesh::GetRotation(int item) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Rotation", {float(item)}), 3);
  return {v[0], v[1], v[2]};
}

int CTVMiniMesh::SetMatrix(const cTV_3DMATRIX& matrix, int item) {
  return Store(kKind, WrapperHandle, Key("Matrix", {float(item)}), matrix);
}

// Asks for all 16 floats of the 4 by 4 matrix and rebuilds it from offset 0 of the vector.
cTV_3DMATRIX CTVMiniMesh::GetMatrix(int item) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Matrix", {float(item)}), 16);
  return Matrix(v, 0);
}

int CTVMiniMesh::SetMaxMeshCount(int count) {
  return Store(kKind, WrapperHandle, "MaxMeshCount", count);
}

int CTVMiniMesh::SetAlphaTest(int enable, int reference, int flags) {
  return Store(kKind, WrapperHandle, "AlphaTest", enable, reference, flags);
}

int CTVMiniMesh::SetBlendingMode(int mode) {
  return Store(kKind, WrapperHandle, "BlendingMode", mode);
}

int CTVMiniMesh::SetRotationMode(int mode) {
  return Store(kKind, WrapperHandle, "RotationMode", mode);
}

int CTVMiniMesh::SetCullMode(int mode) {
  return Store(kKind, WrapperHandle, "CullMode", mode);
}

int CTVMiniMesh::Enable(int enable) {
  return Store(kKind, WrapperHandle, "Enabled", enable);
}

// The item is stored as a value and not worked into the key, so one entry holds the latest pair:
// 4, 0 followed by 7, 1 leaves 7, 1.
int CTVMiniMesh::EnableMiniMesh(int item, int enable) {
  return Store(kKind, WrapperHandle, "EnableMiniMesh", item, enable);
}

// The count is stored as given, ahead of the flags; the span brings its own length, which need not
// equal it.
int CTVMiniMesh::SetEnableArray(int count, std::span<const std::uint8_t> enabled) {
  std::vector<float> values;
  Put(values, count);
  Put(values, enabled);
  gfx::CarriedSet(kKind, WrapperHandle, "EnableArray", std::move(values));
  return 1;
}

int CTVMiniMesh::SetColor(int color, int item) {
  return Store(kKind, WrapperHandle, Key("Color", {float(item)}), color);
}

// A color travels through a float, which holds whole numbers exactly up to 16777216 in size;
// within that range it reads back unchanged.
int CTVMiniMesh::GetColor(int item) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Color", {float(item)}), 1);
  return int(v[0]);
}

int CTVMiniMesh::SetColorArray(int count, std::span<const int> colors) {
  std::vector<float> values;
  Put(values, count);
  Put(values, colors);
  gfx::CarriedSet(kKind, WrapperHandle, "ColorArray", std::move(values));
  return 1;
}

int CTVMiniMesh::SetColorMode(int mode) {
  return Store(kKind, WrapperHandle, "ColorMode", mode);
}

int CTVMiniMesh::SetGlobalPosition(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "GlobalPosition", x, y, z);
}

int CTVMiniMesh::SetAlphaSort(int enable) {
  return Store(kKind, WrapperHandle, "AlphaSort", enable);
}

int CTVMiniMesh::SetClamping(int enable) {
  return Store(kKind, WrapperHandle, "Clamping", enable);
}

// Only the shader's handle is kept, so the caller must hold the shader for as long as it is
// wanted. The effect pointer is deliberately ignored.
int CTVMiniMesh::SetShader(const void* effect, const std::shared_ptr<CTVShader>& shader) {
  (void)effect;
  return Store(kKind, WrapperHandle, "Shader", HandleOf(shader));
}

// Turns the stored number back into a handle and wraps it, so callers get a shared pointer
// although the store holds only a float.
std::shared_ptr<CTVShader> CTVMiniMesh::GetShader() {
  return WrapEngineHandle<CTVShader>(int(gfx::CarriedGet1(kKind, WrapperHandle, "Shader")));
}

// The layer is the first stored value, not part of the key, so a call for another layer replaces
// this one.
int CTVMiniMesh::SetTextureEx(int layer, int texture) {
  return Store(kKind, WrapperHandle, "TextureEx", layer, texture);
}

int CTVMiniMesh::GetFirstDisabledMiniMesh() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "FirstDisabledMiniMesh", 1);
  return int(v[0]);
}

int CTVMiniMesh::IsMiniMeshEnabled(int item) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("MiniMeshEnabled", {float(item)}), 1);
  return int(v[0]);
}

int CTVMiniMesh::EnableFrustumCulling(int enable) {
  return Store(kKind, WrapperHandle, "EnableFrustumCulling", enable);
}

// The namespace prefix is required: inside this class a plain Duplicate would find the member
// function first and hide the helper.
std::shared_ptr<CTVMiniMesh> CTVMiniMesh::Duplicate(const std::string& name) {
  return WrapEngineHandle<CTVMiniMesh>(tvcarried::Duplicate(kKind, WrapperHandle, name));
}

int CTVMiniMesh::ComputeBoundings() {
  return 0;
}

// All four outputs are overwritten on each call, with zeros if no options were set. The returned 0
// says nothing about whether they were.
int CTVMiniMesh::GetFadeOptions(int& enable, float& start, float& end, int& flags) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "FadeOptions", 4);
  enable = int(v[0]);
  start = v[1];
  end = v[2];
  flags = int(v[3]);
  return 0;
}

// The layout is fixed at four floats: center in 0 to 2, radius in 3.
int CTVMiniMesh::GetBoundingSphere(cTV_3DVECTOR& center, float& radius) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "BoundingSphere", 4);
  center = {v[0], v[1], v[2]};
  radius = v[3];
  return 0;
}

// Six floats, the min corner in 0 to 2 and the max corner in 3 to 5.
int CTVMiniMesh::GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "BoundingBox", 6);
  min = {v[0], v[1], v[2]};
  max = {v[3], v[4], v[5]};
  return 0;
}

cTV_3DVECTOR CTVMiniMesh::GetGlobalPosition() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "GlobalPosition", 3);
  return {v[0], v[1], v[2]};
}

// The indices follow the argument order of SetAlphaTest, so reordering either side would swap the
// reference and the flags.
int CTVMiniMesh::GetAlphaTest(int& enable, int& reference, int& flags) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "AlphaTest", 3);
  enable = int(v[0]);
  reference = int(v[1]);
  flags = int(v[2]);
  return 0;
}

int CTVMiniMesh::GetAlphaBlendingEx(int& enable, int& source, int& destination) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "AlphaBlendingEx", 3);
  enable = int(v[0]);
  source = int(v[1]);
  destination = int(v[2]);
  return 0;
}

std::string CTVMiniMesh::GetTag() {
  return GetText(kKind, WrapperHandle, "Tag");
}

int CTVMiniMesh::GetUserData() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "UserData", 1);
  return int(v[0]);
}

int CTVMiniMesh::SetUserData(int value) {
  return Store(kKind, WrapperHandle, "UserData", value);
}

// Text goes through SetText instead of the float entries, and the result is a fixed 0 rather than
// what Store returns.
int CTVMiniMesh::SetTag(const std::string& tag) {
  SetText(kKind, WrapperHandle, "Tag", tag);
  return 0;
}

int CTVMiniMesh::GetItemTriangleCount(int item) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("ItemTriangleCount", {float(item)}), 1);
  return int(v[0]);
}

int CTVMiniMesh::GetItemVertexCount(int item) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("ItemVertexCount", {float(item)}), 1);
  return int(v[0]);
}

int CTVMiniMesh::SetName(const std::string& name) {
  SetText(kKind, WrapperHandle, "Name", name);
  return 0;
}

std::string CTVMiniMesh::GetName() {
  return GetText(kKind, WrapperHandle, "Name");
}

// Both item and local go into the key, so the two variants of an item's sphere are separate
// entries: item 2 is looked up with 2, 1 or with 2, 0.
int CTVMiniMesh::GetItemBoundingSphere(int item, cTV_3DVECTOR& center, float& radius, int local) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle,
                                         Key("ItemBoundingSphere", {float(item), float(local)}), 4);
  center = {v[0], v[1], v[2]};
  radius = v[3];
  return 0;
}

// Uses the same two-part key as the sphere, with min and max packed as in GetBoundingBox.
int CTVMiniMesh::GetItemBoundingBox(int item, cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("ItemBoundingBox", {float(item), float(local)}), 6);
  min = {v[0], v[1], v[2]};
  max = {v[3], v[4], v[5]};
  return 0;
}
