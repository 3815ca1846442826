#pragma once
// tTreeMap: the catalogue behind the object libraries. A tree of named categories addressed by
// backslash-separated paths ("Weapons\Rifles"), each holding named entries that point at objects,
// plus one list of every entry in insertion order (the order libraries iterate and save in).
//
// Paths: a category's `path` is its parent's full path followed by "\" (a top-level category has
// "\"); its full path is `path` + `name`. An entry's `path` is its category's full path + "\".

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/binarytree/BinaryTree.h"
#include "foundation/core/Error.h"
#include "foundation/core/InstanceList.h"

template <class T>
class tTreeMap;
template <class T>
class tTreeMapNode;

template <class T>
class tTreeMapEntry {
 public:
  std::string name;
  std::string path;
  std::shared_ptr<T> Entry;
  velmor::ListLink<tTreeMapEntry> EntryLink{this};
};

// The insertion-ordered list of entries. The list keeps every entry on it alive, so that an entry
// replaced under its name in a category stays listed.
template <class T>
class tTreeMapEntryList {
 public:
  using Entry = tTreeMapEntry<T>;
  void Append(const std::shared_ptr<Entry>& e) {
    list_.PushBack(e->EntryLink);
    owned_[e.get()] = e;
  }
  void Unlink(Entry& e) {
    if (!e.EntryLink.Linked()) return;
    e.EntryLink.Unlink();
    owned_.erase(&e);  // callers hold their own reference while they unlink
  }
  void Clear() {
    list_.Clear();
    owned_.clear();
  }
  int Count() const { return static_cast<int>(list_.Size()); }
  velmor::InstanceList<Entry>& List() { return list_; }
  const velmor::InstanceList<Entry>& List() const { return list_; }

 private:
  velmor::InstanceList<Entry> list_;
  std::unordered_map<const Entry*, std::shared_ptr<Entry>> owned_;  // destroyed before list_
};

// Opaque view node of a tree view being filled.
class tTreeMapPopulatorNode {
 public:
  virtual ~tTreeMapPopulatorNode() = default;
};

// Fills a tree view; nothing in the program implements it yet. The objects handed over are the
// tree's own: tTreeMap passes its tTreeMapEntry to AddChild and its tTreeMapNode to AddChildFolder
// and AddRoot; tSimpleTreeMap passes its tSimpleTreeMapNode to all three.
class tTreeMapPopulator {
 public:
  virtual ~tTreeMapPopulator() = default;
  virtual tTreeMapPopulatorNode* GetRoot() = 0;
  virtual tTreeMapPopulatorNode* AddChild(tTreeMapPopulatorNode* parent, const std::string& name,
                                          void* object) = 0;
  virtual tTreeMapPopulatorNode* AddChildFolder(tTreeMapPopulatorNode* parent,
                                                const std::string& name, void* object) = 0;
  virtual tTreeMapPopulatorNode* AddRoot(void* object) = 0;
};

template <class T>
class tTreeMapNode {
 public:
  using Entry = tTreeMapEntry<T>;
  using NodePtr = std::shared_ptr<tTreeMapNode>;
  using EntryPtr = std::shared_ptr<Entry>;

  explicit tTreeMapNode(tTreeMapEntryList<T>* list) : list_(list) {}

  std::string path;
  std::string name;
  tBinaryTree<NodePtr> Children;
  tBinaryTree<EntryPtr> Leaves;

  std::string FullPath() const { return path + name; }

  // Empties this category and every one below: entries leave their category and the entry list;
  // the categories stay.
  int Clear() {
    for (auto& [key, entry] : Leaves) list_->Unlink(*entry);
    Leaves.Clear();
    for (auto& [key, child] : Children) child->Clear();
    return 0;
  }

  int RenameCategory(const std::string& oldName, const std::string& newName) {
    NodePtr child = Children.ValueForKey(oldName);
    if (!child || Children.Contains(newName)) return 0;
    child->Rename(FullPath() + "\\", newName, 0);
    Children.Remove(oldName);
    Children.Insert(newName, child);
    return 1;
  }

  // Gives this category the parent path `parentPath` and, unless `keepName`, the name `newName`,
  // and rewrites the paths of everything below.
  int Rename(const std::string& parentPath, const std::string& newName, int keepName) {
    path = parentPath;
    if (!keepName) name = newName;
    const std::string mine = FullPath() + "\\";
    for (auto& [key, entry] : Leaves) entry->path = mine;
    for (auto& [key, child] : Children) child->Rename(mine, child->name, 1);
    return 0;
  }

  int RenameEntry(const std::string& oldName, const std::string& newName) {
    EntryPtr entry = Leaves.ValueForKey(oldName);
    if (!entry || Leaves.Contains(newName)) return 0;
    entry->name = newName;
    Leaves.Remove(oldName);
    Leaves.Insert(newName, entry);
    return 1;
  }

