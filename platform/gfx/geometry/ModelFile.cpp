/*
 * Turns the bytes of a model file into a ModelData and back again. Reading settles the format
 * first, from the extension or the leading magic, hands the bytes to the matching reader, refuses
 * non-finite numbers, and only then normalises weights and sorts keys. Writing always produces
 * binary glTF: WriteModel builds the JSON fragments, while a GlbWriter collects the number arrays
 * and hands out the indices those fragments refer to, so its Finish has to come last. MirrorZ is
 * applied to positions, normals, matrices and keys on the way out, because the file is
 * right-handed.
 */
#include "platform/gfx/geometry/ModelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/gfx/core/MemorySources.h"
#include "platform/gfx/geometry/GlbReader.h"
#include "platform/gfx/geometry/ModelReaderSupport.h"
#include "platform/gfx/geometry/XTextReader.h"

namespace platform::gfx {

namespace {

using model_io::MirrorZ;

// The format the bytes' leading magic shows; kFromContent when they show neither.
ModelFormat FormatOfContent(const std::string& bytes) {
  // Content shorter than four bytes compares unequal here and ends up as unknown, so no length
  // check is needed first.
  if (bytes.compare(0, 4, "glTF") == 0) return ModelFormat::kGlb;
  if (bytes.compare(0, 4, "xof ") == 0) return ModelFormat::kX;
  return ModelFormat::kFromContent;
}

const char* FormatName(ModelFormat format) {
  switch (format) {
    case ModelFormat::kGlb:
      return "glTF binary";
    case ModelFormat::kX:
      return "DirectX";
    case ModelFormat::kFromContent:
      break;
  }
  return "unknown";
}

bool Finite(const Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool Finite(const Mat4& m) {
  for (const auto& row : m.m)
    for (float f : row)
      if (!std::isfinite(f)) return false;
  return true;
}
// The value type of the key selects the Finite overload, so position, rotation and scale tracks
// share this one check. An empty track passes.
template <class T>
bool FiniteKeys(const std::vector<Key<T>>& keys) {
  return std::all_of(keys.begin(), keys.end(),
                     [](const Key<T>& k) { return std::isfinite(k.frame) && Finite(k.value); });
}

// Picking, collision and the renderer assume finite numbers: a NaN or infinite coordinate (or
// one that overflows once its frames place it) would reach them as a bin index or a bound. Such a
// model is refused, and the message says what was wrong.
bool CheckFinite(const ModelData& m, std::string& error) {
  const MeshGeometry& g = m.geometry;
  for (std::size_t i = 0; i < g.vertices.size(); ++i) {
    const MeshVertex& v = g.vertices[i];
    // Names the first part that fails, in this order, and stays null when the vertex is sound.
    // Both texture coordinate sets share one wording.
    const char* what =
        !Finite(v.position)                ? "position"
        : !Finite(v.normal)                ? "normal"
        : !Finite(v.uv0) || !Finite(v.uv1) ? "texture coordinate"
        : !std::all_of(v.weights.begin(), v.weights.end(), [](float w) { return std::isfinite(w); })
            ? "bone weight"
            : nullptr;
    if (what) {
      error = std::string("vertex ") + std::to_string(i) + " has a " + what +
              " that is not a finite number";
      return false;
    }
  }
  for (const BoneData& b : m.bones)
    if (!Finite(b.local) || !Finite(b.offset)) {
      error = "bone \"" + b.name + "\" has a transform that is not finite";
      return false;
    }
  for (const AnimationClip& c : m.clips) {
    // One flag gathers the clip's length and all of its tracks, so the message names the clip but
    // not the bone or the key.
    bool ok = std::isfinite(c.lengthFrames);
    for (const BoneTrack& t : c.tracks)
      ok = ok && FiniteKeys(t.position) && FiniteKeys(t.rotation) && FiniteKeys(t.scale);
    if (!ok) {
      error = "animation \"" + c.name + "\" has a key that is not finite";
      return false;
    }
  }
  return true;
}

// The sort is stable, so keys on the same frame keep their order from the file: frames 10, 0, 10
// become 0 followed by the two tens in their original sequence.
template <class T>
void SortKeys(std::vector<Key<T>>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key<T>& a, const Key<T>& b) { return a.frame < b.frame; });
}

// What both readers leave alike: influences that sum to one, so that skinning keeps the model's
// size, and keys in time order, which the timeline's search relies on.
void Settle(ModelData& m) {
  if (m.geometry.skinned)
    for (MeshVertex& v : m.geometry.vertices) {
      float sum = 0;
      for (float w : v.weights) sum += w;
      // Weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. A vertex without any influence sums to zero
      // and is left alone, since dividing would turn its weights into NaN after CheckFinite has
      // already run.
      if (sum > 0)
        for (float& w : v.weights) w /= sum;
    }
  for (AnimationClip& c : m.clips)
    for (BoneTrack& t : c.tracks) {
      SortKeys(t.position);
      SortKeys(t.rotation);
      SortKeys(t.scale);
    }
}

}  // namespace

