/*
 * Wraps GIF pictures as a graphic class whose pictures hold a list of frames; each frame pairs an
 * encoded record (Item, with its colour table and LZW bytes) with a bitmap that is decoded only
 * when needed. Reading fills frame records through ReadGifData and decodes only the first frame;
 * other frames decode when their bitmap, size or drawing is asked for. Writing LZW-encodes only
 * frames that have no encoded bytes, so frames that were read go back byte for byte, while frames
 * built from bitmaps are encoded at save time. Frames call back into their owning picture for
 * progress reporting and to recompute the screen size. The unit start-up registers the file and
 * clipboard formats.
 */
#include "imaging/gif_image.h"

#include <algorithm>
#include <cstring>

#include "classlib/core/class_builder.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/scope_exit.h"
#include "classlib/core/streams.h"
#include "classlib/core/unit_starts.h"
#include "classlib/graphics/bmp_codec.h"
#include "classlib/graphics/picture.h"
#include "classlib/gui/scoped_win32.h"
#include "controls/transparent_bitmaps.h"
#include "imaging/codecs/gif_strings.h"
#include "imaging/codecs/gif_writer.h"
#include "imaging/color_reduction.h"

namespace {

// Counts starts, so only the first start registers and only the matching last stop unregisters.
TUnitStartCount g_gif_unit_starts;
// Stays zero until StartGIFImageUnit registers the format; while it is zero the GIF clipboard
// paths are skipped.
UINT g_clipboard_format = 0;

// Clamps into the 16-bit range: -3 gives 0, and 1666666 gives 65535.
uint16_t ClampToWord(int64_t value) {
    return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 0xFFFF));
}

}  // namespace

// --- TGIFFrame ----------------------------------------------------------------

const TClassInfo& TGIFFrame::StaticClass() {
    static const TClassInfo info = DefineClass<TGIFFrame>("TGIFFrame", &TPersistent::StaticClass(), [](auto&) {});
    return info;
}

TGIFFrame::TGIFFrame(TGIFImage* owner) : owner_(owner) {}
TGIFFrame::~TGIFFrame() = default;

void TGIFFrame::ResetFrame() {
    ResetRecord();
}

void TGIFFrame::NewBitmap() {
    decoded_ = MakeOwned<TBitmap>();
}

// Decodes on first use and caches the result. A non-empty bitmap is returned as is, and a frame
// with no encoded bytes yields an empty bitmap. Otherwise the frame is decoded into a BMP file
// image and loaded through a memory stream.
TBitmap* TGIFFrame::GetBitmap() {
    if (decoded_ && !decoded_->Empty()) return decoded_.get();
    NewBitmap();
    if (Item->EncodedData.empty()) return decoded_.get();
    std::vector<uint8_t> bmp;
    // OR-ed, so damage found by an earlier decode stays marked.
    IsDamaged = DecodeFrameToBmp(*Item, IsInterlaced, bmp, owner_ ? owner_->FrameProgress() : nullptr) || IsDamaged;
    TMemoryStream stream;
    stream.WriteBuffer(bmp.data(), static_cast<int32_t>(bmp.size()));
    // Releases the BMP bytes once the stream holds its copy, before the bitmap loads.
    bmp = std::vector<uint8_t>();
    stream.SetPosition(0);
    decoded_->LoadFromStream(stream);
    // Monochrome frames keep the handle type they were loaded with; the monochrome DIB branch of
    // AssignTo tests that type.
    if (!decoded_->Monochrome()) decoded_->SetHandleType(bmDDB);
    return decoded_.get();
}

// Answers 0 for a frame with no data without creating a bitmap; otherwise it may decode the frame.
int32_t TGIFFrame::Width() {
    if (decoded_ && !decoded_->Empty()) return decoded_->Width();
    if (Item->EncodedData.empty()) return 0;
    return GetBitmap()->Width();
}

int32_t TGIFFrame::Height() {
    if (decoded_ && !decoded_->Empty()) return decoded_->Height();
    if (Item->EncodedData.empty()) return 0;
    return GetBitmap()->Height();
}

