/*
 * Reads prototype objects from an XML file into a category tree, hands out clones of them, and
 * writes the tree back after edits. Loading parses first, then rotates the backups, then builds
 * each object through the subclass's CreateFromNode and ends with Init. The editing methods change
 * the tree and then pass through SaveLibrary, which rewrites the whole file rather than one
 * element. The load and save paths share unparsedFile_: a failed parse sets it, and SaveLibrary
 * checks it before choosing where to write.
 */
#include "engine/objects/VelmorLibrary.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/AttributeAudit.h"
#include "platform/os/ContentFolders.h"
#include "platform/os/FileReplace.h"

namespace {

// Borrows the string's buffer, so the result lasts only as long as the string. A temporary such as
// X(GetLibraryName()) works because libxml copies the text before the full expression ends.
const xmlChar* X(const std::string& s) {
  return reinterpret_cast<const xmlChar*>(s.c_str());
}

// With the error_code overload, a path that cannot be examined counts as no file instead of
// throwing.
bool IsDiskFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(velmor::datafiles::ResolveDiskPath(path), ec);
}

// One disk path per data path, so that two spellings of one file compare equal.
std::string DiskName(const std::string& path) {
  return velmor::datafiles::ResolveDiskPath(path);
}

// Whether the folder the file `path` goes into is inside the folder backups go to (the game's base
// folder when they go beside the libraries) once links are followed. A folder of the data (or a
// mod's folder) that is a link to one elsewhere must not have files written into it.
bool FolderStaysInBackupRoot(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string& backups = velmor::datafiles::BackupFolder();
  const std::string& baseName = backups.empty() ? velmor::datafiles::BaseFolder() : backups;
  // canonical needs an existing path, so a base folder that is missing ends in the refusal below.
  const fs::path base =
      fs::canonical(baseName.empty() ? fs::current_path(ec) : fs::path(baseName), ec);
  if (ec) return false;
  // weakly_canonical resolves the part of the path that exists and keeps the rest as text, so a
  // folder not created yet can still be checked. Only the parent folder is resolved, because a
  // link at the file name itself gets replaced, not followed.
  const fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(path), ec).parent_path(), ec);
  if (ec) return false;
  // Compares whole path components: with the base /game, the folder /game/Brushes passes and
  // /game2/Brushes does not, though a plain text prefix test would accept both. The base folder
  // itself passes too.
  return std::mismatch(base.begin(), base.end(), folder.begin(), folder.end()).first == base.end();
}

// Copies `from` (the library, or a backup when `fromBackup`) over the backup `to` when `from` is a
// file on disk. The copy replaces `to` rather than writing through it, so a backup name that is a
// link (a level pack unpacked over the data folder may carry one) is replaced by a file and
// whatever it pointed at is left alone; a link in place of the source is not followed either.
void CopyOver(const std::string& from, bool fromBackup, const std::string& to) {
  const std::string source = fromBackup ? velmor::datafiles::BackupDiskPath(from) : DiskName(from);
  // A missing source is normal, for example before the first backups exist, so it returns without
  // a log line.
  if (source.empty() || !IsDiskFile(source)) return;
  const std::string target = velmor::datafiles::BackupDiskPath(to);
  if (target.empty() || !FolderStaysInBackupRoot(target)) {
    TDebugger::DebugLog("Library backup " + to +
                            " was not written: its folder is a link to a place outside the game's "
                            "folder",
                        1);
    return;
  }
  // The source is read completely before the target is touched, so a failed read leaves the older
  // backup in place.
  std::string bytes;
  if (!platform::os::ReadRegularFile(source, bytes)) {
    TDebugger::DebugLog("Library backup " + to + " was not written: " + from +
                            " is not a regular file or cannot be read",
                        1);
    return;
  }
  std::string error;
  if (!platform::os::ReplaceFile(target, bytes, &error)) {
    TDebugger::DebugLog("Library backup " + to + " could not be written: " + error, 1);
  }
}

void LogMissingObject(const std::string& category, const std::string& name) {
  const std::string line =
      "**Warning** - Unable to find library object Cat:" + category + " Name:" + name;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVEngine) {
    engine->AddToLog(line);
  } else {
    TDebugger::DebugLog(line);  // before the 3D engine starts its log has no file
  }
}

}  // namespace

