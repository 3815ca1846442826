// The look-ups of CTVGlobals that hand out wrappers of the mesh, actor, shader, particle,
// render-surface and carried classes; they live here so that CTVGlobals.cpp needs none of those
// classes.

#include "foundation/tv3d65/carried/CTVLandscape.h"
#include "foundation/tv3d65/carried/CTVMiniMesh.h"
#include "foundation/tv3d65/carried/CTVNode.h"
#include "foundation/tv3d65/core/CTVGlobals.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/geometry/SceneMeshes.h"

namespace gfx = platform::gfx;

// Defined in CTVGlobals.cpp.
int GlobalsLiveId(gfx::ObjectKind kind, int id);
// Both functions are declared here by hand and not through a header, so a change to their
// parameters in CTVGlobals.cpp has to be repeated here or the program no longer links.
int GlobalsNamedId(gfx::ObjectKind kind, const std::string& name);

namespace {

// W cannot be deduced from the arguments, so each caller names it and passes the matching kind.
// Nothing checks that the two agree: a wrong pair would compile and put an identity of one kind
// into a wrapper class of another.
template <class W>
std::shared_ptr<W> Named(gfx::ObjectKind kind, const std::string& name) {
  return WrapEngineHandle<W>(GlobalsNamedId(kind, name));
}

// The counterpart of Named for identities. The number goes through GlobalsLiveId before it is
// wrapped, so an identity that is unknown comes out as handle 0 and not as a wrapper around a dead
// number.
template <class W>
std::shared_ptr<W> ById(gfx::ObjectKind kind, int id) {
  return WrapEngineHandle<W>(GlobalsLiveId(kind, id));
}

// The lowest living identity whose object carries the entity identity (0: none).
template <class T>
int ByEntity(gfx::ObjectTable<T>& table, int entityId) {
  // 0 doubles as the "not found yet" mark, which works because 0 is no valid identity.
  int found = 0;
  // Without this exit, a query for 0 would match the first object whose entityId is 0.
  if (entityId == 0) return 0;
  // The callback cannot stop the walk, so the whole table is visited and the test on `found` keeps
  // the first match. With identities 3 and 7 both carrying entity 12, 3 is stored and 7 is then
  // skipped; that the result is the lowest rests on ForEach going upwards.
  table.ForEach([&](int id, T& o) {
    if (!found && o.entityId == entityId) found = id;
  });
  return found;
}

}  // namespace

std::shared_ptr<CTVShader> CTVGlobals::GetShader(const std::string& name) {
  return Named<CTVShader>(gfx::ObjectKind::Shader, name);
}

std::shared_ptr<CTVMesh> CTVGlobals::GetMesh(const std::string& name) {
  return Named<CTVMesh>(gfx::ObjectKind::Mesh, name);
}

std::shared_ptr<CTVActor> CTVGlobals::GetActor(const std::string& name) {
  return Named<CTVActor>(gfx::ObjectKind::Actor, name);
}

std::shared_ptr<CTVLandscape> CTVGlobals::GetLandscape(const std::string& name) {
  return Named<CTVLandscape>(gfx::ObjectKind::Landscape, name);
}

std::shared_ptr<CTVMiniMesh> CTVGlobals::GetMiniMesh(const std::string& name) {
  return Named<CTVMiniMesh>(gfx::ObjectKind::MiniMesh, name);
}

std::shared_ptr<CTVParticleSystem> CTVGlobals::GetParticleSystem(const std::string& name) {
  return Named<CTVParticleSystem>(gfx::ObjectKind::ParticleSystem, name);
}

std::shared_ptr<CTVNode> CTVGlobals::GetNode(const std::string& name) {
  return Named<CTVNode>(gfx::ObjectKind::Node, name);
}

std::shared_ptr<CTVRenderSurface> CTVGlobals::GetRenderSurface(const std::string& name) {
  return Named<CTVRenderSurface>(gfx::ObjectKind::RenderSurface, name);
}

std::shared_ptr<CTVMesh> CTVGlobals::GetMeshFromID(int id) {
  return ById<CTVMesh>(gfx::ObjectKind::Mesh, id);
}
std::shared_ptr<CTVActor> CTVGlobals::GetActorFromID(int id) {
  return ById<CTVActor>(gfx::ObjectKind::Actor, id);
}

std::shared_ptr<CTVLandscape> CTVGlobals::GetLandscapeFromID(int id) {
  return ById<CTVLandscape>(gfx::ObjectKind::Landscape, id);
}

std::shared_ptr<CTVMiniMesh> CTVGlobals::GetMiniMeshFromID(int id) {
  return ById<CTVMiniMesh>(gfx::ObjectKind::MiniMesh, id);
}

std::shared_ptr<CTVNode> CTVGlobals::GetNodeFromID(int id) {
  return ById<CTVNode>(gfx::ObjectKind::Node, id);
}
std::shared_ptr<CTVShader> CTVGlobals::GetShaderFromID(int id) {
  return ById<CTVShader>(gfx::ObjectKind::Shader, id);
}

std::shared_ptr<CTVRenderSurface> CTVGlobals::GetRenderSurfaceFromID(int id) {
  return ById<CTVRenderSurface>(gfx::ObjectKind::RenderSurface, id);
}

// Searches the actor table only, so an entity identity that belongs to a mesh gives a wrapper with
// handle 0.
std::shared_ptr<CTVActor> CTVGlobals::GetActorFromEntityID(int entityId) {
  return WrapEngineHandle<CTVActor>(ByEntity(gfx::ActorTable(), entityId));
}

std::shared_ptr<CTVMesh> CTVGlobals::GetMeshFromEntityID(int entityId) {
  return WrapEngineHandle<CTVMesh>(ByEntity(gfx::MeshTable(), entityId));
}

// Takes an identity despite its name and works like the FromID look-ups; the search by text is
// GetParticleSystem.
std::shared_ptr<CTVParticleSystem> CTVGlobals::GetParticleSystemFromName(int id) {
  return ById<CTVParticleSystem>(gfx::ObjectKind::ParticleSystem, id);
}