// Stretches the bitmap into rect. The frame's transparent colour is left out only when the frame
// has one and the caller asks for transparency.
void TGIFFrame::Draw(TCanvas& canvas, const TRect& rect, bool transparent) {
    TBitmap* bitmap = GetBitmap();
    if (TransparentColor != clNone && transparent) {
        DrawBitmapRectTransparent(canvas, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                  Rect(0, 0, bitmap->Width(), bitmap->Height()), *bitmap, TransparentColor);
    } else {
        canvas.StretchDraw(rect, bitmap);
    }
}

TStrings* TGIFFrame::FrameComment() {
    return CommentLines(true);
}

// Goes through FrameComment, so the comment list is created first when it is missing.
void TGIFFrame::SetFrameComment(const TStrings* lines) {
    FrameComment()->Assign(lines);
}

// Handles four kinds of source: null, another frame, a whole GIF picture (its current frame) and
// any other graphic. Every path that does not return early ends by letting the owner recompute its
// screen size.
void TGIFFrame::Assign(const TPersistent* source) {
    if (!source) {
        ResetFrame();
        decoded_.reset();
    } else if (auto* frame = dynamic_cast<const TGIFFrame*>(source)) {
        if (frame == this) return;
        // Shares the source's encoded record instead of re-encoding it.
        Item = frame->Item;
        // A frame taken from another picture is marked as carrying its own colours, since that
        // picture's global table need not be the owner's.
        HasLocalColors = frame->owner_ == owner_ ? frame->HasLocalColors : true;
        Origin = frame->Origin;
        IsInterlaced = frame->IsInterlaced;
        // The bitmap is copied only when the source has decoded one.
        if (frame->decoded_) {
            NewBitmap();
            decoded_->Assign(frame->decoded_.get());
        }
        TransparentColor = frame->TransparentColor;
        DelayTime = frame->DelayTime;
        DisposalMethod = frame->DisposalMethod;
        GreyReduced = frame->GreyReduced;
        IsDamaged = frame->IsDamaged;
        // Reads the source's comments without creating an empty list on it; when the source has
        // none, this frame's comments are left alone.
        auto* from = const_cast<TGIFFrame*>(frame)->CommentLines(false);
        if (from && from->Count() > 0) FrameComment()->Assign(from);
    } else if (auto* picture = dynamic_cast<const TGIFImage*>(source)) {
        if (picture->FrameCount() == 0) {
            Assign(nullptr);
            return;
        }
        // An out-of-range current frame, such as -1, falls back to frame 0. The early return skips
        // the final UpdateScreenSize, which the nested Assign has already run.
        const int32_t current = picture->CurrentFrame();
        Assign(picture->Frames(current >= 0 && current < picture->FrameCount() ? current : 0));
        return;
    } else if (auto* graphic = dynamic_cast<const TGraphic*>(source)) {
        if (graphic->Empty()) {
            Assign(nullptr);
            return;
        }
        // A graphic becomes a reset record holding only a bitmap; its LZW bytes are made later by
        // EncodeBitmap when the picture is written.
        ResetFrame();
        NewBitmap();
        auto* asGraphic = const_cast<TGraphic*>(graphic);
        try {
            decoded_->Assign(graphic);
            if (auto* bitmap = dynamic_cast<const TBitmap*>(graphic)) decoded_->SetMonochrome(bitmap->Monochrome());
        } catch (const Exception&) {
            decoded_->Canvas()->Brush().SetColor(static_cast<TColor>(0xFF00FF));
            decoded_->SetSize(graphic->Width(), graphic->Height());
            decoded_->Canvas()->Draw(0, 0, asGraphic);
        }
        // A bitmap source gives its own transparent colour. Any other graphic gets the nearest
        // colour the canvas's device gives for its current brush colour.
        if (graphic->Transparent()) {
            if (auto* bitmap = dynamic_cast<const TBitmap*>(graphic))
                TransparentColor = bitmap->TransparentColor();
            else
                TransparentColor = static_cast<TColor>(GetNearestColor(
                    decoded_->Canvas()->Handle(), static_cast<COLORREF>(ColorToRGB(decoded_->Canvas()->Brush().Color()))));
        }
    } else {
        TPersistent::Assign(source);
    }
    if (owner_) owner_->UpdateScreenSize();
}

