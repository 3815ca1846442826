/*
 * Turns the text form of a DirectX .x file into a ModelData of bones, material-grouped geometry
 * and animation clips. ReadXText checks the header and hands the rest to XParser, a
 * recursive-descent parser that pulls tokens from Lexer and collects frames, meshes and clips in
 * the file's own terms. Conversion starts only after the whole text has parsed, because the tick
 * rate and the frames a skin names may follow the objects that need them. Bones are settled first,
 * since BuildMesh needs their rest matrices and names. A failing parse step returns false up the
 * call chain, and the first message recorded is the one reported.
 */
#include "platform/gfx/geometry/XTextReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry/ModelReaderSupport.h"

namespace platform::gfx {

namespace {

using model_io::NarrowToFloat;
using model_io::PackUnitColor;

// Frames deeper than this are refused: no model needs them, and the reader recurses per frame.
constexpr int kMaxFrameDepth = 128;

// The text is a view into the source buffer, so a token is valid only as long as that buffer;
// whatever must outlive the parse is copied into a std::string. A kString token excludes its
// quotes, and a kWord token has at least one character.
struct Token {
  enum Kind { kEnd, kOpen, kClose, kWord, kString, kBad } kind = kEnd;
  std::string_view text;
};

// The text form separates values with ',' and ';' and whitespace alike; the counts that lead
// every list say how many values follow, so the separators carry nothing the reader needs.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // One token of lookahead. The scanned token is kept until Next takes it, so repeated peeks
  // neither move the position nor count a line twice.
  Token Peek() {
    if (!peeked_) {
      next_ = Scan();
      peeked_ = true;
    }
    return next_;
  }
  Token Next() {
    Token t = Peek();
    peeked_ = false;
    return t;
  }
  // Line where the latest scan stopped, counted from 1. After a Peek this is the line of the token
  // ahead, not of the last one taken.
  int Line() const { return line_; }

 private:
  static bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
  }
  // A brace or quote ends a word without being consumed, so "Mesh{" gives the word Mesh and then
  // an opening brace. Comment marks are not in this list: '#' and "//" start a comment only where
  // a token could start.
  static bool EndsWord(char c) { return IsSeparator(c) || c == '{' || c == '}' || c == '"'; }

