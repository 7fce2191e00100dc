// GIF timings for tools/bench.sh: decoding or encoding a 1024 x 1024 picture
// of 256 colours or a 200-frame animation, beside giflib where the build
// found it, in pairs (--pairs N FIGURE; one line of seconds a pair). With
// GIF files named on the command line it decodes each instead, and can write
// every frame as a binary PPM (--dump DIR) and the picture again through our
// encoder (--encode DIR).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "classlib/core/exceptions.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/codecs/gif_samples.h"
#include "imaging/codecs/gif_writer.h"

#ifdef QUILLORY_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

using TClock = std::chrono::steady_clock;

// Times one call of `body` on the steady clock, so the figures are wall seconds, and a run that
// waits on the machine counts too.
double SecondsOf(const std::function<void()>& body) {
    const auto start = TClock::now();
    body();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// A photograph-like picture: smooth gradients with some noise.
std::vector<uint8_t> Picture(int32_t width, int32_t height, uint32_t seed) {
    // One byte a pixel, row after row, each byte a colour index; the product is taken in size_t so
    // that 1024 x 1024 does not rest on int.
    std::vector<uint8_t> p(size_t(width) * size_t(height));
    // Each seed starts its own generator state, so frames seeded 0 to 199 differ from one another
    // and from the still, seeded 1.
    uint32_t state = seed * 747796405u + 1;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // One generator step a pixel, so the noise of a pixel depends on every pixel before it
            // in the same picture.
            state = state * 1664525u + 1013904223u;
            // The gradient climbs 3 for every 8 columns and 2 for every 8 rows (x = 8, y = 0, seed
            // 0 gives 3); the top three bits of the state add 0 to 7, less 4, so noise of -4 to
            // +3.
            const int v = (x * 3 + y * 2 + int(seed) * 5) / 8 + int(state >> 29) - 4;
            // The cast wraps: v = -2 gives index 254, and across 1024 columns the gradient passes
            // 255 and starts again from 0.
            p[size_t(y) * size_t(width) + size_t(x)] = uint8_t(v);
        }
    return p;
}

// The bench's pictures: one still of 1024 x 1024 and an animation of 200
// frames of 160 x 120, all of 256 colours.
struct TSamplePictures {
    static constexpr int32_t kSide = 1024, kWidth = 160, kHeight = 120, kFrames = 200;
    std::vector<std::vector<uint8_t>> still{Picture(kSide, kSide, 1)};
    std::vector<std::vector<uint8_t>> frames = [] {
        std::vector<std::vector<uint8_t>> frames;
        for (int i = 0; i < kFrames; ++i) frames.push_back(Picture(kWidth, kHeight, uint32_t(i)));
        return frames;
    }();
};

// Our encoder on one frame's indexes at 8 bits a pixel, not interlaced, the same arguments Files
// passes for a frame it re-encodes.
std::vector<uint8_t> OurEncode(const std::vector<uint8_t>& indexes, int32_t width, int32_t height) {
    return EncodeIndexes(indexes, width, height, 8, false);
}

// Decoding is both reading the file into frame records and turning each frame into a bitmap image;
// the bitmaps are dropped, only the time of making them counts.
void OurDecodeAll(const std::vector<uint8_t>& gif) {
    TGifPictureRecord picture;
    std::vector<TGifFrameRecord> frames;
    ReadGifData(gif.data(), gif.size(), picture, frames);
    // One buffer for all frames, filled anew by each decode.
    std::vector<uint8_t> bmp;
    for (const TGifFrameRecord& frame : frames) DecodeFrameToBmp(*frame.Item, frame.IsInterlaced, bmp);
}

std::vector<uint8_t> BuildGif(const std::vector<std::vector<uint8_t>>& pictures, int32_t width, int32_t height) {
    TGifBuilder builder(uint16_t(width), uint16_t(height), 8);
    // Only a file of more than one picture is given a loop block; the still is written without
    // one.
    if (pictures.size() > 1) builder.Loop(0);
    // Every picture covers the whole screen from its top-left corner and is preceded by its own
    // graphic control block.
    for (const auto& p : pictures) builder.GraphicControl(0, 4, 0).Image(0, 0, uint16_t(width), uint16_t(height), p, 8);
    return builder.Finish();
}

