/*
 * Reads a binary glTF file into bones, mesh geometry and animation clips. ReadGlb checks the
 * container and cuts out its JSON and binary chunks, JsonParser turns the JSON into a tree,
 * GlbDocument decodes accessors from the binary chunk with bounds checks, and GltfModel builds the
 * model from both. JSON errors come back as false with a message, while glTF errors are thrown by
 * Refuse and caught in ReadGlb, which then empties the result. Positions, normals, node transforms
 * and keys are all mirrored in z on the way in, so a change to one must be matched in the others.
 * GltfModel needs its steps in order: references, bones, meshes, animations.
 */
#include "platform/gfx/geometry/GlbReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/gfx/geometry/ModelReaderSupport.h"

namespace platform::gfx {

namespace {

using model_io::MirrorZ;
using model_io::NarrowToFloat;
using model_io::PackUnitColor;

// --- JSON ------------------------------------------------------------------------------------

// Deeper documents are refused: glTF nests a few levels, and the parser recurses per level.
constexpr int kMaxJsonDepth = 64;

// One JSON value of any type; only the field that goes with type carries meaning, and the others
// keep their defaults.
struct Json {
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject } type = kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  // Only declared here, since a member holds a Json by value and so cannot be complete before Json
  // is. A vector may name it as long as it is defined before use.
  struct Member;
  std::vector<Member> members;

  const Json* Get(std::string_view key) const;
  // Null for a wrong type or a position past the end, so callers test one result.
  const Json* At(std::size_t i) const {
    return type == kArray && i < items.size() ? &items[i] : nullptr;
  }
  std::size_t Size() const { return type == kArray ? items.size() : 0; }
};

struct Json::Member {
  std::string key;
  Json value;
};

// Members are sorted by name once parsed, so that a look-up costs little however many there are;
// of repeated names the first written wins.
const Json* Json::Get(std::string_view key) const {
  // A value of another type has no members to find, so a look-up on it ends like a missing name.
  if (type != kObject) return nullptr;
  // The binary search depends on the sort done when the object was closed.
  auto it = std::lower_bound(members.begin(), members.end(), key,
                             [](const Member& m, std::string_view k) { return m.key < k; });
  return it != members.end() && it->key == key ? &it->value : nullptr;
}

// Recursive descent over one text. Each routine leaves at_ just past what it consumed, and the
// first false stops the whole parse. Neither at_ nor error_ is reset, so a parser serves for one
// document.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  bool Parse(Json& out, std::string& error) {
    if (!Value(out, 0)) {
      // The position counts from the start of the JSON chunk, not of the file.
      error = "glTF JSON: " + error_ + " at byte " + std::to_string(at_);
      return false;
    }
    Space();
    if (at_ != text_.size()) {
      error = "glTF JSON: unexpected text after the document at byte " + std::to_string(at_);
      return false;
    }
    return true;
  }

 private:
  // Keeps the first message, which is the most specific one, and returns false so that callers can
  // return it directly.
  bool Fail(const char* what) {
    if (error_.empty()) error_ = what;
    return false;
  }
  void Space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("unknown literal");
    at_ += word.size();
    return true;
  }

  // Picks the routine from the first character. The document itself is depth 0 and each array or
  // object adds one, so depth 64 is still read and 65 is refused.
  bool Value(Json& out, int depth) {
    if (depth > kMaxJsonDepth) return Fail("nested too deeply");
    Space();
    if (at_ >= text_.size()) return Fail("unexpected end");
    const char c = text_[at_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out.type = Json::kString;
      return String(out.text);
    }
    if (c == 't' || c == 'f') {
      out.type = Json::kBool;
      out.boolean = c == 't';
      return Literal(c == 't' ? "true" : "false");
    }
    // The type stays kNull, as out arrives fresh.
    if (c == 'n') return Literal("null");
    // Whatever is left must be a number; a stray character fails there.
    out.type = Json::kNumber;
    return Number(out.number);
  }

  bool Object(Json& out, int depth) {
    out.type = Json::kObject;
    ++at_;
    Space();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      Space();
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a member name");
      std::string key;
      if (!String(key)) return false;
      Space();
      if (at_ >= text_.size() || text_[at_] != ':') return Fail("expected ':'");
      ++at_;
      Json value;
      if (!Value(value, depth + 1)) return false;
      out.members.push_back({std::move(key), std::move(value)});
      Space();
      if (at_ < text_.size() && text_[at_] == ',') {
        // Going round again demands another name, so a comma before the closing brace is refused.
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        // The sort has to be stable: equal names stay in written order, and the search in Get then
        // lands on the first.
        std::stable_sort(
            out.members.begin(), out.members.end(),
            [](const Json::Member& a, const Json::Member& b) { return a.key < b.key; });
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  bool Array(Json& out, int depth) {
    out.type = Json::kArray;
    ++at_;
    Space();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      Json value;
      if (!Value(value, depth + 1)) return false;
      out.items.push_back(std::move(value));
      Space();
      if (at_ < text_.size() && text_[at_] == ',') {
        // Another value must follow, so a comma before the closing bracket fails in Number.
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  // Appends one code point as one to four bytes: six bits in each trailing byte, the rest in the
  // lead byte. U+20AC becomes E2 82 AC.
  static void PutUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  bool Hex4(std::uint32_t& out) {
    // at_ is never past the end, so the subtraction cannot wrap.
    if (text_.size() - at_ < 4) return Fail("short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      // Four bits per digit, highest first: 00E9 gives 0xE9.
      out <<= 4;
      if (h >= '0' && h <= '9')
        out |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        out |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        out |= static_cast<std::uint32_t>(h - 'A' + 10);
      else
        return Fail("bad \\u escape");
    }
    return true;
  }

  // Expects at_ on the opening quote and leaves it after the closing one, with escapes resolved.
  // Bytes of UTF-8 text are copied as they stand.
  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') return true;
      // Without the cast, bytes from 0x80 up could be negative and be taken for control
      // characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (at_ >= text_.size()) return Fail("unterminated string");
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out.push_back(e);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // Characters above U+FFFF are written as two escapes, a high half and a low half. D83D
          // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            std::uint32_t low = 0;
            if (!Hex4(low)) return false;
            if (low >= 0xDC00 && low < 0xE000)
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            else
              cp = 0xFFFD;
          } else if (cp >= 0xD800 && cp < 0xE000) {
            // Half a pair on its own has no UTF-8 form, so the replacement character stands in.
            cp = 0xFFFD;
          }
          PutUtf8(out, cp);
          break;
        }
        default:
          return Fail("bad escape");
      }
    }
  }

  // Takes the longest run of characters a number may contain, then requires the conversion to use
  // all of it.
  bool Number(double& out) {
    const std::size_t start = at_;
    // strchr also finds the terminating zero of its list, so a zero byte has to be ruled out
    // separately.
    while (at_ < text_.size() && std::strchr("+-0123456789.eE", text_[at_]) && text_[at_] != '\0')
      ++at_;
    if (start == at_) return Fail("unexpected character");
    auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + at_, out);
    if (ec == std::errc::result_out_of_range) {
      out = text_[start] == '-' ? -HUGE_VAL : HUGE_VAL;  // refused later as not finite
      return true;
    }
    // Catches runs such as 1-2, where the conversion stops after the 1, and a leading plus, which
    // from_chars does not accept.
    if (ec != std::errc() || end != text_.data() + at_) return Fail("bad number");
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

