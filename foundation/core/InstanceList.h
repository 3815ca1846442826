#pragma once
// Class-wide instance lists: an intrusive doubly linked list whose elements own their link, so an
// object leaves its list in O(1) from anywhere (its destructor included). Walks are safe when the
// visited element, or any other element, unlinks itself mid-walk: every live walk is registered
// with the list and is moved past a link that is being removed.
//
//   struct Actor { ListLink<Actor> link{this}; ... };
//   static InstanceList<Actor> all;  all.PushBack(actor->link);
//   all.ForEach([](Actor& a) { a.Update(); });

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmor {

template <class T>
class InstanceList;

template <class T>
class ListLink {
 public:
  explicit ListLink(T* owner = nullptr) : owner_(owner) {}
  // Copying an object never copies its list membership.
  ListLink(const ListLink& other) : owner_(nullptr) { (void)other; }
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): assigns nothing, so nothing to guard
  ListLink& operator=(const ListLink&) { return *this; }
  ~ListLink() { Unlink(); }

  void SetOwner(T* owner) { owner_ = owner; }
  T* Owner() const { return owner_; }
  bool Linked() const { return list_ != nullptr; }
  InstanceList<T>* List() const { return list_; }
  ListLink* Next() const { return next_; }
  ListLink* Prev() const { return prev_; }
  void Unlink() {
    if (list_) list_->Remove(*this);
  }

 private:
  friend class InstanceList<T>;
  T* owner_;
  ListLink* prev_ = nullptr;
  ListLink* next_ = nullptr;
  InstanceList<T>* list_ = nullptr;
};

template <class T>
class InstanceList {
 public:
  using Link = ListLink<T>;

  InstanceList() = default;
  InstanceList(const InstanceList&) = delete;
  InstanceList& operator=(const InstanceList&) = delete;
  ~InstanceList() { Clear(); }

  // A link already in a list (this one or another) is moved.
  void PushBack(Link& link) { InsertBefore(link, nullptr); }
  void PushFront(Link& link) { InsertBefore(link, head_); }

  // Inserts `link` before `pos` (nullptr: at the end).
  void InsertBefore(Link& link, Link* pos) {
    if (&link == pos) return;
    link.Unlink();
    for (Walk* w : walks_) {
      if (w->next == pos) w->next = &link;  // a walk that has not reached `pos` visits the newcomer
    }
    link.list_ = this;
    link.next_ = pos;
    link.prev_ = pos ? pos->prev_ : tail_;
    if (link.prev_)
      link.prev_->next_ = &link;
    else
      head_ = &link;
    if (pos)
      pos->prev_ = &link;
    else
      tail_ = &link;
    ++size_;
  }
  void InsertAfter(Link& link, Link& pos) { InsertBefore(link, pos.next_); }

  void Remove(Link& link) {
    if (link.list_ != this) return;
    for (Walk* w : walks_) {
      if (w->next == &link) w->next = link.next_;
    }
    if (link.prev_)
      link.prev_->next_ = link.next_;
    else
      head_ = link.next_;
    if (link.next_)
      link.next_->prev_ = link.prev_;
    else
      tail_ = link.prev_;
    link.prev_ = link.next_ = nullptr;
    link.list_ = nullptr;
    --size_;
  }

  void Clear() {
    while (head_) Remove(*head_);
  }

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  Link* FirstLink() const { return head_; }
  Link* LastLink() const { return tail_; }
  T* First() const { return head_ ? head_->owner_ : nullptr; }
  T* Last() const { return tail_ ? tail_->owner_ : nullptr; }

  // Visits every element in order. Elements inserted ahead of the walk's position (appended, say)
  // are visited too; elements removed before their turn are not.
  template <class F>
  void ForEach(F&& f) {
    Walk w{head_};
    walks_.push_back(&w);
    struct Guard {
      InstanceList* l;
      Walk* w;
      ~Guard() { l->walks_.erase(std::find(l->walks_.begin(), l->walks_.end(), w)); }
    } guard{this, &w};
    while (w.next) {
      Link* cur = w.next;
      w.next = cur->next_;
      f(*cur->owner_);
    }
  }

  // Stable sort by `less(const T&, const T&)`; links stay valid.
  template <class Less>
  void Sort(Less&& less) {
    std::vector<Link*> links;
    links.reserve(size_);
    for (Link* l = head_; l; l = l->next_) links.push_back(l);
    std::stable_sort(links.begin(), links.end(),
                     [&](const Link* a, const Link* b) { return less(*a->owner_, *b->owner_); });
    head_ = tail_ = nullptr;
    for (Link* l : links) {
      l->prev_ = tail_;
      l->next_ = nullptr;
      if (tail_)
        tail_->next_ = l;
      else
        head_ = l;
      tail_ = l;
    }
  }

  std::vector<T*> ToVector() const {
    std::vector<T*> out;
    out.reserve(size_);
    for (Link* l = head_; l; l = l->next_) out.push_back(l->owner_);
    return out;
  }

 private:
  struct Walk {
    Link* next;
  };
  Link* head_ = nullptr;
  Link* tail_ = nullptr;
  std::size_t size_ = 0;
  std::vector<Walk*> walks_;
};

}  // namespace velmor
