/*
 * Keeps the settings of a terrain object as records in the platform layer and plays them back,
 * without building, drawing or loading a terrain. Plain settings use one key per landscape. Some
 * settings that belong to a chunk, a point or a region get their key from Key, which combines a
 * name with the numbers that select the record. Paths, tag and name go through SetText and GetText
 * beside the numeric calls. An object starts with create, and Destroy ends the engine object while
 * the C++ wrapper lives on.
 */
#include "foundation/tv3d65/carried/CTVLandscape.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/TVCarriedSupport.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
// Every store call in this file passes this kind with the handle; a different kind would address
// another sort of object.
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Landscape;
}  // namespace

int CTVLandscape::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

// The engine object is made first, and its result is what MakeOwned wraps. The lower-case name
// differs from Create in the sibling classes, so code that treats these classes alike has to allow
// for it.
std::shared_ptr<CTVLandscape> CTVLandscape::create() {
  return tvsurf::MakeOwned<CTVLandscape>(gfx::CreateCarried(kKind));
}

int CTVLandscape::SetIndex(int index) {
  return Store(kKind, WrapperHandle, "Index", index);
}

int CTVLandscape::GetIndex() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Index", 1);
  return int(v[0]);
}

int CTVLandscape::GenerateTerrain(const std::string& heightmap, int precision, int width,
                                  int height, float x, float y, float z, int smooth) {
  // The record holds seven floats in this order: precision, width, height, x, y, z, smooth. The
  // path cannot go in a vector of floats, so SetText stores it separately under the same key.
  std::vector<float> values;
  Put(values, precision);
  Put(values, width);
  Put(values, height);
  Put(values, x);
  Put(values, y);
  Put(values, z);
  Put(values, smooth);
  gfx::CarriedSet(kKind, WrapperHandle, "GenerateTerrain", std::move(values));
  SetText(kKind, WrapperHandle, "GenerateTerrain", heightmap);
  // A fixed 1, not the result of either store call.
  return 1;
}

int CTVLandscape::SetAffineLevel(int level) {
  return Store(kKind, WrapperHandle, "AffineLevel", level);
}

float CTVLandscape::GetHeight(float x, float z) {
  // The point is part of the key, so a height is found just for the coordinates it was set with.
  // After SetHeight(1, 2, 50), a query at (1, 2) reads that record, while (1.5, 2) asks for a
  // different one; nothing is interpolated.
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("Height", {float(x), float(z)}), 1);
  return v[0];
}

cTV_3DVECTOR CTVLandscape::GetNormal(float x, float z) {
  // The normal has a record of its own and is not worked out from neighbouring heights.
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("Normal", {float(x), float(z)}), 3);
  return {v[0], v[1], v[2]};
}

float CTVLandscape::GetSlope(float x, float z) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("Slope", {float(x), float(z)}), 1);
  return v[0];
}

float CTVLandscape::GetSlopeAngle(float x, float z) {
  // Slope and slope angle are separate records, and neither is derived from the other.
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("SlopeAngle", {float(x), float(z)}), 1);
  return v[0];
}

int CTVLandscape::Render() {
  return 0;
}

int CTVLandscape::SetLightingMode(int mode) {
  return Store(kKind, WrapperHandle, "LightingMode", mode);
}

int CTVLandscape::SetPosition(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "Position", x, y, z);
}

int CTVLandscape::SetRotation(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "Rotation", x, y, z);
}

int CTVLandscape::SetScale(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "Scale", x, y, z);
}

int CTVLandscape::SetMatrix(const cTV_3DMATRIX& matrix) {
  // Position, rotation, scale and matrix are four independent records. Writing one leaves the
  // other three alone, so GetMatrix gives back what was stored here and not a matrix composed from
  // the rest.
  return Store(kKind, WrapperHandle, "Matrix", matrix);
}

int CTVLandscape::SetTexture(int texture, int chunk) {
  // The chunk selects the record and the texture is its value, so textures for chunks 0 and 1 are
  // kept side by side.
  return Store(kKind, WrapperHandle, Key("Texture", {float(chunk)}), texture);
}

int CTVLandscape::SetMaterial(int material, int chunk) {
  return Store(kKind, WrapperHandle, Key("Material", {float(chunk)}), material);
}

