// TReader: builds components from the binary form stream.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "classlib/core/collection.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/extended.h"
#include "classlib/core/filer.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/scope_exit.h"
#include "classlib/core/stream_errors.h"
#include "classlib/core/strutils.h"
#include "classlib/core/valueinput.h"

namespace {

// [[noreturn]] lets the switch defaults in the value readers end without a return statement.
[[noreturn]] void RaiseInvalidValue() {
    throw EReadError(LoadStr(SInvalidPropertyValue));
}

// Each settable kind calls this before its value is consumed, so a property without a setter fails
// before its value is read.
void RequireWriter(const TPropInfo& prop) {
    if (!prop.HasWriter()) throw EReadError(Format(LoadStr(SPropertyNoAccess), {prop.Name}));
}

// Covers integer tags of every width; a collection item may start with one of them as its order
// number.
bool IsIntegerValue(TValueType v) {
    return v == vaInt8 || v == vaInt16 || v == vaInt32 || v == vaInt64;
}

}  // namespace

// Holds the reader state: the value decoder over the stream, pending component references,
// collection spans, the components read so far, the nesting depth, and the two flags
// DefineProperty uses to report that a definition took the property.
struct TReader::Impl {
    explicit Impl(TStream& stream) : in(stream) {}

    // A component reference waiting for the whole layout.
    struct Fixup {
        // Set to nullptr when the collection item it belongs to is discarded; ResolveFixups skips
        // such entries.
        TPersistent* instance;
        const TPropInfo* prop;
        std::string name;
        // The lookup root current when the reference was read; the name is looked up there first,
        // then under root_.
        TComponent* lookupRoot;
    };

    // The fixups made while a collection's items were read: when the
    // collection is read again, those items go and their fixups with them.
    struct CollectionSpan {
        TCollection* collection;
        // Half-open range [begin, end) of indexes into fixups.
        size_t begin, end;
    };

    TValueInput in;
    std::vector<Fixup> fixups;
    std::vector<CollectionSpan> collectionSpans;
    // Each component appears at most once. After fixups resolve, every entry gets csReading
    // cleared and then Loaded.
    std::vector<TComponent*> loaded;  // in reading order
    // A single counter passed to EnterNesting by lists, collections and components alike.
    int depth = 0;
    bool defining = false;  // DefineProperties runs for the property being read
    bool defined = false;   // ... and a definition took it
};

TReader::TReader(TStream& stream) : TFiler(stream), impl_(std::make_unique<Impl>(stream)) {}

TReader::~TReader() = default;

// --- values -----------------------------------------------------------------

void TReader::ReadSignature() {
    // The stream must begin with the four signature bytes; anything else raises an invalid image.
    char signature[4];
    Read(signature, 4);
    if (std::memcmp(signature, "TPF0", 4) != 0) RaiseInvalidImage();
}

void TReader::ReadPrefix(TFilerFlags& flags, int32_t& childPos) {
    flags = TFilerFlags();
    childPos = -1;
    uint8_t prefix = impl_->in.PeekByte();
    // A prefix byte has its top four bits set. Any other byte begins the class name, so it is only
    // peeked and stays in the stream. For example, 0xF1 is a prefix carrying flag bit 0.
    if ((prefix & 0xF0) != 0xF0) return;
    impl_->in.ReadByte();
    // Only bits 0 to 2 map to filer flags; bit 3 set is rejected.
    if (prefix & 0x08) RaiseInvalidImage();  // no such flag
    flags = TFilerFlags::FromBits(prefix & 0x07u);
    if (flags.Contains(ffChildPos)) {
        childPos = ReadInteger();
        // A child position is a tagged integer right after the prefix; a negative one is rejected.
        if (childPos < 0) RaiseInvalidImage();
    }
}

TValueType TReader::ReadValue() {
    return static_cast<TValueType>(impl_->in.ReadByte());
}

// Peeks without consuming, so callers can choose a reader by the next tag.
TValueType TReader::NextValue() {
    return static_cast<TValueType>(impl_->in.PeekByte());
}

