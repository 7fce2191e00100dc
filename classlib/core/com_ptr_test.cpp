/*
 * Tests TComPtr's reference counting against a fake whose AddRef and Release only move a counter
 * and never free it, so the count can still be read after every owner is gone. The first test
 * walks through adopting, retaining, copying, moving, a double reset and self-assignment; the
 * second checks the slot that Put hands to a creating call.
 */
#include "classlib/core/com_ptr.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "classlib/core/interfaces.h"

namespace {

// Counts its references; made with the one its maker holds.
class TCountingFake : public IInterface {
public:
    int32_t QueryInterface(const TGUID&, void** object) override {
        *object = nullptr;
        return kNoInterface;
    }
    int32_t AddRef() override { return ++refs; }
    int32_t Release() override { return --refs; }

    // Starts at one, the reference its maker holds, which Adopt takes over.
    int32_t refs = 1;
};

using TFakePtr = TComPtr<TCountingFake>;
// From a raw pointer only through Adopt or Retain, which say what they do.
static_assert(!std::is_constructible_v<TFakePtr, TCountingFake*>);

}  // namespace

TEST(ComPtr, AddsAReferenceOnlyWhereItRetainsOrCopiesAndGivesEachBackOnce) {
    TCountingFake fake;
    {
        TFakePtr adopted = TFakePtr::Adopt(&fake);
        EXPECT_EQ(fake.refs, 1) << "adopting takes over the maker's reference";
        TFakePtr retained = TFakePtr::Retain(&fake);
        EXPECT_EQ(fake.refs, 2);
        TFakePtr copy = retained;
        EXPECT_EQ(fake.refs, 3);
        TFakePtr moved = std::move(copy);
        EXPECT_EQ(fake.refs, 3);
        EXPECT_FALSE(copy);
        moved.Reset();
        moved.Reset();
        EXPECT_EQ(fake.refs, 2);
        retained = adopted;
        const TFakePtr& same = retained;
        // The by-value parameter of operator= adds one reference and releases it when destroyed,
        // so self-assignment leaves the count at 2.
        retained = same;
        EXPECT_EQ(fake.refs, 2);
        moved = std::move(retained);
        EXPECT_EQ(fake.refs, 2);
        moved = nullptr;
        EXPECT_EQ(fake.refs, 1);
        EXPECT_EQ(adopted.Get(), &fake);
    }
    // Zero: retained's copy went with moved, and adopted's went when the scope closed.
    EXPECT_EQ(fake.refs, 0);
    EXPECT_FALSE(TFakePtr::Retain(nullptr));
    EXPECT_FALSE(TFakePtr::Adopt(nullptr));
}

TEST(ComPtr, PutGivesBackTheOldReferenceAndKeepsTheOneHandedOut) {
    TCountingFake old, handedOut;
    {
        TFakePtr owner = TFakePtr::Adopt(&old);
        void** slot = owner.PutVoid();
        EXPECT_EQ(old.refs, 0);
        EXPECT_FALSE(owner);
        *slot = &handedOut;  // as a creating call fills it
        EXPECT_EQ(owner.Get(), &handedOut);
        EXPECT_EQ(handedOut.refs, 1);
        *owner.Put() = nullptr;
        EXPECT_EQ(handedOut.refs, 0);
    }
    EXPECT_EQ(old.refs, 0);
    EXPECT_EQ(handedOut.refs, 0);
}
