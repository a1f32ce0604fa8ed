#pragma once
// The owning object list every list of the document model and of the message replies builds on.
// It owns its items: removing, replacing or clearing frees them. An index outside the list raises
// EListError; it never reads or writes past the end.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class EListError : public std::out_of_range {
 public:
  explicit EListError(const std::string& msg) : std::out_of_range(msg) {}
};

template <typename T>
class ZUDEdAzuvavEzez {
 public:
  ZUDEdAzuvavEzez() = default;
  virtual ~ZUDEdAzuvavEzez() = default;
  ZUDEdAzuvavEzez(const ZUDEdAzuvavEzez&) = delete;
  ZUDEdAzuvavEzez& operator=(const ZUDEdAzuvavEzez&) = delete;
  ZUDEdAzuvavEzez(ZUDEdAzuvavEzez&&) noexcept = default;
  ZUDEdAzuvavEzez& operator=(ZUDEdAzuvavEzez&&) noexcept = default;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  T& Items(int i) { return *items_[Check(i)]; }
  const T& Items(int i) const { return *items_[Check(i)]; }
  T& operator[](int i) { return Items(i); }
  const T& operator[](int i) const { return Items(i); }
  // The layouts' indexed property: GetItem reads it; SetItem puts an item in place and frees the
  // one it replaces (a null item raises std::invalid_argument and changes nothing).
  T& GetItem(int i) { return Items(i); }
  const T& GetItem(int i) const { return Items(i); }
  void SetItem(int i, std::unique_ptr<T> item) {
    if (!item) throw std::invalid_argument("Item nulo não pode ser colocado na lista");
    Set(i, std::move(item));
  }

  // Appends a default-constructed item and returns it (the layouts' New/Add).
  template <typename... Args>
  T& New(Args&&... args) {
    items_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return *items_.back();
  }
  T& Add() { return New(); }
  // Takes ownership of an item made elsewhere (a derived class, say).
  T& Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return *items_.back();
  }
  T& Insert(int i, std::unique_ptr<T> item) {
    if (i < 0 || i > Count()) Raise(i);
    items_.insert(items_.begin() + i, std::move(item));
    return *items_[static_cast<std::size_t>(i)];
  }
  void Set(int i, std::unique_ptr<T> item) { items_[Check(i)] = std::move(item); }
  void Delete(int i) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Check(i))); }
  // Hands the item at i to the caller and removes it from the list.
  std::unique_ptr<T> Extract(int i) {
    auto p = std::move(items_[Check(i)]);
    items_.erase(items_.begin() + i);
    return p;
  }
  void Clear() { items_.clear(); }

  T& First() { return Items(0); }
  T& Last() { return Items(Count() - 1); }

  // Range-for over the items themselves.
  template <typename It, typename V>
  struct Iter {
    It it;
    V& operator*() const { return **it; }
    Iter& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const Iter& o) const { return it != o.it; }
  };
  auto begin() {
    return Iter<typename std::vector<std::unique_ptr<T>>::iterator, T>{items_.begin()};
  }
  auto end() { return Iter<typename std::vector<std::unique_ptr<T>>::iterator, T>{items_.end()}; }
  auto begin() const {
    return Iter<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>{items_.begin()};
  }
  auto end() const {
    return Iter<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>{items_.end()};
  }

 protected:
  std::size_t Check(int i) const {
    if (i < 0 || i >= Count()) Raise(i);
    return static_cast<std::size_t>(i);
  }
  [[noreturn]] static void Raise(int i) {
    throw EListError("Índice da lista fora dos limites (" + std::to_string(i) + ")");
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};