int CTVLandscape::ExpandTexture(int texture, int x, int y, int width, int height) {
  return Store(kKind, WrapperHandle, "ExpandTexture", texture, x, y, width, height);
}

int CTVLandscape::SetHeight(float x, float z, float height) {
  // Must build the key from x and then z, as GetHeight does; swapping them on one side would make
  // the two miss each other.
  return Store(kKind, WrapperHandle, Key("Height", {float(x), float(z)}), height);
}

int CTVLandscape::CreateEmptyTerrain(int precision, int width, int height, float x, float y,
                                     float z) {
  // The six values have the same order as the first six of GenerateTerrain, but under a different
  // key, so the two requests do not replace each other.
  return Store(kKind, WrapperHandle, "CreateEmptyTerrain", precision, width, height, x, y, z);
}

int CTVLandscape::GetMaterial(int chunk) {
  // Uses the same name and chunk cast as SetMaterial, which is what makes the two meet at one
  // record.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Material", {float(chunk)}), 1);
  return int(v[0]);
}

int CTVLandscape::GetTexture(int chunk) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, Key("Texture", {float(chunk)}), 1);
  return int(v[0]);
}

int CTVLandscape::SaveTerrainData(const std::string& file, int flags) {
  // The flags go in as a number and the path as text, both under one key; neither affects the
  // result.
  std::vector<float> values;
  Put(values, flags);
  gfx::CarriedSet(kKind, WrapperHandle, "SaveTerrainData", std::move(values));
  SetText(kKind, WrapperHandle, "SaveTerrainData", file);
  return 0;  // no such files or devices here
}

int CTVLandscape::LoadTerrainData(const std::string& file) {
  SetText(kKind, WrapperHandle, "LoadTerrainData", file);
  return 0;  // no such files or devices here
}

int CTVLandscape::SetTerrainChunkEnable(int chunk, int enable) {
  return Store(kKind, WrapperHandle, "TerrainChunkEnable", chunk, enable);
}

int CTVLandscape::IsChunkVisible(int chunk) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("ChunkVisible", {float(chunk)}), 1);
  return int(v[0]);
}

int CTVLandscape::SetDetailTextureScale(float u, float v) {
  return Store(kKind, WrapperHandle, "DetailTextureScale", u, v);
}

int CTVLandscape::SetPagingSystem(int enable, float distance) {
  return Store(kKind, WrapperHandle, "PagingSystem", enable, distance);
}

int CTVLandscape::TexGen_AddLayer(const std::string& source, int flags, int blend, float a, float b,
                                  float c, float d, float e, float f2) {
  (void)f2;
  (void)e;
  (void)d;
  (void)c;
  (void)b;
  (void)a;
  (void)blend;
  (void)flags;
  (void)source;
  // The stored count doubles as the index of the new layer. With a count of 2, this call returns 2
  // and stores 3.
  int index = int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
  // The cast is needed because an int expression in a braced list of floats is a narrowing
  // conversion. The old index is kept in a local, so the method can return it after the count has
  // moved on.
  gfx::CarriedSet(kKind, WrapperHandle, "__items", {float(index + 1)});
  return index;
}

int CTVLandscape::TexGen_ClearLayers() {
  return 0;
}

int CTVLandscape::TexGen_Generate(const std::string& file, const std::string& name, int size) {
  (void)name;
  std::vector<float> values;
  Put(values, size);
  gfx::CarriedSet(kKind, WrapperHandle, "TexGen_Generate", std::move(values));
  SetText(kKind, WrapperHandle, "TexGen_Generate", file);
  return 0;
}

int CTVLandscape::TexGen_GetCount() {
  // Reads the counter that TexGen_AddLayer advances, so just after that call the count is the
  // returned index plus 1.
  return int(gfx::CarriedGet1(kKind, WrapperHandle, "__items"));
}

int CTVLandscape::TexGen_DeleteLayer(int layer) {
  return Store(kKind, WrapperHandle, "TexGen_DeleteLayer", layer);
}

std::string CTVLandscape::TexGen_GetLayerSource(int layer) {
  return GetText(kKind, WrapperHandle, Key("TexGen_LayerSource", {float(layer)}));
}

