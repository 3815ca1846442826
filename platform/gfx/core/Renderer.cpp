#include "platform/gfx/core/Renderer.h"

#include "platform/os/PlatformState.h"

namespace platform::gfx {

namespace {

class NullRenderer final : public Renderer {
 public:
  std::string Name() const override { return "null"; }
};

struct RendererSlot {
  std::unique_ptr<Renderer> active = std::make_unique<NullRenderer>();
  bool isNull = true;
};

RendererSlot& Slot() {
  static RendererSlot slot;
  return slot;
}

}  // namespace

Renderer& ActiveRenderer() {
  return *Slot().active;
}

void SetRenderer(std::unique_ptr<Renderer> renderer) {
  RendererSlot& slot = Slot();
  // The old renderer goes first: a real one releases what it holds while its context is current.
  slot.active.reset();
  slot.isNull = renderer == nullptr;
  slot.active = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

bool NullRendererActive() {
  return Slot().isNull;
}

namespace {
// Tests and benchmarks start headless whatever the previous one installed.
const os::PlatformStateReset kRendererState("gfx/renderer", [] { SetRenderer(nullptr); });
}  // namespace

}  // namespace platform::gfx
