#pragma once
// Mesh and actor files of the 3D stand-in. ".x" files (the text form) are read as they are
// (left-handed, like this system). ".tvm" (meshes) and ".tva" (actors) are glTF 2.0 binary files,
// so common tools can author them: they are written right-handed as glTF wants (z mirrored,
// winding reversed) and mirrored back on reading, so a save and a load give the same data.

#include <string>
#include <vector>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

// Actor key frames run at this rate: an animation's length and key frames are counted in them.
inline constexpr float kKeyFramesPerSecond = 30.0f;

struct BoneData {
  std::string name;
  int parent = -1;  // index of the parent bone, -1 for a root
  Mat4 local;       // rest transform relative to the parent
  Mat4 offset;      // model space to bone space at bind time
};

template <class T>
struct Key {
  float frame = 0;
  T value{};
};

struct BoneTrack {
  int bone = -1;
  std::vector<Key<Vec3>> position;
  std::vector<Key<Quat>> rotation;
  std::vector<Key<Vec3>> scale;
};

struct AnimationClip {
  std::string name;
  float lengthFrames = 0;  // last key frame (frames run from 0 to lengthFrames)
  std::vector<BoneTrack> tracks;
};

struct ModelData {
  MeshGeometry geometry;  // model space; skinned when bones influence it
  std::vector<BoneData> bones;
  std::vector<AnimationClip> clips;
};

// kFromContent: the name gave no format (a memory source has no extension); the bytes decide.
enum class ModelFormat { kX, kGlb, kFromContent };

// The format a file name stands for by its extension: ".tvm"/".tva"/".glb" are glTF binary, any
// other extension is handed to the DirectX reader, and a name without one (a memory source) is
// kFromContent. Case-insensitive.
ModelFormat FormatOfPath(const std::string& path);

// Reads a model from bytes of the given format, which the file's extension (or the loader called)
// decided. Returns false with a message for bytes that hold no readable model, and for bytes that
// are not of that format (glTF binary starts "glTF", a DirectX file "xof "): content that does not
// match its extension is refused, never read as the other format. A model with a number that is
// not finite (a vertex, normal, texture coordinate, bone or key) is refused. A readable file
// without geometry succeeds with zero groups. Never throws for bad input.
bool ReadModel(const std::string& bytes, ModelFormat format, ModelData& out, std::string& error);

// Writes a model as glTF binary bytes (".tvm"/".tva"). Returns false with a message on failure.
bool WriteModel(const ModelData& model, std::string& bytes, std::string& error);

// Rest-pose world transforms of every bone (row-vector order: local * parentGlobal).
std::vector<Mat4> RestGlobals(const std::vector<BoneData>& bones);

}  // namespace platform::gfx
