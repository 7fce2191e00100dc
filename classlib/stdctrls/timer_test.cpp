/*
 * Checks that TTimer ticks without a form and stays quiet when disabled or at interval 0. It also
 * checks that an exception from OnTimer goes to the application's message box while ticking goes
 * on, and that a freed timer stops at once.
 */
#include "classlib/stdctrls/timer.h"

#include <gtest/gtest.h>

#include "classlib/testing/gui_testing.h"

namespace {

// Waits, without handling it, until a timer tick of this thread is due.
void WaitUntilATickIsDue() {
    // The high word of GetQueueStatus tells what is in the queue now; the loop waits in 50 ms
    // steps, at most 100 times.
    for (int i = 0; i < 100 && !(HIWORD(GetQueueStatus(QS_TIMER)) & QS_TIMER); ++i)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER);
}

TEST(Timer, TicksWithoutAnyForm) {
    auto timer = MakeOwned<TTimer>(nullptr);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1000);
    int ticks = 0;
    timer->OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, timer.get());
        ++ticks;
    };
    timer->SetInterval(20);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 2000));

    timer->SetEnabled(false);
    DrainMessages();
    int stopped = ticks;
    // Five 20 ms ticks of a separate timer give the stopped timer time to tick if it still ran.
    EXPECT_TRUE(PumpForTimerTicks(20, 5));
    EXPECT_EQ(ticks, stopped);

    // Interval 0 keeps it quiet even when enabled.
    timer->SetInterval(0);
    timer->SetEnabled(true);
    EXPECT_TRUE(PumpForTimerTicks(20, 5));
    EXPECT_EQ(ticks, stopped);
}

TEST(Timer, ExceptionsGoToTheApplicationAndTheTimerGoesOn) {
    TScriptedInteraction seam;
    auto timer = MakeOwned<TTimer>(nullptr);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) {
        if (++ticks == 1) throw Exception("Tick failed");
    };
    timer->SetInterval(20);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }, 2000));
    ASSERT_FALSE(seam.Boxes.empty());
    EXPECT_EQ(seam.Boxes[0].Text, "Tick failed.");
}

TEST(Timer, FreedTimerStopsAtOnce) {
    int ticks = 0;
    {
        auto timer = MakeOwned<TTimer>(nullptr);
        timer->SetInterval(10);
        timer->OnTimer = [&](TObject*) { ++ticks; };
        // A tick is due but left unhandled; freeing the timer must remove it before it can fire.
        WaitUntilATickIsDue();
        ASSERT_EQ(ticks, 0);
    }
    EXPECT_TRUE(PumpForTimerTicks(10, 5));
    EXPECT_EQ(ticks, 0);
}

}  // namespace
