// Owner of one reference to an interface with COM's AddRef and Release
// (the class library's IInterface and the platform's COM interfaces alike):
// released when the owner goes or takes another, also when a scope is left
// by an exception. Made from a raw pointer only by name, saying whether the
// reference is taken over (Adopt) or added (Retain).
#pragma once
#include <cstddef>
#include <utility>

template <class I>
class TComPtr {
public:
    TComPtr() noexcept = default;
    TComPtr(std::nullptr_t) noexcept {}
    TComPtr(const TComPtr& other) noexcept : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    TComPtr(TComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    TComPtr& operator=(TComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~TComPtr() noexcept { Reset(); }

    // Takes over a reference the caller holds, one a creating call handed
    // out.
    static TComPtr Adopt(I* owned) noexcept { return TComPtr(owned); }
    // A reference of its own to an interface someone else holds (also a new
    // TInterfacedObject, which starts without one).
    static TComPtr Retain(I* held) noexcept {
        if (held) held->AddRef();
        return TComPtr(held);
    }

    I* Get() const noexcept { return p_; }
    I* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void Reset() noexcept {
        if (I* old = std::exchange(p_, nullptr)) old->Release();
    }
    // For a call that hands out a new reference: the old one is released.
    I** Put() noexcept {
        Reset();
        return &p_;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

private:
    explicit TComPtr(I* owned) noexcept : p_(owned) {}

    I* p_ = nullptr;
};
