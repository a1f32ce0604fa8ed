#pragma once
// The owning list of the document models' group lists that copy by value (the NF-e model and the
// CT-e and NF-e events): New/Add from the platform list, the indexed GetItem/SetItem of the
// layouts, and a deep copy. An index outside the list raises EListError; SetItem of a null item
// raises std::invalid_argument.

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/ZUDEdAzuvavEzez.h"

// Copying the list copies its items into new ones, which is what lets every group class copy
// itself by value.
template <typename T>
class TNFeCollection : public ZUDEdAzuvavEzez<T> {
 public:
  TNFeCollection() = default;
  TNFeCollection(const TNFeCollection& Source) : ZUDEdAzuvavEzez<T>() { Assign(Source); }
  TNFeCollection& operator=(const TNFeCollection& Source) {
    Assign(Source);
    return *this;
  }
  TNFeCollection(TNFeCollection&&) noexcept = default;
  TNFeCollection& operator=(TNFeCollection&&) noexcept = default;
  ~TNFeCollection() override = default;

  T& GetItem(int Index) { return this->Items(Index); }
  const T& GetItem(int Index) const { return this->Items(Index); }
  // Puts Item at Index; the item it replaces is freed and the list owns the new one.
  void SetItem(int Index, std::unique_ptr<T> Item) {
    if (!Item) throw std::invalid_argument("Item nulo não pode ser colocado na lista");
    this->Set(Index, std::move(Item));
  }

  // Clears this list and refills it with copies of the source's items, in order.
  void Assign(const TNFeCollection& Source) {
    if (this == &Source) return;
    this->Clear();
    for (const T& Item : Source) this->New().Assign(Item);
  }
};
