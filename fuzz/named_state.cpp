// A level's "NamedSwitches.xml" and "NamedValues.xml" travel with levels, mods and saved games.
// The input is read as both files, the tables written back as a save writes them, and what was
// written must read back the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RoundTrip.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/script/named/VelmorNamedValue.h"

namespace {

// The class-wide tables as objects the round trip can save.
template <class Table>
struct Saved {
  int SaveToNode(xmlNode* root) const { return Table::SaveToNode(root); }
};

template <class Table>
void RoundTrip(const xmlNode* root, const char* rootName) {
  Table::DestroyAll();
  Table::CreateFromNode(root);
  Saved<Table> saved;
  velmor::fuzz::RequireRoundTrip(saved, rootName, [](const xmlNode* back) {
    Table::DestroyAll();
    Table::CreateFromNode(back);
    return std::make_unique<Saved<Table>>();
  });
  Table::DestroyAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(bytes, "NamedSwitches.xml");
  if (!doc) return 0;
  RoundTrip<VelmorNamedSwitch>(doc.Root(), "VelmorNamedSwitches");
  RoundTrip<VelmorNamedValue>(doc.Root(), "VelmorNamedValues");
  return 0;
}
