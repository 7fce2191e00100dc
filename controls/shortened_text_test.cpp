/*
 * Measures on a bitmap's canvas and takes each width limit from that same canvas, so the results
 * hold for whatever font it uses.
 */
#include "controls/shortened_text.h"

#include <gtest/gtest.h>

#include "classlib/graphics/bitmap.h"

namespace {

TEST(ShortenText, KeepsTheLongestHeadThatFits) {
    TOwned<TBitmap> bitmap(New<TBitmap>());
    bitmap->SetSize(10, 10);
    TCanvas& canvas = *bitmap->Canvas();
    const std::string text = "WWWWWWWWWW";
    EXPECT_EQ(ShortenTextToWidth(text, canvas, canvas.TextWidth(text)), text);
    EXPECT_EQ(ShortenTextToWidth("", canvas, 0), "");
    EXPECT_EQ(ShortenTextToWidth(text, canvas, 0), "...");
    // Ten letters give eight plus "..." at the first shortening step.
    const std::string first = "WWWWWWWW...";  // length - 2 characters
    EXPECT_EQ(ShortenTextToWidth(text, canvas, canvas.TextWidth(first)), first);
    EXPECT_EQ(ShortenTextToWidth(text, canvas, canvas.TextWidth("WWW...")), "WWW...");
}

}  // namespace
