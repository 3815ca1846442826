#include "engine/render/resources/VelmorResourceList.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "platform/os/FileReplace.h"

std::shared_ptr<VelmorResourceList::NameMap> VelmorResourceList::Current;

int VelmorResourceList::LoadList(const std::string& file) {
  Current = std::make_shared<NameMap>();
  const std::string path = VelmorGraphicsEngine::ResolveDiskPath(file);
  // A folder or a device is no list (a device may never end a line).
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    (*Current)[line] = line;
  }
  return 0;
}

int VelmorResourceList::SaveList(const std::string& file) {
  if (!Current) return 0;
  // Written beside the target and renamed over it, so a failed write loses no earlier list.
  const std::string target = VelmorGraphicsEngine::ResolveDiskPath(file);
  std::string text;
  for (const auto& [name, value] : *Current) text += name + "\r\n";
  platform::os::ReplaceFile(target, text);
  Current->clear();
  Current.reset();
  return 0;
}

int VelmorResourceList::LoadResource(const std::string& name) {
  if (!Current) Current = std::make_shared<NameMap>();
  (*Current)[name] = name;
  return 0;
}

int VelmorResourceList::Clear() {
  if (Current) Current->clear();
  return 0;
}
