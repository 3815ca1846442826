#pragma once
// One row of the text table: a text as the interfaces contain it and its translation into the
// current language. Entries are made in file order into the table's entry array.

#include <memory>
#include <string>
#include <vector>

class VelmorLocalizationWordEntry {
 public:
  std::string OriginalWord;
  std::string TranslatedWord;
  int id = 0;  // position in the table file, from 0

  // A new, empty entry array of that size; the next entry is made at position 0. Always 0.
  static int Prepare(int count);
  // A new entry at the next position, with that position as its id, stored in the array. When the
  // array is full it grows, so an entry is never written past its end.
  static std::shared_ptr<VelmorLocalizationWordEntry> Create(const std::string& source,
                                                             const std::string& translated);

  // The entries of the last load in file order (empty slots stay null).
  static const std::vector<std::shared_ptr<VelmorLocalizationWordEntry>>& Entries();
  // Drops the array and starts again at position 0.
  static void Clear();
};