// Frames and pictures take this frame through their own Assign. Other graphics receive the decoded
// bitmap, and bitmaps also get the transparent colour and are marked transparent.
void TGIFFrame::AssignTo(TPersistent* dest) const {
    if (dynamic_cast<TGIFFrame*>(dest) || dynamic_cast<TGIFImage*>(dest)) {
        dest->Assign(this);
        return;
    }
    if (!dynamic_cast<TGraphic*>(dest)) {
        TPersistent::AssignTo(dest);
        return;
    }
    auto* self = const_cast<TGIFFrame*>(this);
    dest->Assign(self->GetBitmap());
    auto* target = dynamic_cast<TBitmap*>(dest);
    if (target && TransparentColor != clNone) {
        // A two-colour DIB keeps its own colours; asking a monochrome device
        // context for the nearest colour would give black or white.
        const COLORREF rgb = static_cast<COLORREF>(ColorToRGB(TransparentColor));
        const bool ownColours = target->Monochrome() && target->HandleType() == bmDIB;
        target->SetTransparentColor(static_cast<TColor>(ownColours ? rgb : GetNearestColor(target->Canvas()->Handle(), rgb)));
        target->SetTransparent(true);
    }
}

// Turns the decoded bitmap into this frame's record. Palette formats of 1, 4 or 8 bits are saved
// as they are; any other format is reduced to 8 bits first. The BMP image is then LZW-encoded. A
// missing or empty bitmap raises SNoGIFData.
void TGIFFrame::EncodeBitmap() {
    if (!decoded_ || decoded_->Empty()) RaiseGifError(SNoGIFData);
    TOwned<TMemoryStream> image;
    const TPixelFormat format = decoded_->PixelFormat();
    if (format == pf1bit || format == pf4bit || format == pf8bit) {
        image = MakeOwned<TMemoryStream>();
        decoded_->SaveToStream(*image);
    } else {
        // Once a frame has been grey-reduced it stays grey on later encodes, because GreyReduced
        // is set here and never cleared.
        const TReductionMethod method = GreyReduced ? rmGrayscale : DefaultReductionMethod;
        image.reset(ConvertBitmapPixelFormat(decoded_.get(), pf8bit, method));
        if (method == rmGrayscale) GreyReduced = true;
        // If the reduction gives nothing, the bitmap is saved unchanged; a format other than 1, 4
        // or 8 bits then fails the bit-count check below.
        if (!image || image->Size() == 0) {
            image = MakeOwned<TMemoryStream>();
            decoded_->SaveToStream(*image);
        }
    }
    // The file image is read as a whole, so any header size, a short colour
    // table or top-down rows come out the same.
    image->SetPosition(0);
    const TDibImage dib = ReadBmpFile(*image);
    if (dib.bitCount != 1 && dib.bitCount != 4 && dib.bitCount != 8) RaiseGifError(SGIFEncodeError);
    // The table always gets a full power of two. For example, an 8-bit image with a 3-colour file
    // table gets 256 entries, and entries 3 to 255 stay zero.
    const int32_t colors = 1 << dib.bitCount;

    IsInterlaced = false;
    TGIFItem& item = *Item;
    item.ColorTable = ColorTableRec();
    item.ColorTable.Count = std::min(256, colors);
    for (int32_t i = 0; i < item.ColorTable.Count && i < static_cast<int32_t>(dib.colors.size()); ++i) {
        // Each file-table colour is split from the top: bits 16-23 go to slot 0, bits 8-15 to slot
        // 1 and bits 0-7 to slot 2.
        item.ColorTable.Entries[i][0] = static_cast<uint8_t>(dib.colors[i] >> 16);
        item.ColorTable.Entries[i][1] = static_cast<uint8_t>(dib.colors[i] >> 8);
        item.ColorTable.Entries[i][2] = static_cast<uint8_t>(dib.colors[i]);
    }
    item.EncodedData.clear();
    TDibPixels pixels;
    pixels.bits = const_cast<uint8_t*>(dib.bits.data());
    pixels.width = dib.width;
    pixels.height = dib.height;
    pixels.bitCount = dib.bitCount;
    pixels.stride = dib.Stride();
    try {
        EncodeLZW(item.EncodedData, pixels, false, owner_ ? owner_->FrameProgress() : nullptr);
    } catch (const EAbort&) {
        ResetFrame();
        throw;
    }
    // ColorBits becomes the smallest n of at least 1 with 2^n not below the table size: 2 gives 1,
    // 16 gives 4, 256 gives 8.
    item.ColorBits = 1;
    while ((1 << item.ColorBits) < item.ColorTable.Count) ++item.ColorBits;

    if (owner_) {
        TGIFData& data = *owner_->Data;
        // The first frame encoded while the picture has no global table supplies that table and
        // uses it; frames encoded later keep a local table.
        if (data.GlobalColorTable.Count != 0) {
            HasLocalColors = true;
        } else {
            data.GlobalColorTable = item.ColorTable;
            data.ColorBits = item.ColorBits;
            HasLocalColors = false;
        }
    }
    item.Width = dib.width;
    item.Height = dib.height;
    if (owner_) {
        // The screen only grows here: a frame 5 wide at origin 0 on a screen 20 wide leaves it at
        // 20. Only UpdateScreenSize can shrink it.
        owner_->ScreenWidth = std::max(owner_->ScreenWidth, ClampToWord(int64_t(dib.width) + Origin.Left));
        owner_->ScreenHeight = std::max(owner_->ScreenHeight, ClampToWord(int64_t(dib.height) + Origin.Top));
    }
}

