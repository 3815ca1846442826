#include "game/shell/services/VelmorAchievement.h"

#include "foundation/core/Error.h"

using velmor::xml::Attribute;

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