void TReader::CheckValue(TValueType value) {
    if (ReadValue() != value) RaiseInvalidValue();
}

bool TReader::EndOfList() {
    return NextValue() == vaNull;
}

void TReader::ReadListBegin() {
    CheckValue(vaList);
}

void TReader::ReadListEnd() {
    CheckValue(vaNull);
}

// Consumes one value of any kind without interpreting it. Fixed-size kinds skip their payload
// width, and strings and binary data skip their length prefix plus that many bytes. Lists and
// collections recurse until their vaNull.
void TReader::SkipValue() {
    TValueInput& in = impl_->in;
    switch (ReadValue()) {
    case vaNull: case vaFalse: case vaTrue: case vaNil: break;
    case vaInt8: in.Skip(1); break;
    case vaInt16: in.Skip(2); break;
    case vaInt32: case vaSingle: in.Skip(4); break;
    case vaInt64: case vaCurrency: case vaDate: in.Skip(8); break;
    case vaExtended: in.Skip(10); break;
    // A short string has one length byte followed by that many bytes.
    case vaString: case vaIdent: in.Skip(in.ReadByte()); break;
    case vaLString: case vaUTF8String: case vaBinary: in.Skip(in.ReadLength(1)); break;
    // The length counts two-byte units. It is widened to 64 bits before doubling, so a large count
    // still gives the full byte count.
    case vaWString: in.Skip(int64_t(in.ReadLength(2)) * 2); break;
    case vaSet:
        // A set is a run of names ended by an empty name.
        while (!ReadStr().empty()) {}
        break;
    case vaList: {
        // Passes the same depth counter that collections and components use.
        TScopedCount nesting = EnterNesting(impl_->depth);
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        break;
    }
    case vaCollection: {
        // A collection is a list of items, each optionally led by an integer order number, then a
        // property list of name/value pairs ended by vaNull. The item list ends with its own
        // vaNull.
        TScopedCount nesting = EnterNesting(impl_->depth);
        while (!EndOfList()) {
            if (IsIntegerValue(NextValue())) SkipValue();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
    // Any other tag is an unknown kind, so the image is rejected.
    default: RaiseInvalidImage();
    }
}

// Only 8-, 16- and 32-bit tags are accepted, each sign-extended to int32. A vaInt64 tag is
// rejected here even when its value is small.
int32_t TReader::ReadInteger() {
    switch (ReadValue()) {
    case vaInt8: return impl_->in.Read<int8_t>();
    case vaInt16: return impl_->in.Read<int16_t>();
    case vaInt32: return impl_->in.Read<int32_t>();
    default: RaiseInvalidValue();
    }
}

int64_t TReader::ReadInt64() {
    // Any other tag goes through ReadInteger, so narrower integers widen and non-integers raise
    // there.
    if (NextValue() != vaInt64) return ReadInteger();
    ReadValue();
    return impl_->in.Read<int64_t>();
}

bool TReader::ReadBoolean() {
    switch (ReadValue()) {
    case vaFalse: return false;
    case vaTrue: return true;
    default: RaiseInvalidValue();
    }
}

// Any string encoding is accepted, but the text must be exactly one character; an empty string is
// rejected.
char TReader::ReadChar() {
    std::string s = ReadString();
    if (s.size() != 1) RaiseInvalidValue();
    return s[0];
}

// Unlike ReadChar, an empty string gives L'\0' instead of an error.
wchar_t TReader::ReadWideChar() {
    std::wstring s = ReadWideString();
    if (s.size() > 1) RaiseInvalidValue();
    return s.empty() ? L'\0' : s[0];
}

double TReader::ReadFloat() {
    TValueInput& in = impl_->in;
    double value;
    // The tag is peeked, not read, so integer tags can be left for ReadInt64, which reads its own
    // tag.
    switch (NextValue()) {
    case vaExtended: {
        ReadValue();
        uint8_t bytes[10];
        in.ReadBytes(bytes, 10);
        value = ExtendedToDouble(bytes);
        break;
    }
    case vaSingle: {
        ReadValue();
        uint32_t bits = in.Read<uint32_t>();
        float f;
        // The four bytes are reinterpreted as a float bit for bit, then widened.
        std::memcpy(&f, &bits, sizeof f);
        value = f;
        break;
    }
    case vaCurrency:
        ReadValue();
        // Currency is fixed point with four decimals, stored as an int64 scaled by 10000; for
        // example, 12345 reads as 1.2345.
        value = static_cast<double>(in.Read<int64_t>()) / 10000.0;
        break;
    case vaDate: {
        ReadValue();
        uint64_t bits = in.Read<uint64_t>();
        // A date is stored as the raw bits of a double.
        std::memcpy(&value, &bits, sizeof value);
        break;
    }
    case vaInt8: case vaInt16: case vaInt32: case vaInt64:
        value = static_cast<double>(ReadInt64());
        break;
    default:
        // The unexpected tag is consumed before the error is raised.
        ReadValue();
        RaiseInvalidValue();
    }
    // Infinities and NaNs are no layout values (the writer refuses them).
    if (!std::isfinite(value)) RaiseInvalidValue();
    return value;
}

// The special tags come back as names, so an enumeration read through ReadIdent can receive a
// value stored as vaTrue, vaFalse, vaNil or vaNull.
std::string TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: RaiseInvalidValue();
    }
}