// Gives the format that ReadModel will insist on. A path without an extension leaves the choice to
// the content, and an extension not listed here counts as the X format.
ModelFormat FormatOfPath(const std::string& path) {
  std::string ext = FileExtension(path);
  if (ext.empty()) return ModelFormat::kFromContent;
  if (ext == "tvm" || ext == "tva" || ext == "glb") return ModelFormat::kGlb;
  return ModelFormat::kX;
}

// Places each bone in model space in a single pass. With row vectors the local matrix comes first,
// so a chain 0, 1, 2 gives g[2] = local2 * local1 * local0. This works only when a parent stands
// before its children; a bone whose parent index is negative, its own or a later one is treated as
// a root.
std::vector<Mat4> RestGlobals(const std::vector<BoneData>& bones) {
  std::vector<Mat4> g(bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    int p = bones[i].parent;
    g[i] = (p >= 0 && p < static_cast<int>(i)) ? bones[i].local * g[p] : bones[i].local;
  }
  return g;
}

// On false, `error` says why and `out` is an empty model, never a half-read one. What `out` held
// before the call is lost in either case.
bool ReadModel(const std::string& bytes, ModelFormat format, ModelData& out, std::string& error) {
  out = ModelData{};
  if (bytes.empty()) {
    error = "empty file";
    return false;
  }
  // The reader never guesses: content that does not match its extension is refused, never read
  // as the other format.
  const ModelFormat found = FormatOfContent(bytes);
  if (format == ModelFormat::kFromContent) {
    if (found == ModelFormat::kFromContent) {
      error = "unknown model format";
      return false;
    }
    // From here on `format` is a definite one, so the choice of reader below has just two cases.
    format = found;
  } else if (found != format) {
    error = std::string("content does not match its extension: ") + FormatName(found) +
            " data where " + FormatName(format) + " was expected";
    return false;
  }
  try {
    const bool read =
        format == ModelFormat::kGlb ? ReadGlb(bytes, out, error) : ReadXText(bytes, out, error);
    // The check has to come before Settle: a NaN frame would break the ordering that the key sort
    // depends on.
    if (!read || !CheckFinite(out, error)) {
      out = ModelData{};
      return false;
    }
    Settle(out);
    // Settle writes to the vertices directly, which the geometry cannot notice by itself, so it is
    // told here.
    out.geometry.Changed();
    // The readers may also fail by throwing; the handler below turns that into the same result as
    // an ordinary refusal.
    return true;
  } catch (const std::exception& e) {
    out = ModelData{};
    error = std::string("cannot read the model: ") + e.what();
    return false;
  }
}

