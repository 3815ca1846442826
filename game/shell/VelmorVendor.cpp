/*
 * Turns a vendor name into a newly made vendor object that the caller shares ownership of. Names
 * are compared exactly, including case, so "steam" does not match "Steam". An unmatched name still
 * yields an object, so the result is never null.
 */
#include "game/shell/VelmorVendor.h"

#include "game/shell/VelmorCorvaneVendor.h"
#include "game/shell/VelmorDirect2DriveVendor.h"
#include "game/shell/VelmorGamersGateVendor.h"
#include "game/shell/VelmorGenericVendor.h"
#include "game/shell/VelmorImpulseVendor.h"
#include "game/shell/VelmorSteamVendor.h"

std::shared_ptr<VelmorVendor> VelmorVendor::CreateForName(const std::string& vendorName) {
  if (vendorName == "Steam") return std::make_shared<VelmorSteamVendor>();
  if (vendorName == "Impulse") return std::make_shared<VelmorImpulseVendor>();
  if (vendorName == "GamersGate") return std::make_shared<VelmorGamersGateVendor>();
  if (vendorName == "Direct2Drive") return std::make_shared<VelmorDirect2DriveVendor>();
  if (vendorName == "Corvane") return std::make_shared<VelmorGenericVendor>();
  return std::make_shared<VelmorCorvaneVendor>();
}
