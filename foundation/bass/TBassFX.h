#pragma once
// Effects on a channel, their parameter types and the factories that make those types.

#include <memory>

class TBassFXType {
 public:
  void* fxPtr = nullptr;
  TBassFXType() = default;
  virtual ~TBassFXType();
  TBassFXType(const TBassFXType&) = delete;
  TBassFXType& operator=(const TBassFXType&) = delete;
};

// The chorus effect's parameter type: declared, never made.
class TBassDX8Chorus : public TBassFXType {};

class TBassFX {
 public:
  int handle = 0;
  int fxType = 0;

  static std::shared_ptr<TBassFX> _create(int handle, int type);  // Null for handle 0
  int Reset();
  // The first parameter type a factory makes for fxType, newest factory first; Null when none.
  std::shared_ptr<TBassFXType> GetParameters();
  int SetParameters(const std::shared_ptr<TBassFXType>& type);
};

// Makers of effect parameter types; every factory joins the front of one class-wide list.
class TBassFXFactory {
 public:
  TBassFXFactory* _succ = nullptr;

  TBassFXFactory();
  virtual ~TBassFXFactory();
  TBassFXFactory(const TBassFXFactory&) = delete;
  TBassFXFactory& operator=(const TBassFXFactory&) = delete;

  virtual std::shared_ptr<TBassFXType> FXForType(int type) = 0;
  static TBassFXFactory* First();
};

class TBassCoreFXFactory : public TBassFXFactory {
 public:
  std::shared_ptr<TBassFXType> FXForType(int type) override;  // Null for every type
};
