// Damaged and hostile model files: each ends in a clear error or a sane model, never a crash, a
// stall or a number that picking and collision cannot take.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/gfx/geometry/ModelFile.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "tests/support/TempDir.h"

using namespace platform::gfx;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// `error` matters when `ok` is false, but `model` is looked at either way: several tests demand
// that a failed read leaves no vertices behind.
struct Outcome {
  bool ok;
  std::string error;
  ModelData model;
};

Outcome Read(const std::string& bytes, ModelFormat format) {
  Outcome o;
  o.ok = ReadModel(bytes, format, o.model, o.error);
  return o;
}

std::string X(const std::string& body) {
  return "xof 0303txt 0032\n" + body;
}

// A glTF binary file of the given JSON text and binary chunk.
std::string Glb(std::string json, const std::string& bin = "") {
  while (json.size() % 4) json.push_back(' ');
  // The length fields below are computed from the padded JSON, so the padding has to come first.
  // The binary part is not padded here; callers pass a multiple of four bytes.
  std::string out = "glTF";
  auto u32 = [&](uint32_t v) {
    // Writes the lowest byte first by shifting, as the format wants, whatever the machine's own
    // byte order.
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 255));
  };
  u32(2);
  // 12 bytes of file header, 8 of chunk header and the JSON, plus another 8 and the data when
  // there is a binary chunk.
  u32(uint32_t(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
  u32(uint32_t(json.size()));
  out += "JSON" + json;
  if (!bin.empty()) {
    u32(uint32_t(bin.size()));
    // The length is given because the chunk's tag ends in a zero byte, which appending a plain C
    // string would drop.
    out.append("BIN\0", 4);
    out += bin;
  }
  return out;
}

// Copies each float's four bytes as they lie in memory, so nine values make the 36 bytes that the
// triangle file declares.
std::string Floats(std::initializer_list<float> values) {
  std::string s;
  for (float f : values) s.append(reinterpret_cast<const char*>(&f), 4);
  return s;
}

// One triangle's positions in the binary chunk; `extra` is spliced into the JSON's top level.
std::string TriangleGlb(const std::string& accessor, const std::string& extra = "",
                        const std::string& buffer = "{\"byteLength\":36}") {
  // The buffer view stays at 36 bytes while callers swap the accessor or the buffer text, so each
  // bad case differs from the good file in one place.
  return Glb(
      "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
      "\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{\"attributes\":"
      "{\"POSITION\":0}}]}],\"accessors\":[" +
          accessor + "],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],\"buffers\":[" + buffer +
          "]" + extra + "}",
      Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}));
}

// Three entries of three 4-byte floats fill the 36-byte view exactly; one more entry already runs
// past it.
const char kGoodAccessor[] =
    "{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"}";

// A finite, valid base that tests then damage or give bones, so what they observe comes from their
// own change.
MeshGeometry OneTriangle() {
  MeshGeometry g;
  g.groupNames = {"Tri"};
  g.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0);
  g.Changed();
  return g;
}

}  // namespace

