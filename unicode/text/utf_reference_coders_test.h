// The UTF-8 and UTF-7 coders written a second time, as the yardstick the
// layer's coders are compared with (tests and fuzz targets). They follow
// the rules of RFC 3629 and RFC 2152 stated as tables, plus the layer's
// documented departures from them, and are built unlike the layer's
// coders: each first turns its whole input into a list of pieces
// (characters, code units, bytes; a UTF-7 piece also says where the
// source stands when the output ends before it), and the buffer functions
// then take from that list what fits. A fault the two shared would have to
// be written twice, in two different ways.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "unicode/text/uc_errors.h"
#include "unicode/text/utf7.h"

namespace utf_reference {

// Only the low 16 bits of a wchar_t count, wherever it is wider.
inline unsigned Unit(wchar_t c) {
    return static_cast<uint16_t>(c);
}

// ---------------------------------------------------------------- UTF-8

// RFC 3629's table: the values each length carries, the bit pattern of
// its first byte (the bits under leadMask equal leadBits, the others are
// the value's top bits), and the pattern 10xxxxxx of every other byte.
struct TUtf8Form {
    int length;
    uint8_t leadMask, leadBits;
    uint32_t first, last;  // the values written in this length
};
inline constexpr TUtf8Form kUtf8Forms[] = {
    {1, 0x80, 0x00, 0x000000, 0x00007F},  // 0xxxxxxx
    {2, 0xE0, 0xC0, 0x000080, 0x0007FF},  // 110xxxxx 10xxxxxx
    {3, 0xF0, 0xE0, 0x000800, 0x00FFFF},  // 1110xxxx 10xxxxxx 10xxxxxx
    {4, 0xF8, 0xF0, 0x010000, 0x10FFFF},  // 11110xxx 10xxxxxx 10xxxxxx 10xxxxxx
};
inline constexpr uint8_t kTrailMask = 0xC0, kTrailBits = 0x80;

// What the layer's decoder gives for a decoded value. It departs from the
// strict rules in two ways: a form longer than the value needs is read by
// its value (C0 80 is U+0000), and a surrogate written as three bytes is
// the code unit it names. Values past U+10FFFF (F4 90 80 80 up to the
// largest a four-byte pattern holds) are malformed.
enum TUtf8Outcome { kOneUnit, kSurrogatePair, kMalformed };
struct TUtf8ValueRule {
    uint32_t first, last;
    TUtf8Outcome outcome;
};
inline constexpr TUtf8ValueRule kUtf8ValueRules[] = {
    {0x000000, 0x00D7FF, kOneUnit},
    {0x00D800, 0x00DFFF, kOneUnit},  // an encoded surrogate: taken as it stands
    {0x00E000, 0x00FFFF, kOneUnit},
    {0x010000, 0x10FFFF, kSurrogatePair},
    {0x110000, 0x1FFFFF, kMalformed},
};

// One character read: its code units, or none where the bytes are
// malformed (reading ends there).
struct TUtf8Char {
    int count = 0;
    wchar_t units[2] = {0, 0};
};

inline const TUtf8Form* FormOfLead(uint8_t lead) {
    for (const TUtf8Form& form : kUtf8Forms)
        if ((lead & form.leadMask) == form.leadBits) return &form;
    return nullptr;  // a trail byte, or F8 to FF
}

// The characters of bytes up to the first malformed one, which ends the list.
inline std::vector<TUtf8Char> ReadUtf8(const uint8_t* bytes, size_t count) {
    std::vector<TUtf8Char> chars;
    size_t at = 0;
    while (at < count) {
        TUtf8Char c;
        const TUtf8Form* form = FormOfLead(bytes[at]);
        const size_t length = form ? static_cast<size_t>(form->length) : 0;
        bool whole = form && length <= count - at;
        uint32_t value = whole ? uint32_t(bytes[at] & ~form->leadMask) : 0;
        for (size_t k = 1; whole && k < length; ++k) {
            const uint8_t b = bytes[at + k];
            whole = (b & kTrailMask) == kTrailBits;
            value = value * 64 + uint32_t(b & ~kTrailMask);
        }
        TUtf8Outcome outcome = kMalformed;
        // Longer forms than the value needs are taken too (see above).
        if (whole)
            for (const TUtf8ValueRule& rule : kUtf8ValueRules)
                if (value >= rule.first && value <= rule.last) outcome = rule.outcome;
        if (outcome == kOneUnit) {
            c.count = 1;
            c.units[0] = static_cast<wchar_t>(value);
        } else if (outcome == kSurrogatePair) {
            const uint32_t above = value - 0x10000;
            c.count = 2;
            c.units[0] = static_cast<wchar_t>(0xD800 + above / 0x400);
            c.units[1] = static_cast<wchar_t>(0xDC00 + above % 0x400);
        }
        chars.push_back(c);
        if (c.count == 0) break;
        at += length;
    }
    return chars;
}

// The bytes of one code unit, filled from the last byte back; a surrogate
// half is written as the three bytes of its own value.
inline std::string Utf8Bytes(unsigned unit) {
    for (const TUtf8Form& form : kUtf8Forms) {
        if (unit < form.first || unit > form.last) continue;
        std::string bytes(static_cast<size_t>(form.length), '\0');
        unsigned rest = unit;
        for (int k = form.length - 1; k > 0; --k) {
            bytes[static_cast<size_t>(k)] = static_cast<char>(kTrailBits | (rest % 64));
            rest /= 64;
        }
        bytes[0] = static_cast<char>(form.leadBits | rest);
        return bytes;
    }
    return std::string();
}

inline int EncodeUtf8Buffer(char* dest, int destSize, const wchar_t* source, int sourceCount) {
    if (!source) return 0;
    if (!dest) {
        size_t total = 0;
        for (int i = 0; i < sourceCount; ++i) total += Utf8Bytes(Unit(source[i])).size();
        return static_cast<int>(total) + 1;
    }
    if (destSize < 1) return 0;
    // Whole characters while they fit before the terminator.
    std::string written;
    for (int i = 0; i < sourceCount; ++i) {
        const std::string c = Utf8Bytes(Unit(source[i]));
        if (written.size() + c.size() > static_cast<size_t>(destSize - 1)) break;
        written += c;
    }
    written.copy(dest, written.size());
    dest[written.size()] = '\0';
    return static_cast<int>(written.size()) + 1;
}

inline int DecodeUtf8Buffer(wchar_t* dest, int destSize, const char* source, int sourceCount) {
    if (!source) return 0;
    if (dest && destSize < 1) return 0;
    const std::vector<TUtf8Char> chars =
        ReadUtf8(reinterpret_cast<const uint8_t*>(source), sourceCount > 0 ? static_cast<size_t>(sourceCount) : 0);
    if (!dest) {
        int total = 0;
        for (const TUtf8Char& c : chars) {
            if (c.count == 0) return -1;
            total += c.count;
        }
        return total + 1;
    }
    // Characters while there is room: reading stops at a full buffer, so a
    // malformed character counts only where it would have been written,
    // and a surrogate pair goes whole or not at all.
    const int room = destSize - 1;
    int written = 0;
    for (const TUtf8Char& c : chars) {
        if (written == room) break;
        if (c.count == 0) return -1;
        if (written + c.count > room) break;
        for (int k = 0; k < c.count; ++k) dest[written++] = c.units[k];
    }
    dest[written] = 0;
    return written + 1;
}

inline std::string WideToUtf8(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) bytes += Utf8Bytes(Unit(c));
    return bytes;
}

