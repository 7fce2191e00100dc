/*
 * Tests LoadStr and RegisterResourceStrings: built-in texts by name and by their fixed numbers,
 * the range kept free, adding and replacing entries, and lookups while another thread registers.
 */
#include "classlib/core/resstrings.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(ResStrings, GermanTextsByNumber) {
    EXPECT_EQ(LoadStr(SEndOfFile), "Lesen \xFC" "ber Dateiende hinaus");
    EXPECT_EQ(LoadStr(SFileNotOpen), "Datei nicht ge\xF6" "ffnet");
    EXPECT_EQ(LoadStr(SInOutError), "E/A-Fehler %d");
    // An unknown number yields the empty string, not an error.
    EXPECT_EQ(LoadStr(12345), "");
}

TEST(ResStrings, NumbersOtherCodeRefersTo) {
    EXPECT_EQ(LoadStr(65448), "Stream-Read-Fehler");
    EXPECT_EQ(LoadStr(65335), "Ung\xFCltiger Dateiname - %s");
    EXPECT_EQ(LoadStr(65383), "&Hilfe");
    // Kept free for the themed buttons' captions.
    for (int number = 65283; number <= 65292; ++number) EXPECT_EQ(LoadStr(number), "") << number;
}

TEST(ResStrings, RegisteredTablesAddAndReplace) {
    // A null text registers as the empty string.
    RegisterResourceStrings({{70001, "eins"}, {70002, nullptr}});
    EXPECT_EQ(LoadStr(70001), "eins");
    EXPECT_EQ(LoadStr(70002), "");
    RegisterResourceStrings({{70001, "zwei"}});
    EXPECT_EQ(LoadStr(70001), "zwei");
}

TEST(ResStrings, LookupsWhileAnotherThreadRegisters) {
    std::thread writer([] {
        for (int i = 0; i < 2000; ++i) RegisterResourceStrings({{71000 + i % 50, "x"}});
    });
    // The built-in text must stay readable throughout the writer's updates.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(LoadStr(SDiskFull), "Disk voll");
    writer.join();
    // The writer's last iteration writes 71049, since 1999 % 50 is 49.
    EXPECT_EQ(LoadStr(71049), "x");
}