// Wide and UTF-8 strings are narrowed by WideToAnsi; UTF-8 goes through UTF-16 first.
std::string TReader::ReadString() {
    TValueInput& in = impl_->in;
    switch (ReadValue()) {
    case vaString: return in.ReadShortString();
    case vaLString: return in.ReadLongBytes();
    case vaWString: return WideToAnsi(in.ReadWideUnits());
    case vaUTF8String: return WideToAnsi(Utf8ToUtf16(in.ReadLongBytes()));
    default: RaiseInvalidValue();
    }
}

std::wstring TReader::ReadWideString() {
    TValueInput& in = impl_->in;
    switch (ReadValue()) {
    case vaString: return AnsiToWide(in.ReadShortString());
    case vaLString: return AnsiToWide(in.ReadLongBytes());
    case vaWString: return in.ReadWideUnits();
    case vaUTF8String: return Utf8ToUtf16(in.ReadLongBytes());
    default: RaiseInvalidValue();
    }
}

// An untagged short string, read for property names, class and component names, set elements and
// handler names.
std::string TReader::ReadStr() {
    return impl_->in.ReadShortString();
}

void TReader::Read(void* buffer, int32_t count) {
    impl_->in.ReadBytes(buffer, count);
}

// --- defined properties -----------------------------------------------------

void TReader::DefineProperty(const std::string& name, TReaderProc readData, TWriterProc, bool) {
    // Acts only while ReadProperty is looking for a definition and the name matches prop_name_
    // without case. Clearing defining before readData runs means any later definition in the same
    // DefineProperties call is ignored, even one with the same name.
    if (!impl_->defining || !readData || !SameText(name, prop_name_)) return;
    impl_->defining = false;
    impl_->defined = true;
    readData(this);
}

void TReader::DefineBinaryProperty(const std::string& name, TStreamProc readData, TStreamProc, bool) {
    if (!impl_->defining || !readData || !SameText(name, prop_name_)) return;
    impl_->defining = false;
    impl_->defined = true;
    // A binary value is a vaBinary tag plus length-prefixed bytes. The bytes are copied into a
    // memory stream rewound to 0, so readData reads from its start.
    CheckValue(vaBinary);
    std::string bytes = impl_->in.ReadLongBytes();
    TMemoryStream data;
    data.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    data.SetPosition(0);
    readData(&data);
}

// --- properties -------------------------------------------------------------

