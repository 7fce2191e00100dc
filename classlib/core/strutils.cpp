/*
 * Implements the class library's string helpers: integer and hexadecimal conversion, ASCII case
 * folding and comparison, trimming and replacement, code page 1252 to UTF-16 conversion, and
 * Format. StrToInt and StrToInt64 share one parser that takes the target range as arguments, and
 * both raise EConvertError with the SInvalidInteger text on failure. Format walks the format
 * string once and takes arguments in order or from an explicit index. It builds each field with
 * IntToHex or the local float formatter and pads it last; every failure is an EConvertError whose
 * message comes from LoadStr.
 */
#include "classlib/core/strutils.h"

#include <cmath>
#include <cstdio>

#include "classlib/core/exceptions.h"
#include "classlib/core/resstrings.h"

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

std::string IntToHex(int64_t value, int digits) {
    uint64_t v = static_cast<uint64_t>(value);
    // Only values in [INT32_MIN, -1] are cut to 32 bits, so IntToHex(-1, 1) gives eight digits,
    // while -4294967297 lies below that range and keeps all 64 bits (sixteen digits).
    if (value < 0 && value >= INT32_MIN) v &= 0xFFFFFFFFu;
    static const char hex[] = "0123456789ABCDEF";
    std::string s;
    // Digits come out lowest first and are prepended; the do-while makes 0 yield "0" even when
    // digits is 0.
    do {
        s.insert(s.begin(), hex[v & 15]);
        v >>= 4;
    } while (v);
    // Padding only widens: a value with more digits than asked for is never cut.
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    return s;
}

std::string IntToHex32(int32_t value, int digits) {
    // Going through uint32_t gives a non-negative int64_t, so IntToHex applies no mask and -2
    // becomes FFFFFFFE.
    return IntToHex(static_cast<int64_t>(static_cast<uint32_t>(value)), digits);
}

namespace {

// minValue and maxValue give the decimal range, and maxValue == INT32_MAX also selects 32-bit
// wrapping for hexadecimal. Returns false, leaving out unset, on malformed or out-of-range text.
bool ParseInt(const std::string& text, int64_t& out, int64_t minValue, int64_t maxValue) {
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    while (n > i && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    bool negative = false;
    // Only one sign is taken; a second one, as in "+-1", fails later as a non-digit.
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    // "0x" is only recognised when two characters remain, so a lone "0" stays decimal.
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after blanks, sign and prefix (as in "", "-", "$" or "0x") counts as malformed.
    if (i >= n) return false;
    uint64_t value = 0;
    for (; i < n; ++i) {
        char ch = text[i];
        unsigned digit;
        if (ch >= '0' && ch <= '9') digit = static_cast<unsigned>(ch - '0');
        else if (base == 16 && ch >= 'a' && ch <= 'f') digit = static_cast<unsigned>(ch - 'a' + 10);
        else if (base == 16 && ch >= 'A' && ch <= 'F') digit = static_cast<unsigned>(ch - 'A' + 10);
        else return false;
        // Checked before multiplying: a wrapped accumulator would pass later range checks.
        if (value > (UINT64_MAX - digit) / static_cast<unsigned>(base)) return false;
        value = value * static_cast<unsigned>(base) + digit;
    }
    if (base == 16) {
        // Hexadecimal fills the type's bits and wraps into the signed range
        // ($FFFFFFFF = -1); negation wraps likewise.
        if (maxValue == INT32_MAX) {
            // A 32-bit target takes at most eight hexadecimal digits' worth: $100000000 fails.
            if (value > 0xFFFFFFFFull) return false;
            uint32_t bits = static_cast<uint32_t>(value);
            // The negation happens in uint32_t: -$80000000 gives bits 0x80000000, which read back
            // as INT32_MIN.
            if (negative) bits = 0u - bits;
            out = static_cast<int32_t>(bits);
            return true;
        }
        // The 64-bit target has no range check; any value that fitted the accumulator becomes its
        // two's-complement bits, so $FFFFFFFFFFFFFFFF gives -1.
        out = static_cast<int64_t>(negative ? 0 - value : value);
        return true;
    }
    if (negative) {
        // The limit -(minValue + 1) + 1 is formed without overflow: 2147483648 for INT32_MIN, 2^63
        // for INT64_MIN, so the minimum itself is accepted.
        if (value > static_cast<uint64_t>(-(minValue + 1)) + 1) return false;
        out = static_cast<int64_t>(0 - value);
    } else {
        if (value > static_cast<uint64_t>(maxValue)) return false;
        out = static_cast<int64_t>(value);
    }
    return true;
}

}  // namespace

int32_t StrToInt(const std::string& text) {
    int64_t v;
    // Only the 32-bit range is passed to the parser, so the cast back loses nothing; the message
    // quotes the text as given, blanks included.
    if (!ParseInt(text, v, INT32_MIN, INT32_MAX)) throw EConvertError(Format(LoadStr(SInvalidInteger), {text}));
    return static_cast<int32_t>(v);
}

int64_t StrToInt64(const std::string& text) {
    int64_t v;
    if (!ParseInt(text, v, INT64_MIN, INT64_MAX)) throw EConvertError(Format(LoadStr(SInvalidInteger), {text}));
    return v;
}

std::string UpperCase(const std::string& s) {
    // Bytes outside a-z, all those above 127 among them, are copied unchanged.
    std::string r = s;
    for (char& ch : r)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& ch : r)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return r;
}

