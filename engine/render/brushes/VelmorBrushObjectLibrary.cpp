// TEMPORARY stand-in until the brush becomes a library object.
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"

#include "engine/render/brushes/VelmorBrush.h"

VelmorBrushObjectLibrary& VelmorBrushObjectLibrary::Main() {
  static VelmorBrushObjectLibrary library;
  return library;
}
VelmorBrushObjectLibrary& VelmorBrushObjectLibrary::User() {
  static VelmorUserBrushObjectLibrary library;
  return library;
}
VelmorLibrary::Object VelmorBrushObjectLibrary::CreateFromNode(xmlNode*) {
  return nullptr;
}
int VelmorBrushObjectLibrary::SaveToNode(VelmorLibraryObject&, xmlNode*) {
  return 0;
}
VelmorLibrary::Object VelmorBrushObjectLibrary::Clone(VelmorLibraryObject&, int) {
  return nullptr;
}
VelmorLibrary::Object VelmorBrushObjectLibrary::GetNewObject() {
  return nullptr;
}
int VelmorBrushObjectLibrary::Init() {
  return 0;
}
int VelmorBrushObjectLibrary::Shutdown() {
  return 0;
}
int VelmorBrushObjectLibrary::CheckBrokenLinks() {
  return 0;
}
int VelmorBrushObjectLibrary::CheckFallbacks() {
  return 0;
}