void TReader::ReadProperties(TPersistent* instance) {
    while (!EndOfList()) ReadProperty(instance);
    // Reads name/value pairs until the vaNull that ends the property list, then consumes it.
    ReadListEnd();
}

void TReader::ReadProperty(TPersistent* instance) {
    std::string path = ReadStr();
    // "Font.Name": walk through the persistent sub-objects.
    TPersistent* target = instance;
    size_t start = 0;
    // Walks dotted paths: for "Font.Name", "Font" must be a class property whose getter returns a
    // TPersistent, that object becomes the target, and "Name" is left for the final lookup. A
    // failed step raises with the path up to that dot.
    for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
        const TPropInfo* prop = target->ClassType().FindProp(path.substr(start, dot - start));
        TObject* sub = prop && prop->Kind() == tkClass && prop->GetObj ? prop->GetObj(*target) : nullptr;
        target = dynamic_cast<TPersistent*>(sub);
        if (!target) throw EReadError(Format(LoadStr(SUnknownProperty), {path.substr(0, dot)}));
    }
    // Stored in a member because DefineProperty compares against it.
    prop_name_ = path.substr(start);
    if (const TPropInfo* prop = target->ClassType().FindProp(prop_name_)) {
        ReadPropValue(target, *prop);
        return;
    }
    // Not published: one of the object's own definitions may take it.
    bool found;
    {
        // Saving and restoring both flags keeps a nested read inside a definition's readData from
        // changing what this lookup sees afterwards.
        TRestore<bool> restoreDefining(impl_->defining), restoreDefined(impl_->defined);
        impl_->defining = true;
        impl_->defined = false;
        target->DefineProperties(this);
        found = impl_->defined;
    }
    // Neither a published property nor any definition took the name, so the whole dotted path is
    // reported.
    if (!found) throw EReadError(Format(LoadStr(SUnknownProperty), {path}));
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo& prop) {
    const TTypeInfo& type = *prop.PropType;
    switch (type.Kind) {
    case tkInteger: {
        RequireWriter(prop);
        int64_t value;
        // An integer property may be stored as an identifier, which the type's IdentToInt maps to
        // a number; a type without one rejects it.
        if (NextValue() == vaIdent) {
            int32_t v;
            if (!type.IdentToInt || !type.IdentToInt(ReadIdent(), v)) RaiseInvalidValue();
            value = v;
        } else {
            value = ReadInt64();
        }
        // A value the type cannot hold would be cut silently by the setter.
        if (type.MinValue < type.MaxValue && (value < type.MinValue || value > type.MaxValue)) RaiseInvalidValue();
        SetOrdProp(*instance, prop, value);
        break;
    }
    case tkInt64:
        RequireWriter(prop);
        SetOrdProp(*instance, prop, ReadInt64());
        break;
    case tkChar:
        RequireWriter(prop);
        // Converted through uint8_t, so characters above 127 become ordinals 128 to 255 rather
        // than negative ones.
        SetOrdProp(*instance, prop, static_cast<uint8_t>(ReadChar()));
        break;
    case tkWChar:
        RequireWriter(prop);
        SetOrdProp(*instance, prop, static_cast<uint16_t>(ReadWideChar()));
        break;
    case tkEnumeration: {
        RequireWriter(prop);
        // EnumValue gives a negative number for a name that is not in the type.
        int value = type.EnumValue(ReadIdent());
        if (value < 0) RaiseInvalidValue();
        SetOrdProp(*instance, prop, value);
        break;
    }
    case tkSet:
        RequireWriter(prop);
        SetOrdProp(*instance, prop, ReadSetValue(type));
        break;
    case tkFloat:
        RequireWriter(prop);
        SetFloatProp(*instance, prop, ReadFloat());
        break;
    case tkString:
    case tkLString:
        RequireWriter(prop);
        SetStrProp(*instance, prop, ReadString());
        break;
    case tkWString:
        RequireWriter(prop);
        SetWideStrProp(*instance, prop, ReadWideString());
        break;
    case tkClass:
        // No RequireWriter here: a collection is filled through its getter, and the nil and
        // reference cases check for a setter themselves.
        ReadObjectValue(instance, prop);
        break;
    case tkMethod:
        ReadMethodValue(instance, prop);
        break;
    default:
        RaiseInvalidValue();
    }
}

