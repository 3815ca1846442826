/*
 * Keeps one process-wide list of sound devices. Create fills a record and appends it, List gives
 * read access to the same vector, and a reset object made at static initialization hands ClearList
 * to the class state registry.
 */
#include "engine/sound/VelmorSupportedSoundDevice.h"

#include "foundation/core/ClassStateRegistry.h"

namespace {

std::vector<std::shared_ptr<VelmorSupportedSoundDevice>>& Devices() {
  // Built on first use, so the list is ready even for a caller running during static
  // initialization.
  static std::vector<std::shared_ptr<VelmorSupportedSoundDevice>> list;
  return list;
}

}  // namespace

std::shared_ptr<VelmorSupportedSoundDevice> VelmorSupportedSoundDevice::Create(
    int device, std::string description, std::string file) {
  auto d = std::make_shared<VelmorSupportedSoundDevice>();
  d->Device = device;
  d->Description = std::move(description);
  d->filename = std::move(file);
  // The list and the caller share one object, so later edits show in both.
  Devices().push_back(d);
  return d;
}

const std::vector<std::shared_ptr<VelmorSupportedSoundDevice>>& VelmorSupportedSoundDevice::List() {
  return Devices();
}

void VelmorSupportedSoundDevice::ClearList() {
  Devices().clear();
}

namespace {
const velmor::ClassStateReset kDeviceListState("VelmorSupportedSoundDevice",
                                               velmor::StateLayer::Engine,
                                               &VelmorSupportedSoundDevice::ClearList);
}  // namespace