VelmorLibrary::~VelmorLibrary() = default;

// A dot before the last slash belongs to a folder name and is not an extension: with ".Bak1",
// "Mods.v2/Library" becomes "Mods.v2/Library.Bak1", while "Mods/Library.xml" becomes
// "Mods/Library.Bak1".
std::string VelmorLibrary::ReplaceExtension(const std::string& path, const std::string& extension) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return path + extension;
  }
  return path.substr(0, dot) + extension;
}

// Uses the same dot test as ReplaceExtension, but keeps the extension after the inserted text. A
// name without one just gets ".Unparsed" at its end.
std::string VelmorLibrary::UnparsedSavePath(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return path + ".Unparsed";
  }
  return path.substr(0, dot) + ".Unparsed" + path.substr(dot);
}

// Runs from the oldest backup to the newest, so each file is copied before it is overwritten. With
// backups A, B, C and library L the result is L, A, B; in the opposite order L would end up in all
// three.
int VelmorLibrary::BackupLibrary() {
  CopyOver(GetPathToBackup2(), true, GetPathToBackup3());
  CopyOver(GetPathToBackup1(), true, GetPathToBackup2());
  CopyOver(GetPathToLibrary(), false, GetPathToBackup1());
  return 0;
}

// Writes the names onto the object only. Its place in the tree is held by the entry, so this call
// alone moves nothing.
int VelmorLibrary::SetCategory(VelmorLibraryObject& object, const std::string& category,
                               const std::string& name) {
  object.CatalogueCategory = category;
  object.CatalogueName = name;
  return 0;
}

int VelmorLibrary::GetCategory(VelmorLibraryObject& object, std::string& category,
                               std::string& name) {
  category = object.CatalogueCategory;
  name = object.CatalogueName;
  return 0;
}

int VelmorLibrary::LoadLibrary(const std::string& path) {
  const std::string file = path.empty() ? GetPathToLibrary() : path;
  // The new tree is in place before the file is looked for, so Library is non-null on each return
  // below. Raw Node pointers from an earlier load must not be used after this.
  Library = std::make_unique<Tree>();
  if (velmor::datafiles::GetFileType(file) != velmor::datafiles::kFile) {
    // With no file there is nothing to protect, so later saves may write to this path normally.
    unparsedFile_.clear();
    return 0;
  }
  // Parsed before the backups rotate: a broken file must not push the good copies out.
  velmor::XmlDocument doc = velmor::datafiles::ParseXml(file);
  if (!doc) {
    // Stored as a disk path because SaveLibrary compares it with DiskName of its own target.
    unparsedFile_ = DiskName(file);
    TDebugger::DebugLog(
        "Library " + file + " could not be read: the library stays empty and the file is kept", 1);
    return 0;
  }
  unparsedFile_.clear();
  BackupLibrary();
  const platform::os::ContentFileScope reading(file);

  const std::string className = GetClassName();
  // Attributes no reader of an object asks for are reported once the objects are read.
  const velmor::xml::AttributeAudit audit(doc.get());
  for (xmlNode* element : velmor::xml::ChildElements(doc.Root(), className)) {
    const std::string category = velmor::xml::Attribute(element, "LibraryCategory");
    const std::string name = velmor::xml::Attribute(element, "LibraryName");
    Object object = CreateFromNode(element);
    // Skipped before its category is looked up, so an element that makes no object does not create
    // an empty category.
    if (!object) continue;
    SetCategory(*object, category, name);
    // FindCategory gives a raw pointer and InsertCategoryPath a shared one; `made` is declared
    // outside the branch so that it still holds a new node during the insertion below.
    Node* node = Library->FindCategory(category);
    NodePtr made;
    if (!node) {
      made = Library->InsertCategoryPath(category);
      node = made.get();
    }
    Library->InsertEntryAsChild(name, node, std::move(object));
  }
  Init();
  return 0;
}

// Shutdown runs last, when Library is already null, so an override cannot reach the prototypes
// through it. It runs even if nothing was loaded.
int VelmorLibrary::DestroyLibrary() {
  if (Library) Library->Clear();
  Library.reset();
  Shutdown();
  return 0;
}