// Each element name is looked up in the set's component enumeration, and its ordinal selects one
// bit. Names with ordinals 0 and 2 give 0b101 = 5. Ordinals above 31 do not fit the 32-bit mask
// and are rejected, as is any name when the type has no component type.
uint32_t TReader::ReadSetValue(const TTypeInfo& setType) {
    CheckValue(vaSet);
    const TTypeInfo* elements = setType.CompType ? setType.CompType() : nullptr;
    uint32_t bits = 0;
    for (std::string name; !(name = ReadStr()).empty();) {
        int value = elements ? elements->EnumValue(name) : -1;
        if (value < 0 || value > 31) RaiseInvalidValue();
        bits |= uint32_t(1) << value;
    }
    return bits;
}

void TReader::ReadObjectValue(TPersistent* instance, const TPropInfo& prop) {
    switch (NextValue()) {
    case vaCollection: {
        ReadValue();
        // The collection is reached through the getter and filled in place; the property's object
        // is never replaced.
        auto* collection = prop.GetObj ? dynamic_cast<TCollection*>(prop.GetObj(*instance)) : nullptr;
        if (!collection) RaiseInvalidValue();
        ReadCollection(collection);
        break;
    }
    case vaNil:
        RequireWriter(prop);
        ReadValue();
        SetObjectProp(*instance, prop, nullptr);
        break;
    case vaIdent:
        // The named component may come later in the layout.
        RequireWriter(prop);
        // The reference is resolved only after the whole layout is read. The current lookup_root_
        // is stored, so names inside an inline component are searched there first.
        impl_->fixups.push_back({instance, &prop, ReadIdent(), lookup_root_});
        break;
    default:
        ReadValue();
        RaiseInvalidValue();
    }
}

void TReader::ReadMethodValue(TPersistent* instance, const TPropInfo& prop) {
    RequireWriter(prop);
    TValueType type = ReadValue();
    if (type == vaNil) {
        SetMethodProp(*instance, prop, TMethod());
        return;
    }
    if (type != vaIdent) RaiseInvalidValue();
    std::string name = ReadStr();
    // The handler must be a method of the root's class and is bound to root_; without a root,
    // every non-nil handler fails.
    const TMethodInfo* method = root_ ? root_->ClassType().FindMethod(name) : nullptr;
    if (!method) throw EReadError(Format(LoadStr(SMethodNotFound), {name}));
    SetMethodProp(*instance, prop, TMethod{root_, method});
}

void TReader::ReadCollection(TCollection* collection) {
    TScopedCount nesting = EnterNesting(impl_->depth);
    auto& fixups = impl_->fixups;
    // If this collection was read before in this layout, its earlier items are about to be
    // cleared, so their pending references are voided. The loop end is capped at the current fixup
    // count.
    for (const Impl::CollectionSpan& span : impl_->collectionSpans)
        if (span.collection == collection)
            for (size_t i = span.begin; i < std::min(span.end, fixups.size()); ++i) fixups[i].instance = nullptr;
    // Marks where this read's references begin, for the span recorded at the end.
    size_t firstFixup = fixups.size();
    WhileUpdating(*collection, [&] {
        // An empty list empties the collection too: its items may come
        // from the constructor.
        collection->Clear();
        while (!EndOfList()) {
            // The order number is read and discarded; items are added in stream order.
            if (IsIntegerValue(NextValue())) ReadInt64();  // the item's order: informational
            ReadListBegin();
            // Add creates the item, and ReadProperties fills it from its list.
            TCollectionItem* item = collection->Add();
            ReadProperties(item);
        }
        ReadListEnd();
    });
    // Recorded after reading, so a later read of the same collection can void exactly these
    // fixups.
    impl_->collectionSpans.push_back({collection, firstFixup, fixups.size()});
}

