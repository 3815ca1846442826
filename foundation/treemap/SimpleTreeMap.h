#pragma once
// tSimpleTreeMap: a tree in which every node is at once a category and an entry (it has an object
// and may have children). Same path rules as tTreeMap: a node's `path` is its parent's full path
// followed by "\", its full path is `path` + `name`, and "", "\" name the root. Kept with the
// module for editors; the game's libraries use tTreeMap.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/binarytree/BinaryTree.h"
#include "foundation/core/Error.h"
#include "foundation/core/InstanceList.h"
#include "foundation/treemap/TreeMap.h"

template <class T>
class tSimpleTreeMapNode {
 public:
  using NodePtr = std::shared_ptr<tSimpleTreeMapNode>;

  std::string path;
  std::string name;
  std::shared_ptr<T> Entry;
  velmor::ListLink<tSimpleTreeMapNode> EntryLink{this};
  tBinaryTree<NodePtr> Children;

  std::string FullPath() const { return path + name; }

  tSimpleTreeMapNode* FindPath(std::string_view p) {
    tSimpleTreeMapNode* node = this;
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

  std::string FirstAvailableName(const std::string& wanted) const {
    if (!Children.Contains(wanted)) return wanted;
    for (int i = 0; i <= 50000; ++i) {
      std::string candidate = wanted + std::to_string(i);
      if (!Children.Contains(candidate)) return candidate;
    }
    throw velmor::RuntimeError(
        "TOO MANY UNNAMED NODES IN ONE PARENT NODE OF THE TREEMAP. OVER 50,000!");
  }

  void Repath(const std::string& parentPath) {
    path = parentPath;
    const std::string mine = FullPath() + "\\";
    for (auto& [key, child] : Children) child->Repath(mine);
  }
};

template <class T>
class tSimpleTreeMap {
 public:
  using Node = tSimpleTreeMapNode<T>;
  using NodePtr = std::shared_ptr<Node>;

  tSimpleTreeMap() : root(std::make_shared<Node>()) {}
  ~tSimpleTreeMap() { Clear(); }
  tSimpleTreeMap(const tSimpleTreeMap&) = delete;
  tSimpleTreeMap& operator=(const tSimpleTreeMap&) = delete;

  // Removes every node below the root.
  int Clear() {
    for (auto& [key, child] : root->Children) UnlinkSubtree(*child);
    root->Children.Clear();
    return 0;
  }
  int CountEntries() const { return static_cast<int>(EntryList.Size()); }
  // Every node inserted and not removed, in insertion order.
  velmor::InstanceList<Node>& ToList() { return EntryList; }

  // A new node under the node at `path` (null when that does not exist); a node of the same name is
  // replaced, with everything below it.
  NodePtr InsertEntry(const std::string& path, const std::string& name, std::shared_ptr<T> object) {
    return InsertEntryAsChild(name, root->FindPath(path), std::move(object));
  }
  NodePtr InsertEntryAsChild(const std::string& name, Node* parent, std::shared_ptr<T> object) {
    if (!parent) return nullptr;
    if (NodePtr old = parent->Children.ValueForKey(name)) UnlinkSubtree(*old);
    auto node = std::make_shared<Node>();
    node->path = parent->FullPath() + "\\";
    node->name = name;
    node->Entry = std::move(object);
    parent->Children.Insert(name, node);
    EntryList.PushBack(node->EntryLink);
    return node;
  }

  // Removes the named node under the node at `path`, with everything below it.
  int RemoveEntry(const std::string& path, const std::string& name) {
    if (Node* parent = root->FindPath(path)) {
      if (NodePtr node = parent->Children.ValueForKey(name)) {
        UnlinkSubtree(*node);
        parent->Children.Remove(name);
      }
    }
    return 0;
  }
  int RemoveEntryByNode(Node* node) {
    if (!node || node == root.get()) return 0;
    Node* parent = root->FindPath(node->path);
    if (parent && parent->Children.ValueForKey(node->name).get() == node) {
      return RemoveEntry(node->path, node->name);
    }
    return 0;
  }

  // 1 when renamed; 0 when the parent or the node is missing or the new name is taken.
  int RenameEntry(const std::string& path, const std::string& oldName, const std::string& newName) {
    Node* parent = root->FindPath(path);
    if (!parent) return 0;
    NodePtr node = parent->Children.ValueForKey(oldName);
    if (!node || parent->Children.Contains(newName)) return 0;
    node->name = newName;
    node->Repath(node->path);
    parent->Children.Remove(oldName);
    parent->Children.Insert(newName, node);
    return 1;
  }

  // Name and path of the (last met, depth first in name order) node holding `object`.
  int FindObject(const T* object, std::string& name, std::string& path) const {
    FindIn(*root, object, name, path);
    return 0;
  }
  std::shared_ptr<T> FindEntry(const std::string& path, const std::string& name) {
    Node* parent = root->FindPath(path);
    NodePtr node = parent ? parent->Children.ValueForKey(name) : nullptr;
    return node ? node->Entry : nullptr;
  }
  Node* FindNode(const std::string& path) { return root->FindPath(path); }

  // Nodes with children are added as folders and filled below; the others as children.
  int NewPopulateTreeView(tTreeMapPopulator& populator) {
    populator.AddRoot(root.get());
    Populate(populator, *root, populator.GetRoot());
    return 0;
  }

  // Declared before `root`: nodes unlink themselves from it when they go.
  velmor::InstanceList<Node> EntryList;
  NodePtr root;

 private:
  void UnlinkSubtree(Node& node) {
    node.EntryLink.Unlink();
    for (auto& [key, child] : node.Children) UnlinkSubtree(*child);
  }
  static void FindIn(const Node& node, const T* object, std::string& name, std::string& path) {
    for (const auto& [key, child] : node.Children) {
      if (child->Entry.get() == object) {
        name = child->name;
        path = child->path;
      }
      FindIn(*child, object, name, path);
    }
  }
  static void Populate(tTreeMapPopulator& populator, Node& node, tTreeMapPopulatorNode* view) {
    for (auto& [key, child] : node.Children) {
      if (child->Children.IsEmpty()) {
        populator.AddChild(view, key, child.get());
      } else {
        Populate(populator, *child, populator.AddChildFolder(view, key, child.get()));
      }
    }
  }
};