// --- glTF ------------------------------------------------------------------------------------

struct Failure {
  std::string message;
};

// Does not return, and callers count on that: they use an index or a pointer straight after the
// check that would have refused it.
[[noreturn]] void Refuse(const std::string& message) {
  throw Failure{message};
}

// An index into a glTF array: a whole number within [0, size).
std::size_t IndexIn(const Json* value, std::size_t size, const char* what) {
  // A missing value is refused as well, and with an empty array no index passes. An infinite
  // number fails the size test.
  if (!value || value->type != Json::kNumber || value->number < 0 ||
      value->number != std::floor(value->number) || value->number >= static_cast<double>(size))
    Refuse(std::string("glTF: bad ") + what + " index");
  return static_cast<std::size_t>(value->number);
}

// An absent value gives the fallback, but one that is present and wrong is refused. The limit of
// 9.0e15 lies below 2 to the power 53, up to which a double holds whole numbers exactly.
std::uint64_t Whole(const Json* value, std::uint64_t fallback, const char* what) {
  if (!value) return fallback;
  if (value->type != Json::kNumber || value->number < 0 ||
      value->number != std::floor(value->number) || value->number > 9.0e15)
    Refuse(std::string("glTF: bad ") + what);
  return static_cast<std::uint64_t>(value->number);
}

// An absent value and one of another type both give an empty string.
std::string Text(const Json* value) {
  return value && value->type == Json::kString ? value->text : std::string();
}

// One component of an accessor element; a normalised integer maps onto 0..1 (or -1..1).
template <class T>
double Component(const char* p, bool normalised) {
  T x;
  // Copied rather than read through a cast pointer, because a component may lie at an unaligned
  // address.
  std::memcpy(&x, p, sizeof x);
  if (!normalised || std::is_floating_point_v<T>) return static_cast<double>(x);
  // Signed types reach one step further down than up: -128 / 127 is about -1.008 and is raised to
  // -1. An unsigned 255 gives exactly 1.
  return std::max(static_cast<double>(x) / std::numeric_limits<T>::max(), -1.0);
}

// Gives typed access to the file's accessors. It keeps a reference to the JSON tree and a view of
// the binary chunk, so both must outlive it.
class GlbDocument {
 public:
  // `budget`: how many values the reader may take out of accessors in all, so that a small file
  // whose many meshes or nodes share one large accessor cannot keep it busy for minutes.
  GlbDocument(const Json& root, std::string_view bin, std::uint64_t budget)
      : root_(root), bin_(bin), budget_(budget) {}

