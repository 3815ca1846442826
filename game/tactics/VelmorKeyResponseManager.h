#pragma once
// Keys bound to callbacks (HUD hot keys, camera keys, the console key). Once a step, after the
// mouse picks, every enabled response looks at its key in the GUI keyboard's tables: while the key
// is down its hold callback runs (the first step included); in the step it comes up its hit
// callback runs. Responses stay in the class-wide list for the rest of the run.

#include <functional>
#include <memory>
#include <vector>

class VelmorKeyResponse {
 public:
  using Callback = std::function<int()>;

  int Key = 0;
  int Enabled = 1;
  Callback OnHitCallback;
  Callback OnHoldCallback;

  int SetOnHitCallback(Callback f);
  int SetOnHoldCallback(Callback f);
  int Disable();
  int Enable();
};

class VelmorKeyResponseManager {
 public:
  VelmorKeyResponseManager() = delete;

  // Every response made, in creation order.
  static std::vector<std::shared_ptr<VelmorKeyResponse>>& Responses();
  // A new enabled response for the key code, without callbacks, appended to the list.
  static std::shared_ptr<VelmorKeyResponse> CreateResponse(int key);
  static int UpdateAll();
};
