/*
 * Turns calls on a mini mesh into writes and reads of named slots that the gfx layer holds for one
 * object, picked out by kKind and WrapperHandle. A setter packs its arguments into a list of
 * floats in a fixed order and passes it to CarriedSet. A getter asks CarriedGet for a number of
 * floats under a name and unpacks them by index. A setter and its getter agree only while the
 * name, the key arguments and the order of values are the same on both sides. Values that belong
 * to a single item use a key built from a base name and the item number.
 */
#include "foundation/tv3d65/CTVMiniMesh.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/CTVMesh.h"
#include "foundation/tv3d65/CTVShader.h"
#include "foundation/tv3d65/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
// Goes with the handle in the slot calls, so a handle made for this kind must be used with this
// kind. The unnamed namespace keeps the constant private to this .cpp, which lets CTVNode.cpp and
// CTVAI.cpp use the same name for other kinds.
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::MiniMesh;
}  // namespace

// Static, so it works from a bare handle with no wrapper object at hand. It passes on the result
// of DestroyCarried, which MeshDestroy drops.
int CTVMiniMesh::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVMiniMesh> CTVMiniMesh::create() {
  // CreateCarried has to run first, because the handle it returns is what MakeOwned builds the
  // wrapper from.
  return tvsurf::MakeOwned<CTVMiniMesh>(gfx::CreateCarried(kKind));
}

// The result is a fixed 1, as in CreateFromMesh and the whole-array setters; the other setters
// return a fixed 0. Neither number tells whether CarriedSet took the values.
int CTVMiniMesh::CreateBillboard(float width, float height, int centerHeight) {
  std::vector<float> values;
  Put(values, width);
  Put(values, height);
  Put(values, centerHeight);
  // The list is given up here and must not be read afterwards, since a moved-from vector has
  // unspecified contents.
  gfx::CarriedSet(kKind, WrapperHandle, "CreateBillboard", std::move(values));
  return 1;
}

int CTVMiniMesh::CreateFromMesh(const std::shared_ptr<CTVMesh>& mesh, int flags) {
  std::vector<float> values;
  // The slot holds numbers, so the mesh goes in as its handle. This method keeps no shared_ptr of
  // its own to the mesh.
  Put(values, HandleOf(mesh));
  Put(values, flags);
  gfx::CarriedSet(kKind, WrapperHandle, "CreateFromMesh", std::move(values));
  return 1;
}

int CTVMiniMesh::Render() {
  return 0;
}

// Uses the same kind and handle pair as Internal_DestroyBM, with the handle taken from this
// wrapper. It belongs after the other slot calls, as they need the object that the handle names.
int CTVMiniMesh::MeshDestroy() {
  tvsurf::DestroyCarried(kKind, WrapperHandle);
  return 0;
}

// The count is packed first and the vector follows it. The data goes under PositionArray, a name
// apart from the per-item Position keys, so GetPosition does not ask for it.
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

// Follows the same layout as the other array setters, count first, and likewise uses a name of its
// own that GetMatrix does not ask for.
int CTVMiniMesh::SetMatrixArray(int count, const cTV_3DMATRIX& matrices) {
  std::vector<float> values;
  Put(values, count);
  Put(values, matrices);
  gfx::CarriedSet(kKind, WrapperHandle, "MatrixArray", std::move(values));
  return 1;
}

// The order enable, start, end, flags is a contract with GetFadeOptions, which unpacks by index. A
// new value belongs at the end, with the getter's count of 4 raised to match.
int CTVMiniMesh::SetFadeOptions(int enable, float start, float end, int flags) {
  std::vector<float> values;
  Put(values, enable);
  Put(values, start);
  Put(values, end);
  Put(values, flags);
  gfx::CarriedSet(kKind, WrapperHandle, "FadeOptions", std::move(values));
  return 0;
}

int CTVMiniMesh::SetTexture(int texture) {
  std::vector<float> values;
  Put(values, texture);
  gfx::CarriedSet(kKind, WrapperHandle, "Texture", std::move(values));
  return 0;
}

int CTVMiniMesh::SetMaterial(int material) {
  std::vector<float> values;
  Put(values, material);
  gfx::CarriedSet(kKind, WrapperHandle, "Material", std::move(values));
  return 0;
}

int CTVMiniMesh::GetTexture() {
  // Index 0 is read below with no size test, so this relies on CarriedGet giving at least as many
  // floats as it is asked for. The other getters rest on the same rule.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Texture", 1);
  return int(v[0]);
}

int CTVMiniMesh::GetMaterial() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Material", 1);
  return int(v[0]);
}

