// The poses the capture and tween walks leave on the engine objects, bit for bit: whatever the
// walks skip or keep for later, every engine object holds after every walk what the plain
// computation gives when it reads and writes every dynamic entity in turn (the position and scale
// lerped, both rotations normalised and slerped, a rotation that did not change kept as it is).

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/math/GfxMath.h"
#include "tests/support/EntityTestSupport.h"

namespace {

namespace gfx = platform::gfx;
using velmor::test::EntityTest;

struct Pose {
  gfx::Vec3 position;
  gfx::Quat rotation;
  gfx::Vec3 scale;
};

Pose Held(CTVMesh& object) {
  return {ToGfx(object.GetPosition()), ToGfx(object.GetQuaternion()), ToGfx(object.GetScale())};
}

bool Same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(const Pose& a, const Pose& b) {
  return Same(a.position.x, b.position.x) && Same(a.position.y, b.position.y) &&
         Same(a.position.z, b.position.z) && Same(a.rotation.x, b.rotation.x) &&
         Same(a.rotation.y, b.rotation.y) && Same(a.rotation.z, b.rotation.z) &&
         Same(a.rotation.w, b.rotation.w) && Same(a.scale.x, b.scale.x) &&
         Same(a.scale.y, b.scale.y) && Same(a.scale.z, b.scale.z);
}

std::ostream& operator<<(std::ostream& out, const Pose& p) {
  out.precision(9);
  return out << "(" << p.position.x << " " << p.position.y << " " << p.position.z << " | "
             << p.rotation.x << " " << p.rotation.y << " " << p.rotation.z << " " << p.rotation.w
             << " | " << p.scale.x << " " << p.scale.y << " " << p.scale.z << ")";
}

// Each mesh's step and frame on its own, as the game's entities were captured and tweened one by
// one: what every engine object must hold.
class PlainTween {
 public:
  explicit PlainTween(std::size_t entities) : from_(entities), to_(entities), fresh_(entities, 1) {}
  void CaptureBegin(std::vector<Pose>& held) {
    for (std::size_t e = 0; e < held.size(); ++e) {
      if (fresh_[e]) to_[e] = held[e];
      held[e] = to_[e];
      from_[e] = to_[e];
    }
  }
  void CaptureEnd(const std::vector<Pose>& held) {
    for (std::size_t e = 0; e < held.size(); ++e) {
      to_[e] = held[e];
      if (fresh_[e]) from_[e] = to_[e];
      fresh_[e] = 0;
    }
  }
  void Tween(std::vector<Pose>& held, float f) {
    for (std::size_t e = 0; e < held.size(); ++e) {
      Pose& a = from_[e];
      Pose& b = to_[e];
      Pose r;
      r.position = gfx::Lerp(a.position, b.position, f);
      if (a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
          a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w) {
        b.rotation = gfx::Normalize(b.rotation);
        a.rotation = b.rotation;
        r.rotation = b.rotation;
      } else {
        a.rotation = gfx::Normalize(a.rotation);
        b.rotation = gfx::Normalize(b.rotation);
        r.rotation = gfx::Slerp(a.rotation, b.rotation, f);
      }
      r.scale = gfx::Lerp(a.scale, b.scale, f);
      held[e] = r;
    }
  }

 private:
  std::vector<Pose> from_, to_;
  std::vector<char> fresh_;
};

// Steps in which a few, many or all meshes move, turn (by quaternions of any length, and back to
// where they were) or grow, frames at fractions inside and outside 0..1 and long still spells in
// which the walks find most records settled.
TEST_F(EntityTest, EveryWalkLeavesTheEngineObjectsWherePlainCaptureAndTweenPutThem) {
  // More meshes than the walks look ahead, so that skipped records sit between worked ones.
  constexpr std::size_t kMeshes = 40;
  const float fractions[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, -0.5f, 0.3f};
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto value = [&] { return static_cast<float>(pick(2001) - 1000) / 97.0f; };
    std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
    std::vector<Pose> held(kMeshes);
    for (std::size_t e = 0; e < kMeshes; ++e) {
      meshes.push_back(engine->CreateBox(1, 1, 1, 0));
      meshes.back()->SetPosition(value(), value(), value());
    }
    PlainTween plain(kMeshes);
    std::ostringstream log;
    auto readAll = [&] {
      for (std::size_t e = 0; e < kMeshes; ++e) held[e] = Held(*meshes[e]->TVMeshHandle);
    };
    auto expectAll = [&](const char* after) {
      for (std::size_t e = 0; e < kMeshes; ++e) {
        const Pose shown = Held(*meshes[e]->TVMeshHandle);
        if (!Same(shown, held[e])) {
          ADD_FAILURE() << "seed " << seed << ", mesh " << e << " after " << after << " holds "
                        << shown << ", expected " << held[e] << "; operations:" << log.str();
          return false;
        }
      }
      return true;
    };
    readAll();
    std::vector<cTV_3DQUATERNION> turns;
    for (int op = 0; op < 120; ++op) {
      // The first walk is a step: the game captures before it draws a tween.
      if (op > 0 && pick(3) == 0) {
        const float f = fractions[pick(8)];
        log << " tween " << f;
        Velmor3DEntity::TweenAll(f);
        plain.Tween(held, f);
        if (!expectAll("a tween")) return;
        continue;
      }
      Velmor3DEntity::CaptureAllDynamic_Begin();
      plain.CaptureBegin(held);
      if (!expectAll("a capture's beginning")) return;
      // Half the steps move nothing at all: the records settle.
      const int kind = pick(6);
      const std::size_t stride = kind == 0 ? 1 : kind == 1 ? 3 : kind == 2 ? 17 : 0;
      log << " step " << stride;
      for (std::size_t e = 0; stride != 0 && e < kMeshes; e += stride) {
        Velmor3DMesh& m = *meshes[e];
        switch (pick(4)) {
          case 0:
            m.SetPosition(value(), value(), value());
            break;
          case 1: {
            const float a = value();
            // A small turn as a soldier's, or one of any length.
            const cTV_3DQUATERNION q = pick(2) == 0
                                           ? cTV_3DQUATERNION{0, std::sin(a), 0, std::cos(a)}
                                           : cTV_3DQUATERNION{value(), value(), value(), a};
            m.SetQuaternion(q);
            turns.push_back(q);
            break;
          }
          case 2:
            // Back to a rotation it had: from and to may match bit for bit.
            if (!turns.empty())
              m.SetQuaternion(
                  turns[static_cast<std::size_t>(pick(static_cast<int>(turns.size())))]);
            break;
          default:
            m.SetScale(value(), 1, value());
            m.SetPosition(value(), 0, 0);
            break;
        }
      }
      readAll();
      Velmor3DEntity::CaptureAllDynamic_End();
      plain.CaptureEnd(held);
      if (!expectAll("a capture's end")) return;
    }
    for (auto& m : meshes) m->Destroy(0, 0);
  }
}

