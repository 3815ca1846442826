// The registry store's file lives in the user's folder, where anything may have written it: read
// one, look through and change a key (which writes the file back), then read the result again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/os/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::os::RegistryStore;
  using platform::os::RegistryType;
  using platform::os::RegistryValue;
  const std::string path = velmor::fuzz::WriteScratchFile("registry.txt", data, size);
  {
    RegistryStore store(path);
    for (std::uint32_t root = RegistryStore::kClassesRoot; root <= RegistryStore::kUsers; ++root) {
      if (auto first = store.FirstSubKey(root)) {
        const std::uint32_t key = store.OpenKey(root, *first, false);
        (void)store.GetValue(key, "");
        (void)store.FirstSubKey(key);
        store.CloseKey(key);
      }
    }
    const std::uint32_t key = store.OpenKey(RegistryStore::kCurrentUser, "Software\\Fuzz", true);
    RegistryValue value;
    value.type = RegistryType::Dword;
    value.number = size;
    (void)store.SetValue(key, "Size", value);
    (void)store.DeleteValue(key, "Size");
    (void)store.DeleteKey(RegistryStore::kCurrentUser, "Software\\Fuzz");
  }
  RegistryStore again(path);
  (void)again.FirstSubKey(RegistryStore::kCurrentUser);
  return 0;
}