// Both sides are folded to upper case and compared as unsigned bytes, so characters between 'Z'
// and 'a' sort after letters: StrIComp("_", "a") compares 0x5F with 'A' and returns 1. When one
// string is a prefix of the other, the shorter one sorts first.
int StrIComp(const std::string& a, const std::string& b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int CompareText(const std::string& a, const std::string& b) {
    return StrIComp(a, b);
}

bool SameText(const std::string& a, const std::string& b) {
    // Strings of different lengths can never compare equal, so the size test only saves the scan.
    return a.size() == b.size() && StrIComp(a, b) == 0;
}

std::string Trim(const std::string& s) {
    // Every byte up to and including the space counts as blank, controls too; the end is trimmed
    // first, so an all-blank string leaves first == end and yields "".
    size_t first = 0, end = s.size();
    while (end > 0 && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
    while (first < end && static_cast<unsigned char>(s[first]) <= ' ') ++first;
    return s.substr(first, end - first);
}

std::string StringReplaceAll(const std::string& s, const std::string& from, const std::string& to) {
    // An empty pattern would match at every position without advancing, so the input is returned
    // unchanged instead.
    if (from.empty()) return s;
    std::string r;
    size_t pos = 0;
    for (;;) {
        // The search resumes in s after the match, never in the result, so inserted text is not
        // matched again: replacing "a" by "aa" in "aaa" gives six characters.
        size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        r.append(s, pos, hit - pos);
        r += to;
        pos = hit + from.size();
    }
    r.append(s, pos, std::string::npos);
    return r;
}

namespace {
// Code page 1252 characters $80..$9F; 0 where the code page has none.
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

// Each byte becomes one code unit. Bytes $80..$9F with a nonzero table entry map to that entry;
// all other bytes, including the slots holding 0, keep their value.
std::wstring AnsiToWide(const std::string& s) {
    std::wstring r;
    r.reserve(s.size());
    for (char c : s) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80]) r += static_cast<wchar_t>(kCp1252High[b - 0x80]);
        else r += static_cast<wchar_t>(b);
    }
    return r;
}

std::string WideToAnsi(const std::wstring& s) {
    std::string r;
    r.reserve(s.size());
    for (wchar_t w : s) {
        // Where wchar_t is 32 bits, values beyond UTF-16 must not alias a byte.
        uint32_t u = static_cast<uint32_t>(w);
        if (u > 0xFFFFu) {
            r += '?';
            continue;
        }
        // These ranges map to themselves in both directions.
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            r += static_cast<char>(u);
            continue;
        }
        char out = '?';
        // u is at least $80 here, so it can only match a slot that holds a character.
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u && u != 0) out = static_cast<char>(0x80 + i);
        // A code unit $80..$9F whose slot is empty came from that same byte in AnsiToWide and goes
        // back to it; U+0080 stays '?' because slot $80 holds a character.
        if (u >= 0x80 && u < 0xA0) {
            bool unused = kCp1252High[u - 0x80] == 0;
            if (unused) out = static_cast<char>(u);
        }
        r += out;
    }
    return r;
}