  // The accessor's elements as floats (normalised integers scaled to 0..1 or -1..1), checked to
  // lie inside its buffer view and the view inside its buffer.
  std::vector<float> Floats(std::size_t accessor, int& components) const {
    std::vector<float> out;
    Read(
        accessor, components, [&](double v) { out.push_back(static_cast<float>(v)); }, true);
    return out;
  }
  // Passing false for normalise also makes Read refuse floats and negative values, so the cast to
  // unsigned stays in range.
  std::vector<std::uint32_t> Integers(std::size_t accessor, int& components) const {
    std::vector<std::uint32_t> out;
    Read(
        accessor, components, [&](double v) { out.push_back(static_cast<std::uint32_t>(v)); },
        false);
    return out;
  }
  std::size_t CountOf(std::size_t accessor) const {
    return static_cast<std::size_t>(Whole(Accessor(accessor).Get("count"), 0, "accessor count"));
  }
  std::size_t AccessorCount() const { return Array("accessors").Size(); }

  // A missing list counts as empty, so loops over optional parts simply do nothing; a member of
  // another type is refused.
  const Json& Array(const char* name) const {
    static const Json kEmpty = [] {
      Json j;
      j.type = Json::kArray;
      return j;
    }();
    const Json* a = root_.Get(name);
    if (!a) return kEmpty;
    if (a->type != Json::kArray) Refuse(std::string("glTF: \"") + name + "\" is not a list");
    return *a;
  }

 private:
  const Json& Accessor(std::size_t i) const {
    const Json* a = Array("accessors").At(i);
    if (!a || a->type != Json::kObject) Refuse("glTF: bad accessor");
    return *a;
  }

  // The bytes of buffer `i`: only the file's own binary chunk.
  std::string_view Buffer(std::size_t i) const {
    // The index must already be checked against the list, as Read does, because the pointer is
    // used unchecked.
    const Json& b = *Array("buffers").At(i);
    if (b.Get("uri")) Refuse("glTF: buffers outside the file are not read");
    if (i != 0) Refuse("glTF: only the binary chunk can hold data");
    const std::uint64_t length = Whole(b.Get("byteLength"), 0, "buffer length");
    if (length > bin_.size()) Refuse("glTF: buffer longer than the binary chunk");
    // The chunk may be longer than the buffer, so the view is cut to the declared length.
    return bin_.substr(0, static_cast<std::size_t>(length));
  }

  // Checks the accessor's whole extent first, then hands each component to the sink, element by
  // element. No data is read before the bounds and the budget have passed.
  template <class Sink>
  void Read(std::size_t index, int& components, Sink sink, bool normalise) const {
    const Json& a = Accessor(index);
    if (a.Get("sparse")) Refuse("glTF: sparse accessors are not read");
    const std::string type = Text(a.Get("type"));
    components = type == "SCALAR" ? 1
                 : type == "VEC2" ? 2
                 : type == "VEC3" ? 3
                 : type == "VEC4" ? 4
                 : type == "MAT4" ? 16
                                  : 0;
    if (components == 0) Refuse("glTF: unsupported accessor type \"" + type + "\"");
    const std::uint64_t componentType = Whole(a.Get("componentType"), 0, "component type");
    std::size_t size = 0;
    // The sizes here must agree with the types read in the second switch below.
    switch (componentType) {
      case 5120:
      case 5121:
        size = 1;
        break;
      case 5122:
      case 5123:
        size = 2;
        break;
      case 5125:
      case 5126:
        size = 4;
        break;
      default:
        Refuse("glTF: unsupported component type");
    }
    const std::uint64_t count = Whole(a.Get("count"), 0, "accessor count");
    const Json& views = Array("bufferViews");
    const Json& view = *views.At(IndexIn(a.Get("bufferView"), views.Size(), "buffer view"));
    const std::string_view buffer =
        Buffer(IndexIn(view.Get("buffer"), Array("buffers").Size(), "buffer"));
    const std::uint64_t viewOffset = Whole(view.Get("byteOffset"), 0, "view offset");
    const std::uint64_t viewLength = Whole(view.Get("byteLength"), 0, "view length");
    // Subtracting after the first test, instead of adding offset and length, keeps the sum from
    // overflowing.
    if (viewOffset > buffer.size() || viewLength > buffer.size() - viewOffset)
      Refuse("glTF: buffer view outside its buffer");
    const std::uint64_t element = size * static_cast<std::uint64_t>(components);
    // Without a stride the elements lie back to back. Since a stride is never smaller than an
    // element, it is not zero in the division below.
    const std::uint64_t stride = Whole(view.Get("byteStride"), element, "byte stride");
    if (stride < element || stride > 252) Refuse("glTF: bad byte stride");
    const std::uint64_t offset = Whole(a.Get("byteOffset"), 0, "accessor offset");
    // The last element needs only its own bytes, not a full stride: three elements of 12 bytes at
    // stride 16 take 2 * 16 + 12 = 44. The division comes first so that the product after it
    // cannot overflow.
    if (count > 0 && (offset > viewLength || (count - 1) > (viewLength - offset) / stride ||
                      (count - 1) * stride + element > viewLength - offset))
      Refuse("glTF: accessor outside its buffer view");
    const std::uint64_t values = count * static_cast<std::uint64_t>(components);
    if (values > budget_) Refuse("glTF: the file asks for far more data than it holds");
    // Spent over all reads of the document, so an accessor that is read again is charged again.
    budget_ -= values;
    const bool normalised = normalise && a.Get("normalized") && a.Get("normalized")->boolean;
    const char* base = buffer.data() + viewOffset + offset;
    for (std::uint64_t e = 0; e < count; ++e) {
      // Each element starts from its stride, which skips other attributes interleaved between
      // elements.
      const char* p = base + e * stride;
      for (int c = 0; c < components; ++c, p += size) {
        double v = 0;
        switch (componentType) {
          case 5120:
            v = Component<std::int8_t>(p, normalised);
            break;
          case 5121:
            v = Component<std::uint8_t>(p, normalised);
            break;
          case 5122:
            v = Component<std::int16_t>(p, normalised);
            break;
          case 5123:
            v = Component<std::uint16_t>(p, normalised);
            break;
          case 5125:
            v = Component<std::uint32_t>(p, normalised);
            break;
          default:
            v = Component<float>(p, normalised);
            break;
        }
        if (!normalise && (componentType == 5126 || v < 0))
          Refuse("glTF: indices must be integers");
        sink(v);
      }
    }
  }