  Token Scan() {
    // Separators and comments may alternate any number of times before a token, so both are
    // skipped in turn until something else is found.
    for (;;) {
      while (at_ < text_.size() && IsSeparator(text_[at_])) {
        if (text_[at_] == '\n') ++line_;
        ++at_;
      }
      // The position stays at the end, so further calls keep returning kEnd and a loop waiting for
      // it cannot run past the text.
      if (at_ >= text_.size()) return {Token::kEnd, {}};
      // The skip below stops in front of the newline, leaving it to the separator loop, which
      // counts the line.
      const bool comment = text_[at_] == '#' ||
                           (text_[at_] == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/');
      if (!comment) break;
      while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    }
    const char c = text_[at_];
    if (c == '{') return {Token::kOpen, text_.substr(at_++, 1)};
    if (c == '}') return {Token::kClose, text_.substr(at_++, 1)};
    if (c == '"') {
      // Strings have no escapes: the next quote ends the string. Without one the rest of the text
      // is used up and the token is kBad, which the parser's kind checks refuse.
      const std::size_t end = text_.find('"', at_ + 1);
      if (end == std::string_view::npos) {
        at_ = text_.size();
        return {Token::kBad, {}};
      }
      Token t{Token::kString, text_.substr(at_ + 1, end - at_ - 1)};
      // A string may span lines; its newlines bypass the separator loop and are counted here to
      // keep error positions right.
      line_ += static_cast<int>(std::count(t.text.begin(), t.text.end(), '\n'));
      at_ = end + 1;
      return t;
    }
    const std::size_t start = at_;
    while (at_ < text_.size() && !EndsWord(text_[at_])) ++at_;
    return {Token::kWord, text_.substr(start, at_ - start)};
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  Token next_;
  bool peeked_ = false;
};

// One bone's hold on a mesh: indices[i] is a source vertex and weights[i] its weight, so both
// lists have the same length. The offset is kept as the file gives it, from mesh space to bone
// space.
struct XSkin {
  std::string bone;
  std::vector<std::uint32_t> indices;
  std::vector<float> weights;
  Mat4 offset;
};

// A mesh as the file lists it, before corners are expanded. Normals have their own face list and
// indices, separate from those of the positions, while texture coordinates, colors and skin
// weights go by position index. Indices are stored unchecked; BuildMesh tests them against the
// lists they point into.
struct XMesh {
  std::string name;
  int frame = -1;  // bone of the enclosing frame, -1 at the top level
  std::vector<Vec3> positions;
  std::vector<std::uint32_t> faceStart;  // face f has the indices [faceStart[f], faceStart[f+1])
  std::vector<std::uint32_t> faceIndices;
  std::vector<Vec3> normals;
  std::vector<std::uint32_t> normalFaceStart;
  std::vector<std::uint32_t> normalFaceIndices;
  std::vector<std::vector<Vec2>> uvSets;
  // Sparse: only vertices the file colors have an entry, and a repeated index keeps the last
  // color. The others keep the default of MeshVertex.
  std::map<std::uint32_t, std::uint32_t> colors;
  std::vector<std::uint32_t> faceMaterials;
  std::vector<XSkin> skins;
};

// Keys for one bone, named rather than indexed because the frame may not have been read yet. Until
// ReadXText converts them, the key times are ticks, not key frames.
struct XKeyTrack {
  std::string bone;
  std::vector<Key<Vec3>> position;
  std::vector<Key<Quat>> rotation;
  std::vector<Key<Vec3>> scale;
};

struct XClip {
  std::string name;
  std::vector<XKeyTrack> tracks;
  // Highest tick of any key in the clip, over all its tracks; it becomes the clip's length.
  double lastTick = 0;
};

class XParser {
 public:
  explicit XParser(std::string_view text) : lex_(text) {}

  bool Parse() {
    // An empty body is valid and leaves all lists empty.
    while (lex_.Peek().kind != Token::kEnd) {
      if (!TopLevelObject()) return false;
    }
    return true;
  }

  const std::string& Error() const { return error_; }
  // Results, complete only when Parse has returned true. A bone is appended before the frames
  // inside it, so a parent's index is always lower than its child's.
  std::vector<BoneData> bones;
  std::vector<XMesh> meshes;
  std::vector<XClip> clips;
  // Stays 0 when the file gives no rate; FramesOfTicks then falls back to its default.
  double ticksPerSecond = 0;

 private:
  bool Fail(const std::string& what) {
    // Only the first failure is recorded, as it is the one nearest the cause; callers further out
    // can fail again without hiding it. Returning false lets a caller write "return Fail(...)".
    if (error_.empty()) error_ = "line " + std::to_string(lex_.Line()) + ": " + what;
    return false;
  }

  bool Expect(Token::Kind kind, const char* what) {
    if (lex_.Next().kind != kind) return Fail(std::string("expected ") + what);
    return true;
  }

  bool Float(float& out) {
    Token t = lex_.Next();
    if (t.kind != Token::kWord) return Fail("expected a number");
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    if (first != last && *first == '+') ++first;
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // An out-of-range value is parsed as what it is (an infinity); the finite check refuses it.
    if (ec == std::errc::result_out_of_range)
      value = (first != last && *first == '-') ? -HUGE_VAL : HUGE_VAL;
    else if (ec != std::errc() || end != last)
      return Fail("expected a number, found \"" + std::string(t.text.substr(0, 32)) + "\"");
    out = NarrowToFloat(value);
    return true;
  }

  bool Count(std::uint32_t& out) {
    Token t = lex_.Next();
    if (t.kind != Token::kWord) return Fail("expected a count");
    // Parsing into an unsigned type refuses a minus sign and anything above 4294967295, and the
    // end check refuses leftovers such as the ".5" of "3.5".
    auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), out);
    if (ec != std::errc() || end != t.text.data() + t.text.size())
      return Fail("expected a count, found \"" + std::string(t.text.substr(0, 32)) + "\"");
    return true;
  }