// --- TGIFImage ----------------------------------------------------------------

const TClassInfo& TGIFImage::StaticClass() {
    static const TClassInfo info =
        DefineClass<TGIFImage>("TGIFImage", &TGraphic::StaticClass(), [](auto& c) { c.Creatable(); });
    return info;
}

// A new picture has no frames, its current frame is -1, and the graphic's transparent flag is set.
TGIFImage::TGIFImage() {
    Clear();
    SetTransparent(true);
}

TGIFImage::~TGIFImage() = default;

void TGIFImage::BeforeDestruction() {
    OnChange = nullptr;  // no notification while the frames go
    FreeFrames();
    TGraphic::BeforeDestruction();
}

void TGIFImage::FreeFrames() {
    while (!frames_.empty()) frames_.erase(frames_.begin());
}

// A current frame of -1 marks a picture with no frames.
void TGIFImage::Clear() {
    ResetRecord();
    FreeFrames();
    current_frame_ = -1;
}

// Returns an empty callback when no OnProgress is set, so the codecs report nothing. The returned
// callback holds this picture and must not outlive it.
TGifProgress TGIFImage::FrameProgress() {
    if (!OnProgress) return nullptr;
    return [this](TGifProgressStage stage, uint8_t percent, const std::string& message) {
        const TProgressStage s = stage == TGifProgressStage::Starting  ? psStarting
                                 : stage == TGifProgressStage::Running ? psRunning
                                                                       : psEnding;
        Progress(this, s, percent, false, Rect(0, 0, 0, 0), message);
    };
}

// A negative current frame is read as frame 0. The picture counts as empty when that frame has
// neither a non-empty decoded bitmap nor encoded bytes, as with the blank frame CurrentBitmap
// creates.
bool TGIFImage::Empty() const {
    if (frames_.empty()) return true;
    const size_t i = static_cast<size_t>(std::max(current_frame_, 0));
    if (i >= frames_.size()) return true;
    const TGIFFrame& frame = *frames_[i];
    return !((frame.decoded_ && !frame.decoded_->Empty()) || !frame.Item->EncodedData.empty());
}