// --- components -------------------------------------------------------------

const TClassInfo& TReader::FindComponentClass(const std::string& className) const {
    // A class declared for a field of the root's class is found first, then the global registry;
    // either way it must derive from TComponent.
    const TClassInfo* found = root_ ? root_->ClassType().FindFieldClass(className) : nullptr;
    if (!found) found = GetClass(className);
    if (!found || !found->InheritsFrom(TComponent::StaticClass()))
        throw EClassNotFound(Format(LoadStr(SClassNotFound), {className}));
    return *found;
}

TComponent* TReader::CreateComponent(const std::string& className) {
    const TClassInfo& info = FindComponentClass(className);
    // The instance is created with owner_ as its owner.
    TObject* created = info.CreateInstance(owner_);
    auto* component = dynamic_cast<TComponent*>(created);
    if (!component) {
        // A created object that is not a component is freed before the error is raised.
        if (created) created->Free();
        throw EClassNotFound(Format(LoadStr(SClassNotFound), {className}));
    }
    return component;
}

// Reads one component record: the prefix, class name and name, then the component's own state
// through ReadState.
TComponent* TReader::ReadComponent(TComponent* component) {
    TScopedCount nesting = EnterNesting(impl_->depth);
    TFilerFlags flags;
    int32_t childPos;
    ReadPrefix(flags, childPos);
    std::string className = ReadStr();
    std::string name = ReadStr();

    TComponent* oldParent = parent_;
    TComponent* oldLookupRoot = lookup_root_;
    // These marks let a failure drop exactly the fixups, spans and loaded entries added by this
    // component and its children.
    size_t fixupMark = impl_->fixups.size(), loadedMark = impl_->loaded.size();
    size_t spanMark = impl_->collectionSpans.size();
    TComponent* result = component;
    bool created = false;
    try {
        // An inherited component with no instance passed in already exists under owner_ and is
        // found by name. Its parent is its own parent component, or the root when it has none.
        if (!result && flags.Contains(ffInherited)) {
            // Made by the ancestor's layout: this one only changes it.
            result = owner_ ? owner_->FindComponent(name) : nullptr;
            if (!result) throw EReadError(Format(LoadStr(SAncestorNotFound), {name}));
            parent_ = result->GetParentComponent();
            if (!parent_) parent_ = root_;
        } else if (!result) {
            result = CreateComponent(className);
            created = true;
        }
        result->SetState(csLoading, true);
        result->SetState(csReading, true);
        if (flags.Contains(ffInline)) {
            result->SetState(csInline, true);
            // With the inline flag, names referenced inside this component are looked up under it
            // first.
            lookup_root_ = result;
        }
        auto& loaded = impl_->loaded;
        // A component already listed, such as an inherited one read again, is kept once.
        if (std::find(loaded.begin(), loaded.end(), result) == loaded.end()) loaded.push_back(result);
        // Inherited components keep the name and parent their ancestor gave them.
        if (!flags.Contains(ffInherited)) {
            result->SetName(name);
            result->SetParentComponent(parent_);
        }
        result->ReadState(this);
        // The child order is applied after reading, and only when there is a parent.
        if (flags.Contains(ffChildPos) && parent_) parent_->SetChildOrder(result, childPos);
    } catch (...) {
        // Forget what refers to the component or its children before it goes.
        impl_->fixups.resize(fixupMark);
        impl_->collectionSpans.resize(spanMark);
        impl_->loaded.resize(loadedMark);
        parent_ = oldParent;
        lookup_root_ = oldLookupRoot;
        // Only a component this call created is freed; inherited or passed-in ones stay.
        if (created) result->Free();
        throw;
    }
    parent_ = oldParent;
    lookup_root_ = oldLookupRoot;
    return result;
}