  bool Vec3s(std::uint32_t count, std::vector<Vec3>& out) {
    // Nothing is reserved from the count: the list grows as numbers are read, so a count larger
    // than the data fails at the first missing number instead of asking for huge memory.
    for (std::uint32_t i = 0; i < count; ++i) {
      Vec3 v;
      if (!Float(v.x) || !Float(v.y) || !Float(v.z)) return false;
      out.push_back(v);
    }
    return true;
  }

  bool Matrix(Mat4& m) {
    // Stored row by row for row vectors, as this system keeps them.
    for (auto& row : m.m)
      for (float& value : row)
        if (!Float(value)) return false;
    return true;
  }

  bool Faces(std::vector<std::uint32_t>& start, std::vector<std::uint32_t>& indices) {
    std::uint32_t count = 0;
    if (!Count(count)) return false;
    // The leading 0 gives the list one entry more than there are faces, so each face's range has
    // an end. A triangle followed by a quad gives 0, 3, 7: face 1 owns indices 3 to 6.
    start.push_back(0);
    for (std::uint32_t f = 0; f < count; ++f) {
      std::uint32_t corners = 0;
      if (!Count(corners)) return false;
      for (std::uint32_t k = 0; k < corners; ++k) {
        std::uint32_t index = 0;
        if (!Count(index)) return false;
        indices.push_back(index);
      }
      start.push_back(static_cast<std::uint32_t>(indices.size()));
    }
    return true;
  }

  // Skips the rest of an object whose '{' has been read, nested objects included.
  bool SkipBody() {
    // Braces inside quoted strings arrive as kString tokens and so do not disturb the depth.
    int depth = 1;
    while (depth > 0) {
      Token t = lex_.Next();
      if (t.kind == Token::kEnd || t.kind == Token::kBad) return Fail("unexpected end of file");
      if (t.kind == Token::kOpen) ++depth;
      if (t.kind == Token::kClose) --depth;
    }
    return true;
  }

  // Reads "Type [Name] {" (the type already read); false at anything else.
  bool ObjectOpening(std::string& name) {
    Token t = lex_.Next();
    // The name is optional; without one, `name` is left as the caller passed it, which is empty
    // throughout this parser.
    if (t.kind == Token::kWord) {
      name = std::string(t.text);
      t = lex_.Next();
    }
    if (t.kind != Token::kOpen) return Fail("expected '{'");
    // A data object may carry its class id first.
    if (lex_.Peek().kind == Token::kWord && lex_.Peek().text.front() == '<') lex_.Next();
    return true;
  }

  // Runs `child(type, name)` for every object inside the current one until its '}'; references
  // ("{ Name }") are passed with the type "{".
  template <class Child>
  bool Children(Child child) {
    // When `child` returns true it must have consumed its object through the closing brace, by
    // Expect, SkipBody or a Children call of its own; otherwise the loop would take that brace for
    // the end of the outer object. For a reference it must read nothing, since the brace is
    // consumed here.
    for (;;) {
      Token t = lex_.Next();
      if (t.kind == Token::kClose) return true;
      if (t.kind == Token::kOpen) {
        Token ref = lex_.Next();
        // An empty pair of braces names nothing and is passed over.
        if (ref.kind == Token::kClose) continue;
        if (ref.kind != Token::kWord && ref.kind != Token::kString)
          return Fail("expected a reference name");
        if (!child(std::string_view("{"), std::string(ref.text))) return false;
        if (!Expect(Token::kClose, "'}' after a reference")) return false;
        continue;
      }
      if (t.kind != Token::kWord) return Fail("unexpected end of object");
      std::string name;
      if (!ObjectOpening(name)) return false;
      if (!child(t.text, name)) return false;
    }
  }