  int NewPopulateTreeView(tTreeMapPopulator& populator, tTreeMapPopulatorNode* viewNode) {
    for (auto& [key, entry] : Leaves) populator.AddChild(viewNode, key, entry.get());
    for (auto& [key, child] : Children) {
      tTreeMapPopulatorNode* folder = populator.AddChildFolder(viewNode, key, child.get());
      child->NewPopulateTreeView(populator, folder);
    }
    return 0;
  }

  std::string FirstAvailableEntry(const std::string& wanted) const {
    return FirstAvailable(
        Leaves, wanted,
        "TOO MANY UNNAMED BRUSHES IN ONE CATEGORY OF THE BRUSH LIBRARY. OVER 50,000!");
  }
  std::string FirstAvailableCategory(const std::string& wanted) const {
    return FirstAvailable(
        Children, wanted,
        "TOO MANY UNNAMED CATEGORIES IN ONE CATEGORY OF THE BRUSH LIBRARY. OVER 50,000!");
  }

  int CountEntries() const {
    int n = static_cast<int>(Leaves.Count());
    for (const auto& [key, child] : Children) n += child->CountEntries();
    return n;
  }
  int CountCategories() const {
    int n = static_cast<int>(Children.Count());
    for (const auto& [key, child] : Children) n += child->CountCategories();
    return n;
  }

  // A new entry of this category, appended to the entry list. An entry of the same name is
  // replaced here but stays on the list.
  EntryPtr InsertEntry(const std::string& entryName, std::shared_ptr<T> object) {
    auto entry = std::make_shared<Entry>();
    entry->name = entryName;
    entry->path = FullPath() + "\\";
    entry->Entry = std::move(object);
    Leaves.Insert(entryName, entry);
    list_->Append(entry);
    return entry;
  }

  // A new sub-category; one of the same name is replaced and its subtree leaves the tree.
  NodePtr InsertCategory(const std::string& categoryName) {
    auto node = std::make_shared<tTreeMapNode>(list_);
    node->path = FullPath() + "\\";
    node->name = categoryName;
    Children.Insert(categoryName, node);
    return node;
  }

  int RemoveEntry(const std::string& entryName) {
    EntryPtr entry = Leaves.ValueForKey(entryName);
    if (!entry) return 0;
    list_->Unlink(*entry);
    Leaves.Remove(entryName);
    return 0;
  }

  int RemoveCategory(const std::string& categoryName) {
    NodePtr child = Children.ValueForKey(categoryName);
    if (!child) return 0;
    Children.Remove(categoryName);
    child->Clear();
    return 0;
  }

  // Stores the name and path of the (last met) entry holding `object`: this category's entries
  // first, then its sub-categories, each in name order.
  int FindObject(const T* object, std::string& outName, std::string& outPath) const {
    for (const auto& [key, entry] : Leaves) {
      if (entry->Entry.get() == object) {
        outName = entry->name;
        outPath = entry->path;
      }
    }
    for (const auto& [key, child] : Children) child->FindObject(object, outName, outPath);
    return 0;
  }

  std::shared_ptr<T> FindEntry(const std::string& entryName) const {
    EntryPtr entry = Leaves.ValueForKey(entryName);
    return entry ? entry->Entry : nullptr;
  }
  EntryPtr FindTreeEntry(const std::string& entryName) const {
    return Leaves.ValueForKey(entryName);
  }

  // The category at `p` below this one: "" and "\" name this one; leading, trailing and doubled
  // separators are ignored.
  tTreeMapNode* FindPath(std::string_view p) {
    tTreeMapNode* node = this;
    while (true) {
      std::size_t sep = p.find('\\');
      if (sep == std::string_view::npos) {
        if (p.empty()) return node;
        const NodePtr* child = node->Children.Find(p);
        return child ? child->get() : nullptr;
      }
      if (sep == 0) {
        p.remove_prefix(1);
        continue;
      }
      const NodePtr* child = node->Children.Find(p.substr(0, sep));
      if (!child) return nullptr;
      node = child->get();
      p.remove_prefix(sep + 1);
    }
  }

 private:
  template <class Tree>
  static std::string FirstAvailable(const Tree& tree, const std::string& wanted,
                                    const char* tooMany) {
    if (!tree.Contains(wanted)) return wanted;
    for (int i = 0; i <= 50000; ++i) {
      std::string candidate = wanted + std::to_string(i);
      if (!tree.Contains(candidate)) return candidate;
    }
    throw velmor::RuntimeError(tooMany);
  }

  tTreeMapEntryList<T>* list_;
};

// Walks the entry list by position (positioned access is linear; walk ToList for speed).
template <class T>
class tTreeMapIterator {
 public:
  explicit tTreeMapIterator(tTreeMap<T>* map) : Map(map) {}
  bool HasNext() const { return Index < Map->CountEntries(); }
  tTreeMapEntry<T>* NextObject() {
    tTreeMapEntry<T>* found = nullptr;
    int i = 0;
    for (auto* link = Map->ToList().FirstLink(); link; link = link->Next(), ++i) {
      if (i == Index) {
        found = link->Owner();
        break;
      }
    }
    ++Index;
    return found;
  }