int CTVLandscape::FlushHeightChanges(int normals, int flags) {
  return Store(kKind, WrapperHandle, "FlushHeightChanges", normals, flags);
}

int CTVLandscape::SetDetailTexture(int texture) {
  return Store(kKind, WrapperHandle, "DetailTexture", texture);
}

int CTVLandscape::SetTextureScale(float u, float v, int chunk) {
  // Here the chunk is the third value and not part of the key, unlike in SetTexture. There is one
  // TextureScale record per landscape, and it says which chunk it was meant for.
  return Store(kKind, WrapperHandle, "TextureScale", u, v, chunk);
}

int CTVLandscape::SetDetailMode(int mode) {
  return Store(kKind, WrapperHandle, "DetailMode", mode);
}

std::shared_ptr<CTVCollisionResult> CTVLandscape::MousePick(int x, int y) {
  (void)y;
  (void)x;
  return WrapEngineHandle<CTVCollisionResult>(0);
}

std::shared_ptr<CTVCollisionResult> CTVLandscape::AdvancedCollide(const cTV_3DVECTOR& start,
                                                                  const cTV_3DVECTOR& end) {
  (void)end;
  (void)start;
  return WrapEngineHandle<CTVCollisionResult>(0);
}

int CTVLandscape::DeleteAll() {
  return 0;
}

int CTVLandscape::IsActive() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Active", 1);
  return int(v[0]);
}

int CTVLandscape::SetCustomLightmap(int texture, int chunk) {
  return Store(kKind, WrapperHandle, "CustomLightmap", texture, chunk);
}

int CTVLandscape::SetHeightmapMode(int mode) {
  return Store(kKind, WrapperHandle, "HeightmapMode", mode);
}

int CTVLandscape::SetBlendingMode(int mode) {
  return Store(kKind, WrapperHandle, "BlendingMode", mode);
}

int CTVLandscape::SetBlendingModeEx(int source, int destination) {
  // Kept apart from BlendingMode, so setting one leaves the other as it was. The source mode comes
  // first in the record.
  return Store(kKind, WrapperHandle, "BlendingModeEx", source, destination);
}

int CTVLandscape::SetAlphaTest(int enable, int reference) {
  return Store(kKind, WrapperHandle, "AlphaTest", enable, reference);
}

int CTVLandscape::SetTag(const std::string& tag) {
  // Text goes through SetText because the numeric records hold floats.
  SetText(kKind, WrapperHandle, "Tag", tag);
  return 0;
}

std::string CTVLandscape::GetTag() {
  return GetText(kKind, WrapperHandle, "Tag");
}

int CTVLandscape::SetUserData(int value) {
  return Store(kKind, WrapperHandle, "UserData", value);
}

int CTVLandscape::GetUserData() {
  // The number comes back through a float, so large values can lose their low digits: 100000001
  // would return as 100000000. Whole numbers up to 16777216 are exact.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "UserData", 1);
  return int(v[0]);
}

int CTVLandscape::setName(const std::string& name) {
  SetText(kKind, WrapperHandle, "Name", name);
  return 0;
}

std::string CTVLandscape::getName() {
  return GetText(kKind, WrapperHandle, "Name");
}

cTV_3DVECTOR CTVLandscape::GetPosition() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Position", 3);
  return {v[0], v[1], v[2]};
}

cTV_3DMATRIX CTVLandscape::GetMatrix() {
  // Sixteen floats are one per element of a 4 by 4 matrix, and Matrix rebuilds the value from
  // them.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Matrix", 16);
  return Matrix(v, 0);
}

cTV_3DVECTOR CTVLandscape::GetScale() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Scale", 3);
  return {v[0], v[1], v[2]};
}

int CTVLandscape::SetCullMode(int mode) {
  return Store(kKind, WrapperHandle, "CullMode", mode);
}

int CTVLandscape::SetHeightArray(int x, int y, int width, int height,
                                 std::span<const float> heights) {
  std::vector<float> values;
  // The whole span is handed over without comparing its length with width times height. A 4 by 4
  // region calls for 16 heights, and it is up to the caller to supply them.
  Put(values, heights);
  // All four numbers of the region are in the key. Heights stored for (0, 0, 4, 4) are not found
  // by a query for (0, 0, 2, 2), even though that area lies inside it.
  gfx::CarriedSet(kKind, WrapperHandle,
                  Key("HeightArray", {float(x), float(y), float(width), float(height)}),
                  std::move(values));
  return 1;
}

