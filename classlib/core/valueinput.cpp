/*
 * Reads the stream's values through one wrapped stream: single bytes, raw runs, skips and
 * length-prefixed strings. Skip and ReadLength compare the requested size with Size minus Position
 * before anything is allocated or consumed, so a corrupt length fails at once. ReadShortString,
 * ReadLongBytes and ReadWideUnits build on ReadByte, ReadLength and ReadBytes. Utf8ToUtf16 works
 * apart from the stream and raises on truncated sequences, bad continuation bytes, overlong forms,
 * surrogates and code points above 0x10FFFF.
 */
#include "classlib/core/valueinput.h"

#include "classlib/core/byte_fields.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/stream_errors.h"

uint8_t TValueInput::ReadByte() {
    uint8_t b;
    stream_.ReadBuffer(&b, 1);
    return b;
}

uint8_t TValueInput::PeekByte() {
    uint8_t b = ReadByte();
    // The byte is read and then given back by seeking one byte back, so the stream has to support
    // seeking backwards.
    stream_.Seek(-1, soCurrent);
    return b;
}

void TValueInput::ReadBytes(void* buffer, int32_t count) {
    stream_.ReadBuffer(buffer, count);
}

void TValueInput::Skip(int64_t count) {
    if (count < 0) RaiseInvalidImage();
    if (count > stream_.Size() - stream_.Position()) throw EReadError(LoadStr(SReadError));
    stream_.Seek(count, soCurrent);
}

int32_t TValueInput::ReadLength(int unitSize) {
    // The length is widened to 64 bits so that length * unitSize cannot overflow: 0x7FFFFFFF units
    // of 2 bytes still fit.
    int64_t length = Read<int32_t>();
    if (length < 0) RaiseInvalidImage();
    // For example, a count of 3 with unitSize 2 needs at least 6 bytes left in the stream.
    if (length * unitSize > stream_.Size() - stream_.Position()) throw EReadError(LoadStr(SReadError));
    return static_cast<int32_t>(length);
}

std::string TValueInput::ReadShortString() {
    // The length byte allows 0 to 255 bytes, and an empty string reads nothing more.
    std::string s(ReadByte(), '\0');
    if (!s.empty()) ReadBytes(s.data(), static_cast<int32_t>(s.size()));
    return s;
}

std::string TValueInput::ReadLongBytes() {
    std::string s(static_cast<size_t>(ReadLength(1)), '\0');
    if (!s.empty()) ReadBytes(s.data(), static_cast<int32_t>(s.size()));
    return s;
}

std::wstring TValueInput::ReadWideUnits() {
    int32_t count = ReadLength(2);
    std::string raw(static_cast<size_t>(count) * 2, '\0');
    if (count) ReadBytes(raw.data(), count * 2);
    // count is in UTF-16 code units, so raw holds count * 2 bytes.
    return GetUtf16LittleEndian(raw.data(), static_cast<size_t>(count));
}

std::wstring Utf8ToUtf16(const std::string& bytes) {
    std::wstring out;
    size_t i = 0, n = bytes.size();
    auto at = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
    while (i < n) {
        uint8_t lead = at(i);
        uint32_t cp;
        size_t extra;
        if (lead < 0x80) { cp = lead; extra = 0; }
        else if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
        else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
        else if ((lead & 0xF8) == 0xF0) { cp = lead & 0x07; extra = 3; }
        else RaiseInvalidImage();
        // The extra bytes sit at i+1 .. i+extra: a lead byte at i=4 with extra=2 in 6 bytes would
        // need index 6, and 6 >= 6 raises.
        if (i + extra >= n) RaiseInvalidImage();  // truncated sequence
        for (size_t k = 1; k <= extra; ++k) {
            if ((at(i + k) & 0xC0) != 0x80) RaiseInvalidImage();
            cp = (cp << 6) | (at(i + k) & 0x3F);
        }
        // The minimum for each sequence length rejects overlong forms: C0 80 decodes to 0 with
        // extra 1, which is below 0x80.
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) RaiseInvalidImage();
        // Code points above the BMP become a surrogate pair: for U+1F600, 0x1F600 - 0x10000 =
        // 0xF600 gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (cp >> 10));
            out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<wchar_t>(cp);
        }
        i += extra + 1;
    }
    return out;
}