TEST(HostileModelFile, NonFiniteNumbersAreRefused) {
  // The smallest known case: a coordinate beyond float range on one of five triangles.
  const std::string far =
      X("Mesh {\n4;\n0.0;0.0;0.0;,\n1.0;0.0;0.0;,\n0.0;1.0;0.0;,\n1e39;0.0;0.0;;\n5;\n"
        "3;0,1,2;,\n3;0,1,2;,\n3;0,1,2;,\n3;0,1,2;,\n3;1,2,3;;\n}\n");
  const std::string nanX = X("Mesh {\n3;\nnan;0;0;,\n1;0;0;,\n0;1;0;;\n1;\n3;0,1,2;;\n}\n");
  // A finite coordinate that its frame's scale carries beyond float range.
  const std::string overflow =
      X("Frame F {\nFrameTransformMatrix {\n1e30,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;\n}\n"
        "Mesh {\n3;\n1e30;0;0;,\n1;0;0;,\n0;1;0;;\n1;\n3;0,1,2;;\n}\n}\n");
  // The writer is expected to accept the damaged vertex, so that the refusal under test comes from
  // the reader and not from the save.
  auto written = [](auto edit) {
    ModelData m;
    m.geometry = OneTriangle();
    edit(m.geometry.vertices[1]);
    std::string bytes, error;
    EXPECT_TRUE(WriteModel(m, bytes, error)) << error;
    return bytes;
  };
  struct Case {
    const char* name;
    std::string bytes;
    ModelFormat format;
    const char* what;
  };
  // `what` is the attribute the message must name. The overflowing frame multiplies 1e30 by 1e30,
  // so the check has to look at the transformed position and not just at the number read.
  std::vector<Case> cases{
      {"x coordinate 1e39", far, ModelFormat::kX, "position"},
      {"x coordinate nan", nanX, ModelFormat::kX, "position"},
      {"x coordinate overflowing its frame", overflow, ModelFormat::kX, "position"},
      {"glTF NaN position", written([](MeshVertex& v) { v.position.y = kNaN; }), ModelFormat::kGlb,
       "POSITION"},
      {"glTF infinite normal", written([](MeshVertex& v) { v.normal.x = INFINITY; }),
       ModelFormat::kGlb, "NORMAL"},
      {"glTF NaN texture coordinate", written([](MeshVertex& v) { v.uv1.x = kNaN; }),
       ModelFormat::kGlb, "TEXCOORD_1"},
      {"x infinite normal",
       X("Mesh {\n3;\n0;0;0;,\n1;0;0;,\n0;1;0;;\n1;\n3;0,1,2;;\n"
         "MeshNormals {\n1;\n0;-inf;0;;\n1;\n3;0,0,0;;\n}\n}\n"),
       ModelFormat::kX, "normal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Read(c.bytes, c.format);
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.error.find(c.what), std::string::npos) << o.error;
    EXPECT_NE(o.error.find("not a finite number"), std::string::npos) << o.error;
    // A refused file must not leave a half-filled mesh in the caller's model.
    EXPECT_EQ(o.model.geometry.VertexCount(), 0);
  }
}

TEST(HostileModelFile, NanVertexColourBecomesADefinedColour) {
  // The colour list names vertex 0 only. Unlike a position or a normal, a NaN here does not refuse
  // the file: red becomes 0 and the given green and alpha stay, which makes opaque green.
  Outcome o = Read(X("Mesh {\n3;\n0;0;0;,\n1;0;0;,\n0;1;0;;\n1;\n3;0,1,2;;\n"
                     "MeshVertexColors {\n1;\n0;nan;1.0;0.0;1.0;;\n}\n}\n"),
                   ModelFormat::kX);
  ASSERT_TRUE(o.ok) << o.error;
  ASSERT_EQ(o.model.geometry.VertexCount(), 3);
  EXPECT_EQ(o.model.geometry.vertices[0].color, 0xFF00FF00u);  // NaN red reads as none
  EXPECT_EQ(o.model.geometry.vertices[1].color, 0xFFFFFFFFu);  // no colour given: white
}