namespace {

// A small glTF 2.0 binary writer: common exporters join vertices that differ only in their second
// texture-coordinate set or colour, which loses lightmap seams, so this system writes the format
// itself (and reads it with its own reader, GlbReader).
class GlbWriter {
 public:
  // Appends raw bytes to the binary chunk (4-byte aligned) and returns a buffer view.
  int View(const void* data, std::size_t size) {
    while (bin_.size() % 4) bin_.push_back('\0');
    // Taken after the padding: with 6 bytes already in the chunk, two zeros are added and the view
    // starts at 8.
    std::size_t offset = bin_.size();
    bin_.append(static_cast<const char*>(data), size);
    views_.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                     ",\"byteLength\":" + std::to_string(size) + "}");
    return static_cast<int>(views_.size()) - 1;
  }
  // Stores a flat float array as elements of `width` numbers, so 12 floats of width 3 count as 4
  // elements; `width` must agree with `type`. `bounds` adds the per-component minimum and maximum,
  // which glTF requires for positions and for animation times.
  int Accessor(const std::vector<float>& data, const char* type, int width, bool bounds = false) {
    int view = View(data.data(), data.size() * sizeof(float));
    std::string a = "{\"bufferView\":" + std::to_string(view) +
                    ",\"componentType\":5126,\"count\":" + std::to_string(data.size() / width) +
                    ",\"type\":\"" + type + "\"";
    if (bounds && !data.empty()) {
      std::vector<float> lo(data.begin(), data.begin() + width), hi = lo;
      for (std::size_t i = 0; i < data.size(); ++i) {
        lo[i % width] = std::min(lo[i % width], data[i]);
        hi[i % width] = std::max(hi[i % width], data[i]);
      }
      a += ",\"min\":" + Floats(lo) + ",\"max\":" + Floats(hi);
    }
    accessors_.push_back(a + "}");
    return static_cast<int>(accessors_.size()) - 1;
  }
  // Indices are written with the full 32 bits, so a group needs no splitting however many vertices
  // it has.
  int IndexAccessor(const std::vector<std::uint32_t>& data) {
    int view = View(data.data(), data.size() * sizeof(std::uint32_t));
    accessors_.push_back("{\"bufferView\":" + std::to_string(view) +
                         ",\"componentType\":5125,\"count\":" + std::to_string(data.size()) +
                         ",\"type\":\"SCALAR\"}");
    return static_cast<int>(accessors_.size()) - 1;
  }
  // Expects four entries per vertex, unused slots included, which is why the count is the size
  // divided by 4.
  int JointAccessor(const std::vector<std::uint16_t>& data) {
    int view = View(data.data(), data.size() * sizeof(std::uint16_t));
    accessors_.push_back("{\"bufferView\":" + std::to_string(view) +
                         ",\"componentType\":5123,\"count\":" + std::to_string(data.size() / 4) +
                         ",\"type\":\"VEC4\"}");
    return static_cast<int>(accessors_.size()) - 1;
  }

  // Nine significant digits are enough for a float to read back as the same value. JSON has no
  // notation for NaN or infinity, so those become 0.
  static std::string Float(float f) {
    if (!std::isfinite(f)) f = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
  }
  static std::string Floats(const std::vector<float>& v) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + Float(v[i]);
    return s + "]";
  }
  static std::string Quote(const std::string& text) {
    std::string s = "\"";
    // Read as unsigned so that bytes from 0x80 up are not taken for control characters; they pass
    // through unchanged, which keeps UTF-8 names intact.
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') {
        s += '\\';
        s += static_cast<char>(c);
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        s += buf;
      } else {
        s += static_cast<char>(c);
      }
    }
    return s + "\"";
  }

  // Joins everything into one file image. `body` is a run of top-level JSON members without the
  // outer braces, and every accessor it mentions must have been added by now, since the accessor
  // and view lists are written out here.
  std::string Finish(const std::string& body) {
    while (bin_.size() % 4) bin_.push_back('\0');
    std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Velmor\"}," + body;
    json += ",\"accessors\":[" + Join(accessors_) + "],\"bufferViews\":[" + Join(views_) +
            "],\"buffers\":[{\"byteLength\":" + std::to_string(bin_.size()) + "}]}";
    while (json.size() % 4) json.push_back(' ');
    std::string out;
    // Writes the lowest byte first, whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 255));
    };
    // File header, JSON chunk header and JSON, then the binary chunk if there is one. With 200
    // bytes of padded JSON and 64 of binary data that is 12 + 8 + 200 + 8 + 64 = 292. Both sizes
    // must already include their padding.
    std::uint32_t total = 12 + 8 + static_cast<std::uint32_t>(json.size()) +
                          (bin_.empty() ? 0 : 8 + static_cast<std::uint32_t>(bin_.size()));
    out += "glTF";
    u32(2);
    u32(total);
    u32(static_cast<std::uint32_t>(json.size()));
    out += "JSON";
    out += json;
    if (!bin_.empty()) {
      u32(static_cast<std::uint32_t>(bin_.size()));
      // The explicit length keeps the closing zero byte, which appending a plain C string would
      // drop.
      out.append("BIN\0", 4);
      out += bin_;
    }
    return out;
  }

  static std::string Join(const std::vector<std::string>& parts) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "," : "") + parts[i];
    return s;
  }

 private:
  std::string bin_;
  std::vector<std::string> views_, accessors_;
};

