/*
 * Maps a vendor name to a newly made vendor object through a chain of exact comparisons; a name
 * that matches none falls through to the last return, so the result is never null.
 */
#include "game/shell/services/VelmorVendor.h"

#include "game/shell/services/VelmorCorvaneVendor.h"
#include "game/shell/services/VelmorDirect2DriveVendor.h"
#include "game/shell/services/VelmorGamersGateVendor.h"
#include "game/shell/services/VelmorGenericVendor.h"
#include "game/shell/services/VelmorImpulseVendor.h"
#include "game/shell/services/VelmorSteamVendor.h"

// Case counts: "steam" does not match "Steam" and reaches the last return.
std::shared_ptr<VelmorVendor> VelmorVendor::CreateForName(const std::string& vendorName) {
  if (vendorName == "Steam") return std::make_shared<VelmorSteamVendor>();
  if (vendorName == "Impulse") return std::make_shared<VelmorImpulseVendor>();
  if (vendorName == "GamersGate") return std::make_shared<VelmorGamersGateVendor>();
  if (vendorName == "Direct2Drive") return std::make_shared<VelmorDirect2DriveVendor>();
  if (vendorName == "Corvane") return std::make_shared<VelmorGenericVendor>();
  return std::make_shared<VelmorCorvaneVendor>();
}
