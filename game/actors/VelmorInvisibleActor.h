#pragma once
// A body-less speaker placed in a level: a name, a display name, a portrait (a texture and a
// rectangle of it) and a position, for scripted sequences that need a character who is not on the
// map (a radio voice in a cutscene). In the game it shows nothing; in developer mode a unit box
// marks its place. It is read from level files (element "VelmorInvisibleActor"), from its own
// files and from the invisible-actor library.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/world/objects/VelmorMarkedObject.h"

class VelmorTexture;

class VelmorInvisibleActor : public VelmorMarkedObject {
 public:
  VelmorInvisibleActor();

  std::string PortraitTextureFilename;
  std::shared_ptr<VelmorTexture> PortraitTexture;
  float PortraitU0 = 0.0f, PortraitV0 = 0.0f, PortraitU1 = 0.0f, PortraitV1 = 0.0f;
  int StatsConfirmed = 0;

  // ---- Base overrides ----
  std::string GetStandardScriptFileLocation() override {
    return "Scripts/Behaviours/InvisibleActor.lua";
  }
  int Export(const std::string& path) override;
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override { return Clone(flag); }
  int SetObjectType() override;
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int GetScale(float& /*x*/, float& /*y*/, float& /*z*/) override { return 0; }
  int PreloadResources(int flag) override;
  int Instantiate(int flag) override;
  // There is no invisible-actor library lookup through the class: always null.
  static std::shared_ptr<VelmorInvisibleActor> LoadFromLibrary(const std::string& category,
                                                               const std::string& name);
  int SaveToNode(xmlNode* element) override;
  int ExportResourceList(std::map<std::string, std::string>& /*resources*/) override { return 0; }
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* element) override {
    return CreateFromNode(element);
  }

  // ---- Own operations ----
  // The actor of the file's root element; null unless the path names a file, or when it does not
  // parse (logged with the file and line).
  static std::shared_ptr<VelmorInvisibleActor> ImportFromFile(const std::string& path);
  // Writes the actor alone as a document with root "VelmorInvisibleActor" (nothing for an empty
  // path). 0, or -1 when the file could not be written (logged).
  int SaveToFile(const std::string& path);
  // Refreshes the values from the library entry of the catalogue category and name, once.
  int ConfirmStatsFromLibrary();
  // The developer marker box; hidden outside developer mode.
  int InstantiateMeshes(int flag);
  // A new actor from the element's nine attributes (strings "" and floats 0 when missing).
  static std::shared_ptr<VelmorInvisibleActor> CreateFromNode(xmlNode* element);
  // Same portrait (the texture shared), names, stored position and orientation, Enabled, developer
  // mode and catalogue place. Flag 0 instantiates the copy when the source is instantiated.
  std::shared_ptr<VelmorInvisibleActor> Clone(int flag);

 private:
  int LoadPortrait();
};

// The invisible-actor library's values as the actors refresh themselves from them. The library
// registers its entries here by catalogue category and name.
class VelmorInvisibleActorStatistics {
 public:
  // Copies the entry's display name, portrait file and rectangle onto the actor when the library
  // holds the entry; nothing otherwise. Always 0.
  static int CheckInvisibleActorAgainstLibrary(VelmorInvisibleActor& actor,
                                               const std::string& category,
                                               const std::string& name);
  // The record of the library entry: an invisible actor holding the display name, the portrait
  // file and its rectangle; null when the library has none.
  static std::shared_ptr<VelmorInvisibleActor> LookUpInvisibleActor(const std::string& category,
                                                                    const std::string& name);
  // A new record read from the actor; null for none.
  static std::shared_ptr<VelmorInvisibleActor> ExtractInvisibleActor(
      const VelmorInvisibleActor* actor);
  // Writes the record's values onto the actor. Always 0.
  static int CopyToInvisibleActor(VelmorInvisibleActor& actor, const VelmorInvisibleActor& record);
  // The entries by (category, name).
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<VelmorInvisibleActor>>&
  LibraryEntries();
};