// glTF stores column-vector matrices column by column: exactly our row-vector matrix row by row.
std::string MatrixJson(const Mat4& m) {
  // A translation held in row 3 thus lands in elements 12 to 14, where glTF looks for it.
  std::vector<float> v;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) v.push_back(m.m[r][c]);
  return GlbWriter::Floats(v);
}

}  // namespace

// Writes the model as binary glTF. `bytes` is assigned only at the very end, so a failure that
// throws leaves it as it was and puts the reason in `error`.
bool WriteModel(const ModelData& model, std::string& bytes, std::string& error) {
  try {
    GlbWriter w;
    const MeshGeometry& g = model.geometry;
    const int boneCount = static_cast<int>(model.bones.size());
    // Skinning data needs both bones and influences. Without the influences the bones are still
    // written as plain nodes, and clips can still move them.
    const bool withSkin = boneCount > 0 && g.skinned;

    std::vector<std::string> nodes, meshes, roots;
    std::vector<std::vector<int>> children(boneCount);
    // Uses the same rule as RestGlobals: a parent must come before its child, otherwise the bone
    // becomes a root. This also keeps cycles out of the node tree.
    for (int b = 0; b < boneCount; ++b) {
      int p = model.bones[b].parent;
      if (p >= 0 && p < b)
        children[p].push_back(b);
      else
        roots.push_back(std::to_string(b));
    }
    // Bones become the first nodes, in order, so bone b is node b. The child lists, the skin's
    // joints and the animation targets all use bone numbers as node numbers, so nothing may be
    // added to `nodes` before this loop.
    for (int b = 0; b < boneCount; ++b) {
      std::string n = "{\"name\":" + GlbWriter::Quote(model.bones[b].name) +
                      ",\"matrix\":" + MatrixJson(MirrorZ(model.bones[b].local));
      if (!children[b].empty()) {
        n += ",\"children\":[";
        for (std::size_t i = 0; i < children[b].size(); ++i)
          n += (i ? "," : "") + std::to_string(children[b][i]);
        n += "]";
      }
      nodes.push_back(n + "}");
    }

    std::set<std::string> usedNames;
    for (const BoneData& b : model.bones) usedNames.insert(b.name);
    // One mesh and one node per group, so every group keeps its name and triangle order.
    std::vector<std::vector<int>> trisOf(g.GroupCount());
    for (int t = 0; t < g.TriangleCount(); ++t) {
      int grp = g.triangles[t].group;
      if (grp >= 0 && grp < g.GroupCount()) trisOf[grp].push_back(t);
    }
    for (int grp = 0; grp < g.GroupCount(); ++grp) {
      if (trisOf[grp].empty()) continue;  // glTF has no empty primitives
      // Renumbers the group's vertices in order of first use, so each mesh carries only what it
      // needs; a vertex used by two groups is written in both. Triangle {7, 3, 9} is walked as 9,
      // 3, 7 and gets indices 0, 1, 2; a following {3, 9, 5} is walked as 5, 9, 3 and gets 3, 0,
      // 1.
      std::map<std::uint32_t, std::uint32_t> local;
      std::vector<std::uint32_t> order, indices;
      for (int t : trisOf[grp]) {
        const MeshTriangle& tri = g.triangles[t];
        // Reversed winding for the right-handed file; the reader swaps first and last back.
        for (std::uint32_t v : {tri.v[2], tri.v[1], tri.v[0]}) {
          auto [it, added] = local.emplace(v, static_cast<std::uint32_t>(order.size()));
          if (added) order.push_back(v);
          indices.push_back(it->second);
        }
      }
      std::vector<float> pos, nrm, uv0, uv1, col, wts;
      std::vector<std::uint16_t> joints;
      for (std::uint32_t vi : order) {
        const MeshVertex& v = g.vertices[vi];
        Vec3 p = MirrorZ(v.position), n = MirrorZ(v.normal);
        pos.insert(pos.end(), {p.x, p.y, p.z});
        nrm.insert(nrm.end(), {n.x, n.y, n.z});
        uv0.insert(uv0.end(), {v.uv0.x, v.uv0.y});
        uv1.insert(uv1.end(), {v.uv1.x, v.uv1.y});
        // Unpacks A8R8G8B8 into the red, green, blue, alpha order of the file: 0x80FF0000 becomes
        // 1, 0, 0 and about 0.502.
        col.insert(col.end(), {((v.color >> 16) & 255) / 255.0f, ((v.color >> 8) & 255) / 255.0f,
                               (v.color & 255) / 255.0f, ((v.color >> 24) & 255) / 255.0f});
        if (withSkin) {
          float sum = 0;
          for (int s = 0; s < kMaxInfluences; ++s) {
            // A slot with no weight or with a bone number outside the skeleton is written as joint
            // 0 with weight 0, so every vertex still has four entries.
            bool ok = v.weights[s] > 0 && v.bones[s] < boneCount;
            joints.push_back(ok ? v.bones[s] : 0);
            wts.push_back(ok ? v.weights[s] : 0.0f);
            sum += ok ? v.weights[s] : 0.0f;
          }
          if (sum <= 0) wts[wts.size() - 4] = 1.0f;  // unbound vertices ride on the first bone
        }
      }
      // The order in which these calls run does not matter, because each returned index is placed
      // beside the attribute it belongs to.
      std::string attrs = "\"POSITION\":" + std::to_string(w.Accessor(pos, "VEC3", 3, true)) +
                          ",\"NORMAL\":" + std::to_string(w.Accessor(nrm, "VEC3", 3)) +
                          ",\"TEXCOORD_0\":" + std::to_string(w.Accessor(uv0, "VEC2", 2)) +
                          ",\"TEXCOORD_1\":" + std::to_string(w.Accessor(uv1, "VEC2", 2)) +
                          ",\"COLOR_0\":" + std::to_string(w.Accessor(col, "VEC4", 4));
      if (withSkin)
        attrs += ",\"JOINTS_0\":" + std::to_string(w.JointAccessor(joints)) +
                 ",\"WEIGHTS_0\":" + std::to_string(w.Accessor(wts, "VEC4", 4));
      // The mesh keeps the group's name exactly, even when empty; only the node's name is altered
      // to be unique. A group 2 called "Arm" beside a bone "Arm" gets the node name "Arm_2".
      meshes.push_back("{\"name\":" + GlbWriter::Quote(g.groupNames[grp]) +
                       ",\"primitives\":[{\"attributes\":{" + attrs + "},\"indices\":" +
                       std::to_string(w.IndexAccessor(indices)) + ",\"mode\":4,\"material\":0}]}");
      // Node names must not collide with bone names (readers find bones by name).
      std::string name =
          g.groupNames[grp].empty() ? "group" + std::to_string(grp) : g.groupNames[grp];
      while (usedNames.count(name)) name += "_" + std::to_string(grp);
      usedNames.insert(name);
      // Has to precede the push below, as the current size is the number the new node will get.
      // The mesh number is likewise taken from `meshes` rather than `grp`, since skipped empty
      // groups make the two drift apart.
      roots.push_back(std::to_string(nodes.size()));
      nodes.push_back("{\"name\":" + GlbWriter::Quote(name) + ",\"mesh\":" +
                      std::to_string(meshes.size() - 1) + (withSkin ? ",\"skin\":0" : "") + "}");
    }

    std::string body = "\"scene\":0,\"scenes\":[{\"nodes\":[" + GlbWriter::Join(roots) + "]}]";
    body += ",\"nodes\":[" + GlbWriter::Join(nodes) + "]";
    if (!meshes.empty()) body += ",\"meshes\":[" + GlbWriter::Join(meshes) + "]";
    body += ",\"materials\":[{\"name\":\"Default\"}]";

    // Joints are listed in bone order, so a vertex's bone number serves directly as its joint
    // number, and the matrices must follow the same order.
    if (withSkin) {
      std::vector<float> ibm;
      std::string jointList;
      for (int b = 0; b < boneCount; ++b) {
        Mat4 o = MirrorZ(model.bones[b].offset);
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) ibm.push_back(o.m[r][c]);
        jointList += (b ? "," : "") + std::to_string(b);
      }
      body += ",\"skins\":[{\"joints\":[" + jointList +
              "],\"inverseBindMatrices\":" + std::to_string(w.Accessor(ibm, "MAT4", 16)) + "}]";
    }

    std::vector<std::string> animations;
    for (const AnimationClip& clip : model.clips) {
      std::vector<std::string> channels, samplers;
      // Adds one animated property of a bone to the current clip; a property without keys adds
      // nothing. The sampler is stored first because the channel refers to it by its position in
      // this clip's own list.
      auto channel = [&](int bone, const char* path, const std::vector<float>& times,
                         const std::vector<float>& values, const char* type, int width) {
        if (times.empty()) return;
        int in = w.Accessor(times, "SCALAR", 1, true);
        int out = w.Accessor(values, type, width);
        samplers.push_back("{\"input\":" + std::to_string(in) +
                           ",\"output\":" + std::to_string(out) + ",\"interpolation\":\"LINEAR\"}");
        channels.push_back("{\"sampler\":" + std::to_string(samplers.size() - 1) +
                           ",\"target\":{\"node\":" + std::to_string(bone) + ",\"path\":\"" + path +
                           "\"}}");
      };
      for (const BoneTrack& t : clip.tracks) {
        if (t.bone < 0 || t.bone >= boneCount) continue;
        std::vector<float> times, values;
        for (const auto& k : t.position) {
          Vec3 p = MirrorZ(k.value);
          // Keys are timed in frames here and in seconds in the file.
          times.push_back(k.frame / kKeyFramesPerSecond);
          values.insert(values.end(), {p.x, p.y, p.z});
        }
        channel(t.bone, "translation", times, values, "VEC3", 3);
        times.clear(), values.clear();
        for (const auto& k : t.rotation) {
          Quat q = MirrorZ(k.value);
          times.push_back(k.frame / kKeyFramesPerSecond);
          values.insert(values.end(), {q.x, q.y, q.z, q.w});
        }
        channel(t.bone, "rotation", times, values, "VEC4", 4);
        times.clear(), values.clear();
        for (const auto& k : t.scale) {
          times.push_back(k.frame / kKeyFramesPerSecond);
          // Scale is not mirrored: flipping the Z axis leaves the factors along the axes
          // unchanged.
          values.insert(values.end(), {k.value.x, k.value.y, k.value.z});
        }
        channel(t.bone, "scale", times, values, "VEC3", 3);
      }
      if (channels.empty()) {
        // glTF wants at least one channel: hold the first bone's rest place over the length.
        if (boneCount == 0) continue;
        Vec3 s, t;
        Quat r;
        Decompose(model.bones[0].local, s, r, t);
        t = MirrorZ(t);
        // Two equal keys, at zero and at the clip's end, move nothing but preserve its length. A
        // clip in a model without bones has no node to hold and was skipped above.
        channel(0, "translation", {0.0f, clip.lengthFrames / kKeyFramesPerSecond},
                {t.x, t.y, t.z, t.x, t.y, t.z}, "VEC3", 3);
      }
      animations.push_back("{\"name\":" + GlbWriter::Quote(clip.name) + ",\"channels\":[" +
                           GlbWriter::Join(channels) + "],\"samplers\":[" +
                           GlbWriter::Join(samplers) + "]}");
    }
    // Left out when empty, as the meshes are, because glTF does not allow empty lists there.
    if (!animations.empty()) body += ",\"animations\":[" + GlbWriter::Join(animations) + "]";

    bytes = w.Finish(body);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace platform::gfx