// Returns the current frame's own size, not the screen size; asking may decode that frame.
int32_t TGIFImage::Width() const {
    if (Empty() || current_frame_ < 0 || current_frame_ >= FrameCount()) return 0;
    return frames_[static_cast<size_t>(current_frame_)]->GetBitmap()->Width();
}

int32_t TGIFImage::Height() const {
    if (Empty() || current_frame_ < 0 || current_frame_ >= FrameCount()) return 0;
    return frames_[static_cast<size_t>(current_frame_)]->GetBitmap()->Height();
}

// Both setters always raise SChangeGIFSize.
void TGIFImage::SetWidth(int32_t) {
    RaiseGifError(SChangeGIFSize);
}

void TGIFImage::SetHeight(int32_t) {
    RaiseGifError(SChangeGIFSize);
}

// May decode the current frame, or create a blank one, to obtain a palette.
HPALETTE TGIFImage::Palette() const {
    if (frames_.empty()) return nullptr;
    return const_cast<TGIFImage*>(this)->CurrentBitmap()->Palette();
}

// True only when the transparent flag is set and at least one frame has a transparent colour.
bool TGIFImage::Transparent() const {
    if (!TGraphic::Transparent()) return false;
    return std::any_of(frames_.begin(), frames_.end(),
                       [](const TOwned<TGIFFrame>& frame) { return frame->TransparentColor != clNone; });
}

// Compares the identity of the shared data block, not bytes: a copy made by Assign equals its
// source, but the same file loaded twice does not.
bool TGIFImage::Equals(const TGraphic* other) const {
    auto* picture = dynamic_cast<const TGIFImage*>(other);
    return picture && picture->Data == Data;
}

// Falls back to frame 0 for an out-of-range index. With no frames, it assigns an empty bitmap,
// which clears the picture, adds one blank frame, makes it current and fires Changed.
TBitmap* TGIFImage::CurrentBitmap() {
    if (!frames_.empty()) {
        const int32_t i = current_frame_ >= 0 && current_frame_ < FrameCount() ? current_frame_ : 0;
        return frames_[static_cast<size_t>(i)]->GetBitmap();
    }
    current_frame_ = 0;
    {
        auto empty = MakeOwned<TBitmap>();
        Assign(empty.get());
    }
    return frames_[static_cast<size_t>(std::clamp(current_frame_, 0, FrameCount() - 1))]->GetBitmap();
}

// Rebuilds the screen size from scratch over all frames, clamped to 16 bits. It calls each frame's
// Width and Height, which decodes any frame that has encoded bytes.
void TGIFImage::UpdateScreenSize() {
    ScreenWidth = 0;
    ScreenHeight = 0;
    for (auto& frame : frames_) {
        ScreenWidth = std::max(ScreenWidth, ClampToWord(int64_t(frame->Width()) + frame->Origin.Left));
        ScreenHeight = std::max(ScreenHeight, ClampToWord(int64_t(frame->Height()) + frame->Origin.Top));
    }
}

// The new frame is pushed and made current before its Assign, so the owner's screen-size
// recomputation already counts it. The version becomes 87a for a first frame and 89a once there
// are two or more frames.
int32_t TGIFImage::AddFrame(TGraphic* graphic) {
    frames_.push_back(MakeOwned<TGIFFrame>(this));
    current_frame_ = FrameCount() - 1;
    frames_.back()->Assign(graphic);
    if (FormatVersion == gvNone) FormatVersion = gv87a;
    if (FrameCount() > 1) FormatVersion = gv89a;
    return current_frame_;
}

void TGIFImage::AssignAnimation(const std::vector<TAnimationFrame>& frames) {
    Clear();
    BackgroundColor = clWindow;
    for (const TAnimationFrame& frame : frames) {
        AddFrame(frame.Picture);
        // Scales the rate by 100/6 in integer arithmetic: rate 10 gives 166, 6 gives 100, and
        // 100000 gives 1666666, which clamps to 65535.
        Frames(current_frame_)->DelayTime = ClampToWord(int64_t(frame.Rate) * 100 / 6);
    }
    Changed();
}