  bool TopLevelObject() {
    Token t = lex_.Next();
    if (t.kind != Token::kWord) return Fail("expected an object");
    std::string name;
    if (!ObjectOpening(name)) return false;
    // Template declarations also come through here: "template" is read as the type and the
    // template's name as the object's name, and Object skips the body like that of any type it
    // does not know.
    return Object(t.text, name, -1, 0);
  }

  // One object of any type whose opening has been read, inside the frame `frame` (-1: none).
  bool Object(std::string_view type, const std::string& name, int frame, int depth) {
    // Only frames add to the depth, as they are what recurses without a natural bound: a top-level
    // frame has depth 1, and depth 128 is the last one accepted.
    if (type == "Frame") return Frame(name, frame, depth + 1);
    if (type == "Mesh") return Mesh(name, frame);
    if (type == "AnimationSet") return AnimationSet(name);
    if (type == "AnimTicksPerSecond") {
      std::uint32_t tps = 0;
      if (!Count(tps)) return false;
      ticksPerSecond = tps;
      return Expect(Token::kClose, "'}'");
    }
    return SkipBody();
  }

  bool Frame(const std::string& name, int parent, int depth) {
    if (depth > kMaxFrameDepth) return Fail("frames nested too deeply");
    // The index is kept instead of a reference because nested frames append to `bones`, which may
    // move its elements.
    const int bone = static_cast<int>(bones.size());
    // Both matrices are placeholders: the local one stays identity if the frame has no
    // FrameTransformMatrix, and ReadXText works out the offset once all frames are known.
    bones.push_back({name, parent, Mat4::Identity(), Mat4::Identity()});
    return Children([&](std::string_view type, const std::string& childName) {
      if (type == "{") return true;  // an instanced mesh or frame: not kept
      if (type == "FrameTransformMatrix") {
        Mat4 local;
        if (!Matrix(local)) return false;
        bones[static_cast<std::size_t>(bone)].local = local;
        return Expect(Token::kClose, "'}'");
      }
      // Nested frames and meshes get this bone as their parent; at the top level that argument is
      // -1.
      return Object(type, childName, bone, depth);
    });
  }

  bool Mesh(const std::string& name, int frame) {
    XMesh mesh;
    mesh.name = name;
    mesh.frame = frame;
    std::uint32_t count = 0;
    // Positions and faces come bare and in this order at the start of the body; everything after
    // them is a nested object, in any order.
    if (!Count(count) || !Vec3s(count, mesh.positions)) return false;
    if (!Faces(mesh.faceStart, mesh.faceIndices)) return false;
    bool ok = Children([&](std::string_view type, const std::string&) {
      if (type == "MeshNormals") {
        std::uint32_t n = 0;
        return Count(n) && Vec3s(n, mesh.normals) &&
               Faces(mesh.normalFaceStart, mesh.normalFaceIndices) && Expect(Token::kClose, "'}'");
      }
      if (type == "MeshTextureCoords") {
        std::uint32_t n = 0;
        if (!Count(n)) return false;
        std::vector<Vec2> uvs;
        for (std::uint32_t i = 0; i < n; ++i) {
          Vec2 uv;
          if (!Float(uv.x) || !Float(uv.y)) return false;
          uvs.push_back(uv);
        }
        // Sets are kept in file order. BuildMesh uses the first two as uv0 and uv1.
        mesh.uvSets.push_back(std::move(uvs));
        return Expect(Token::kClose, "'}'");
      }
      if (type == "MeshVertexColors") {
        std::uint32_t n = 0;
        if (!Count(n)) return false;
        for (std::uint32_t i = 0; i < n; ++i) {
          std::uint32_t index = 0;
          float r = 0, g = 0, b = 0, a = 0;
          if (!Count(index) || !Float(r) || !Float(g) || !Float(b) || !Float(a)) return false;
          mesh.colors[index] = PackUnitColor(r, g, b, a);
        }
        return Expect(Token::kClose, "'}'");
      }
      if (type == "MeshMaterialList") {
        std::uint32_t materials = 0, n = 0;
        // The number of materials is read only to get past it; the second count says how many face
        // entries follow.
        if (!Count(materials) || !Count(n)) return false;
        for (std::uint32_t i = 0; i < n; ++i) {
          std::uint32_t m = 0;
          if (!Count(m)) return false;
          mesh.faceMaterials.push_back(m);
        }
        // The materials themselves (inline or referenced) carry nothing a group keeps.
        return Children(
            [&](std::string_view t, const std::string&) { return t == "{" || SkipBody(); });
      }
      if (type == "SkinWeights") {
        XSkin skin;
        Token boneName = lex_.Next();
        if (boneName.kind != Token::kString && boneName.kind != Token::kWord)
          return Fail("expected a bone name");
        skin.bone = std::string(boneName.text);
        std::uint32_t n = 0;
        if (!Count(n)) return false;
        // All indices come first and then all weights, not in pairs, hence two loops over the same
        // count.
        for (std::uint32_t i = 0; i < n; ++i) {
          std::uint32_t index = 0;
          if (!Count(index)) return false;
          skin.indices.push_back(index);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
          float w = 0;
          if (!Float(w)) return false;
          skin.weights.push_back(w);
        }
        if (!Matrix(skin.offset)) return false;
        mesh.skins.push_back(std::move(skin));
        return Expect(Token::kClose, "'}'");
      }
      if (type == "{") return true;
      return SkipBody();
    });
    if (!ok) return false;
    // The mesh is stored only after its closing brace, so a failed one leaves no partial entry.
    meshes.push_back(std::move(mesh));
    return true;
  }

