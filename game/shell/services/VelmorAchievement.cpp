/*
 * Builds an achievement record from an XML element and flips its flag when it is won.
 */
#include "game/shell/services/VelmorAchievement.h"

#include "foundation/core/Error.h"
#include "game/shell/content/XmlAttribute.h"

using velmor::XmlAttribute;

std::shared_ptr<VelmorAchievement> VelmorAchievement::CreateFromNode(xmlNode* element) {
  auto achievement = std::make_shared<VelmorAchievement>();
  // The check comes before the first attribute read, which needs a real element.
  velmor::CheckNotNull(element, "achievement element");
  achievement->Name = XmlAttribute(element, "Name");
  achievement->DisplayName = XmlAttribute(element, "DisplayName");
  achievement->Description = XmlAttribute(element, "Description");
  achievement->ActivationCode = XmlAttribute(element, "ActivationCode");
  return achievement;
}

int VelmorAchievement::Achieve() {
  // Setting the flag again changes nothing, so repeated wins are harmless.
  Achieved = 1;
  return 0;
}