int CTVLandscape::SetSplattingEnable(int enable, int flags) {
  return Store(kKind, WrapperHandle, "SplattingEnable", enable, flags);
}

int CTVLandscape::AddSplattingTexture(int texture, float priority, float u, float v, float offsetU,
                                      float offsetV) {
  return Store(kKind, WrapperHandle, "AddSplattingTexture", texture, priority, u, v, offsetU,
               offsetV);
}

int CTVLandscape::SetSplattingTextureProperties(int layer, const cTV_3DVECTOR& scale, float a,
                                                float b, float c, float d, float e) {
  // The scale vector is passed whole between the layer and the five floats; a reader has to allow
  // for its components before reaching a.
  return Store(kKind, WrapperHandle, "SplattingTextureProperties", layer, scale, a, b, c, d, e);
}

int CTVLandscape::RemoveAllSplattingTextures() {
  return 0;
}

int CTVLandscape::ExpandSplattingTexture(int layer, int alphaTexture, int x, int y, int width,
                                         int height) {
  return Store(kKind, WrapperHandle, "ExpandSplattingTexture", layer, alphaTexture, x, y, width,
               height);
}

int CTVLandscape::SetSplattingTexture(int layer, int texture) {
  return Store(kKind, WrapperHandle, "SplattingTexture", layer, texture);
}

int CTVLandscape::ClearAllSplattingLayers() {
  return 0;
}

int CTVLandscape::EnableLOD(int enable, float distance, int flags) {
  return Store(kKind, WrapperHandle, "EnableLOD", enable, distance, flags);
}

int CTVLandscape::OptimizeSplatting(int enable, int flags) {
  return Store(kKind, WrapperHandle, "OptimizeSplatting", enable, flags);
}

int CTVLandscape::ComputeNormals(int flags) {
  return Store(kKind, WrapperHandle, "ComputeNormals", flags);
}

int CTVLandscape::SetSplattingMode(int mode, int flags) {
  return Store(kKind, WrapperHandle, "SplattingMode", mode, flags);
}

int CTVLandscape::SetProgressiveLOD(int enable) {
  return Store(kKind, WrapperHandle, "ProgressiveLOD", enable);
}

int CTVLandscape::SetShader(const void* shader) {
  (void)shader;
  return 0;
}

int CTVLandscape::GetChunkCount() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "ChunkCount", 1);
  return int(v[0]);
}

int CTVLandscape::GetPrecision() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Precision", 1);
  return int(v[0]);
}

int CTVLandscape::GetLandWidth() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "LandWidth", 1);
  return int(v[0]);
}

int CTVLandscape::GetLandHeight() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "LandHeight", 1);
  return int(v[0]);
}

int CTVLandscape::SetHeightArrayEx(int x, int y, int width, int height, const std::string& file) {
  // The region is stored as values here, whereas SetHeightArray puts it in the key. Calls for
  // different regions therefore use the same HeightArrayEx record, with the file path as its text.
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, width);
  Put(values, height);
  gfx::CarriedSet(kKind, WrapperHandle, "HeightArrayEx", std::move(values));
  SetText(kKind, WrapperHandle, "HeightArrayEx", file);
  return 1;
}

int CTVLandscape::FixSeams(const void* other) {
  (void)other;
  return 0;
}

int CTVLandscape::SetClamping(int enable) {
  return Store(kKind, WrapperHandle, "Clamping", enable);
}

int CTVLandscape::ReplaceSplattingTexture(int layer, int texture) {
  return Store(kKind, WrapperHandle, "ReplaceSplattingTexture", layer, texture);
}

int CTVLandscape::ReplaceSplattingAlpha(int layer, int alphaTexture) {
  return Store(kKind, WrapperHandle, "ReplaceSplattingAlpha", layer, alphaTexture);
}

int CTVLandscape::Enable(int enable) {
  return Store(kKind, WrapperHandle, "Enabled", enable);
}

int CTVLandscape::SetCollisionEnable(int enable) {
  return Store(kKind, WrapperHandle, "CollisionEnable", enable);
}