  bool AnimationSet(const std::string& name) {
    XClip clip;
    clip.name = name;
    bool ok = Children([&](std::string_view type, const std::string&) {
      if (type == "{") return true;
      if (type != "Animation") return SkipBody();
      XKeyTrack track;
      // The bone reference may stand before or after the keys, as the track is stored only when
      // the whole Animation has been read.
      if (!Children([&](std::string_view inner, const std::string& innerName) {
            if (inner == "{") {
              track.bone = innerName;
              return true;
            }
            if (inner == "AnimationKey") return AnimationKey(track, clip.lastTick);
            return SkipBody();
          }))
        return false;
      clip.tracks.push_back(std::move(track));
      return true;
    });
    if (!ok) return false;
    clips.push_back(std::move(clip));
    return true;
  }

  bool AnimationKey(XKeyTrack& track, double& lastTick) {
    std::uint32_t type = 0, keys = 0;
    if (!Count(type) || !Count(keys)) return false;
    // Indexed by key type: 0 is a rotation (4 values), 1 a scale, 2 a position (3 each), and 3 and
    // 4 are both whole matrices (16). The range check on the type must come before the table is
    // read.
    static constexpr std::uint32_t kValuesOfType[] = {4, 3, 3, 16, 16};
    if (type > 4) return Fail("unknown animation key type " + std::to_string(type));
    for (std::uint32_t k = 0; k < keys; ++k) {
      std::uint32_t tick = 0, values = 0;
      if (!Count(tick) || !Count(values)) return false;
      if (values != kValuesOfType[type]) return Fail("wrong number of values in an animation key");
      lastTick = std::max(lastTick, static_cast<double>(tick));
      const float frame = static_cast<float>(tick);  // turned into key frames when built
      if (type == 0) {
        float w = 0, x = 0, y = 0, z = 0;
        if (!Float(w) || !Float(x) || !Float(y) || !Float(z)) return false;
        // The file keeps the inverse rotation (w, x, y, z); this system turns the other way.
        track.rotation.push_back({frame, Normalize(Quat{x, y, z, -w})});
      } else if (type == 1 || type == 2) {
        Vec3 v;
        if (!Float(v.x) || !Float(v.y) || !Float(v.z)) return false;
        (type == 1 ? track.scale : track.position).push_back({frame, v});
      } else {
        Mat4 m;
        if (!Matrix(m)) return false;
        Vec3 s, t;
        Quat q;
        // A matrix key is split into one key on each of the three tracks, all at the same tick.
        if (!Decompose(m, s, q, t)) return Fail("animation key matrix cannot be decomposed");
        track.position.push_back({frame, t});
        track.rotation.push_back({frame, q});
        track.scale.push_back({frame, s});
      }
    }
    return Expect(Token::kClose, "'}'");
  }

