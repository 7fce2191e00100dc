/*
 * Checks that the call shows exactly one information box with the not-implemented text and ends in
 * EAbort.
 */
#include "controls/not_implemented.h"

#include <gtest/gtest.h>

#include "classlib/core/exceptions.h"
#include "classlib/stdctrls/test_support.h"

namespace {

TEST(NotImplemented, TellsTheUserAndAbortsSilently) {
    // While it lives, the boxes the function shows are collected in Boxes, which the checks read.
    TScriptedInteraction interaction;
    EXPECT_THROW(AbortNotYetImplemented(), EAbort);
    ASSERT_EQ(interaction.Boxes.size(), 1u);
    EXPECT_EQ(interaction.Boxes[0].Text, "Function not yet implemented");
    EXPECT_EQ(interaction.Boxes[0].Flags, unsigned(MB_OK | MB_ICONINFORMATION));
}

}  // namespace