int CTVMiniMesh::SetPosition(float x, float y, float z, int item) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  // The item number becomes part of the key, so each item has its own position. A float holds
  // whole numbers exactly up to 16777216; above that, neighbours such as 16777216 and 16777217
  // would end up with the same key.
  gfx::CarriedSet(kKind, WrapperHandle, Key("Position", {float(item)}), std::move(values));
  return 0;
}

// Builds the key just as SetPosition does, so GetPosition(3) asks for what SetPosition stored for
// item 3. The count of 3 covers v[0] to v[2].
cTV_3DVECTOR CTVMiniMesh::GetPosition(int item) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Position", {float(item)}), 3);
  return {v[0], v[1], v[2]};
}

// Same scheme as SetPosition under another base name, so changing an item's scale leaves its
// position and rotation slots alone.
int CTVMiniMesh::SetScale(float x, float y, float z, int item) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, Key("Scale", {float(item)}), std::move(values));
  return 0;
}

cTV_3DVECTOR CTVMiniMesh::GetScale(int item) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Scale", {float(item)}), 3);
  return {v[0], v[1], v[2]};
}

// The three values are stored as given, with no change of unit or range, so a caller of
// GetRotation must read them in the unit that was passed in.
int CTVMiniMesh::SetRotation(float x, float y, float z, int item) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, Key("Rotation", {float(item)}), std::move(values));
  return 0;
}

cTV_3DVECTOR CTVMiniMesh::GetRotation(int item) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Rotation", {float(item)}), 3);
  return {v[0], v[1], v[2]};
}

// The matrix has its own key per item, apart from Position, Rotation and Scale. Nothing here
// splits it into those parts, so setting a matrix does not update them from this side.
int CTVMiniMesh::SetMatrix(const cTV_3DMATRIX& matrix, int item) {
  std::vector<float> values;
  Put(values, matrix);
  gfx::CarriedSet(kKind, WrapperHandle, Key("Matrix", {float(item)}), std::move(values));
  return 0;
}

cTV_3DMATRIX CTVMiniMesh::GetMatrix(int item) {
  // Sixteen floats are the entries of a 4 by 4 matrix. A smaller count would leave Matrix short of
  // data.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Matrix", {float(item)}), 16);
  return Matrix(v, 0);
}

int CTVMiniMesh::SetMaxMeshCount(int count) {
  std::vector<float> values;
  Put(values, count);
  gfx::CarriedSet(kKind, WrapperHandle, "MaxMeshCount", std::move(values));
  return 0;
}

// GetAlphaTest unpacks these by index as enable, reference, flags, so the order must change in
// both places or in neither.
int CTVMiniMesh::SetAlphaTest(int enable, int reference, int flags) {
  std::vector<float> values;
  Put(values, enable);
  Put(values, reference);
  Put(values, flags);
  gfx::CarriedSet(kKind, WrapperHandle, "AlphaTest", std::move(values));
  return 0;
}

int CTVMiniMesh::SetBlendingMode(int mode) {
  std::vector<float> values;
  Put(values, mode);
  gfx::CarriedSet(kKind, WrapperHandle, "BlendingMode", std::move(values));
  return 0;
}

int CTVMiniMesh::SetRotationMode(int mode) {
  std::vector<float> values;
  Put(values, mode);
  gfx::CarriedSet(kKind, WrapperHandle, "RotationMode", std::move(values));
  return 0;
}

int CTVMiniMesh::SetCullMode(int mode) {
  std::vector<float> values;
  Put(values, mode);
  gfx::CarriedSet(kKind, WrapperHandle, "CullMode", std::move(values));
  return 0;
}

int CTVMiniMesh::Enable(int enable) {
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "Enabled", std::move(values));
  return 0;
}

// The item is the first packed value and not part of the key, unlike in SetColor, so the slot name
// is the same whichever item is meant.
int CTVMiniMesh::EnableMiniMesh(int item, int enable) {
  std::vector<float> values;
  Put(values, item);
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "EnableMiniMesh", std::move(values));
  return 0;
}

int CTVMiniMesh::SetEnableArray(int count, std::span<const std::uint8_t> enabled) {
  std::vector<float> values;
  Put(values, count);
  Put(values, enabled);
  gfx::CarriedSet(kKind, WrapperHandle, "EnableArray", std::move(values));
  return 1;
}