  const Json& root_;
  std::string_view bin_;
  mutable std::uint64_t budget_;
};

// A node gives either a whole matrix or separate parts, and the matrix wins. The result is still
// in the file's handedness; Build mirrors it.
Mat4 NodeLocal(const Json& node) {
  if (const Json* matrix = node.Get("matrix")) {
    if (matrix->Size() != 16) Refuse("glTF: a node matrix needs 16 numbers");
    // Column by column for column vectors: exactly this system's row-vector matrix row by row.
    Mat4 m;
    // Entries 12 to 14, the file's translation, land in row 3.
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = NarrowToFloat(matrix->items[i].number);
    return m;
  }
  // Starts from the default and overwrites it, so an absent part leaves the transform unchanged; a
  // list of the wrong length is refused.
  auto numbers = [&](const char* name, std::size_t n, std::vector<float> fallback) {
    const Json* v = node.Get(name);
    if (!v) return fallback;
    if (v->Size() != n) Refuse(std::string("glTF: bad node ") + name);
    for (std::size_t i = 0; i < n; ++i) fallback[i] = NarrowToFloat(v->items[i].number);
    return fallback;
  };
  const std::vector<float> t = numbers("translation", 3, {0, 0, 0});
  const std::vector<float> r = numbers("rotation", 4, {0, 0, 0, 1});
  const std::vector<float> s = numbers("scale", 3, {1, 1, 1});
  return Compose({s[0], s[1], s[2]}, Normalize(Quat{r[0], r[1], r[2], r[3]}), {t[0], t[1], t[2]});
}

// Builds the model from a decoded document. Nodes become bones where needed, and mesh nodes are
// baked into one shared geometry in model space. Meant for one Build, since offsetSet_ and the
// output's bones are not cleared between runs.
class GltfModel {
 public:
  GltfModel(const GlbDocument& doc, ModelData& out) : doc_(doc), out_(out) {}

  // Finds the roots, walks the tree to make the bones, and only then reads meshes and animations,
  // both of which need boneOf_ for the nodes they name.
  void Build(const Json& root) {
    const Json& nodes = doc_.Array("nodes");
    const std::size_t n = nodes.Size();
    parent_.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
      const Json* children = nodes.items[i].Get("children");
      if (!children) continue;
      for (const Json& c : children->items) {
        const std::size_t child = IndexIn(&c, n, "child node");
        // Catches a node that is its own child and one listed under two parents; longer cycles are
        // left to the walk below.
        if (parent_[child] != -1 || child == i) Refuse("glTF: a node has two parents");
        parent_[child] = static_cast<int>(i);
      }
    }
    // The scene's roots; without a scene, every node without a parent.
    std::vector<std::size_t> roots;
    const Json& scenes = doc_.Array("scenes");
    if (scenes.Size() > 0) {
      // A file that names no scene uses its first one.
      const std::size_t scene =
          root.Get("scene") ? IndexIn(root.Get("scene"), scenes.Size(), "scene") : 0;
      if (const Json* list = scenes.items[scene].Get("nodes"))
        for (const Json& r : list->items) roots.push_back(IndexIn(&r, n, "scene node"));
    } else {
      for (std::size_t i = 0; i < n; ++i)
        if (parent_[i] == -1) roots.push_back(i);
    }