// Many meshes turning a little at every step, as soldiers turn to face, beside meshes that do not
// turn, that move, that turn by rotations of other lengths than 1 and that now and then turn a long
// way: each frame, every engine object holds what the plain computation gives. (The walks work the
// arithmetic of several such meshes at once.)
TEST_F(EntityTest, MeshesTurningALittleAtEveryStepShowWhatPlainCaptureAndTweenGive) {
  constexpr std::size_t kMeshes = 23;
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
  std::vector<Pose> held(kMeshes);
  for (std::size_t e = 0; e < kMeshes; ++e) {
    meshes.push_back(engine->CreateBox(1, 1, 1, 0));
    meshes.back()->SetPosition(static_cast<float>(e), 0, 0);
  }
  PlainTween plain(kMeshes);
  auto readAll = [&] {
    for (std::size_t e = 0; e < kMeshes; ++e) held[e] = Held(*meshes[e]->TVMeshHandle);
  };
  auto expectAll = [&](int step, const char* after) {
    for (std::size_t e = 0; e < kMeshes; ++e) {
      const Pose shown = Held(*meshes[e]->TVMeshHandle);
      if (!Same(shown, held[e])) {
        ADD_FAILURE() << "step " << step << ", mesh " << e << " after " << after << " holds "
                      << shown << ", expected " << held[e];
        return false;
      }
    }
    return true;
  };
  readAll();
  const float fractions[] = {0.25f, 0.5f, 0.9f, 0.0f};
  for (int step = 0; step < 40; ++step) {
    Velmor3DEntity::CaptureAllDynamic_Begin();
    plain.CaptureBegin(held);
    if (!expectAll(step, "a capture's beginning")) return;
    for (std::size_t e = 0; e < kMeshes; ++e) {
      const float a = 0.001f * static_cast<float>(step) * static_cast<float>(e % 7 + 1);
      Velmor3DMesh& m = *meshes[e];
      switch (e % 6) {
        case 0:
          break;
        case 1:
        case 2:
          m.SetQuaternion(cTV_3DQUATERNION{0, std::sin(a), 0, std::cos(a)});
          break;
        case 3:
          // A rotation 1.5 long: normalised by the tween.
          m.SetQuaternion(cTV_3DQUATERNION{0, 1.5f * std::sin(a), 0, 1.5f * std::cos(a)});
          break;
        case 4:
          m.SetPosition(a, 0, static_cast<float>(e));
          m.SetQuaternion(cTV_3DQUATERNION{std::sin(a), 0, 0, std::cos(a)});
          break;
        default:
          // Now and then a long way round.
          if (step % 3 == 0)
            m.SetQuaternion(cTV_3DQUATERNION{0, std::sin(a * 400), 0, std::cos(a * 400)});
          break;
      }
    }
    readAll();
    Velmor3DEntity::CaptureAllDynamic_End();
    plain.CaptureEnd(held);
    if (!expectAll(step, "a capture's end")) return;
    for (int frame = 0; frame < 2; ++frame) {
      const float f = fractions[(step + frame) % 4];
      Velmor3DEntity::TweenAll(f);
      plain.Tween(held, f);
      if (!expectAll(step, "a tween")) return;
    }
  }
  for (auto& m : meshes) m->Destroy(0, 0);
}

}  // namespace