void TGIFImage::Assign(const TPersistent* source) {
    if (!source) {
        Clear();
        Changed();
        return;
    }
    if (auto* picture = dynamic_cast<const TGIFImage*>(source)) {
        if (picture == this) return;
        // Shares the source's data block, so afterwards Equals holds between the two pictures.
        Data = picture->Data;
        FormatVersion = picture->FormatVersion;
        BackgroundColor = picture->BackgroundColor;
        LoopCount = picture->LoopCount;
        LoopEnabled = picture->LoopEnabled;
        FreeFrames();
        for (const auto& from : picture->frames_) {
            auto frame = MakeOwned<TGIFFrame>(this);
            // Each frame is copied onto a new frame owned by this picture, sharing the source
            // frame's encoded record.
            frame->Assign(from.get());
            // Frame Assign marks frames from another owner as locally coloured; since the data
            // block is shared here, the source's flag is restored.
            frame->HasLocalColors = from->HasLocalColors;
            frames_.push_back(std::move(frame));
        }
        // Copied after the frames, because each frame Assign recomputed the screen size from an
        // incomplete frame list.
        ScreenWidth = picture->ScreenWidth;
        ScreenHeight = picture->ScreenHeight;
        current_frame_ = picture->current_frame_;
        Changed();
        return;
    }
    if (auto* frame = dynamic_cast<const TGIFFrame*>(source)) {
        // An ownerless frame also goes through the copy; its temporary picture keeps a default
        // data block.
        if (frame->owner_ == this || !frame->owner_) {
            // Clear would free the source: take it from a copy.
            auto keep = MakeOwned<TGIFImage>();
            auto copy = MakeOwned<TGIFFrame>(keep.get());
            copy->Assign(frame);
            if (frame->owner_) keep->Data = frame->owner_->Data;
            // The copy's owner is the temporary picture, so this call takes the other-owner branch
            // below.
            Assign(copy.get());
            return;
        }
        Clear();
        // Only the global colour fields are copied into this picture's data block; the frame keeps
        // the local-colour mark set by its Assign.
        const TGIFData& from = *frame->owner_->Data;
        Data->PixelAspect = from.PixelAspect;
        Data->ColorBits = from.ColorBits;
        Data->ColorResolution = from.ColorResolution;
        Data->GlobalColorTable = from.GlobalColorTable;
        frames_.push_back(MakeOwned<TGIFFrame>(this));
        current_frame_ = FrameCount() - 1;
        frames_.back()->Assign(frame);
        if (FormatVersion == gvNone) FormatVersion = gv87a;
        Changed();
        return;
    }
    if (auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        Clear();
        AddFrame(const_cast<TBitmap*>(bitmap));
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TGIFImage::AssignTo(TPersistent* dest) const {
    if (auto* picture = dynamic_cast<TGIFImage*>(dest)) {
        picture->Assign(this);
        return;
    }
    if (!dynamic_cast<TGraphic*>(dest)) {
        TGraphic::AssignTo(dest);
        return;
    }
    auto* self = const_cast<TGIFImage*>(this);
    // An empty picture clears the destination, and an out-of-range current frame sends frame 0's
    // bitmap. Otherwise the current frame also passes on its transparent colour.
    if (Empty()) dest->Assign(nullptr);
    else if (current_frame_ < 0 || current_frame_ >= FrameCount()) dest->Assign(self->CurrentBitmap());
    else frames_[static_cast<size_t>(current_frame_)]->AssignTo(dest);
}

// Draws nothing when there is no valid current frame.
void TGIFImage::Draw(TCanvas* canvas, const TRect& rect) {
    if (current_frame_ >= 0 && current_frame_ < FrameCount())
        frames_[static_cast<size_t>(current_frame_)]->Draw(*canvas, rect, Transparent());
}

void TGIFImage::ReadGIFStream(int64_t size, TStream& stream, bool decodeFirst) {
    Clear();
    // The count is checked against what the stream holds before anything
    // is allocated for it.
    const int64_t left = stream.Size() - stream.Position();
    // A prefix one larger than the bytes that follow it is refused here, as are negative sizes and
    // sizes above INT32_MAX; the picture is left cleared.
    if (size < 0 || size > left || size > INT32_MAX) throw EReadError(LoadStr(SReadError));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(size));

    std::vector<TGifFrameRecord> records;
    // Moves each parsed record into a frame owned by this picture, then makes frame 0 current, or
    // -1 when no frames were read.
    auto adopt = [&] {
        for (TGifFrameRecord& record : records) {
            auto frame = MakeOwned<TGIFFrame>(this);
            static_cast<TGifFrameRecord&>(*frame) = std::move(record);
            frames_.push_back(std::move(frame));
        }
        records.clear();
        current_frame_ = frames_.empty() ? -1 : 0;
    };
    try {
        ReadGifData(bytes.data(), bytes.size(), *this, records);
    } catch (...) {
        // Frames parsed before a read error are kept, so a truncated file still has its complete
        // earlier frames when the error is rethrown.
        adopt();
        throw;
    }
    adopt();
    if (!frames_.empty() && decodeFirst) {
        try {
            // Decoding frame 0 here surfaces a bad first frame at load time. That frame is dropped
            // and the error rethrown, leaving later frames in place.
            CurrentBitmap();
        } catch (...) {
            frames_.erase(frames_.begin());
            current_frame_ = frames_.empty() ? -1 : 0;
            throw;
        }
    }
    // Changed fires only when the whole read succeeds.
    Changed();
}

// Raises SNoGIFData when there are no frames. With withSizePrefix, the byte count goes first as a
// 4-byte int32 in memory order.
void TGIFImage::WriteGIFStream(TStream& stream, bool withSizePrefix) {
    if (frames_.empty()) RaiseGifError(SNoGIFData);
    EncodeFrames();
    UpdateScreenSize();
    std::vector<const TGifFrameRecord*> records;
    for (const auto& frame : frames_) records.push_back(frame.get());
    std::vector<uint8_t> bytes;
    WriteGifData(*this, records, bytes);
    if (withSizePrefix) {
        const int32_t size = static_cast<int32_t>(bytes.size());
        stream.WriteBuffer(&size, 4);
    }
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TGIFImage::EncodeFrames() {
    for (auto& frame : frames_) {
        // Only frames without encoded bytes are encoded, so a picture that was read is written
        // back unchanged.
        if (frame->Item->EncodedData.empty()) frame->EncodeBitmap();
        AlignFrameExtensions(*frame, FormatVersion);
    }
}

void TGIFImage::LoadFromStream(TStream& stream) {
    ReadGIFStream(stream.Size() - stream.Position(), stream, true);
}

void TGIFImage::SaveToStream(TStream& stream) {
    WriteGIFStream(stream, false);
}

// A stream already at its end clears the picture. Otherwise a 4-byte size prefix precedes the GIF
// bytes, and a stream too short for the prefix fails in ReadBuffer.
void TGIFImage::ReadData(TStream& stream) {
    if (stream.Position() >= stream.Size()) {
        Assign(nullptr);
        return;
    }
    int32_t size = 0;
    stream.ReadBuffer(&size, 4);
    ReadGIFStream(size, stream, true);
}

void TGIFImage::WriteData(TStream& stream) {
    WriteGIFStream(stream, true);
}

void TGIFImage::LoadFromClipboardFormat(UINT format, HANDLE data, HPALETTE palette) {
    HANDLE block = nullptr;
    // Uses the passed handle when it is in the GIF format, or else the clipboard's GIF block if
    // there is one. Without either, the data is read as a plain bitmap.
    if (g_clipboard_format && format == g_clipboard_format) block = data;
    else if (g_clipboard_format && IsClipboardFormatAvailable(g_clipboard_format))
        block = GetClipboardData(g_clipboard_format);
    if (!block) {
        auto bitmap = MakeOwned<TBitmap>();
        bitmap->LoadFromClipboardFormat(format, data, palette);
        Assign(bitmap.get());
        return;
    }
    TMemoryStream stream;
    {
        TGlobalLock<const void> bytes(block);
        if (!bytes) throw EReadError(LoadStr(SReadError));
        // The whole block is copied, and GlobalSize may exceed the bytes written into it; the size
        // prefix inside bounds what ReadGIFStream reads.
        const SIZE_T size = GlobalSize(block);
        if (size > INT32_MAX) throw EReadError(LoadStr(SReadError));
        stream.WriteBuffer(bytes.Get(), static_cast<int32_t>(size));
    }
    stream.SetPosition(0);
    int32_t size = 0;
    stream.ReadBuffer(&size, 4);
    // Frames are not decoded here; a bitmap on the clipboard, when present, becomes frame 0's
    // decoded bitmap instead.
    ReadGIFStream(size, stream, false);
    if (frames_.empty()) return;
    current_frame_ = 0;
    if (IsClipboardFormatAvailable(CF_BITMAP)) {
        if (HANDLE bitmap = GetClipboardData(CF_BITMAP)) {
            frames_[0]->NewBitmap();
            frames_[0]->decoded_->LoadFromClipboardFormat(CF_BITMAP, bitmap, palette);
        }
    }
}

// The returned format and data come from frame 0's bitmap. The GIF block is placed on the
// clipboard directly, so the caller must have the clipboard open. It is placed only when every
// frame already has encoded bytes, so frames made from bitmaps are never encoded for it.
void TGIFImage::SaveToClipboardFormat(UINT& format, HANDLE& data, HPALETTE& palette) {
    format = 0;
    data = nullptr;
    palette = nullptr;
    if (frames_.empty()) return;
    // Frame 0 may not have been shown yet: decode it for the bitmap.
    frames_[0]->GetBitmap()->SaveToClipboardFormat(format, data, palette);
    const bool allEncoded = std::all_of(frames_.begin(), frames_.end(), [](const TOwned<TGIFFrame>& frame) {
        return !frame->Item->EncodedData.empty();
    });
    if (!allEncoded || !g_clipboard_format) return;
    TMemoryStream stream;
    WriteGIFStream(stream, true);
    TGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(stream.Size())));
    if (!block) throw EOutOfMemory(LoadStr(SOutOfMemory));
    {
        TGlobalLock<void> bytes(block.Get());
        if (!bytes) throw EOutOfMemory(LoadStr(SOutOfMemory));
        std::memcpy(bytes.Get(), stream.Memory(), static_cast<size_t>(stream.Size()));
    }
    // The clipboard owns the block once it has taken it.
    if (SetClipboardData(g_clipboard_format, block.Get())) block.Release();
}

// --- unit start-up ------------------------------------------------------------

UINT GIFClipboardFormat() {
    return g_clipboard_format;
}

void RegisterGIFImageClasses() {
    RegisterClass(TGIFFrame::StaticClass());
    RegisterClass(TGIFImage::StaticClass());
}

void StartGIFImageUnit() {
    // Only the first of nested starts registers the clipboard format, the classes and the gif file
    // format.
    if (!g_gif_unit_starts.Start()) return;
    g_clipboard_format = RegisterClipboardFormatA("GIF Image");
    RegisterGIFImageClasses();
    TPicture::RegisterFileFormat("gif", GifStr(SGIFImageDescription), TGIFImage::StaticClass());
    TPicture::RegisterClipboardFormat(g_clipboard_format, TGIFImage::StaticClass());
}

void StopGIFImageUnit() {
    // Only the stop that matches the first start unregisters the class.
    if (!g_gif_unit_starts.Stop()) return;
    TPicture::UnregisterGraphicClass(TGIFImage::StaticClass());
}