    // Has to come before the walk, which reads referenced_ to decide which nodes become bones.
    CollectReferences(n);
    // Walk the tree without recursion; a node met twice means a cycle or a shared child.
    std::vector<char> seen(n, 0);
    order_.clear();
    std::vector<std::pair<std::size_t, int>> stack;  // node, its depth-first parent bone
    // Pushed in reverse so that they are popped in file order; the children below are handled the
    // same way.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, -1});
    boneOf_.assign(n, -1);
    global_.assign(n, Mat4::Identity());
    // The parent by node number, needed for global_; the stack carries the parent by bone number.
    std::vector<int> walkParent(n, -1);
    while (!stack.empty()) {
      auto [node, parentBone] = stack.back();
      stack.pop_back();
      if (seen[node]) Refuse("glTF: the node tree has a cycle or a shared node");
      seen[node] = 1;
      const Json& j = nodes.items[node];
      const Mat4 local = MirrorZ(NodeLocal(j));
      const int walkUp = walkParent[node];
      // With row vectors the local transform comes first. A parent is popped before its children
      // are pushed, so its global matrix is ready.
      global_[node] = walkUp >= 0 ? local * global_[static_cast<std::size_t>(walkUp)] : local;
      int bone = parentBone;
      const Json* children = j.Get("children");
      // A childless mesh node that no skin or animation names needs no bone and rides on its
      // parent's. Every node with children does become a bone, so a child's parent bone belongs to
      // its direct parent.
      const bool isBone = (children && children->Size() > 0) || !j.Get("mesh") || referenced_[node];
      if (isBone) {
        bone = static_cast<int>(out_.bones.size());
        // Parents are added before their children, so a bone's parent has a lower number. The
        // offset is filled in after the walk.
        out_.bones.push_back({Text(j.Get("name")), parentBone, local, Mat4::Identity()});
      }
      boneOf_[node] = bone;
      order_.push_back(node);
      if (children)
        for (auto c = children->items.rbegin(); c != children->items.rend(); ++c) {
          const std::size_t child = IndexIn(&*c, n, "child node");
          walkParent[child] = static_cast<int>(node);
          stack.push_back({child, bone});
        }
    }
    const std::vector<Mat4> rest = RestGlobals(out_.bones);
    // The offset takes model space into the bone's own space at rest. A matrix without an inverse,
    // such as one with zero scale, gets identity. AddMesh may replace it with the skin's own.
    for (std::size_t i = 0; i < out_.bones.size(); ++i)
      if (!Inverse(rest[i], out_.bones[i].offset)) out_.bones[i].offset = Mat4::Identity();