int CTVLandscape::GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max) {
  // The record holds six floats, the lower corner at positions 0 to 2 and the upper corner at 3 to
  // 5. The corners are returned as stored, with no check that min is below max.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "BoundingBox", 6);
  min = {v[0], v[1], v[2]};
  max = {v[3], v[4], v[5]};
  return 0;
}

float CTVLandscape::GetLandRealWidth() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "LandRealWidth", 1);
  // Returned without a cast, so a fraction survives: 512.5 stays 512.5, where GetLandWidth would
  // cut its own value to an int.
  return v[0];
}

float CTVLandscape::GetLandRealHeight() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "LandRealHeight", 1);
  return v[0];
}

int CTVLandscape::GetChunkIDFromPosition(const cTV_3DVECTOR& position) {
  (void)position;
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "ChunkIDFromPosition", 1);
  return int(v[0]);
}

int CTVLandscape::GetChunkID(int x, int y) {
  // The key takes x before y, so (1, 2) and (2, 1) ask for different records.
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("ChunkID", {float(x), float(y)}), 1);
  return int(v[0]);
}

int CTVLandscape::SetTextureEx(int layer, int texture, int chunk) {
  std::vector<float> values;
  Put(values, texture);
  // The key is made of layer and then chunk, though the texture stands between them in the
  // parameter list. GetTextureEx uses the same order; reversing it on one side would mix up layer
  // 1 of chunk 2 with layer 2 of chunk 1.
  gfx::CarriedSet(kKind, WrapperHandle, Key("TextureEx", {float(layer), float(chunk)}),
                  std::move(values));
  return 0;
}

int CTVLandscape::GetTextureEx(int layer, int chunk) {
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("TextureEx", {float(layer), float(chunk)}), 1);
  return int(v[0]);
}

int CTVLandscape::RemoveSplattingTexture(int layer) {
  return Store(kKind, WrapperHandle, "RemoveSplattingTexture", layer);
}

int CTVLandscape::RemoveSplattingLayer(int layer) {
  return Store(kKind, WrapperHandle, "RemoveSplattingLayer", layer);
}

int CTVLandscape::IsVisible() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Visible", 1);
  return int(v[0]);
}

cTV_3DVECTOR CTVLandscape::GetRotation() {
  // Gives the three numbers in the order SetRotation passed them, with no conversion of units or
  // range.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Rotation", 3);
  return {v[0], v[1], v[2]};
}

int CTVLandscape::GetHeightArray(int x, int y, int width, int height, std::span<float> heights) {
  // Asks for as many floats as the caller's span can take, under the same region key as
  // SetHeightArray. An empty span asks for none.
  std::vector<float> v = gfx::CarriedGet(
      kKind, WrapperHandle, Key("HeightArray", {float(x), float(y), float(width), float(height)}),
      heights.size());
  // The copy length comes from v and not from heights, so it relies on CarriedGet returning no
  // more floats than were requested.
  std::copy(v.begin(), v.end(), heights.begin());
  return 0;
}

int CTVLandscape::Destroy() {
  // Ends the engine object but does not change WrapperHandle in this method. Unlike
  // Internal_DestroyBM, it drops the result and returns 0.
  tvsurf::DestroyCarried(kKind, WrapperHandle);
  return 0;
}

cTV_3DVECTOR CTVLandscape::GetInterpolatedNormal(float x, float z) {
  // Kept under its own key, apart from Normal, so the two can answer differently for the same
  // point.
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("InterpolatedNormal", {float(x), float(z)}), 3);
  return {v[0], v[1], v[2]};
}

std::shared_ptr<CTVShader> CTVLandscape::GetShader() {
  // The shader is kept as a handle number, which is cast back from float to int before
  // WrapEngineHandle turns it into a typed pointer.
  return WrapEngineHandle<CTVShader>(int(gfx::CarriedGet1(kKind, WrapperHandle, "Shader")));
}

int CTVLandscape::GetProgressiveLOD() {
  // Reads the record written by SetProgressiveLOD, which passes its argument on unchanged, so
  // treat the result as zero or nonzero.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "ProgressiveLOD", 1);
  return int(v[0]);
}
