/*
 * Keeps retained interface references in a vector behind one re-entrant critical section. Each
 * public method locks for its whole body. Last and Remove call other locking methods while holding
 * the lock, which relies on the same thread entering again. Replaced or removed references go into
 * a local declared before the guard, so they are released after the lock is left.
 */
#include "classlib/core/interface_list.h"

#include <mutex>

#include "classlib/core/lists.h"
#include "classlib/core/resstrings.h"

TInterfaceList::~TInterfaceList() {
    Clear();
}

void TInterfaceList::CheckIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) RaiseListError(SListIndexError, index);
}

int TInterfaceList::Count() const {
    std::lock_guard<TCriticalSection> guard(lock_);
    return static_cast<int>(items_.size());
}

TComPtr<IInterface> TInterfaceList::Items(int index) const {
    std::lock_guard<TCriticalSection> guard(lock_);
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
}

// On an empty list this asks Items for index -1, which raises the index error.
TComPtr<IInterface> TInterfaceList::Last() const {
    std::lock_guard<TCriticalSection> guard(lock_);
    return Items(static_cast<int>(items_.size()) - 1);
}

void TInterfaceList::SetItems(int index, IInterface* item) {
    // Declared before the guard, so the replaced reference is released only after the lock is
    // left.
    TComPtr<IInterface> old;
    std::lock_guard<TCriticalSection> guard(lock_);
    CheckIndex(index);
    old = std::exchange(items_[static_cast<size_t>(index)], TComPtr<IInterface>::Retain(item));
}

int TInterfaceList::Add(IInterface* item) {
    std::lock_guard<TCriticalSection> guard(lock_);
    items_.push_back(TComPtr<IInterface>::Retain(item));
    // The new item's index.
    return static_cast<int>(items_.size()) - 1;
}

void TInterfaceList::Insert(int index, IInterface* item) {
    std::lock_guard<TCriticalSection> guard(lock_);
    // Index may equal Count, which appends.
    if (index < 0 || index > static_cast<int>(items_.size())) RaiseListError(SListIndexError, index);
    items_.insert(items_.begin() + index, TComPtr<IInterface>::Retain(item));
}

void TInterfaceList::Delete(int index) {
    TComPtr<IInterface> old;
    std::lock_guard<TCriticalSection> guard(lock_);
    CheckIndex(index);
    // Released after the list is consistent again: the last reference may
    // run code that looks at the list.
    old = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
}

int TInterfaceList::Remove(IInterface* item) {
    std::lock_guard<TCriticalSection> guard(lock_);
    // IndexOf and Delete lock again on this thread. Holding the lock across both keeps other
    // threads from shifting the item in between.
    int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
}

int TInterfaceList::IndexOf(IInterface* item) const {
    std::lock_guard<TCriticalSection> guard(lock_);
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Get() == item) return static_cast<int>(i);
    return -1;
}

void TInterfaceList::Clear() {
    // The vector is swapped out and destroyed after unlocking, so every release runs without the
    // lock.
    std::vector<TComPtr<IInterface>> old;
    std::lock_guard<TCriticalSection> guard(lock_);
    old.swap(items_);
}

void TInterfaceList::Exchange(int index1, int index2) {
    std::lock_guard<TCriticalSection> guard(lock_);
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

TInterfaceList* TInterfaceList::LockList() {
    // Must be balanced by UnlockList.
    lock_.Enter();
    return this;
}

void TInterfaceList::UnlockList() {
    lock_.Leave();
}
