// The one family of sole owners of a Windows resource for the length of a
// scope. TScopedHandle<Handle, Step> holds a handle and gives it back with
// its release step when it goes, is reset or takes another one, also when
// the scope is left by an exception; it can also hand the handle over.
//
// The step is a small struct whose call operator gives one handle back and
// is written once per kind of resource (tools/check-owners.sh reads the
// steps to learn which functions release something). A step with members
// carries what the release needs beside the handle: the window of a
// window's device context, the device context an object was selected into.
// It travels with the handle and is cleared with it. A step may say with
// Holds(handle) when there is something to give back; otherwise a handle
// other than the null one is held.
//
// Move-only, never throws; a null handle (and, for kernel-style handles,
// INVALID_HANDLE_VALUE) leaves the owner empty.
#pragma once
// Only the handle types: <windows.h> would bring macros (MessageBox, ...)
// that rename our own names.
#include <windef.h>
#include <handleapi.h>

#include <type_traits>
#include <utility>

template <class Handle, class Step>
class TScopedHandle {
public:
    TScopedHandle() noexcept = default;
    explicit TScopedHandle(Handle handle, Step step = Step{}) noexcept
        : handle_(Usable(handle)), step_(std::move(step)) {}
    TScopedHandle(TScopedHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, Handle{})), step_(std::exchange(other.step_, Step{})) {}
    TScopedHandle& operator=(TScopedHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, Handle{});
            step_ = std::exchange(other.step_, Step{});
        }
        return *this;
    }
    ~TScopedHandle() noexcept { Reset(); }

    // Null when empty.
    Handle Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return Holds(); }
    // What the release needs beside the handle.
    const Step& Context() const noexcept { return step_; }

    // Gives the resource back now; the owner is empty after.
    void Reset() noexcept {
        if (Holds()) step_(handle_);
        handle_ = Handle{};
        step_ = Step{};
    }
    // Takes `handle` in place of the one held, which is given back unless it
    // is the same. Only for kinds whose release needs nothing but the handle.
    void Reset(Handle handle) noexcept
        requires std::is_empty_v<Step>
    {
        handle = Usable(handle);
        if (Holds() && handle_ != handle) step_(handle_);
        handle_ = handle;
    }
    // As Reset(), and says what the release returned; a value-initialised
    // result (false) when nothing was held.
    auto GiveBack() noexcept
        requires(!std::is_void_v<std::invoke_result_t<const Step&, Handle>>)
    {
        std::invoke_result_t<const Step&, Handle> result{};
        if (Holds()) result = step_(handle_);
        handle_ = Handle{};
        step_ = Step{};
        return result;
    }
    // Hands the handle over without giving it back; the owner is empty after.
    Handle Release() noexcept {
        step_ = Step{};
        return std::exchange(handle_, Handle{});
    }

private:
    bool Holds() const noexcept {
        if constexpr (requires(const Step& step, Handle handle) { step.Holds(handle); })
            return step_.Holds(handle_);
        else
            return handle_ != Handle{};
    }
    static Handle Usable(Handle handle) noexcept {
        if constexpr (std::is_same_v<Handle, HANDLE>) {
            if (handle == INVALID_HANDLE_VALUE) return Handle{};
        }
        return handle;
    }

    Handle handle_{};
    [[no_unique_address]] Step step_{};
};