namespace {

// Never returns, which lets takeInt and the switch in Format end without a value.
[[noreturn]] void FormatError(const std::string& format) {
    throw EConvertError(Format(LoadStr(SInvalidFormat), {format}));
}

// A width at or below the field's length, including the -1 that Format passes when there is none,
// leaves the field as is; left puts the fill on the right.
std::string Pad(std::string s, int width, bool left) {
    if (width > static_cast<int>(s.size())) {
        std::string fill(static_cast<size_t>(width) - s.size(), ' ');
        s = left ? s + fill : fill + s;
    }
    return s;
}

// Puts a comma before every third integer digit counted from the right, never in front of the
// first digit, and carries sign and fraction over: "-1234.5" gives "-1,234.5".
std::string GroupThousands(const std::string& digits) {
    // digits: optional '-', integer part, optional fraction
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    size_t dot = digits.find('.');
    size_t intEnd = dot == std::string::npos ? digits.size() : dot;
    std::string intPart = digits.substr(start, intEnd - start);
    std::string grouped;
    int count = 0;
    for (size_t i = intPart.size(); i-- > 0;) {
        grouped.insert(grouped.begin(), intPart[i]);
        if (++count % 3 == 0 && i > 0) grouped.insert(grouped.begin(), ',');
    }
    return digits.substr(0, start) + grouped + digits.substr(intEnd);
}

// NaN and infinities get fixed words whatever the type, instead of the C library's spelling.
std::string FormatFloat(char type, double v, int prec) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    char buf[512];  // the longest fixed-point double (309 digits and 18 decimals) fits
    switch (type) {
    case 'f':
    case 'n':
    case 'm': {
        // The precision defaults to 2 decimals and is capped at 18.
        std::snprintf(buf, sizeof buf, "%.*f", prec < 0 ? 2 : (prec > 18 ? 18 : prec), v);
        std::string s = buf;
        if (type == 'n') return GroupThousands(s);
        if (type == 'm') return GroupThousands(s);
        return s;
    }
    case 'e': {
        // For 'e' the precision counts significant digits (15 by default), so one fewer is passed
        // as decimals: 1234.5 gives 1.23450000000000E+03 before the exponent is widened.
        int p = prec < 0 ? 15 : (prec > 18 ? 18 : prec);
        if (p < 1) p = 1;
        std::snprintf(buf, sizeof buf, "%.*E", p - 1, v);
        // The class library writes at least three exponent digits.
        std::string s = buf;
        size_t e = s.find('E');
        // e + 2 skips the 'E' and the exponent sign, which %E always writes.
        if (e != std::string::npos && e + 2 < s.size()) {
            std::string exp = s.substr(e + 2);
            while (exp.size() < 3) exp.insert(exp.begin(), '0');
            s = s.substr(0, e + 2) + exp;
        }
        return s;
    }
    default: {  // 'g'
        // For 'g' the precision is passed on directly as the number of significant digits.
        int p = prec < 0 ? 15 : (prec > 18 ? 18 : prec);
        if (p < 1) p = 1;
        std::snprintf(buf, sizeof buf, "%.*G", p, v);
        return buf;
    }
    }
}

}  // namespace

