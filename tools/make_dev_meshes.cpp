// velmor_make_dev_meshes: writes the editor's transform widgets into a data folder, through the
// stand-in's own model writer:
//     build/debug/tools/velmor_make_dev_meshes data
// - Dev/MoveWidget.tvm: three arrows one unit long from the pivot, a shaft and a square head
//   each; group 0 points along +z, group 1 along +y, group 2 along +x (the move and scale
//   widget).
// - Dev/RotateWidget.tvm: three rings of radius one round the pivot, a flat band each, seen from
//   both sides; group 0 turns about z (lies in the x-y plane), group 1 about y, group 2 about x.
// Exit code 0 on success, 1 when a file cannot be written, 2 for a bad command line.

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/geometry/ModelFile.h"
#include "platform/gfx/geometry/SceneMeshes.h"

namespace {

using platform::gfx::MeshGeometry;
using platform::gfx::Vec3;

// An axis-aligned box from lo to hi in the group.
void AddBox(MeshGeometry& g, int group, const Vec3& lo, const Vec3& hi) {
  const MeshGeometry box = platform::gfx::MakeBox(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
  const Vec3 centre = (lo + hi) * 0.5f;
  for (const auto& t : box.triangles) {
    g.AddTriangle(box.vertices[t.v[0]].position + centre, box.vertices[t.v[1]].position + centre,
                  box.vertices[t.v[2]].position + centre, group);
  }
}

// A vector along axis k (0 x, 1 y, 2 z) with the other two components a and b, in order.
Vec3 Along(int k, float along, float a, float b) {
  if (k == 0) return {along, a, b};
  if (k == 1) return {a, along, b};
  return {a, b, along};
}

MeshGeometry Arrows() {
  MeshGeometry g;
  const int axisOfGroup[3] = {2, 1, 0};  // z, y, x
  for (int group = 0; group < 3; ++group) {
    g.BeginGroup(group == 0 ? "ZAxis" : (group == 1 ? "YAxis" : "XAxis"));
    const int k = axisOfGroup[group];
    AddBox(g, group, Along(k, 0.0f, -0.02f, -0.02f), Along(k, 0.85f, 0.02f, 0.02f));
    AddBox(g, group, Along(k, 0.85f, -0.07f, -0.07f), Along(k, 1.0f, 0.07f, 0.07f));
  }
  return g;
}

MeshGeometry Rings() {
  MeshGeometry g;
  const int axisOfGroup[3] = {2, 1, 0};
  constexpr int kSegments = 32;
  constexpr float kInner = 0.92f, kOuter = 1.0f, kPi = 3.14159265f;
  for (int group = 0; group < 3; ++group) {
    g.BeginGroup(group == 0 ? "ZAxis" : (group == 1 ? "YAxis" : "XAxis"));
    const int k = axisOfGroup[group];
    for (int i = 0; i < kSegments; ++i) {
      const float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
      auto at = [&](float r, float a) { return Along(k, 0.0f, r * std::cos(a), r * std::sin(a)); };
      const Vec3 p0 = at(kInner, a0), p1 = at(kOuter, a0), p2 = at(kOuter, a1), p3 = at(kInner, a1);
      g.AddTriangle(p0, p1, p2, group);
      g.AddTriangle(p0, p2, p3, group);
      g.AddTriangle(p2, p1, p0, group);
      g.AddTriangle(p3, p2, p0, group);
    }
  }
  return g;
}

bool Save(const std::string& path, const MeshGeometry& geometry) {
  platform::gfx::ModelData model;
  model.geometry = geometry;
  std::string error;
  if (!platform::gfx::SaveModelFile(path, model, error)) {
    std::cerr << path << ": " << error << '\n';
    return false;
  }
  std::cout << path << ": " << geometry.TriangleCount() << " triangles in " << geometry.GroupCount()
            << " groups\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velmor_make_dev_meshes <data folder>\n";
    return 2;
  }
  const std::filesystem::path dev = std::filesystem::path(argv[1]) / "Dev";
  std::filesystem::create_directories(dev);
  const bool ok = Save((dev / "MoveWidget.tvm").string(), Arrows()) &&
                  Save((dev / "RotateWidget.tvm").string(), Rings());
  return ok ? 0 : 1;
}