int VelmorLibrary::SaveLibrary(const std::string& path) {
  std::string file = path.empty() ? GetPathToLibrary() : path;
  // Compared as disk paths, so another spelling of the same file is redirected too. The redirect
  // stays in force until LoadLibrary clears unparsedFile_.
  if (!unparsedFile_.empty() && DiskName(file) == unparsedFile_) {
    const std::string instead = UnparsedSavePath(file);
    TDebugger::DebugLog("Library " + file + " could not be read when it was loaded and is kept: " +
                            "saved to " + instead + " instead",
                        1);
    file = instead;
  }

  xmlDoc* doc = xmlNewDoc(X("1.0"));
  xmlNode* root = xmlNewNode(nullptr, X(GetLibraryName()));
  xmlDocSetRootElement(doc, root);
  // Without a tree the document is just the root element, and it is still written.
  if (Library) {
    const std::string className = GetClassName();
    for (auto* link = Library->ToList().FirstLink(); link; link = link->Next()) {
      Entry* entry = link->Owner();
      // Only entries that hold an object become elements, so a category with no objects anywhere
      // beneath it does not survive a save and reload.
      if (!entry->Entry) continue;
      xmlNode* element = xmlNewChild(root, nullptr, X(className), nullptr);
      xmlNewProp(element, X("LibraryCategory"), X(entry->path));
      xmlNewProp(element, X("LibraryName"), X(entry->name));
      SaveToNode(*entry->Entry, element);
    }
  }
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &bytes, &size, "UTF-8", 1);
  xmlFreeDoc(doc);
  // A failed dump leaves bytes null, and the short circuit then skips the write, so the old file
  // is not replaced by an empty one.
  const bool ok = bytes && velmor::datafiles::ReplaceDiskFile(
                               DiskName(file), std::string_view(reinterpret_cast<char*>(bytes),
                                                                static_cast<std::size_t>(size)));
  // The buffer came from libxml and must go back through xmlFree, and only now, because the
  // string_view above points into it.
  xmlFree(bytes);
  if (!ok) {
    TDebugger::DebugLog("Library " + file + " could not be written: the old file is unchanged", 1);
    return -1;
  }
  return 0;
}

// A successful reload also rotates the backups, so the file just saved becomes the first backup.
int VelmorLibrary::SaveAndReloadLibrary() {
  SaveLibrary();
  LoadLibrary();
  return 0;
}

// The name comes before the category here, the reverse of GetCategory. Both are strings, so
// swapped arguments still compile.
int VelmorLibrary::GetObjectDetails(VelmorLibraryObject& object, std::string& name,
                                    std::string& category) {
  name = object.CatalogueName;
  category = object.CatalogueCategory;
  return 1;
}

VelmorLibrary::Object VelmorLibrary::GetObjectFromLibrary(const std::string& category,
                                                          const std::string& name) {
  Object prototype = Library ? Library->FindEntry(category, name) : nullptr;
  if (!prototype) {
    LogMissingObject(category, name);
    return nullptr;
  }
  return Clone(*prototype, 0);
}

int VelmorLibrary::AddObjectToLibrary(VelmorLibraryObject& object, const std::string& category,
                                      const std::string& name) {
  // Stamps the caller's own object, and does so before cloning so that Clone sees the new names.
  SetCategory(object, category, name);
  if (Library) Library->InsertEntry(category, name, Clone(object, 0));
  SaveLibrary();
  return 0;
}

int VelmorLibrary::RemoveEntry(Entry& entry) {
  if (!Library) return 0;
  EntryPtr keep;  // the entry outlives its unlinking
  Node* node = Library->FindCategory(entry.path);
  // Another entry may have taken this name since, so the address is compared as well; removing by
  // name alone would then drop the newer entry.
  if (node && node->FindTreeEntry(entry.name).get() == &entry) {
    keep = node->FindTreeEntry(entry.name);
    node->RemoveEntry(entry.name);
  } else {
    Library->EntryList.Unlink(entry);  // an entry replaced under its name: only the list has it
  }
  return 0;
}

int VelmorLibrary::DeleteObjectFromLibrary(const std::string& category, const std::string& name) {
  // The shared pointer keeps the entry alive through the removal. The save below happens even when
  // nothing was found.
  if (EntryPtr entry = FindTreeEntry(category, name)) RemoveEntry(*entry);
  SaveLibrary();
  return 0;
}