  Lexer lex_;
  std::string error_;
};

// Converts through seconds: at 4800 ticks per second, tick 2400 is half a second and gives half of
// kKeyFramesPerSecond. With no rate given, the two factors cancel and one tick is one key frame.
float FramesOfTicks(double ticks, double ticksPerSecond) {
  const double tps = ticksPerSecond > 0 ? ticksPerSecond : kKeyFramesPerSecond;
  return static_cast<float>(ticks / tps * kKeyFramesPerSecond);
}

// The strongest kMaxInfluences influences of one source vertex.
struct Influences {
  // Unused slots keep bone 0 with weight 0.
  std::array<std::uint16_t, kMaxInfluences> bones{};
  std::array<float, kMaxInfluences> weights{};

  void Add(std::uint16_t bone, float weight) {
    // Written as a negated test so that a NaN weight is dropped along with zero and negative ones.
    if (!(weight > 0)) return;
    // The weakest slot gives way only to a strictly greater weight. Had the array four slots
    // holding 0.4, 0.3, 0.2 and 0.1, a new 0.25 would replace the 0.1, while another 0.1 would be
    // ignored. Empty slots weigh 0 and so are filled first.
    auto weakest = std::min_element(weights.begin(), weights.end());
    if (*weakest >= weight) return;
    bones[static_cast<std::size_t>(weakest - weights.begin())] = bone;
    *weakest = weight;
  }
};

