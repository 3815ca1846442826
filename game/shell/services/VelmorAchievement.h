#pragma once
// One achievement of the game's definitions and whether it was won in this run.

#include <memory>
#include <string>

#include "foundation/xml/XmlDocument.h"

class VelmorAchievement {
 public:
  std::string Name;  // the key scripts use
  std::string DisplayName;
  std::string Description;
  std::string ActivationCode;  // the store's identifier of the achievement
  int Achieved = 0;

  // An achievement from the element's attributes "Name", "DisplayName", "Description" and
  // "ActivationCode" (a missing one reads as ""), not achieved. A null element throws.
  static std::shared_ptr<VelmorAchievement> CreateFromNode(xmlNode* element);
  // Marks it won. Always 0.
  int Achieve();
};