// Inputs that crashed, aborted or misled the earlier importer: each gives a message or a model
// without the bad parts.
TEST(HostileModelFile, MalformedDirectXTextEndsCleanly) {
  // `triangles` is compared only when the read succeeds; a failed read must give a message
  // instead.
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    int triangles;
  };
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "Frame {\n";
  // The cases separate two outcomes. Bad faces, such as index 9 among three vertices, are dropped
  // and the file still loads, whereas text that cannot be followed, such as a count larger than
  // the data or an unclosed object, fails the whole read. The quad splits into two triangles and
  // the two-cornered face adds none.
  std::vector<Case> cases{
      {"33 bytes", "xof 0303txt 0032\nMesh{0,1,2;0,1,}", true, 0},
      {"faces without indices", X("Mesh{3;0;0;0;,1;0;0;,0;1;0;;2;0;,0;;}"), true, 0},
      {"faces beyond the vertices",
       X("Mesh{3;0;0;0;,1;0;0;,0;1;0;;2;3;0,1,9;,4;0,1,2,4000000000;;}"), true, 0},
      {"a quad and a line", X("Mesh{4;0;0;0;,1;0;0;,1;1;0;,0;1;0;;2;4;0,1,2,3;,2;0,1;;}"), true, 2},
      {"count beyond the data", X("Mesh{4000000000;0;0;0;}"), false, 0},
      {"word where a number goes", X("Mesh{3;0;zero;0;}"), false, 0},
      {"unclosed object", X("Frame A { Frame B {"), false, 0},
      {"unclosed string", X("Mesh{0;0; SkinWeights { \"Arm"), false, 0},
      {"frames nested 200 deep", X(deep), false, 0},
      {"unknown key type", X("AnimationSet { Animation { AnimationKey { 9; 1; 0; 1; 0;; } } }"),
       false, 0},
      {"wrong key width", X("AnimationSet { Animation { AnimationKey { 0; 1; 0; 3; 0,0,0;; } } }"),
       false, 0},
      {"skin weights for a missing bone and vertex",
       X("Frame A { Mesh{3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;"
         "SkinWeights { \"Nobody\"; 1; 99; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } } }"),
       true, 1},
      {"binary form", "xof 0303bin 0032" + std::string(40, '\x01'), false, 0},
      {"compressed form", "xof 0303tzip0032" + std::string(40, '\x01'), false, 0},
      {"header only", "xof 0303txt 0032", true, 0},
      {"header cut short", "xof 0303t", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Read(c.bytes, ModelFormat::kX);
    EXPECT_EQ(o.ok, c.ok) << o.error;
    if (c.ok) {
      EXPECT_EQ(o.model.geometry.TriangleCount(), c.triangles);
      // Picking and drawing index the vertex array with these numbers, so one index at or beyond
      // its size would read outside it.
      for (const MeshTriangle& t : o.model.geometry.triangles)
        for (auto v : t.v) EXPECT_LT(v, o.model.geometry.vertices.size());
    } else {
      EXPECT_FALSE(o.error.empty());
    }
  }
  // Merely failing is not enough here: the message has to say that the form is binary, and the
  // next check wants the line of the bad word.
  EXPECT_NE(
      Read("xof 0303bin 0032" + std::string(40, '\x01'), ModelFormat::kX).error.find("binary"),
      std::string::npos);
  EXPECT_NE(Read(X("Mesh{3;0;zero;0;}"), ModelFormat::kX).error.find("line 2"), std::string::npos);
}

TEST(HostileModelFile, BytesOfNoKnownFormatReachNoReader) {
  // Naming a format must not get the bytes past the check either, so both explicit formats are
  // tried beside detection from the content.
  for (ModelFormat f : {ModelFormat::kX, ModelFormat::kGlb, ModelFormat::kFromContent}) {
    Outcome o = Read("N{metric", f);
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.empty());
  }
  EXPECT_EQ(Read("N{metric", ModelFormat::kFromContent).error, "unknown model format");
}