    for (std::size_t node : order_)
      if (const Json* mesh = nodes.items[node].Get("mesh")) AddMesh(node, *mesh);
    Animations();
  }

 private:
  // Marks joints and animated nodes, which must be bones even when they are childless mesh nodes,
  // or vertices and tracks would have nothing of their own to refer to.
  void CollectReferences(std::size_t n) {
    referenced_.assign(n, 0);
    for (const Json& skin : doc_.Array("skins").items)
      if (const Json* joints = skin.Get("joints"))
        for (const Json& j : joints->items) referenced_[IndexIn(&j, n, "joint")] = 1;
    for (const Json& anim : doc_.Array("animations").items)
      if (const Json* channels = anim.Get("channels"))
        for (const Json& c : channels->items)
          if (const Json* target = c.Get("target"))
            if (const Json* node = target->Get("node"))
              referenced_[IndexIn(node, n, "target node")] = 1;
  }

  // Appends each triangle primitive of the mesh as a group of its own, with vertices already moved
  // into model space. A mesh used by several nodes is added once for each.
  void AddMesh(std::size_t node, const Json& meshIndex) {
    const Json& meshes = doc_.Array("meshes");
    const Json& mesh = meshes.items[IndexIn(&meshIndex, meshes.Size(), "mesh")];
    const Json& nodeJson = doc_.Array("nodes").items[node];
    std::string name = Text(mesh.Get("name"));
    // An unnamed mesh takes the name of its node.
    if (name.empty()) name = Text(nodeJson.Get("name"));
    const Mat4& global = global_[node];
    Mat4 inv, normalM = global;
    // Normals need the inverse transpose to stay perpendicular under uneven scale; without an
    // inverse the plain matrix is used.
    if (Inverse(global, inv)) normalM = Transpose(inv);

    // The skin's joints as bones, and their offsets.
    std::vector<int> jointBones;
    if (const Json* skinIndex = nodeJson.Get("skin")) {
      const Json& skins = doc_.Array("skins");
      const Json& skin = skins.items[IndexIn(skinIndex, skins.Size(), "skin")];
      // Kept in the skin's order, because the vertices' joint numbers index this list. A joint the
      // walk did not reach is -1 and is skipped later.
      if (const Json* joints = skin.Get("joints"))
        for (const Json& j : joints->items)
          jointBones.push_back(boneOf_[IndexIn(&j, boneOf_.size(), "joint")]);
      if (const Json* ibmIndex = skin.Get("inverseBindMatrices")) {
        int width = 0;
        std::vector<float> ibm =
            doc_.Floats(IndexIn(ibmIndex, doc_.AccessorCount(), "accessor"), width);
        // More matrices than joints are accepted, fewer are refused.
        if (width != 16 || ibm.size() / 16 < jointBones.size())
          Refuse("glTF: too few inverse bind matrices");
        Mat4 invGlobal;
        // The file's matrices start from the mesh's own space, but the vertices here already carry
        // the node's transform, so each offset has to undo that first.
        if (!Inverse(global, invGlobal)) invGlobal = Mat4::Identity();
        for (std::size_t j = 0; j < jointBones.size(); ++j) {
          if (jointBones[j] < 0) continue;
          Mat4 m;
          for (int k = 0; k < 16; ++k)
            m.m[k / 4][k % 4] = ibm[j * 16 + static_cast<std::size_t>(k)];
          BoneData& bone = out_.bones[static_cast<std::size_t>(jointBones[j])];
          // Replaces the offset computed in Build. Where several skins share a joint, the first
          // one read decides.
          if (!offsetSet_[jointBones[j]]) bone.offset = invGlobal * MirrorZ(m);
          offsetSet_[jointBones[j]] = true;
        }
      }
    }

    const Json* primitives = mesh.Get("primitives");
    if (!primitives) return;
    for (const Json& prim : primitives->items) {
      const Json* mode = prim.Get("mode");
      // A primitive without a mode counts as triangles.
      if (mode && Whole(mode, 4, "primitive mode") != 4) continue;  // points, lines, strips
      const Json* attrs = prim.Get("attributes");
      if (!attrs || !attrs->Get("POSITION")) continue;
      // Checked here, before a transform or a normalisation can hide a NaN or an infinity.
      auto attribute = [&](const char* key, int& width) {
        const Json* a = attrs->Get(key);
        width = 0;
        // An absent attribute comes back empty with width 0, which the checks below accept.
        if (!a) return std::vector<float>();
        std::vector<float> values =
            doc_.Floats(IndexIn(a, doc_.AccessorCount(), "accessor"), width);
        if (!std::all_of(values.begin(), values.end(), [](float f) { return std::isfinite(f); }))
          Refuse(std::string("glTF: a vertex ") + key + " value is not a finite number");
        return values;
      };
      int pw = 0, nw = 0, t0w = 0, t1w = 0, cw = 0, ww = 0, jw = 0;
      const std::vector<float> pos = attribute("POSITION", pw);
      if (pw != 3) Refuse("glTF: positions must have three components");
      const std::size_t count = pos.size() / 3;
      const std::vector<float> nrm = attribute("NORMAL", nw);
      const std::vector<float> uv0 = attribute("TEXCOORD_0", t0w);
      const std::vector<float> uv1 = attribute("TEXCOORD_1", t1w);
      const std::vector<float> col = attribute("COLOR_0", cw);
      const std::vector<float> wts = attribute("WEIGHTS_0", ww);
      std::vector<std::uint32_t> joints;
      if (const Json* j = attrs->Get("JOINTS_0"))
        joints = doc_.Integers(IndexIn(j, doc_.AccessorCount(), "accessor"), jw);
      // An attribute passes if it is absent, or if it has the expected width and one element per
      // position. The vertex loop indexes without further checks because of this.
      auto matches = [&](const std::vector<float>& v, int width, int want) {
        return v.empty() || (width == want && v.size() == count * static_cast<std::size_t>(want));
      };
      if (!matches(nrm, nw, 3) || !matches(uv0, t0w, 2) || !matches(uv1, t1w, 2) ||
          !matches(wts, ww, 4) || (!col.empty() && cw != 3 && cw != 4) ||
          (!col.empty() && col.size() != count * static_cast<std::size_t>(cw)) ||
          (!joints.empty() && (jw != 4 || joints.size() != count * 4)))
        Refuse("glTF: a primitive's attributes do not match its positions");

      MeshGeometry& g = out_.geometry;
      // The number the group will have once its name is pushed at the end, so a primitive given up
      // on leaves no gap.
      const int group = static_cast<int>(g.groupNames.size());
      const auto base = static_cast<std::uint32_t>(g.vertices.size());
      const bool withBones = !out_.bones.empty();
      // A mesh node with no bone above it follows bone 0.
      const int rigidBone = std::max(0, boneOf_[node]);
      for (std::size_t v = 0; v < count; ++v) {
        MeshVertex mv;
        // Negating z matches the mirrored node matrices in global_, so both must change together.
        mv.position = TransformCoord({pos[v * 3], pos[v * 3 + 1], -pos[v * 3 + 2]}, global);
        if (!nrm.empty())
          mv.normal =
              Normalize(TransformNormal({nrm[v * 3], nrm[v * 3 + 1], -nrm[v * 3 + 2]}, normalM));
        if (!uv0.empty()) mv.uv0 = {uv0[v * 2], uv0[v * 2 + 1]};
        // Without a second set of texture coordinates the first is repeated.
        mv.uv1 = uv1.empty() ? mv.uv0 : Vec2{uv1[v * 2], uv1[v * 2 + 1]};
        if (!col.empty()) {
          const std::size_t c = v * static_cast<std::size_t>(cw);
          // Colours with three components are opaque.
          mv.color = PackUnitColor(col[c], col[c + 1], col[c + 2], cw == 4 ? col[c + 3] : 1.0f);
        }
        if (withBones) {
          // All three are needed; a primitive lacking any of them follows one bone as a rigid
          // part.
          if (!joints.empty() && !wts.empty() && !jointBones.empty()) {
            // Joints and weights are stored four per vertex, so kMaxInfluences must not exceed 4.
            for (int s = 0; s < kMaxInfluences; ++s) {
              const std::uint32_t j = joints[v * 4 + static_cast<std::size_t>(s)];
              const float w = wts[v * 4 + static_cast<std::size_t>(s)];
              // Skips joint numbers beyond the skin, joints without a bone, and weights that are
              // not positive.
              if (j >= jointBones.size() || jointBones[j] < 0 || !(w > 0)) continue;
              mv.bones[static_cast<std::size_t>(s)] = static_cast<std::uint16_t>(jointBones[j]);
              mv.weights[static_cast<std::size_t>(s)] = w;
            }
          } else {
            // A rigid part follows the bone that carries it.
            mv.bones[0] = static_cast<std::uint16_t>(rigidBone);
            mv.weights[0] = 1.0f;
          }
        }
        g.vertices.push_back(mv);
      }
      std::vector<std::uint32_t> indices;
      if (const Json* idx = prim.Get("indices")) {
        int iw = 0;
        indices = doc_.Integers(IndexIn(idx, doc_.AccessorCount(), "accessor"), iw);
        if (iw != 1) Refuse("glTF: indices must be scalars");
      } else {
        // Without indices the vertices form triangles in the order they are stored.
        for (std::size_t v = 0; v < count; ++v) indices.push_back(static_cast<std::uint32_t>(v));
      }
      const std::size_t firstTriangle = g.triangles.size();
      // One or two indices left over at the end form no triangle and are ignored.
      for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Indices count from the primitive's own first vertex. With base 100, corners 0, 1, 2 are
        // stored as 102, 101, 100.
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= count || b >= count || c >= count) continue;  // dropped, as a damaged face
        // The file winds right-handed; mirrored, the first and last corners swap.
        g.triangles.push_back({{base + c, base + b, base + a}, group});
      }
      if (g.triangles.size() == firstTriangle) {
        // A primitive that yields no triangle takes its vertices back out and adds no group.
        g.vertices.resize(base);
        continue;
      }
      g.groupNames.push_back(name);
      // Set for rigid parts too, since their vertices also carry a bone and a weight.
      if (withBones) g.skinned = true;
    }
  }

  // Makes one clip per animation, even one that ends up without tracks, so clip numbers match the
  // file's order.
  void Animations() {
    const Json& nodes = doc_.Array("nodes");
    for (const Json& anim : doc_.Array("animations").items) {
      AnimationClip clip;
      clip.name = Text(anim.Get("name"));
      const Json* samplers = anim.Get("samplers");
      const Json* channels = anim.Get("channels");
      float last = 0;
      // The file has a channel for each property; this joins those of one bone into a single
      // track.
      std::vector<int> trackOfBone(out_.bones.size(), -1);
      if (channels && samplers)
        for (const Json& ch : channels->items) {
          const Json* target = ch.Get("target");
          if (!target || !target->Get("node")) continue;
          const int bone = boneOf_[IndexIn(target->Get("node"), nodes.Size(), "target node")];
          const std::string path = Text(target->Get("path"));
          // Channels for bones the walk did not reach, and for other properties, are skipped.
          if (bone < 0 || (path != "translation" && path != "rotation" && path != "scale"))
            continue;
          const Json& sampler =
              samplers->items[IndexIn(ch.Get("sampler"), samplers->Size(), "sampler")];
          int tw = 0, vw = 0;
          const std::vector<float> times =
              doc_.Floats(IndexIn(sampler.Get("input"), doc_.AccessorCount(), "accessor"), tw);
          const std::vector<float> values =
              doc_.Floats(IndexIn(sampler.Get("output"), doc_.AccessorCount(), "accessor"), vw);
          const int want = path == "rotation" ? 4 : 3;
          // Cubic splines keep an in-tangent, the value and an out-tangent per key.
          const std::size_t per = Text(sampler.Get("interpolation")) == "CUBICSPLINE" ? 3 : 1;
          // Five cubic rotation keys need 5 * 3 * 4 = 60 values, plain ones 20.
          if (tw != 1 || vw != want ||
              values.size() != times.size() * per * static_cast<std::size_t>(want))
            Refuse("glTF: an animation sampler's keys do not match its times");
          int& track = trackOfBone[static_cast<std::size_t>(bone)];
          if (track < 0) {
            track = static_cast<int>(clip.tracks.size());
            clip.tracks.push_back({});
            clip.tracks.back().bone = bone;
          }
          // Bound after the push above, which may move the tracks in memory.
          BoneTrack& t = clip.tracks[static_cast<std::size_t>(track)];
          for (std::size_t k = 0; k < times.size(); ++k) {
            // Times in the file are seconds, while clips count key frames.
            const float frame = times[k] * kKeyFramesPerSecond;
            if (std::isfinite(frame)) last = std::max(last, frame);
            // For cubic keys the 1 steps over the in-tangent: rotation key 2 starts at (2 * 3 + 1)
            // * 4 = 28. The tangents are not kept.
            const float* v =
                &values[(k * per + (per == 3 ? 1 : 0)) * static_cast<std::size_t>(want)];
            // Mirroring z negates a translation's z and turns about x and y, while scale is
            // unaffected. Hence the x and y signs in the rotation below.
            if (path == "translation")
              t.position.push_back({frame, {v[0], v[1], -v[2]}});
            else if (path == "scale")
              t.scale.push_back({frame, {v[0], v[1], v[2]}});
            else
              t.rotation.push_back({frame, Normalize(Quat{-v[0], -v[1], v[2], v[3]})});
          }
        }
      // The latest finite key time of all channels, or 0 for an animation without keys.
      clip.lengthFrames = last;
      out_.clips.push_back(std::move(clip));
    }
  }

  const GlbDocument& doc_;
  ModelData& out_;
  // Parent by node number, -1 for none; used to refuse shared children and to find roots when
  // there is no scene.
  std::vector<int> parent_;
  std::vector<char> referenced_;
  // The bone that carries each node: its own, or its parent's if it has none. It is -1 where there
  // is no such bone or the node was not reached.
  std::vector<int> boneOf_;
  std::vector<Mat4> global_;
  // Nodes in the order of the walk, which is also the order their meshes are added in.
  std::vector<std::size_t> order_;
  // Bones whose offset a skin has already given.
  std::map<int, bool> offsetSet_;
};