void BuildMesh(const XMesh& mesh, const std::vector<Mat4>& globals,
               const std::map<std::string, int>& boneByName, ModelData& out) {
  MeshGeometry& g = out.geometry;
  const Mat4 global =
      mesh.frame >= 0 ? globals[static_cast<std::size_t>(mesh.frame)] : Mat4::Identity();
  // Normals go through the inverse transpose to stay perpendicular to their surface under uneven
  // scaling: with x scaled by 2, the normal (1, 1, 0) turns toward (0.5, 1, 0). When the matrix
  // has no inverse, the frame's own matrix is used instead.
  Mat4 inv, normalM = global;
  if (Inverse(global, inv)) normalM = Transpose(inv);
  const auto faces =
      static_cast<std::uint32_t>(mesh.faceStart.empty() ? 0 : mesh.faceStart.size() - 1);
  const auto vertexCount = static_cast<std::uint32_t>(mesh.positions.size());

  // Skin weights per source vertex; every corner made from it carries them.
  std::vector<Influences> influences;
  // Depends on ReadXText having moved the bones into `out` already. Any frame in the file counts,
  // even if no mesh has skin weights.
  const bool withBones = !out.bones.empty();
  if (withBones && !mesh.skins.empty()) {
    influences.resize(vertexCount);
    Mat4 invGlobal;
    if (!Inverse(global, invGlobal)) invGlobal = Mat4::Identity();
    for (const XSkin& skin : mesh.skins) {
      auto it = boneByName.find(skin.bone);
      // A skin for a bone no frame declares is ignored; its influences are lost but the mesh is
      // still built.
      if (it == boneByName.end()) continue;
      // Replaces the rest-pose offset ReadXText has set. With row vectors the left factor acts
      // first, so a vertex goes from model space back to mesh space and from there to the bone.
      BoneData& bone = out.bones[static_cast<std::size_t>(it->second)];
      // The file's offset maps mesh space to bone space; vertices are now in model space.
      bone.offset = invGlobal * skin.offset;
      for (std::size_t i = 0; i < skin.indices.size(); ++i)
        if (skin.indices[i] < vertexCount)
          influences[skin.indices[i]].Add(static_cast<std::uint16_t>(it->second), skin.weights[i]);
    }
  }

  auto materialOf = [&](std::uint32_t f) -> std::uint32_t {
    if (mesh.faceMaterials.empty()) return 0;
    // Faces past the end of the list take its last entry, so a list with a single entry covers the
    // whole mesh.
    return mesh.faceMaterials[std::min<std::size_t>(f, mesh.faceMaterials.size() - 1)];
  };
  // Faces by material, in file order within each: one group per material used.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> byMaterial;
  for (std::uint32_t f = 0; f < faces; ++f) byMaterial.emplace_back(materialOf(f), f);
  // The sort must be stable to keep file order within a material. Faces 0, 1, 2 with materials 1,
  // 0, 1 become (0, 1), (1, 0), (1, 2): two runs, the first with face 1, the second with faces 0
  // and 2.
  std::stable_sort(byMaterial.begin(), byMaterial.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  for (std::size_t run = 0; run < byMaterial.size();) {
    std::size_t runEnd = run;
    while (runEnd < byMaterial.size() && byMaterial[runEnd].first == byMaterial[run].first)
      ++runEnd;
    // The index the group will have if its name is appended below; triangles are given it before
    // that is known.
    const int group = static_cast<int>(g.groupNames.size());
    const std::size_t firstTriangle = g.triangles.size();
    for (std::size_t r = run; r < runEnd; ++r) {
      const std::uint32_t f = byMaterial[r].second;
      const std::uint32_t begin = mesh.faceStart[f], end = mesh.faceStart[f + 1];
      // Points, lines and faces naming vertices the mesh lacks are dropped.
      if (end - begin < 3) continue;
      bool valid = true;
      for (std::uint32_t k = begin; k < end; ++k)
        valid = valid && mesh.faceIndices[k] < vertexCount;
      if (!valid) continue;
      // File normals are used only when the normal list has this face with the same number of
      // corners, since corners are matched by their place in the face.
      const bool normalFace = f + 1 < mesh.normalFaceStart.size() &&
                              mesh.normalFaceStart[f + 1] - mesh.normalFaceStart[f] == end - begin;
      // Each corner becomes a vertex of its own, shared with no other face, because one position
      // may carry different normals from face to face.
      const auto base = static_cast<std::uint32_t>(g.vertices.size());
      for (std::uint32_t k = begin; k < end; ++k) {
        const std::uint32_t source = mesh.faceIndices[k];
        MeshVertex v;
        v.position = TransformCoord(mesh.positions[source], global);
        if (normalFace) {
          const std::uint32_t n = mesh.normalFaceIndices[mesh.normalFaceStart[f] + (k - begin)];
          if (n < mesh.normals.size())
            v.normal = Normalize(TransformNormal(mesh.normals[n], normalM));
        }
        if (!mesh.uvSets.empty() && source < mesh.uvSets[0].size()) v.uv0 = mesh.uvSets[0][source];
        // A mesh with one texture set repeats it in uv1; the second set overrides that where it
        // reaches this vertex.
        v.uv1 = v.uv0;
        if (mesh.uvSets.size() > 1 && source < mesh.uvSets[1].size())
          v.uv1 = mesh.uvSets[1][source];
        if (auto c = mesh.colors.find(source); c != mesh.colors.end()) v.color = c->second;
        if (withBones) {
          // Tests for skin data on the mesh as a whole. In the rigid case below, a mesh outside
          // any frame is tied to bone 0.
          if (!influences.empty()) {
            v.bones = influences[source].bones;
            v.weights = influences[source].weights;
          } else {
            // A rigid part follows the frame that carries it.
            v.bones[0] = static_cast<std::uint16_t>(std::max(0, mesh.frame));
            v.weights[0] = 1.0f;
          }
        }
        g.vertices.push_back(v);
      }
      // Splits the polygon into a fan around its first corner: a quad gives (0, 1, 2) and (0, 2,
      // 3), offset by `base`. This suits convex faces.
      for (std::uint32_t k = 1; k + 1 < end - begin; ++k)
        g.triangles.push_back({{base, base + k, base + k + 1}, group});
    }
    run = runEnd;
    // When every face of the run was dropped, no name is added and the next run reuses the index,
    // so group numbers and names stay in step.
    if (g.triangles.size() == firstTriangle) continue;
    std::string name = mesh.name;
    if (name.empty() && mesh.frame >= 0)
      name = out.bones[static_cast<std::size_t>(mesh.frame)].name;
    g.groupNames.push_back(name);
  }
  if (withBones) g.skinned = true;
}

}  // namespace

