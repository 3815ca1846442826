#pragma once
// Base of every wrapper class of the 3D engine binding.
//
// The engine behind the binding is our own stand-in (platform/gfx): every engine object lives in a
// platform::gfx::ObjectTable of its kind, and a wrapper's `WrapperHandle` is the object's integer
// identity in that table (0: no object). Identities are never reused, so a stale handle can never
// reach another object.
//
// Ownership rule (every wrapper class follows it):
// - A wrapper made by its class's own `create`/`Create` owns the engine object: its release routine
//   is the class's `Internal_DestroyBM`, which destroys the object when the last reference to the
//   wrapper goes.
// - A wrapper handed out by a factory, the scene or a getter keeps the default release
//   (`Internal_DestroyTV`): the engine object belongs to the engine and outlives the wrapper. Two
//   calls of one getter give two wrappers of one object.
// - An explicit engine-side `Destroy`/`DestroyAll...` destroys the object and leaves the wrapper
//   and its release routine as they are (its handle then names nothing; members do nothing).
//
// Wrappers are shared objects: factories return std::shared_ptr, and the release routine runs in
// the destructor, once. Commands return 0; queries return the engine's answer.
//
// Value records (cTV_3DVECTOR ...) are plain C++ values, see TVValueRecords.h.

#include <cstdint>
#include <memory>
#include <string>

// The identity of an engine object in its platform::gfx table; 0 when there is none.
using TVHandle = int;

class CTVBaseClass {
 public:
  using ReleaseRoutine = int (*)(TVHandle);

  TVHandle WrapperHandle = 0;
  ReleaseRoutine Internal_Destroy = &CTVBaseClass::Internal_DestroyTV;

  CTVBaseClass() = default;
  CTVBaseClass(const CTVBaseClass&) = delete;
  CTVBaseClass& operator=(const CTVBaseClass&) = delete;
  virtual ~CTVBaseClass() {
    if (Internal_Destroy) Internal_Destroy(WrapperHandle);
  }

  // Advances whenever a wrapper of an object with a scene transform (a mesh, an actor) goes: a
  // cache keyed by such a wrapper's address stays good while the count stays the same (a new
  // wrapper may take a gone one's address). Never set back, so no class-state reset.
  static std::uint64_t TransformWrapperReleases() { return transformWrapperReleases_; }

  // The class name ("CTVCamera"); nothing depends on it.
  virtual std::string Internal_GetClass() const = 0;
  // For wrappers that stand for part of another object; releases nothing.
  static int Internal_DestroyNull(TVHandle) { return 0; }
  // The default release: the engine object belongs to the engine. There is no separate handle
  // record in our engine layer, so there is nothing to free.
  static int Internal_DestroyTV(TVHandle) { return 0; }

 protected:
  static void NoteTransformWrapperGone() { ++transformWrapperReleases_; }

 private:
  inline static std::uint64_t transformWrapperReleases_ = 0;
};

// A new wrapper of class W around an identity the engine handed out (default release). A zero
// handle still gives a wrapper, with handle 0.
template <class W>
std::shared_ptr<W> WrapEngineHandle(TVHandle handle) {
  auto w = std::make_shared<W>();
  w->WrapperHandle = handle;
  return w;
}

// Module functions of the binding.
// Runs once (later calls return 0 at once): brings up the engine core's object tables, so that
// look-ups by kind find them before the first object of a kind is made.
int Tv3d65ModuleInit();
// The engine's packed colour (see platform/gfx/ColorPacking.h): FromRGBA(1, 1, 1, 1) == -1.
int FromRGBA(float r, float g, float b, float a);
int PackColor(float r, float g, float b, float a);
// Frees a handle record; our engine layer keeps none, so this does nothing and returns 0.
int DeleteEngineHandle(TVHandle handle);