TEST(HostileModelFile, MalformedGlbEndsCleanly) {
  // A parser that calls itself for each bracket would exhaust the stack on 100000 of them, so the
  // depth has to be limited while parsing.
  std::string deepJson = "{\"asset\":" + std::string(100000, '[');
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    const char* message;  // part of the error when !ok
  };
  // Several cases aim at arithmetic. Four entries need 48 of 36 bytes. Offset 4294967295 plus 12
  // bytes would wrap to 11 in 32 bits and seem to fit. The cut file keeps 22 of its 24 bytes, so
  // its JSON chunk claims four bytes where two remain. The version 1 header carries its right
  // length of 20, leaving the version as the first thing wrong, and its string is built with an
  // explicit size because it contains zero bytes.
  std::vector<Case> cases{
      {"no scene at all", Glb("{\"asset\":{\"version\":\"2.0\"}}"), true, ""},
      {"scene without nodes", Glb("{\"scenes\":[{}],\"scene\":0}"), true, ""},
      {"well formed", TriangleGlb(kGoodAccessor), true, ""},
      {"accessor past its view",
       TriangleGlb("{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\"}"),
       false, "outside"},
      {"accessor offset past its view",
       TriangleGlb("{\"bufferView\":0,\"byteOffset\":4294967295,\"componentType\":5126,"
                   "\"count\":1,\"type\":\"VEC3\"}"),
       false, "outside"},
      {"huge count",
       TriangleGlb("{\"bufferView\":0,\"componentType\":5126,\"count\":1e15,"
                   "\"type\":\"VEC3\"}"),
       false, "outside"},
      {"buffer naming a file",
       TriangleGlb(kGoodAccessor, "", "{\"byteLength\":36,\"uri\":\"/etc/passwd\"}"), false,
       "outside the file"},
      {"buffer longer than the chunk", TriangleGlb(kGoodAccessor, "", "{\"byteLength\":360}"),
       false, "longer"},
      {"node its own child",
       Glb("{\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"children\":[1]},{\"children\":[0]}]}"),
       false, "node"},
      {"shared child",
       Glb("{\"scenes\":[{\"nodes\":[0,1]}],\"nodes\":[{\"children\":[2]},{\"children\":[2]},{}]}"),
       false, "two parents"},
      {"bad node index", Glb("{\"scenes\":[{\"nodes\":[5]}],\"nodes\":[{}]}"), false, "index"},
      {"negative index", Glb("{\"scenes\":[{\"nodes\":[-1]}],\"nodes\":[{}]}"), false, "index"},
      {"fractional index", Glb("{\"scenes\":[{\"nodes\":[0.5]}],\"nodes\":[{}]}"), false, "index"},
      {"deep JSON", Glb(deepJson), false, "deeply"},
      {"broken JSON", Glb("{\"asset\":"), false, "JSON"},
      {"JSON chunk longer than the file", Glb("{}").substr(0, 22), false, "JSON"},
      {"version 1", std::string("glTF\x01\0\0\0\x14\0\0\0\0\0\0\0JSON", 20), false, "version"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = Read(c.bytes, ModelFormat::kGlb);
    EXPECT_EQ(o.ok, c.ok) << o.error;
    // The cases that succeed have an empty message, which is not looked at.
    if (!c.ok) {
      EXPECT_NE(o.error.find(c.message), std::string::npos) << o.error;
      EXPECT_EQ(o.model.geometry.VertexCount(), 0);
    }
  }
  // Shows that the unchanged triangle file really yields its triangle; otherwise the damaged
  // variants could be failing for a reason they all share.
  EXPECT_EQ(Read(TriangleGlb(kGoodAccessor), ModelFormat::kGlb).model.geometry.TriangleCount(), 1);
}

TEST(HostileModelFile, ManyUsesOfOneLargeAccessorAreRefused) {
  // 5000 nodes share a mesh whose primitive lists the same big accessor: 80 kB of file asking for
  // fifteen million values.
  std::string nodes, roots;
  // The comma goes before every entry but the first, since JSON allows none at the end of a list.
  for (int i = 0; i < 5000; ++i) {
    nodes += std::string(i ? "," : "") + "{\"mesh\":0}";
    roots += std::string(i ? "," : "") + std::to_string(i);
  }
  // One position and 999 zero ones make 1000 entries of 12 bytes, the 12000 that view and buffer
  // declare. Each part is thus valid alone, and only the sum over all nodes, 5000 * 1000 * 3
  // values, gives a reason to refuse.
  std::string bin = Floats({0, 0, 0}) + std::string(12 * 999, '\0');
  std::string glb =
      Glb("{\"scenes\":[{\"nodes\":[" + roots + "]}],\"nodes\":[" + nodes +
              "],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],"
              "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":1000,\"type\":"
              "\"VEC3\"}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":12000}],\"buffers\":[{"
              "\"byteLength\":12000}]}",
          bin);
  Outcome o = Read(glb, ModelFormat::kGlb);
  EXPECT_FALSE(o.ok);
  EXPECT_NE(o.error.find("more data than it holds"), std::string::npos) << o.error;
}