bool ReadXText(const std::string& bytes, ModelData& out, std::string& error) {
  // Cleared up front and filled only after all checks have passed, so a failed read leaves an
  // empty model.
  out = ModelData{};
  // "xof 0303txt 0032": magic, version, the form of the rest, the size of its floats.
  if (bytes.size() < 16 || bytes.compare(0, 4, "xof ") != 0) {
    error = "not a DirectX file";
    return false;
  }
  const std::string form = bytes.substr(8, 4);
  if (form != "txt ") {
    error = form == "bin " ? "binary DirectX files are not supported (save it as text)"
            : form == "tzip" || form == "bzip"
                ? "compressed DirectX files are not supported (save it as plain text)"
                : "unknown DirectX file form \"" + form + "\"";
    return false;
  }
  // The view starts after the header but still on its line, so the lexer's count from 1 matches
  // the file's lines. The parser reads directly from `bytes` without copying it.
  XParser parser(std::string_view(bytes).substr(16));
  if (!parser.Parse()) {
    error = parser.Error();
    return false;
  }
  // Normals are checked as written: once normalised, a NaN or an infinity would pass as zero.
  for (const XMesh& mesh : parser.meshes)
    for (const Vec3& n : mesh.normals)
      if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) {
        error = "mesh \"" + mesh.name + "\" has a normal that is not a finite number";
        return false;
      }
  out.bones = std::move(parser.bones);
  // emplace keeps the first entry, so among frames of the same name skins and tracks bind to the
  // earliest.
  std::map<std::string, int> boneByName;
  for (std::size_t i = 0; i < out.bones.size(); ++i)
    boneByName.emplace(out.bones[i].name, static_cast<int>(i));
  const std::vector<Mat4> globals = RestGlobals(out.bones);
  // The default offset undoes the bone's rest transform, taking model space to bone space. It has
  // to be set before BuildMesh runs, which overwrites it for bones that a skin names.
  for (std::size_t i = 0; i < out.bones.size(); ++i)
    if (!Inverse(globals[i], out.bones[i].offset)) out.bones[i].offset = Mat4::Identity();
  for (const XMesh& mesh : parser.meshes) BuildMesh(mesh, globals, boneByName, out);

  for (XClip& source : parser.clips) {
    AnimationClip clip;
    clip.name = source.name;
    clip.lengthFrames = FramesOfTicks(source.lastTick, parser.ticksPerSecond);
    for (XKeyTrack& t : source.tracks) {
      auto it = boneByName.find(t.bone);
      // Tracks for unknown bones are dropped, but the clip stays, with its length still counting
      // their keys.
      if (it == boneByName.end()) continue;
      BoneTrack track;
      track.bone = it->second;
      // Rewrites the key times from ticks to key frames in place, then moves the list out, so each
      // of the parser's lists may be passed through only once.
      auto frames = [&](auto& keys) {
        for (auto& key : keys) key.frame = FramesOfTicks(key.frame, parser.ticksPerSecond);
        return std::move(keys);
      };
      track.position = frames(t.position);
      track.rotation = frames(t.rotation);
      track.scale = frames(t.scale);
      clip.tracks.push_back(std::move(track));
    }
    out.clips.push_back(std::move(clip));
  }
  return true;
}

}  // namespace platform::gfx