#ifdef QUILLORY_HAVE_GIFLIB
struct TMemoryIn {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

int ReadMemory(GifFileType* file, GifByteType* to, int count) {
    auto* in = static_cast<TMemoryIn*>(file->UserData);
    // Never copies past the end: with 10 bytes left and 4096 asked for, 10 are copied and 10
    // returned; once at the end, 0.
    const size_t n = std::min(size_t(count), in->bytes->size() - in->at);
    std::memcpy(to, in->bytes->data() + in->at, n);
    in->at += n;
    return int(n);
}

// Appends what giflib writes to the vector passed to EGifOpen and always reports all of `count` as
// written.
int WriteMemory(GifFileType* file, const GifByteType* from, int count) {
    static_cast<std::vector<uint8_t>*>(file->UserData)->insert(
        static_cast<std::vector<uint8_t>*>(file->UserData)->end(), from, from + count);
    return count;
}

void GiflibDecodeAll(const std::vector<uint8_t>& gif) {
    TMemoryIn in{&gif, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&in, ReadMemory, &error);
    // DGifSlurp reads every frame and decodes its pixels, the counterpart of OurDecodeAll.
    if (!file || DGifSlurp(file) != GIF_OK) std::fprintf(stderr, "giflib could not read\n");
    DGifCloseFile(file, &error);
}

std::vector<uint8_t> GiflibEncode(const std::vector<std::vector<uint8_t>>& pictures, int32_t width, int32_t height) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, WriteMemory, &error);
    // giflib is given the same 256-entry table as the screen's colour map, so both encoders write
    // the same colours.
    const std::vector<uint8_t> table = SampleColorTable(8);
    ColorMapObject* map = GifMakeMapObject(256, reinterpret_cast<const GifColorType*>(table.data()));
    EGifPutScreenDesc(file, width, height, 8, 0, map);
    for (const auto& p : pictures) {
        // No local colour map: every frame uses the screen's map, and frames are not interlaced,
        // as in OurEncode.
        EGifPutImageDesc(file, 0, 0, width, height, false, nullptr);
        // Rows go to giflib top row first, one EGifPutLine each.
        for (int32_t y = 0; y < height; ++y)
            EGifPutLine(file, const_cast<GifPixelType*>(p.data() + size_t(y) * size_t(width)), width);
    }
    // The screen descriptor has taken its map by the time this runs, so the map made here is freed
    // before the file is closed.
    GifFreeMapObject(map);
    EGifCloseFile(file, &error);
    return out;
}
#endif

// One figure: our side beside giflib's on the same pictures in the same
// process, each run once untimed, then timed in pairs whose order
// alternates; a line "megapixels P ours S giflib S" a pair (giflib's only where
// the build found it), seconds by the same clock around the same work.
bool Pairs(const std::string& figure, int pairs) {
    using P = TSamplePictures;
    const P samples;
    const bool animated = figure == "decode-animation" || figure == "encode-animation";
    // Pixels handled in one run: 160 x 120 x 200 = 3,840,000 for the animation (printed as
    // 3.840000 megapixels), 1024 x 1024 = 1,048,576 for the still.
    const double pixels = animated ? double(P::kWidth) * P::kHeight * P::kFrames : double(P::kSide) * P::kSide;
    const std::vector<uint8_t> gif = animated ? BuildGif(samples.frames, P::kWidth, P::kHeight)
                                              : BuildGif(samples.still, P::kSide, P::kSide);
    // The animation as the writer takes it, read before timing: the figure
    // is our encoder and writer alone, as giflib's is.
    TGifPictureRecord animPicture;
    std::vector<TGifFrameRecord> animFrames;
    // Pointers into animFrames, so that vector must not grow after this loop fills the list.
    std::vector<const TGifFrameRecord*> animList;
    if (figure == "encode-animation") {
        ReadGifData(gif.data(), gif.size(), animPicture, animFrames);
        for (TGifFrameRecord& frame : animFrames) {
            AlignFrameExtensions(frame, animPicture.FormatVersion);
            animList.push_back(&frame);
        }
    }
    std::function<void()> ours, peer;
    if (figure == "decode-still" || figure == "decode-animation") {
        ours = [&] { OurDecodeAll(gif); };
#ifdef QUILLORY_HAVE_GIFLIB
        peer = [&] { GiflibDecodeAll(gif); };
#endif
    } else if (figure == "encode-still") {
        ours = [&] { OurEncode(samples.still[0], P::kSide, P::kSide); };
#ifdef QUILLORY_HAVE_GIFLIB
        peer = [&] { GiflibEncode(samples.still, P::kSide, P::kSide); };
#endif
    } else if (figure == "encode-animation") {
        ours = [&] {
            for (size_t i = 0; i < animFrames.size(); ++i)
                animFrames[i].Item->EncodedData = OurEncode(samples.frames[i], P::kWidth, P::kHeight);
            std::vector<uint8_t> written;
            WriteGifData(animPicture, animList, written);
        };
#ifdef QUILLORY_HAVE_GIFLIB
        peer = [&] { GiflibEncode(samples.frames, P::kWidth, P::kHeight); };
#endif
    } else {
        // An unknown figure makes main print the usage.
        return false;
    }
    // One untimed run of each side first, so the timed pairs do not include first-touch costs.
    ours();
    if (peer) peer();
    for (int pair = 0; pair < pairs; ++pair) {
        // Pair 0 runs ours first, pair 1 giflib first, and so on; without giflib ours simply runs
        // alone each pair.
        const bool oursFirst = pair % 2 == 0 || !peer;
        double oursSeconds = oursFirst ? SecondsOf(ours) : 0;
        const double peerSeconds = peer ? SecondsOf(peer) : 0;
        if (!oursFirst) oursSeconds = SecondsOf(ours);
        std::printf("megapixels %.6f ours %.9f", pixels / 1e6, oursSeconds);
        if (peer) std::printf(" giflib %.9f", peerSeconds);
        std::printf("\n");
    }
    return true;
}

