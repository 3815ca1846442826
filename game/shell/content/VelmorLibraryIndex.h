#pragma once
// The library indexes: game code never asks a particular library for an object but an index, which
// searches the main library, then the user library (when it has been loaded), then the library of
// that kind of the mod in play. Classes of static functions, never instantiated.
//
// Each kind of library is reached through `VelmorLibraryKinds`: the process-wide main and user
// libraries of the kind and how a mod makes its library of the kind. Every kind is filled from its
// libraries; a kind whose library is not loaded finds nothing.

#include <functional>
#include <memory>
#include <string>

#include "engine/objects/VelmorLibrary.h"

class VelmorBrush;
class VelmorPrefab;

enum class VelmorLibraryKind { Brush = 0, Entity = 1, Actor = 2, ParticleSystem = 3 };

class VelmorLibraryKinds {
 public:
  static constexpr int kCount = 4;
  // Makes the mod library of a kind for a file (the library is loaded by the caller); null when
  // the kind has no mod library.
  using ModLibraryFactory = std::function<std::shared_ptr<VelmorLibrary>(const std::string& file)>;

  // The kind's process-wide libraries: its own object libraries unless a test replaced them.
  static VelmorLibrary* Main(VelmorLibraryKind kind);
  static VelmorLibrary* User(VelmorLibraryKind kind);
  static void SetLibraries(VelmorLibraryKind kind, VelmorLibrary* main, VelmorLibrary* user);
  // A new, loaded mod library of the kind for `file` (the brush library also checks its
  // fallbacks), or null when the kind has none.
  static std::shared_ptr<VelmorLibrary> MakeModLibrary(VelmorLibraryKind kind,
                                                       const std::string& file);
  static void SetModLibraryFactory(VelmorLibraryKind kind, ModLibraryFactory factory);

  // The index lookup: main, then user (when loaded), then the current mod's library of the kind.
  static VelmorLibrary::Object Find(VelmorLibraryKind kind, const std::string& category,
                                    const std::string& name);
  // The object's catalogue name and category, as the kind's main library reads them; 0.
  static int GetObjectDetails(VelmorLibraryKind kind, VelmorLibraryObject& object,
                              std::string& name, std::string& category);
};

class VelmorBrushLibraryIndex {
 public:
  static std::shared_ptr<VelmorBrush> GetBrush(const std::string& category,
                                               const std::string& name);
  static int GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                              std::string& category);
};

// These hand out the library object as it is (a fresh copy of the prototype).
class VelmorEntityLibraryIndex {
 public:
  static VelmorLibrary::Object GetEntity(const std::string& category, const std::string& name);
  static int GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                              std::string& category);
};

class VelmorActorLibraryIndex {
 public:
  static VelmorLibrary::Object GetActor(const std::string& category, const std::string& name);
  static int GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                              std::string& category);
};

class VelmorParticleSystemLibraryIndex {
 public:
  static VelmorLibrary::Object GetParticleSystem(const std::string& category,
                                                 const std::string& name);
  static int GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                              std::string& category);
};

// Prefabs have only the main library: no user or mod variant.
class VelmorPrefabLibraryIndex {
 public:
  static std::shared_ptr<VelmorPrefab> GetPrefab(const std::string& category,
                                                 const std::string& name);
  static int GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                              std::string& category);
};
