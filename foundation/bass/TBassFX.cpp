/*
 * Holds the handle and type of an effect, and looks for its parameter block through a linked list
 * of factories that enter themselves when constructed and leave when destroyed.
 */
#include "foundation/bass/TBassFX.h"

#include <cstdlib>

#include "platform/audio/Audio.h"

namespace pa = platform::audio;

namespace {
TBassFXFactory* gFirstFactory = nullptr;
}  // namespace

TBassFXType::~TBassFXType() {
  // fxPtr must be null or come from malloc, because it is released with std::free.
  std::free(fxPtr);
  fxPtr = nullptr;
}

std::shared_ptr<TBassFX> TBassFX::_create(int handle, int type) {
  if (handle == 0) return nullptr;
  auto fx = std::make_shared<TBassFX>();
  fx->handle = handle;
  fx->fxType = type;
  return fx;
}

int TBassFX::Reset() {
  return pa::FXReset(static_cast<pa::Handle>(handle));
}

std::shared_ptr<TBassFXType> TBassFX::GetParameters() {
  for (TBassFXFactory* f = TBassFXFactory::First(); f; f = f->_succ) {
    if (auto t = f->FXForType(fxType)) return t;
  }
  return nullptr;
}

int TBassFX::SetParameters(const std::shared_ptr<TBassFXType>& type) {
  return pa::FXSetParameters(static_cast<pa::Handle>(handle), type ? type->fxPtr : nullptr);
}

TBassFXFactory::TBassFXFactory() : _succ(gFirstFactory) {
  gFirstFactory = this;
}

TBassFXFactory::~TBassFXFactory() {
  // Walking over the links rather than the entries lets one assignment remove the head or an inner
  // entry: in C, B, A, removing B makes C's _succ point to A.
  for (TBassFXFactory** p = &gFirstFactory; *p; p = &(*p)->_succ) {
    if (*p == this) {
      *p = _succ;
      break;
    }
  }
}

TBassFXFactory* TBassFXFactory::First() {
  return gFirstFactory;
}

std::shared_ptr<TBassFXType> TBassCoreFXFactory::FXForType(int) {
  return nullptr;
}
