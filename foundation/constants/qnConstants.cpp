/*
 * Expands the header's constant list once into a compile-time array and hands it out as a
 * read-only span.
 */
#include "foundation/constants/qnConstants.h"

namespace qnConstants {
namespace {

#define QN_TABLE_ENTRY(group, name, value) Entry{#group, #name, value},
constexpr Entry kTable[] = {QN_CONSTANT_LIST(QN_TABLE_ENTRY)};
#undef QN_TABLE_ENTRY

}  // namespace

std::span<const Entry> Table() {
  return kTable;
}

}  // namespace qnConstants