VelmorLibrary::EntryPtr VelmorLibrary::InsertNewObject(Node* category, const std::string& name,
                                                       int save) {
  if (!category || !Library) return nullptr;
  Object object = GetNewObject();
  EntryPtr entry = Library->InsertEntryAsChild(name, category, object);
  // The names are read back from the entry, so the object carries the path and name the tree gave
  // it.
  SetCategory(*object, entry->path, entry->name);
  // Only the value 1 saves; with another value a caller can insert several objects and write the
  // file once.
  if (save == 1) SaveLibrary();
  return entry;
}

VelmorLibrary::EntryPtr VelmorLibrary::InsertExistingObject(Node* category,
                                                            VelmorLibraryObject* object,
                                                            const std::string& name, int save) {
  if (!object || !category || !Library) return nullptr;
  EntryPtr entry = Library->InsertEntryAsChild(name, category, Clone(*object, 0));
  SetCategory(*object, entry->path, entry->name);
  if (save == 1) SaveLibrary();
  return entry;
}

VelmorLibrary::Object VelmorLibrary::CutObject(Entry& entry) {
  // Cloned before the removal, since the entry may be destroyed by it unless the caller holds an
  // EntryPtr. An entry without an object is still removed, and the result is null.
  Object copy = entry.Entry ? Clone(*entry.Entry, 0) : nullptr;
  RemoveEntry(entry);
  return copy;
}

int VelmorLibrary::SwapObject(Entry& entry, VelmorLibraryObject& object) {
  // The incoming object takes over the catalogue names of the one it replaces; if the entry was
  // empty it keeps its own.
  if (entry.Entry) {
    std::string category, name;
    GetCategory(*entry.Entry, category, name);
    SetCategory(object, category, name);
  }
  // The entry stores a clone, not the caller's object. This is the one call here that passes Clone
  // the flag 1.
  entry.Entry = Clone(object, 1);
  SaveLibrary();
  return 0;
}

VelmorLibrary::Object VelmorLibrary::CopyObject(Entry& entry) {
  return entry.Entry ? Clone(*entry.Entry, 0) : nullptr;
}

VelmorLibrary::NodePtr VelmorLibrary::InsertNewCategory(Node* category, const std::string& name) {
  if (!Library) return nullptr;
  NodePtr made = Library->InsertCategoryAsChild(category, name);
  SaveLibrary();
  return made;
}

int VelmorLibrary::DeleteObjectByEntry(Entry& entry) {
  RemoveEntry(entry);
  SaveLibrary();
  return 0;
}

// Treat the node as gone on return; a caller that still needs its name or path copies them first.
int VelmorLibrary::DeleteCategoryByNode(Node* category) {
  if (Library) Library->RemoveCategoryByNode(category);
  SaveLibrary();
  return 0;
}

int VelmorLibrary::RenameObjectByEntry(Entry& entry, const std::string& newName) {
  if (!Library) return 0;
  const int renamed = Library->RenameEntry(entry.path, entry.name, newName);
  // The object's own copy of the name changes only if the tree accepted the rename, which keeps
  // the two in step.
  if (renamed && entry.Entry) entry.Entry->CatalogueName = newName;
  SaveLibrary();
  SaveRelatedLibraries();
  return renamed;
}

int VelmorLibrary::RenameCategoryByNode(Node* category, const std::string& newName) {
  if (!Library || !category) return 0;
  const std::size_t last = category->path.size();
  // Drops the last character of the path, the closing backslash: "\A\" gives "\A". The test keeps
  // the length from wrapping below zero for an empty path.
  std::string parentPath = category->path.substr(0, last > 0 ? last - 1 : 0);
  const int renamed = Library->RenameCategory(parentPath, category->name, newName);
  SaveLibrary();
  SaveRelatedLibraries();
  return renamed;
}

// Null means either that nothing is loaded or that no such entry exists; unlike
// GetObjectFromLibrary, it logs nothing and returns the entry itself, not a copy.
VelmorLibrary::EntryPtr VelmorLibrary::FindTreeEntry(const std::string& category,
                                                     const std::string& name) {
  return Library ? Library->FindTreeEntry(category, name) : nullptr;
}

// The node is a raw pointer that the caller does not own, so look it up again after a load or a
// removal.
VelmorLibrary::Node* VelmorLibrary::GetCategoryFromLibrary(const std::string& category) {
  return Library ? Library->FindCategory(category) : nullptr;
}