// Malformed bytes anywhere give the empty string.
inline std::wstring Utf8ToWide(const std::string& text) {
    std::wstring result;
    for (const TUtf8Char& c : ReadUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
        if (c.count == 0) return std::wstring();
        result.append(c.units, static_cast<size_t>(c.count));
    }
    return result;
}

// ---------------------------------------------------------------- UTF-7

// RFC 2152's modified base64 alphabet, by ranges of letters.
struct TBase64Range {
    char first, last;
    int value;  // of first
};
inline constexpr TBase64Range kBase64Ranges[] = {
    {'A', 'Z', 0}, {'a', 'z', 26}, {'0', '9', 52}, {'+', '+', 62}, {'/', '/', 63}};

inline int Base64Value(unsigned byte) {
    for (const TBase64Range& r : kBase64Ranges)
        if (byte >= static_cast<unsigned>(r.first) && byte <= static_cast<unsigned>(r.last))
            return r.value + static_cast<int>(byte - static_cast<unsigned>(r.first));
    return -1;
}

inline char Base64Letter(int value) {
    for (const TBase64Range& r : kBase64Ranges)
        if (value >= r.value && value <= r.value + (r.last - r.first)) return static_cast<char>(r.first + value - r.value);
    return '?';
}

// RFC 2152's sets: D (direct characters, with space, tab, CR and LF, its
// rule 3), O (optional direct characters); everything else is written in
// base64, "+" as "+-" where no run is open.
enum TUtf7Set { kSetD, kSetO, kBase64Only };
inline TUtf7Set Utf7SetOf(unsigned unit) {
    constexpr std::string_view kSetDMarks = "'(),-./:? \t\r\n";
    constexpr std::string_view kSetOMarks = "!\"#$%&*;<=>@[]^_`{|}";
    if (unit > 0x7F) return kBase64Only;
    const bool alphanumeric = (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') || (unit >= '0' && unit <= '9');
    const char c = static_cast<char>(unit);
    if (alphanumeric || kSetDMarks.find(c) != std::string_view::npos) return kSetD;
    if (kSetOMarks.find(c) != std::string_view::npos) return kSetO;
    return kBase64Only;
}

// A coder's whole output; sourceAt[k] is where its source stands when the
// output holds only the units before k (where a full target leaves it).
template <typename Units>
struct TUtf7Pieces {
    Units units;
    std::vector<size_t> sourceAt;
    bool invalid = false;
    void Put(unsigned unit, size_t at) {
        units.push_back(static_cast<typename Units::value_type>(unit));
        sourceAt.push_back(at);
    }
};

// Verbose closes every run with "-"; otherwise a run is closed only where
// the next byte would be read as base64 or as the closing itself. A
// base64 letter leaves as soon as the code unit that completes it is
// taken; the last one, padded with zero bits, when the run ends.
inline TUtf7Pieces<std::string> EncodeUtf7Pieces(const wchar_t* text, size_t count, bool verbose, bool optional) {
    auto sentAsIs = [optional](unsigned unit) {
        const TUtf7Set set = Utf7SetOf(unit);
        return set == kSetD || (set == kSetO && optional);
    };
    TUtf7Pieces<std::string> out;
    out.units.reserve(3 * count);
    out.sourceAt.reserve(3 * count);
    size_t i = 0;
    while (i < count) {
        const unsigned unit = Unit(text[i]);
        if (sentAsIs(unit)) {
            out.Put(unit, i);
            ++i;
            continue;
        }
        if (unit == '+') {
            out.Put('+', i);
            out.Put('-', i);
            ++i;
            continue;
        }
        // The run takes every unit up to the next one sent as it is ("+" too).
        size_t end = i;
        while (end < count && !sentAsIs(Unit(text[end]))) ++end;
        const size_t bitCount = 16 * (end - i);
        auto bit = [&](size_t p) { return p < bitCount ? (Unit(text[i + p / 16]) >> (15 - p % 16)) & 1 : 0u; };
        out.Put('+', i);
        for (size_t letter = 0; letter * 6 < bitCount; ++letter) {
            int value = 0;
            for (size_t p = letter * 6; p < letter * 6 + 6; ++p) value = value * 2 + static_cast<int>(bit(p));
            const size_t lastBit = letter * 6 + 5;
            out.Put(static_cast<uint8_t>(Base64Letter(value)), lastBit < bitCount ? i + lastBit / 16 : end);
        }
        const bool nextNeedsClosing = end < count && (Base64Value(Unit(text[end])) >= 0 || Unit(text[end]) == '-');
        if (verbose || nextNeedsClosing) out.Put('-', end);
        i = end;
    }
    return out;
}

// Outside a run every byte but "+" stands for itself (an 8-bit byte makes
// the input invalid). A run is "+", the base64 letters after it, and a
// "-" that closes it; "+-" is "+". A run that gives no code unit, or
// whose leftover bits are not all zero, makes the input invalid. A code
// unit leaves with the letter that completes it. Invalid input is still
// read to its end.
inline TUtf7Pieces<std::wstring> DecodeUtf7Pieces(const uint8_t* bytes, size_t count) {
    TUtf7Pieces<std::wstring> out;
    size_t i = 0;
    while (i < count) {
        if (bytes[i] != '+') {
            out.Put(bytes[i], i);
            if (bytes[i] > 0x7F) out.invalid = true;
            ++i;
            continue;
        }
        const size_t first = i + 1;
        size_t end = first;
        while (end < count && Base64Value(bytes[end]) >= 0) ++end;
        const bool closed = end < count && bytes[end] == '-';
        const size_t next = closed ? end + 1 : end;
        i = next;
        if (end == first && closed) {
            out.Put('+', next);
            continue;
        }
        const size_t bitCount = 6 * (end - first);
        auto bit = [&](size_t p) { return (static_cast<unsigned>(Base64Value(bytes[first + p / 6])) >> (5 - p % 6)) & 1; };
        size_t p = 0;
        for (; p + 16 <= bitCount; p += 16) {
            unsigned unit = 0;
            for (size_t q = p; q < p + 16; ++q) unit = unit * 2 + bit(q);
            out.Put(unit, first + (p + 15) / 6 + 1);
        }
        if (p == 0) out.invalid = true;
        for (; p < bitCount; ++p)
            if (bit(p)) out.invalid = true;
    }
    return out;
}

// What fits of the pieces goes to target; a full target stops the coder
// where the first piece left out begins.
template <typename Source, typename Pieces, typename Target>
int PlacePieces(const Pieces& pieces, const Source*& source, const Source* sourceEnd, Target*& target,
                Target* targetEnd, int done) {
    const size_t room = static_cast<size_t>(targetEnd - target);
    if (pieces.units.size() <= room) {
        target = std::copy(pieces.units.begin(), pieces.units.end(), target);
        source = sourceEnd;
        return done;
    }
    target = std::copy(pieces.units.begin(), pieces.units.begin() + static_cast<ptrdiff_t>(room), target);
    source += pieces.sourceAt[room];
    return utf7TargetFull;
}

inline int EncodeUtf7Buffer(const wchar_t*& source, const wchar_t* sourceEnd, char*& target, char* targetEnd,
                            bool verbose, bool optional) {
    const auto pieces = EncodeUtf7Pieces(source, static_cast<size_t>(sourceEnd - source), verbose, optional);
    return PlacePieces(pieces, source, sourceEnd, target, targetEnd, utf7Done);
}

inline int DecodeUtf7Buffer(const char*& source, const char* sourceEnd, wchar_t*& target, wchar_t* targetEnd) {
    const auto pieces = DecodeUtf7Pieces(reinterpret_cast<const uint8_t*>(source), static_cast<size_t>(sourceEnd - source));
    return PlacePieces(pieces, source, sourceEnd, target, targetEnd, pieces.invalid ? utf7Invalid : utf7Done);
}

inline std::string WideToUtf7(const std::wstring& text) {
    return EncodeUtf7Pieces(text.data(), text.size(), false, true).units;
}

inline std::wstring Utf7ToWide(const std::string& text) {
    auto pieces = DecodeUtf7Pieces(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (pieces.invalid) throw EUcGeneralError("Invalid UTF7");
    return pieces.units;
}

// The outcome of a UTF-7 decoding: the text, or the error class and text.
inline std::wstring Utf7Outcome(std::wstring (*decode)(const std::string&), const std::string& bytes) {
    try {
        return L"ok:" + decode(bytes);
    } catch (const EUcGeneralError& e) {
        return L"general:" + std::wstring(e.Message().begin(), e.Message().end());
    } catch (const EUcInternalError& e) {
        return L"internal:" + std::wstring(e.Message().begin(), e.Message().end());
    }
}

}  // namespace utf_reference