// Lowest byte first, whatever the machine's own order: 02 00 00 00 gives 2. The casts keep bytes
// from 0x80 up from spreading their sign. The caller makes sure four bytes are there.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

}  // namespace

// On failure out is an empty model and error says why, so a half-built model never reaches the
// caller.
bool ReadGlb(const std::string& bytes, ModelData& out, std::string& error) {
  out = ModelData{};
  // The 12-byte file header and the 8-byte header of the JSON chunk make up the 20.
  if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) {
    error = "not a glTF binary file";
    return false;
  }
  if (U32(bytes, 4) != 2) {
    error = "glTF binary version " + std::to_string(U32(bytes, 4)) + " is not supported";
    return false;
  }
  const std::size_t total = std::min<std::size_t>(U32(bytes, 8), bytes.size());
  const std::size_t jsonLength = U32(bytes, 12);
  if (bytes.compare(16, 4, "JSON") != 0 || jsonLength > total - 20) {
    error = "glTF binary: damaged JSON chunk";
    return false;
  }
  std::string_view bin;
  const std::size_t binAt = 20 + jsonLength;
  // The binary chunk is optional. The name is built with an explicit length because it ends in a
  // zero byte, which a plain literal would lose.
  if (total - binAt >= 8 && bytes.compare(binAt + 4, 4, std::string("BIN\0", 4)) == 0) {
    const std::size_t binLength = U32(bytes, binAt);
    if (binLength > total - binAt - 8) {
      error = "glTF binary: damaged binary chunk";
      return false;
    }
    // A view into bytes, not a copy; it is used only during this call.
    bin = std::string_view(bytes).substr(binAt + 8, binLength);
  }
  Json root;
  // Spaces that pad the chunk are accepted, as the parser skips white space after the document.
  if (!JsonParser(std::string_view(bytes).substr(20, jsonLength)).Parse(root, error)) return false;
  if (root.type != Json::kObject) {
    error = "glTF: the document is not an object";
    return false;
  }
  try {
    // Meshes used by several nodes are read once per node. Eight uses of every byte of the
    // binary chunk (and 65536 values besides) is more than any real model needs, and keeps a
    // small file from asking for gigabytes of vertices.
    const GlbDocument doc(root, bin, 8 * static_cast<std::uint64_t>(bin.size()) + 65536);
    GltfModel(doc, out).Build(root);
  } catch (const Failure& f) {
    // Build writes straight into out, so whatever it added before the failure is thrown away.
    out = ModelData{};
    error = f.message;
    return false;
  }
  return true;
}

}  // namespace platform::gfx