  tTreeMap<T>* Map;
  int Index = 0;
};

template <class T>
class tTreeMap {
 public:
  using Node = tTreeMapNode<T>;
  using NodePtr = std::shared_ptr<Node>;
  using EntryPtr = std::shared_ptr<tTreeMapEntry<T>>;

  tTreeMap() : root(std::make_shared<Node>(&EntryList)) {}
  ~tTreeMap() { Clear(); }
  tTreeMap(const tTreeMap&) = delete;
  tTreeMap& operator=(const tTreeMap&) = delete;

  tTreeMapIterator<T> ObjectEnumerator() { return tTreeMapIterator<T>(this); }

  int Clear() {
    root->Clear();
    EntryList.Clear();  // also the entries that were replaced under their names
    return 0;
  }
  int CountEntries() const { return EntryList.Count(); }
  int CountCategories() const { return root->CountCategories(); }
  // The entry list itself, in insertion order.
  velmor::InstanceList<tTreeMapEntry<T>>& ToList() { return EntryList.List(); }

  EntryPtr InsertEntry(const std::string& path, const std::string& name,
                       std::shared_ptr<T> object) {
    Node* node = FindCategory(path);
    return node ? node->InsertEntry(name, std::move(object)) : nullptr;
  }
  EntryPtr InsertEntryAsChild(const std::string& name, Node* category, std::shared_ptr<T> object) {
    return category ? category->InsertEntry(name, std::move(object)) : nullptr;
  }
  NodePtr InsertCategoryAsChild(Node* category, const std::string& name) {
    return category ? category->InsertCategory(name) : nullptr;
  }
  NodePtr InsertCategory(const std::string& path, const std::string& name) {
    Node* node = FindCategory(path);
    return node ? node->InsertCategory(name) : nullptr;
  }

  // Creates the missing categories of `path` and returns the deepest. Meant for paths that
  // FindCategory does not find.
  NodePtr InsertCategoryPath(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    std::vector<std::string> pending;  // deepest first
    std::string current = path;
    Node* parent = nullptr;
    while (true) {
      std::size_t last = current.rfind('\\');
      std::string parentPath = last == std::string::npos ? "" : current.substr(0, last + 1);
      parent = FindCategory(parentPath);
      if (parent || parentPath.empty()) break;
      pending.push_back(current);
      current = parentPath.substr(0, parentPath.size() - 1);  // without its trailing "\"
    }
    if (!parent) parent = root.get();
    NodePtr made = parent->InsertCategory(LastPart(current));
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
      made = made->InsertCategory(LastPart(*it));
    return made;
  }

  int RemoveEntry(const std::string& path, const std::string& name) {
    if (Node* node = FindCategory(path)) node->RemoveEntry(name);
    return 0;
  }
  int RemoveCategory(const std::string& path, const std::string& name) {
    if (Node* node = FindCategory(path)) node->RemoveCategory(name);
    return 0;
  }
  int RemoveCategoryByNode(Node* category) {
    if (category) category->Clear();
    return 0;
  }
  int RenameEntry(const std::string& path, const std::string& oldName, const std::string& newName) {
    Node* node = FindCategory(path);
    return node ? node->RenameEntry(oldName, newName) : 0;
  }
  int RenameCategory(const std::string& path, const std::string& oldName,
                     const std::string& newName) {
    Node* node = FindCategory(path);
    return node ? node->RenameCategory(oldName, newName) : 0;
  }

  int FindObject(const T* object, std::string& name, std::string& path) const {
    return root->FindObject(object, name, path);
  }
  std::shared_ptr<T> FindEntry(const std::string& path, const std::string& name) {
    Node* node = FindCategory(path);
    return node ? node->FindEntry(name) : nullptr;
  }
  Node* FindCategory(const std::string& path) { return root->FindPath(path); }
  EntryPtr FindTreeEntry(const std::string& path, const std::string& name) {
    Node* node = FindCategory(path);
    return node ? node->FindTreeEntry(name) : nullptr;
  }

  int NewPopulateTreeView(tTreeMapPopulator& populator) {
    populator.AddRoot(root.get());
    root->NewPopulateTreeView(populator, populator.GetRoot());
    return 0;
  }

 private:
  static std::string LastPart(const std::string& path) {
    std::size_t last = path.rfind('\\');
    return last == std::string::npos ? path : path.substr(last + 1);
  }

 public:
  // Every entry inserted and not removed, in insertion order (declared before `root`, which
  // refers to it).
  tTreeMapEntryList<T> EntryList;
  // The unnamed top category.
  NodePtr root;
};