// Reads the instance's own properties, then its child components. The owner and parent the
// instance names are used for the children, and the owner falls back to root_. TRestore puts both
// back on exit.
void TReader::ReadData(TComponent* instance) {
    ReadProperties(instance);
    TRestore<TComponent*> restoreOwner(owner_), restoreParent(parent_);
    parent_ = instance->GetChildParent();
    owner_ = instance->GetChildOwner();
    if (!owner_) owner_ = root_;
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
    ReadSignature();
    TFilerFlags flags;
    int32_t childPos;
    ReadPrefix(flags, childPos);
    std::string className = ReadStr();
    std::string name = ReadStr();

    // Frees a root created here if anything throws before release.
    TOwned<TComponent> created;
    if (!root) {
        // The class is looked up through FindClass here rather than FindComponentClass.
        const TClassInfo& info = FindClass(className);
        if (!info.InheritsFrom(TComponent::StaticClass()))
            throw EClassNotFound(Format(LoadStr(SClassNotFound), {className}));
        TObject* object = info.CreateInstance(nullptr);
        root = dynamic_cast<TComponent*>(object);
        if (!root) {
            if (object) object->Free();
            throw EClassNotFound(Format(LoadStr(SClassNotFound), {className}));
        }
        created.reset(root);
    }
    root_ = root;
    lookup_root_ = root;
    owner_ = root;
    // Clears what a previous read left behind, since these lists belong to one layout.
    impl_->fixups.clear();
    impl_->collectionSpans.clear();
    impl_->loaded.clear();
    try {
        root->SetState(csLoading, true);
        root->SetState(csReading, true);
        root->SetName(name);
        impl_->loaded.push_back(root);
        root->ReadState(this);
        ResolveFixups();
    } catch (...) {
        AbandonRead(root);
        throw;
    }
    // csReading is cleared on every component before any Loaded runs, and Loaded is called in
    // reading order.
    std::vector<TComponent*> loaded = std::move(impl_->loaded);
    impl_->loaded.clear();
    for (TComponent* c : loaded) c->SetState(csReading, false);
    for (TComponent* c : loaded) c->Loaded();
    // On success, ownership of a created root passes to the caller.
    created.release();
    return root;
}

void TReader::ResolveFixups() {
    // Each reference is looked up by name: first the lookup root itself if its name matches
    // without case, then its FindComponent, then the same search under root_ when that is a
    // different component. The first unresolved name raises, and the references after it are not
    // applied.
    std::vector<Impl::Fixup> fixups = std::move(impl_->fixups);
    impl_->fixups.clear();
    impl_->collectionSpans.clear();
    auto find = [](TComponent* lookupRoot, const std::string& name) -> TComponent* {
        if (!lookupRoot) return nullptr;
        if (SameText(lookupRoot->Name(), name)) return lookupRoot;
        return lookupRoot->FindComponent(name);
    };
    for (const Impl::Fixup& f : fixups) {
        if (!f.instance) continue;  // its collection item is gone
        TComponent* target = find(f.lookupRoot, f.name);
        if (!target && f.lookupRoot != root_) target = find(root_, f.name);
        if (!target) throw EReadError(Format(LoadStr(SUnresolvedReference), {f.name}));
        SetObjectProp(*f.instance, *f.prop, target);
    }
}

// A loaded component counts as alive only if it is the root or one of the root's direct
// Components; others are skipped. csLoading is also cleared here because Loaded never runs for
// these components.
void TReader::AbandonRead(TComponent* root) {
    // Components of a failed branch are gone; those still owned by the
    // root leave the loading state without Loaded.
    impl_->fixups.clear();
    impl_->collectionSpans.clear();
    std::vector<TComponent*> loaded = std::move(impl_->loaded);
    impl_->loaded.clear();
    for (TComponent* c : loaded) {
        bool alive = c == root;
        for (int i = 0; !alive && i < root->ComponentCount(); ++i) alive = root->Components(i) == c;
        if (!alive) continue;
        c->SetState(csReading, false);
        c->SetState(csLoading, false);
    }
}