// The peer's version, and the sizes of both encoders' files.
void About() {
#ifdef QUILLORY_HAVE_GIFLIB
    std::printf("giflib %d.%d.%d\n", GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE);
#else
    std::printf("giflib not found at build time\n");
#endif
    using P = TSamplePictures;
    // The same pictures as Pairs uses, so the sizes printed belong to the timed files.
    const P samples;
    std::printf("sizes: ours %zu and %zu bytes", BuildGif(samples.still, P::kSide, P::kSide).size(),
                BuildGif(samples.frames, P::kWidth, P::kHeight).size());
#ifdef QUILLORY_HAVE_GIFLIB
    std::printf(", giflib %zu and %zu bytes", GiflibEncode(samples.still, P::kSide, P::kSide).size(),
                GiflibEncode(samples.frames, P::kWidth, P::kHeight).size());
#endif
    std::printf("\n");
}

// The frame's pixels as indexes, top row first, from its bitmap file image.
std::vector<uint8_t> FrameIndexes(const std::vector<uint8_t>& bmp, const TGIFItem& item, int bitCount) {
    std::vector<uint8_t> indexes;
    // Bitmap rows are stored bottom row first, each `stride` bytes long.
    const size_t stride = TDibPixels::StrideOf(item.Width, bitCount);
    // Skips a 54-byte header and a palette of 4 bytes a colour: at 8 bits, 1024 bytes of palette,
    // so the pixels start at byte 1078.
    const uint8_t* rows = bmp.data() + 54 + 4 * (size_t(1) << bitCount);
    for (int32_t y = 0; y < item.Height; ++y) {
        // Top row y = 0 is the bitmap's last stored row, Height - 1.
        const uint8_t* row = rows + stride * size_t(item.Height - 1 - y);
        // At 4 bits even columns take the high half of a byte (x = 5 gives row[2] & 15); at 1 bit
        // the leftmost pixel is the top bit (x = 10 gives bit 5 of row[1]).
        for (int32_t x = 0; x < item.Width; ++x)
            indexes.push_back(bitCount == 8   ? row[x]
                              : bitCount == 4 ? ((x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4)
                                              : (row[x / 8] >> (7 - (x & 7))) & 1);
    }
    return indexes;
}

void WritePpm(const std::filesystem::path& name, const std::vector<uint8_t>& indexes, const TGIFItem& item) {
    std::ofstream out(name, std::ios::binary);
    // A binary PPM header: magic, width and height, then 255 as the largest channel value.
    out << "P6\n" << item.Width << ' ' << item.Height << "\n255\n";
    for (uint8_t i : indexes) {
        // Each index is looked up in the frame's own colour table, three bytes a pixel.
        const uint8_t* rgb = item.ColorTable.Entries[i];
        const char pixel[3] = {char(rgb[0]), char(rgb[1]), char(rgb[2])};
        out.write(pixel, 3);
    }
}

int Files(const std::vector<std::string>& files, const std::string& dump, const std::string& encode) {
    int status = 0;
    for (const std::string& name : files) {
        std::ifstream in(name, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string stem = std::filesystem::path(name).stem().string();
        TGifPictureRecord picture;
        std::vector<TGifFrameRecord> frames;
        double pixels = 0;
        // The time covers reading the file's frames and decoding all of them, not reading the file
        // from disk.
        const auto start = TClock::now();
        std::string failure;
        std::vector<std::vector<uint8_t>> decoded;
        try {
            ReadGifData(bytes.data(), bytes.size(), picture, frames);
        } catch (const Exception& e) {
            // A failed read leaves the frames read so far; these are still decoded below.
            failure = e.Message();
        }
        for (const TGifFrameRecord& frame : frames) {
            std::vector<uint8_t> bmp;
            try {
                DecodeFrameToBmp(*frame.Item, frame.IsInterlaced, bmp);
                decoded.push_back(std::move(bmp));
                pixels += double(frame.Item->Width) * frame.Item->Height;
            } catch (const Exception& e) {
                failure = e.Message();
                // An empty bitmap stands in for a failed frame so `decoded` stays one-to-one with
                // `frames`; only the last failure's message is printed.
                decoded.emplace_back();
            }
        }
        const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
        std::printf("%s: %zu frame(s), %.2f MP in %.4f s%s%s\n", name.c_str(), frames.size(), pixels / 1e6, seconds,
                    failure.empty() ? "" : "; ", failure.c_str());
        // Any failure in any file makes the exit status 1, though the remaining files are still
        // handled.
        if (!failure.empty()) status = 1;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (decoded[i].empty()) continue;
            TGIFItem& item = *frames[i].Item;
            const int bitCount = FrameBitCount(item.ColorBits);
            const std::vector<uint8_t> indexes = FrameIndexes(decoded[i], item, bitCount);
            if (!dump.empty()) {
                char suffix[32];
                // Frame 7 of a.gif becomes a_007.ppm.
                std::snprintf(suffix, sizeof suffix, "_%03zu.ppm", i);
                WritePpm(std::filesystem::path(dump) / (stem + suffix), indexes, item);
            }
            if (!encode.empty()) {
                // Re-encodes from the indexes just decoded, keeping the frame's bit count and
                // interlacing.
                item.EncodedData = EncodeIndexes(indexes, item.Width, item.Height, bitCount, frames[i].IsInterlaced);
            }
        }
        if (!encode.empty() && !frames.empty()) {
            std::vector<const TGifFrameRecord*> list;
            for (auto& frame : frames) {
                // Extensions are aligned to the picture's format version before writing, for every
                // frame, including frames whose decode failed and were not re-encoded.
                AlignFrameExtensions(frame, picture.FormatVersion);
                list.push_back(&frame);
            }
            std::vector<uint8_t> out;
            WriteGifData(picture, list, out);
            std::ofstream(std::filesystem::path(encode) / (stem + ".gif"), std::ios::binary)
                .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
        }
    }
    return status;
}

int Usage() {
    std::fprintf(stderr, "usage: gif_bench --pairs N decode-still|encode-still|decode-animation|encode-animation\n"
                "       gif_bench --about\n"
                "       gif_bench [--dump DIR] [--encode DIR] file.gif ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--pairs") == 0)
        return std::atoi(argv[2]) > 0 && Pairs(argv[3], std::atoi(argv[2])) ? 0 : Usage();
    if (argc == 2 && std::strcmp(argv[1], "--about") == 0) {
        About();
        return 0;
    }
    std::vector<std::string> files;
    std::string dump, encode;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option needs a value after it; "--dump" as the last argument falls to the next test
        // and gives the usage.
        if ((arg == "--dump" || arg == "--encode") && i + 1 < argc) {
            (arg == "--dump" ? dump : encode) = argv[++i];
            // The folder is made as soon as it is named, before any file is read.
            std::filesystem::create_directories(arg == "--dump" ? dump : encode);
        } else if (arg.rfind("--", 0) == 0 || arg == "-h") {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    // Naming no GIF file is a usage error.
    return files.empty() ? Usage() : Files(files, dump, encode);
}
