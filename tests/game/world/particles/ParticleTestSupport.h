#pragma once
// Particle systems against the 3D stand-in: an engine with a scene the game reaches as its graphics
// engine, a current level to step, and a look into the stand-in's copy of a system.

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleAttractor.h"
#include "game/world/particles/VelmorParticleEmitter.h"
#include "game/world/particles/VelmorParticleKeyframes.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "platform/gfx/surfaces/Particles.h"
#include "tests/support/DemoData.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/TempDir.h"

namespace velmor::test {

class ParticleTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    VelmorGame::GraphicsEngine = std::shared_ptr<VelmorGraphicsEngine>(engine.get(), [](auto*) {});
    VelmorGame::CurrentLevel = level;
  }
  void TearDown() override {
    demoFolder_.reset();
    VelmorGame::CurrentLevel.reset();
    VelmorGame::GraphicsEngine.reset();
    EntityTest::TearDown();
  }

  static std::string DemoData() { return DemoDataCopy(); }
  // The demo's data folder as working and base folder, as the game runs from it.
  void Enter() {
    demoFolder_ = std::make_unique<WorkingFolder>(DemoData());
    VelmorGraphicsEngine::SetBaseFolder(DemoData());
  }

  std::shared_ptr<VelmorParticleSystem> Read(const std::string& xml,
                                             const std::string& file = "Effect.xml") {
    doc_ = XmlDocument::Parse(xml, file);
    return VelmorParticleSystem::CreateFromNode(doc_.Root());
  }

  // The stand-in's system behind a particle system, and one of its emitters.
  static platform::gfx::ParticleSystem* Inside(const VelmorParticleSystem& system) {
    return system.ParticleSystem
               ? platform::gfx::ParticleStore::Instance().Get(system.ParticleSystem->WrapperHandle)
               : nullptr;
  }
  static platform::gfx::Emitter* Inside(const VelmorParticleEmitter& emitter) {
    platform::gfx::ParticleSystem* ps = emitter.System ? Inside(*emitter.System) : nullptr;
    return ps ? ps->emitters.Get(emitter.ParticleEmitter) : nullptr;
  }

  // A running, non-looping point-sprite burst of `power` particles a second living `lifetime`.
  std::shared_ptr<VelmorParticleSystem> Burst(const std::string& name, float power = 30.0f,
                                              float lifetime = 0.5f) {
    auto system = std::make_shared<VelmorParticleSystem>();
    system->Name = name;
    auto e = system->CreateEmitter(VelmorParticleEmitter::EMITTERTYPE_POINTSPRITE, 50);
    e->SetPower(power, lifetime);
    e->SetLooping(0);
    return system;
  }

  std::shared_ptr<VelmorLevel> level = std::make_shared<VelmorLevel>();
  XmlDocument doc_;

 private:
  std::unique_ptr<WorkingFolder> demoFolder_;
};

// Text of the element as a document of its own, as the writer leaves it.
inline std::string Written(VelmorParticleSystem& system) {
  XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                reinterpret_cast<const xmlChar*>("particle-system"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  system.SaveToNode(root);
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemory(doc.get(), &text, &size, 1);
  std::string out(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  xmlFree(text);
  return out;
}

}  // namespace velmor::test
