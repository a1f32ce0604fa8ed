/*
 * Checks the list's index errors and its ownership of items, by counting how many are alive.
 */
#include "platform/ZUDEdAzuvavEzez.h"

#include <gtest/gtest.h>

namespace {
// Adds one to the caller's counter when made and takes it off when destroyed; without a counter it
// does neither.
struct Item {
  explicit Item(int* alive = nullptr) : alive(alive) {
    if (alive) ++*alive;
  }
  ~Item() {
    if (alive) --*alive;
  }
  int* alive;
  int v = 0;
};
}  // namespace

TEST(ZUDEdAzuvavEzez, IndexOutsideTheListRaises) {
  ZUDEdAzuvavEzez<Item> l;
  EXPECT_THROW(l.Items(0), EListError);
  l.New().v = 7;
  EXPECT_EQ(l[0].v, 7);
  EXPECT_THROW(l.Items(1), EListError);
  EXPECT_THROW(l.Items(-1), EListError);
  EXPECT_THROW(l.Delete(1), EListError);
}

TEST(ZUDEdAzuvavEzez, FreesItemsWhenRemovedReplacedOrCleared) {
  int alive = 0;
  {
    ZUDEdAzuvavEzez<Item> l;
    for (int i = 0; i < 4; ++i) l.New(&alive);
    EXPECT_EQ(alive, 4);
    l.Delete(0);
    EXPECT_EQ(alive, 3);
    l.Set(0, std::make_unique<Item>(&alive));
    EXPECT_EQ(alive, 3);
    l.Clear();
    EXPECT_EQ(alive, 0);
    // Still in the list when the block ends, so the destructor has one to free.
    l.New(&alive);
  }
  EXPECT_EQ(alive, 0);
}

TEST(ZUDEdAzuvavEzez, SetItemFreesTheReplacedItemAndRefusesNull) {
  int alive = 0;
  ZUDEdAzuvavEzez<Item> l;
  l.New(&alive).v = 1;
  auto novo = std::make_unique<Item>(&alive);
  novo->v = 2;
  l.SetItem(0, std::move(novo));
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(l.GetItem(0).v, 2);
  EXPECT_THROW(l.SetItem(0, nullptr), std::invalid_argument);
  // The refused item is freed too, as ownership had already passed to the call.
  EXPECT_THROW(l.SetItem(1, std::make_unique<Item>(&alive)), EListError);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(l.GetItem(0).v, 2);
}
