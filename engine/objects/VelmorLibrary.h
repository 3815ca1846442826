#pragma once
// An object library: a catalogue of prototype objects of one class, kept in one XML file and
// organised in a category tree. Callers ask for an object by category and name and always receive
// a fresh copy of the prototype. This base does the loading (with three rotating backups), the
// saving, the lookup and the editing operations of a library editor; a subclass names its files,
// its XML element names and its object class.
//
// File paths are data paths relative to the base folder. Reads go through the data files (archives
// first); backups and saves touch the disk only. A save never leaves a half-written library: it
// writes a temporary file and renames it over the old one.
//
// A library file that exists but does not parse leaves the library empty, and the file is kept:
// its backups are not rotated (they would overwrite good copies with a broken one), and a later
// save to that file goes to a file of its own beside it (`UnparsedSavePath`), with a log line,
// until a load succeeds.

#include <memory>
#include <string>

#include "engine/objects/VelmorLibraryObject.h"
#include "foundation/treemap/TreeMap.h"

struct _xmlNode;
typedef struct _xmlNode xmlNode;

class VelmorLibrary {
 public:
  using Object = std::shared_ptr<VelmorLibraryObject>;
  using Tree = tTreeMap<VelmorLibraryObject>;
  using Entry = tTreeMapEntry<VelmorLibraryObject>;
  using EntryPtr = std::shared_ptr<Entry>;
  using Node = tTreeMapNode<VelmorLibraryObject>;
  using NodePtr = std::shared_ptr<Node>;

  VelmorLibrary() = default;
  virtual ~VelmorLibrary();
  VelmorLibrary(const VelmorLibrary&) = delete;
  VelmorLibrary& operator=(const VelmorLibrary&) = delete;

  // The catalogue; null before the first load and after DestroyLibrary.
  std::unique_ptr<Tree> Library;

  // ---- What each library names ----
  virtual std::string GetPathToLibrary() = 0;
  virtual std::string GetPathToBackup1() = 0;
  virtual std::string GetPathToBackup2() = 0;
  virtual std::string GetPathToBackup3() = 0;
  // Copies the second backup over the third, the first over the second and the library over the
  // first, each only where the source exists on disk. Always 0.
  virtual int BackupLibrary();
  // The element name of every object in the file.
  virtual std::string GetClassName() = 0;
  // A new object read from its element; null when the element cannot make one (it is skipped).
  virtual Object CreateFromNode(xmlNode* node) = 0;
  // Adds the object's attributes and child elements to `node`.
  virtual int SaveToNode(VelmorLibraryObject& object, xmlNode* node) = 0;
  virtual int SetCategory(VelmorLibraryObject& object, const std::string& category,
                          const std::string& name);
  // The root element name of the file.
  virtual std::string GetLibraryName() = 0;
  virtual Object Clone(VelmorLibraryObject& object, int flag) = 0;
  virtual Object GetNewObject() = 0;
  virtual int GetCategory(VelmorLibraryObject& object, std::string& category, std::string& name);
  // Saves the libraries whose files name this one's objects (nothing unless overridden).
  virtual int SaveRelatedLibraries() { return 0; }

  // ---- Loading, saving, lookup ----
  // Loads from `path`, or from GetPathToLibrary when it is empty. A missing file leaves an empty
  // library and rotates nothing. Elements of another class are skipped. Always 0.
  virtual int LoadLibrary(const std::string& path = "");
  // Empties and drops the tree, then calls Shutdown.
  virtual int DestroyLibrary();
  // Writes the library to `path` (GetPathToLibrary when empty) on disk: 0, or -1 (logged) when the
  // file cannot be written, in which case the old file stays as it was.
  virtual int SaveLibrary(const std::string& path = "");
  // Nothing in the game calls it; it completes the class's operations.
  virtual int SaveAndReloadLibrary();
  // The object's catalogue name and category; 1.
  virtual int GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                               std::string& category);
  // A copy of the prototype at `category` ("\A\B\" or "A\B") and `name`; null, with a warning
  // line in the 3D engine's log, when there is none.
  virtual Object GetObjectFromLibrary(const std::string& category, const std::string& name);

  // ---- Editing (each saves at once unless said otherwise) ----
  virtual int AddObjectToLibrary(VelmorLibraryObject& object, const std::string& category,
                                 const std::string& name);
  // Removes the entry and saves.
  virtual int DeleteObjectFromLibrary(const std::string& category, const std::string& name);
  virtual EntryPtr InsertNewObject(Node* category, const std::string& name, int save);
  virtual EntryPtr InsertExistingObject(Node* category, VelmorLibraryObject* object,
                                        const std::string& name, int save);
  // Removes the entry and returns a copy of its object; does not save.
  virtual Object CutObject(Entry& entry);
  virtual int SwapObject(Entry& entry, VelmorLibraryObject& object);
  // A copy of the entry's object; does not save.
  // Nothing in the game calls it; it completes the class's operations.
  virtual Object CopyObject(Entry& entry);

  virtual NodePtr InsertNewCategory(Node* category, const std::string& name);
  virtual int DeleteObjectByEntry(Entry& entry);
  virtual int DeleteCategoryByNode(Node* category);
  virtual int RenameObjectByEntry(Entry& entry, const std::string& newName);
  virtual int RenameCategoryByNode(Node* category, const std::string& newName);
  virtual EntryPtr FindTreeEntry(const std::string& category, const std::string& name);
  virtual Node* GetCategoryFromLibrary(const std::string& category);

  // Run after every load and by DestroyLibrary; nothing unless overridden.
  virtual int Init() { return 0; }
  virtual int Shutdown() { return 0; }

  // The file a save meant for `path` goes to while that file is one that failed to parse: the same
  // name with ".Unparsed" before its extension ("Brushes/BrushLibrary.Unparsed.xml").
  static std::string UnparsedSavePath(const std::string& path);
  // A mod library's backup name: the file name with its extension (the text from the last ".")
  // replaced by `extension` (".Bak1").
  static std::string ReplaceExtension(const std::string& path, const std::string& extension);

 private:
  // The file of the last load when it existed but did not parse; "" otherwise.
  std::string unparsedFile_;
  // Removes the entry from its category and the entry list.
  int RemoveEntry(Entry& entry);
};
