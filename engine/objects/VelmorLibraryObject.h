#pragma once
// A script-visible object that can be kept in an object library: it knows its place in the
// library's catalogue. The libraries write both names; nothing here interprets them.

#include <string>

#include "engine/objects/VelmorScriptableObject.h"

class VelmorLibraryObject : public VelmorScriptableObject {
 public:
  // The library category path and the object's name in the library.
  std::string CatalogueCategory;
  std::string CatalogueName;
};
