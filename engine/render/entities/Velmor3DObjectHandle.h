#pragma once
// An entity's hold on its engine object (a mesh's or an actor's): a shared pointer that counts,
// class-wide, every time any such hold is pointed elsewhere. A cache of which engine object each
// entity holds (the tween records') stays good while the count stays the same, so the walks over
// many entities need not visit each entity to ask.
//
// Every way of pointing the hold elsewhere counts (assignments, reset, swap), except through a
// plain std::shared_ptr reference to it, which nothing takes to change the hold.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

class Velmor3DObjectHandleChanges {
 public:
  // Never set back (an old count must never look current again), so no class-state reset.
  static std::uint64_t Count() { return count_; }

 protected:
  static void Note() { ++count_; }

 private:
  inline static std::uint64_t count_ = 0;
};

template <class T>
class Velmor3DObjectHandle : public std::shared_ptr<T>, private Velmor3DObjectHandleChanges {
  using Base = std::shared_ptr<T>;

 public:
  Velmor3DObjectHandle() = default;
  // A new hold: no cache knows it yet.
  Velmor3DObjectHandle(const Velmor3DObjectHandle&) = default;
  Velmor3DObjectHandle(Velmor3DObjectHandle&&) noexcept = default;
  ~Velmor3DObjectHandle() = default;

  Velmor3DObjectHandle& operator=(const Velmor3DObjectHandle& other) {
    Base::operator=(other);
    Note();
    return *this;
  }
  Velmor3DObjectHandle& operator=(Velmor3DObjectHandle&& other) noexcept {
    Base::operator=(std::move(other));
    Note();
    return *this;
  }
  template <class U>
  Velmor3DObjectHandle& operator=(const std::shared_ptr<U>& other) {
    Base::operator=(other);
    Note();
    return *this;
  }
  template <class U>
  Velmor3DObjectHandle& operator=(std::shared_ptr<U>&& other) {
    Base::operator=(std::move(other));
    Note();
    return *this;
  }
  Velmor3DObjectHandle& operator=(std::nullptr_t) {
    Base::reset();
    Note();
    return *this;
  }
  void reset() {
    Base::reset();
    Note();
  }
  void swap(Velmor3DObjectHandle& other) {
    Base::swap(other);
    Note();
  }
};
