#pragma once
// Translation of the user interface's texts. At start-up one table, "GameText.xml", is read: a
// root element holding one element per text, with the text in attribute "Original" and one
// attribute per language, named after the language. Interfaces ask for their captions'
// translations as they load. Never instantiated; the state is class-wide.

#include <map>
#include <memory>
#include <string>

#include "game/shell/content/VelmorLocalizationWordEntry.h"

class VelmorLocalizationManager {
 public:
  VelmorLocalizationManager() = delete;

  static constexpr const char* kTextFile = "GameText.xml";

  static int SetLanguage(const std::string& language);
  static std::string GetLanguage();

  // Reads the table (archives first, then the base folder). A table that cannot be read or parsed
  // is reported to the serious-error log and adds nothing: texts then stay untranslated. Always 0.
  static int LoadAllText();

  // The translation of a text; `id` becomes the entry's position when the text is found and is
  // left alone otherwise. An unknown text comes back unchanged. Every request is logged.
  static std::string TranslateText(const std::string& text, int& id);

  // Empties the entry array and the word table. Always 0.
  static int Shutdown();

  // The word table: source text (case-sensitive) to entry.
  static const std::map<std::string, std::shared_ptr<VelmorLocalizationWordEntry>>& WordTable();
};