// The colour travels as one number and is not split into channels; GetColor turns that number back
// into an int under the same item key.
int CTVMiniMesh::SetColor(int color, int item) {
  std::vector<float> values;
  Put(values, color);
  gfx::CarriedSet(kKind, WrapperHandle, Key("Color", {float(item)}), std::move(values));
  return 0;
}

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
  std::vector<float> values;
  Put(values, mode);
  gfx::CarriedSet(kKind, WrapperHandle, "ColorMode", std::move(values));
  return 0;
}

// The name takes no item number, so there is one such value for the whole object. It is not added
// to the per-item positions here.
int CTVMiniMesh::SetGlobalPosition(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "GlobalPosition", std::move(values));
  return 0;
}

int CTVMiniMesh::SetAlphaSort(int enable) {
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "AlphaSort", std::move(values));
  return 0;
}

int CTVMiniMesh::SetClamping(int enable) {
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "Clamping", std::move(values));
  return 0;
}

// The shader alone is stored, reduced to its handle; effect has no influence on the result.
int CTVMiniMesh::SetShader(const void* effect, const std::shared_ptr<CTVShader>& shader) {
  (void)effect;
  std::vector<float> values;
  Put(values, HandleOf(shader));
  gfx::CarriedSet(kKind, WrapperHandle, "Shader", std::move(values));
  return 0;
}

std::shared_ptr<CTVShader> CTVMiniMesh::GetShader() {
  // Reverses SetShader: the stored float is cut to an int handle and wrapped again. The wrapper
  // type has to fit the kind of handle that SetShader put there.
  return WrapEngineHandle<CTVShader>(int(gfx::CarriedGet1(kKind, WrapperHandle, "Shader")));
}

int CTVMiniMesh::SetTextureEx(int layer, int texture) {
  std::vector<float> values;
  // The layer goes in ahead of the texture, and both share one slot name, apart from the Texture
  // slot that GetTexture reads.
  Put(values, layer);
  Put(values, texture);
  gfx::CarriedSet(kKind, WrapperHandle, "TextureEx", std::move(values));
  return 0;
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
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "EnableFrustumCulling", std::move(values));
  return 0;
}

std::shared_ptr<CTVMiniMesh> CTVMiniMesh::Duplicate(const std::string& name) {
  // The tvcarried qualifier is needed: inside the class a plain Duplicate would find this member
  // first and not the helper from the using directive.
  return WrapEngineHandle<CTVMiniMesh>(tvcarried::Duplicate(kKind, WrapperHandle, name));
}

int CTVMiniMesh::ComputeBoundings() {
  return 0;
}

// The two middle values are taken as floats, while enable and flags pass through int(), which
// drops any fraction.
int CTVMiniMesh::GetFadeOptions(int& enable, float& start, float& end, int& flags) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "FadeOptions", 4);
  enable = int(v[0]);
  start = v[1];
  end = v[2];
  flags = int(v[3]);
  return 0;
}

// One slot holds both results, the centre in v[0] to v[2] and the radius in v[3]. For example 1,
// 2, 3, 5 gives the centre (1, 2, 3) and the radius 5.
int CTVMiniMesh::GetBoundingSphere(cTV_3DVECTOR& center, float& radius) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "BoundingSphere", 4);
  center = {v[0], v[1], v[2]};
  radius = v[3];
  return 0;
}

// The six floats are two corners in a row: 0 to 2 fill min and 3 to 5 fill max. Neither corner is
// compared with the other or sorted here.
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

// Text goes through GetText and SetText because the float list used for the other slots cannot
// carry a string directly.
std::string CTVMiniMesh::GetTag() {
  return GetText(kKind, WrapperHandle, "Tag");
}

int CTVMiniMesh::GetUserData() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "UserData", 1);
  return int(v[0]);
}

int CTVMiniMesh::SetUserData(int value) {
  std::vector<float> values;
  Put(values, value);
  gfx::CarriedSet(kKind, WrapperHandle, "UserData", std::move(values));
  return 0;
}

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

int CTVMiniMesh::GetItemBoundingSphere(int item, cTV_3DVECTOR& center, float& radius, int local) {
  // Both item and local are in the key, in that order, so item 2 is asked for under {2, 1} when
  // local is 1 and under {2, 0} when it is 0. Any other non-zero local makes yet another key.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle,
                                         Key("ItemBoundingSphere", {float(item), float(local)}), 4);
  center = {v[0], v[1], v[2]};
  radius = v[3];
  return 0;
}

// Uses the same key arguments as GetItemBoundingSphere and the same corner layout as
// GetBoundingBox.
int CTVMiniMesh::GetItemBoundingBox(int item, cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("ItemBoundingBox", {float(item), float(local)}), 6);
  min = {v[0], v[1], v[2]};
  max = {v[3], v[4], v[5]};
  return 0;
}
