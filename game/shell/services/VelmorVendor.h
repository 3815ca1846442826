#pragma once
// The distribution channel the game was sold through, named by the game definition's
// "VendorName", and what that channel provides.

#include <memory>
#include <string>

class VelmorVendor {
 public:
  virtual ~VelmorVendor() = default;

  // Called once at start-up right after the object is made; the game ends unless it answers 1.
  virtual int Initialize() = 0;
  virtual int ImplementsAchievements() = 0;
  // 1 when the channel updates the game itself (the game's own updater is then not started).
  virtual int ImplementsCustomUpdates() = 0;

  // The vendor object for a "VendorName", compared exactly; any name not in the table (the empty
  // one included) gives the studio's own channel.
  static std::shared_ptr<VelmorVendor> CreateForName(const std::string& vendorName);
};