// The cursor next is shared by the fields, by '*' widths and precisions and by explicit indexes;
// an index moves it, and later fields go on from there.
std::string Format(const std::string& format, std::initializer_list<TVarRec> args) {
    std::string out;
    const TVarRec* argv = args.begin();
    size_t argc = args.size();
    size_t next = 0;
    // Supplies a '*' width or precision from the next argument, which must be an integer.
    auto takeInt = [&]() -> int64_t {
        if (next >= argc) throw EConvertError(Format(LoadStr(SArgumentMissing), {format}));
        const TVarRec& a = argv[next++];
        if (const int64_t* i = std::get_if<int64_t>(&a.Value)) return *i;
        FormatError(format);
    };
    for (size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (ch != '%') {
            out += ch;
            continue;
        }
        // A lone '%' at the end of the format is an error.
        if (++i >= format.size()) FormatError(format);
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        // [index:] [-] [width] [.prec] type
        auto readNumber = [&](int& value) -> bool {
            // '*' consumes an argument; a digit run is guarded before each step, so
            // "%99999999999d" raises instead of wrapping.
            if (format[i] == '*') {
                value = static_cast<int>(takeInt());
                ++i;
                return true;
            }
            if (format[i] < '0' || format[i] > '9') return false;
            value = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                if (value > (INT32_MAX - 9) / 10) FormatError(format);
                value = value * 10 + (format[i++] - '0');
            }
            return true;
        };
        // The first number is ambiguous: before ':' it is an argument index, otherwise it is the
        // width, and then no '-' may follow it.
        int number = -1;
        bool haveNumber = readNumber(number);
        if (i >= format.size()) FormatError(format);
        if (haveNumber && format[i] == ':') {
            // The index is not checked here; one past the end fails at the argument fetch below
            // with the missing-argument text.
            next = static_cast<size_t>(number);
            ++i;
            haveNumber = false;
            number = -1;
        }
        bool left = false;
        if (!haveNumber && i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = -1;
        if (haveNumber) width = number;
        else if (i < format.size()) readNumber(width);
        int prec = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A '.' without digits means precision 0.
            if (i >= format.size() || !readNumber(prec)) prec = 0;
        }
        if (i >= format.size()) FormatError(format);
        // OR-ing 0x20 folds ASCII letters to lower case, so 'X' is handled as 'x'; the hexadecimal
        // digits stay upper case either way.
        char type = static_cast<char>(format[i] | 0x20);
        if (next >= argc) throw EConvertError(Format(LoadStr(SArgumentMissing), {format}));
        const TVarRec& arg = argv[next++];
        std::string field;
        switch (type) {
        case 'd':
        case 'u': {
            const int64_t* v = std::get_if<int64_t>(&arg.Value);
            if (!v) FormatError(format);
            int64_t value = *v;
            // For 'u', a negative value in the 32-bit range shows its unsigned 32-bit reading (-1
            // gives 4294967295); smaller values keep their sign.
            if (type == 'u' && value < 0 && value >= INT32_MIN) value = static_cast<uint32_t>(value);
            bool negative = value < 0;
            // Negating in uint64_t gives the magnitude of INT64_MIN without overflow; the
            // precision pads the digits after the sign, so %.3d of -7 is "-007".
            std::string digits = std::to_string(negative ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
            if (prec > static_cast<int>(digits.size())) digits.insert(0, static_cast<size_t>(prec) - digits.size(), '0');
            field = (negative ? "-" : "") + digits;
            break;
        }
        case 'x': {
            const int64_t* v = std::get_if<int64_t>(&arg.Value);
            if (!v) FormatError(format);
            // A precision sets the minimum digit count; without one, as many digits as needed are
            // written.
            field = IntToHex(*v, prec < 0 ? 0 : prec);
            break;
        }
        case 'p': {
            const int64_t* v = std::get_if<int64_t>(&arg.Value);
            if (!v) FormatError(format);
            field = IntToHex(*v, 8);
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            double value;
            // Integer arguments are accepted and converted to double, so %f of 2 gives "2.00".
            if (const double* d = std::get_if<double>(&arg.Value)) value = *d;
            else if (const int64_t* n = std::get_if<int64_t>(&arg.Value)) value = static_cast<double>(*n);
            else FormatError(format);
            field = FormatFloat(type, value, prec);
            break;
        }
        case 's':
        case 'c': {
            if (const std::string* s = std::get_if<std::string>(&arg.Value)) field = *s;
            else if (const char* c = std::get_if<char>(&arg.Value)) field = std::string(1, *c);
            else FormatError(format);
            // For strings and characters the precision is a maximum length.
            if (prec >= 0 && prec < static_cast<int>(field.size())) field.resize(static_cast<size_t>(prec));
            break;
        }
        default:
            FormatError(format);
        }
        // Padding comes last and applies to every type alike.
        out += Pad(field, width, left);
    }
    return out;
}
