#include "game/shell/services/VelmorAchievement.h"

#include "foundation/core/Error.h"

namespace {

std::string Attribute(xmlNode* element, const char* name) {
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
  if (!value) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

}  // namespace

std::shared_ptr<VelmorAchievement> VelmorAchievement::CreateFromNode(xmlNode* element) {
  auto achievement = std::make_shared<VelmorAchievement>();
  velmor::CheckNotNull(element, "achievement element");
  achievement->Name = Attribute(element, "Name");
  achievement->DisplayName = Attribute(element, "DisplayName");
  achievement->Description = Attribute(element, "Description");
  achievement->ActivationCode = Attribute(element, "ActivationCode");
  return achievement;
}

int VelmorAchievement::Achieve() {
  Achieved = 1;
  return 0;
}
