// Item elements (weapons, armour, ammunition, plain items with their saved place) come in level
// files, saved games and entity libraries that players exchange, and a saved inventory grid names
// items by name and cell. The input is one element: read as an entity, written back and read
// again; an item is then put back in its saved place in a small level (a soldier "A", a crate "C",
// a 2 x 2 grid), and the element is read as an inventory grid of that soldier.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"

namespace {

std::shared_ptr<VelmorActor> MakeWorld() {
  auto level = std::make_shared<VelmorLevel>();
  VelmorGame::CurrentLevel = level;
  level->PathSystem = VelmorPathSystem::Create(2, 2, 0.707f);
  for (int x = 0; x < 2; ++x) {
    for (int z = 0; z < 2; ++z)
      level->PathSystem->SetNode(VelmorPathNode::create(x + 0.5f, 0, 0, 0, 0, 0, z + 0.5f, x, z));
  }
  auto actor = std::make_shared<VelmorActor>();
  actor->setName("A");
  level->AddObject(actor);
  auto crate = std::make_shared<VelmorGeneralEntity>();
  crate->setName("C");
  crate->HasInventory = 1;
  crate->AddInventory();
  level->AddObject(crate);
  return actor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "Item.xml");
  if (!doc) return 0;
  auto entity = VelmorEntity::CreateFromNode(doc.Root());
  if (entity) {
    velmor::XmlDocument out(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root = xmlNewDocNode(out.get(), nullptr,
                                  reinterpret_cast<const xmlChar*>("VelmorEntity"), nullptr);
    xmlDocSetRootElement(out.get(), root);
    entity->SaveToNode(root);
    (void)VelmorEntity::CreateFromNode(root);
  }
  auto actor = MakeWorld();
  if (auto item = std::dynamic_pointer_cast<VelmorInventoryEntity>(entity)) {
    VelmorGame::CurrentLevel->AddObject(item);
    item->PostInstantiate(1);
  }
  (void)VelmorInventory::CreateActorFromNode(doc.Root(), actor);
  VelmorGame::CurrentLevel->Destroy();
  VelmorGame::CurrentLevel.reset();
  return 0;
}
