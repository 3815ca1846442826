/*
 * Keeps one list of shared display modes for the whole program, which adding, clearing, searching
 * and sorting all change or read in place. The list is handed out by reference, so iterators a
 * caller holds into it stop being valid once a mode is added or the list is cleared.
 */
#include "engine/render/graphics/VelmorSupportedDisplayMode.h"

#include <algorithm>

std::vector<std::shared_ptr<VelmorSupportedDisplayMode>>& VelmorSupportedDisplayMode::List() {
  static std::vector<std::shared_ptr<VelmorSupportedDisplayMode>> list;
  return list;
}

std::shared_ptr<VelmorSupportedDisplayMode> VelmorSupportedDisplayMode::Create(int width,
                                                                               int height,
                                                                               int format) {
  auto mode = std::make_shared<VelmorSupportedDisplayMode>();
  mode->Width = width;
  mode->Height = height;
  mode->Format = format;
  // No check for duplicates: the same three values given twice are listed twice.
  List().push_back(mode);
  return mode;
}

void VelmorSupportedDisplayMode::ClearList() {
  List().clear();
}

int VelmorSupportedDisplayMode::ModeIsAvailable(int width, int height, int format) {
  for (const auto& m : List()) {
    if (m->Width == width && m->Height == height && m->Format == format) return 1;
  }
  return 0;
}

int VelmorSupportedDisplayMode::Compare(const VelmorSupportedDisplayMode& other) const {
  if (Format != other.Format) return Format > other.Format ? 1 : -1;
  if (Height != other.Height) return Height > other.Height ? 1 : -1;
  // Reached with Format and Height equal: 1024 wide against 800 gives 1, 800 against 1024 gives
  // -1.
  return Width > other.Width ? 1 : -1;
}

void VelmorSupportedDisplayMode::SortList() {
  auto& list = List();
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return b->Compare(*a) == 1;  // equal modes answer -1 both ways: a strict order
  });
}
