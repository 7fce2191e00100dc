/*
 * Tests the string helpers against the class library's behaviour: two's-complement hexadecimal,
 * integer parsing with its prefixes and range limits, ASCII-only case folding, trimming and
 * replacement, the code page 1252 round trip, and Format's field syntax, float output and errors.
 * The expected messages check that failures carry the resource texts with their arguments filled
 * in.
 */
#include "classlib/core/strutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "classlib/core/exceptions.h"

TEST(StrUtils, IntToHexShowsTwosComplementOf32BitNegatives) {
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");
    // Below INT32_MIN the full 64-bit pattern is shown.
    EXPECT_EQ(IntToHex(INT64_C(-4294967297), 1), "FFFFFFFEFFFFFFFF");
    EXPECT_EQ(IntToHex32(-2, 2), "FFFFFFFE");
    EXPECT_EQ(IntToHex(0, 0), "0");
}

TEST(StrUtils, StrToIntAcceptsDecimalHexSignAndBlanks) {
    EXPECT_EQ(StrToInt(" 42 "), 42);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(StrToInt("+2147483647"), INT32_MAX);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x1a"), 26);
    // A 32-bit hexadecimal value wraps into the signed range instead of failing.
    EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
    EXPECT_EQ(StrToInt("-$10"), -16);
    EXPECT_EQ(StrToInt("-$80000000"), INT32_MIN);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
}

TEST(StrUtils, StrToIntRejectsMalformedAndOutOfRange) {
    for (const char* bad : {"", " ", "-", "$", "0x", "12a", "1 2", "+-1", "2147483648", "-2147483649",
                            "$100000000", "18446744073709551616", "$10000000000000000",
                            "99999999999999999999999"}) {
        // Each input must raise; the streamed text names the one that did not.
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
    }
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_THROW(StrToInt64("$10000000000000000"), EConvertError);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' ist kein g\xFCltiger Integerwert");
    }
}

TEST(StrUtils, CaseFoldingIsAsciiOnly) {
    // Bytes above 127 pass through the case mapping untouched.
    EXPECT_EQ(UpperCase("abc\xE4z"), "ABC\xE4Z");
    EXPECT_EQ(LowerCase("ABC\xC4Z"), "abc\xC4z");
    EXPECT_EQ(StrIComp("abc", "ABD"), -1);
    EXPECT_EQ(StrIComp("abc", "AB"), 1);
    EXPECT_EQ(CompareText("Hallo", "hALLO"), 0);
    EXPECT_TRUE(SameText("Datei", "DATEI"));
    // There is no folding outside ASCII, so these two bytes stay different.
    EXPECT_FALSE(SameText("\xE4", "\xC4"));
    // Bytes above 127 compare unsigned: they sort after the letters.
    EXPECT_LT(StrIComp("z", "\xE4"), 0);
}

TEST(StrUtils, TrimReplace) {
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(StringReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(StringReplaceAll("abc", "", "x"), "abc");
}

TEST(StrUtils, Cp1252RoundTrip) {
    std::string all;
    // Every byte but 0 is converted and back; bytes without a table character must come back as
    // themselves.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::wstring wide = AnsiToWide(all);
    EXPECT_EQ(wide[0x80 - 1], L'\x20AC');
    EXPECT_EQ(wide[0xFC - 1], L'\xFC');
    EXPECT_EQ(WideToAnsi(wide), all);
    // U+0100 has no byte in the code page, and U+0080 is not passed through because its slot holds
    // a character.
    EXPECT_EQ(WideToAnsi(L"\x20AC\x0100\x0080"), "\x80??");
}

TEST(StrUtils, WideToAnsiDoesNotAliasValuesBeyondUtf16) {
    std::wstring w;
    w += static_cast<wchar_t>(0xE4);
    // Where wchar_t has only 16 bits the second value cannot exist, so '?' is appended directly
    // and the expected result stays the same.
    if (sizeof(wchar_t) > 2) w += static_cast<wchar_t>(0x100E4);
    else w += L'?';
    EXPECT_EQ(WideToAnsi(w), "\xE4?");
}

TEST(StrUtils, FormatIntegersAndStrings) {
    EXPECT_EQ(Format("%d|%5d|%-5d|%.3d", {7, 7, 7, 7}), "7|    7|7    |007");
    EXPECT_EQ(Format("%d", {INT64_MIN}), "-9223372036854775808");
    EXPECT_EQ(Format("%u", {-1}), "4294967295");
    EXPECT_EQ(Format("%x %.4X %p", {255, 255, 16}), "FF 00FF 00000010");
    EXPECT_EQ(Format("%s-%.2s-%c", {"abc", "abc", 'z'}), "abc-ab-z");
    // After %0:s the cursor stands at 1, so the plain %s takes "b" again.
    EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
    // Each '*' consumes an integer argument before the value itself.
    EXPECT_EQ(Format("%*d|%-*d", {4, 1, 3, 2}), "   1|2  ");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_EQ(Format("[%s]", {static_cast<const char*>(nullptr)}), "[]");
    EXPECT_EQ(Format("%d %u", {static_cast<long long>(1) << 40, 3ull}), "1099511627776 3");
}

TEST(StrUtils, FormatFloats) {
    EXPECT_EQ(Format("%.2f", {3.14159}), "3.14");
    EXPECT_EQ(Format("%f", {2}), "2.00");
    EXPECT_EQ(Format("%n", {1234567.891}), "1,234,567.89");
    EXPECT_EQ(Format("%.0n", {-1234.0}), "-1,234");
    // Fifteen significant digits and an exponent widened to three digits.
    EXPECT_EQ(Format("%e", {1234.5}), "1.23450000000000E+003");
    EXPECT_EQ(Format("%g", {0.5}), "0.5");
    EXPECT_EQ(Format("%f", {std::numeric_limits<double>::quiet_NaN()}), "NAN");
    EXPECT_EQ(Format("%f|%e", {-HUGE_VAL, HUGE_VAL}), "-INF|INF");
    // 1e300 has 301 integer digits; with the point and one decimal the result is 303 characters,
    // which must fit the formatter's buffer.
    EXPECT_EQ(Format("%.1f", {1e300}).size(), 303u);
}

TEST(StrUtils, FormatRejectsBadFormatsAndArguments) {
    // Each format ends inside a field or names an unknown type.
    for (const char* bad : {"%", "%5", "%.", "%1:", "%z", "%d%"}) EXPECT_THROW(Format(bad, {1}), EConvertError) << bad;
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%s", {1}), EConvertError);
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    // An index past the argument list fails when the argument is fetched.
    EXPECT_THROW(Format("%5:d", {1}), EConvertError);
    EXPECT_THROW(Format("%99999999999d", {1}), EConvertError);
    try {
        Format("%d %d", {1});
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Kein Argument f\xFCr Format '%d %d'");
    }
}