TEST(HostileModelFile, RealBonesNamedLikeInventedRootsSurviveASaveAndLoad) {
  // A loader that recognises such roots by name alone would drop these bones, and the parent
  // numbers of the others would shift.
  for (const char* name : {"ROOT", "$dummy_root"}) {
    SCOPED_TRACE(name);
    ModelData m;
    m.bones.push_back({name, -1, Mat4::Identity(), Mat4::Identity()});
    m.bones.push_back({"Arm", 0, Translation({0, 1, 0}), Mat4::Identity()});
    // A second bone without a parent, so the skeleton has two roots and a writer or reader that
    // needs a single one has to add it and take it away again.
    m.bones.push_back({std::string(name) + "2", -1, Mat4::Identity(), Mat4::Identity()});
    std::vector<Mat4> rest = RestGlobals(m.bones);
    // The offset takes a vertex from the mesh's space into the bone's, so it is the inverse of the
    // bone's global rest matrix: "Arm" rests at y = 1 and gets a move by -1. RestGlobals must run
    // after all bones are in.
    for (std::size_t i = 0; i < m.bones.size(); ++i) Inverse(rest[i], m.bones[i].offset);
    m.geometry = OneTriangle();
    for (MeshVertex& v : m.geometry.vertices) {
      // All weight goes to "Arm", the child, so the skin depends on a bone whose index would be
      // wrong if a root were lost or added before it.
      v.bones[0] = 1;
      v.weights[0] = 1;
    }
    m.geometry.skinned = true;
    std::string bytes, error;
    ASSERT_TRUE(WriteModel(m, bytes, error)) << error;
    ModelData back;
    ASSERT_TRUE(ReadModel(bytes, ModelFormat::kGlb, back, error)) << error;
    ASSERT_EQ(back.bones.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(back.bones[i].name, m.bones[i].name);
      EXPECT_EQ(back.bones[i].parent, m.bones[i].parent);
    }
    // And a second round gives the same again: nothing added, nothing dropped.
    ModelData again;
    // Saves what was loaded, not the first model, so an extra root that slipped in during the
    // first round would be carried on or doubled.
    ASSERT_TRUE(WriteModel(back, bytes, error)) << error;
    ASSERT_TRUE(ReadModel(bytes, ModelFormat::kGlb, again, error)) << error;
    ASSERT_EQ(again.bones.size(), 3u);
    EXPECT_EQ(again.bones[0].name, name);
  }
}

TEST(HostileModelFile, AFolderOrADeviceNamedLikeAModelIsAClearError) {
  velmor::test::TempDir dir;
  // The name carries a model's extension, so only asking the file system tells it from a real
  // file.
  std::filesystem::create_directory(dir.File("crate.x"));
  struct Case {
    std::string path;
    const char* reason;
  };
  // "/dev/zero" opens and never ends, so reading until the end would not return; the kind of file
  // has to be checked before the first read.
  for (const Case& c :
       {Case{dir.File("crate.x"), "is a folder, not a file"}, Case{".", "is a folder, not a file"},
        Case{"/dev/zero", "is not a regular file"}}) {
    SCOPED_TRACE(c.path);
    ModelData m;
    std::string error;
    EXPECT_FALSE(LoadModelSource(c.path, ModelFormat::kX, m, error));
    // The whole message is compared, so the wording and the quoted path are fixed by this test.
    EXPECT_EQ(error, "cannot open \"" + c.path + "\": " + c.reason);
  }
}
