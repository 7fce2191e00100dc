/*
 * Holds run-time type information: descriptors for built-in types, per-class records of
 * properties, methods and fields, a global class registry keyed by name, and checked property
 * accessors. A TClassInfo links to its parent, and every lookup walks that chain from the most
 * derived class upward. Props() builds each class's published list once, starting from its
 * parent's list. The streaming code finds a TPropInfo through GetPropInfo and reads or writes it
 * through the typed Get/Set functions, which raise EPropertyError when the needed accessor is
 * absent.
 */
#include "classlib/core/typinfo.h"

#include <map>

#include "classlib/core/resstrings.h"
#include "classlib/core/strutils.h"

namespace {

// Orders registry keys through StrIComp, so names that differ only in case count as one key and
// lookups ignore case.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return StrIComp(a, b) < 0; }
};

// The map is a function-local static, built on its first call, so RegisterClass works even when
// called from static initializers in other files.
std::map<std::string, const TClassInfo*, CaseLess>& Registry() {
    static std::map<std::string, const TClassInfo*, CaseLess> registry;
    return registry;
}

}  // namespace

bool TTypeInfo::IsOrdinal() const {
    return Kind == tkInteger || Kind == tkChar || Kind == tkEnumeration || Kind == tkSet ||
           Kind == tkWChar || Kind == tkInt64;
}

// Linear scan in which the first case-insensitive match wins. The index is the ordinal because
// MakeEnumType numbers names from 0, so "true" in Boolean gives 1.
int TTypeInfo::EnumValue(const std::string& ident) const {
    for (size_t i = 0; i < EnumNames.size(); ++i)
        if (SameText(EnumNames[i], ident)) return static_cast<int>(i);
    return -1;
}

// Returns a reference to a static empty string when out of range so the caller always gets a valid
// reference; for Boolean, value 2 gives "".
const std::string& TTypeInfo::EnumName(int64_t value) const {
    static const std::string empty;
    if (value < 0 || value >= static_cast<int64_t>(EnumNames.size())) return empty;
    return EnumNames[static_cast<size_t>(value)];
}

// MaxValue is count minus one: {"False","True"} gives 0..1, and an empty list gives MaxValue -1.
TTypeInfo MakeEnumType(const char* name, std::initializer_list<const char*> names) {
    TTypeInfo t;
    t.Kind = tkEnumeration;
    t.Name = name;
    for (const char* n : names) t.EnumNames.emplace_back(n);
    t.MinValue = 0;
    t.MaxValue = static_cast<int64_t>(t.EnumNames.size()) - 1;
    return t;
}

TTypeInfo MakeIntegerType(const char* name, int64_t minValue, int64_t maxValue) {
    TTypeInfo t;
    t.Kind = tkInteger;
    t.Name = name;
    t.MinValue = minValue;
    t.MaxValue = maxValue;
    return t;
}

// Defines the Get() declared for each built-in type; the descriptor is a function-local static
// built once, so the returned pointer stays the same for the program's life.
#define BUILTIN(T, expr)                              \
    const TTypeInfo* TTypeInfoOf<T>::Get() {          \
        static const TTypeInfo info = expr;           \
        return &info;                                 \
    }
BUILTIN(int32_t, MakeIntegerType("Integer", INT32_MIN, INT32_MAX))
BUILTIN(int16_t, MakeIntegerType("SmallInt", -32768, 32767))
BUILTIN(uint16_t, MakeIntegerType("Word", 0, 65535))
BUILTIN(uint8_t, MakeIntegerType("Byte", 0, 255))
BUILTIN(bool, MakeEnumType("Boolean", {"False", "True"}))
BUILTIN(int64_t, ([] { TTypeInfo t = MakeIntegerType("Int64", INT64_MIN, INT64_MAX); t.Kind = tkInt64; return t; }()))
BUILTIN(char, ([] { TTypeInfo t = MakeIntegerType("Char", 0, 255); t.Kind = tkChar; return t; }()))
BUILTIN(wchar_t, ([] { TTypeInfo t = MakeIntegerType("WideChar", 0, 65535); t.Kind = tkWChar; return t; }()))
BUILTIN(double, ([] { TTypeInfo t; t.Kind = tkFloat; t.Name = "Double"; return t; }()))
BUILTIN(std::string, ([] { TTypeInfo t; t.Kind = tkLString; t.Name = "string"; return t; }()))
BUILTIN(std::wstring, ([] { TTypeInfo t; t.Kind = tkWString; t.Name = "WideString"; return t; }()))
#undef BUILTIN

const TTypeInfo* ShortStringType() {
    // MaxLength 255 together with tkString is what sets this type apart from the long string
    // descriptor.
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.Kind = tkString;
        t.Name = "ShortString";
        t.MaxLength = 255;
        return t;
    }();
    return &info;
}

// A property counts as readable if any one of its typed getters is set, whatever its type kind.
bool TPropInfo::HasReader() const {
    return GetOrd || GetStr || GetWStr || GetFloat || GetObj || GetMethod;
}

bool TPropInfo::HasWriter() const {
    return SetOrd || SetStr || SetWStr || SetFloat || SetObj || SetMethod;
}

// StoredFn, when set, overrides StoredConst.
bool TPropInfo::IsStored(const TObject& instance) const {
    return StoredFn ? StoredFn(instance) : StoredConst;
}

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent)
    : name_(std::move(name)), parent_(parent) {}

// props_once_ and props_ stay default: std::once_flag can be neither copied nor moved, so the new
// object builds its Props() cache afresh.
TClassInfo::TClassInfo(TClassInfo&& other) noexcept
    : name_(std::move(other.name_)),
      parent_(other.parent_),
      factory_(std::move(other.factory_)),
      own_props_(std::move(other.own_props_)),
      methods_(std::move(other.methods_)),
      fields_(std::move(other.fields_)) {}

TClassInfo::~TClassInfo() = default;

// The walk starts at this class, so a class inherits from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const {
    for (const TClassInfo* c = this; c; c = c->parent_)
        if (c == &ancestor) return true;
    return false;
}

// A class without a factory cannot be created and raises EClassNotFound with the abstract-class
// message.
TObject* TClassInfo::CreateInstance(TObject* arg) const {
    if (!factory_) throw EClassNotFound(Format(LoadStr(SAbstractClass), {name_}));
    return factory_(arg);
}

const std::vector<const TPropInfo*>& TClassInfo::Props() const {
    // Runs once per class under call_once. The list starts as a copy of the parent's resolved
    // list, which builds the parent's cache too. Each published own property then either replaces
    // a same-named entry in place or is appended. Example: a parent with [Left, Top] and a child
    // publishing Top and Width gives [Left, Top (child's record), Width]. Unpublished own
    // properties are skipped and leave any inherited entry as it is.
    std::call_once(props_once_, [this] {
        if (parent_) props_ = parent_->Props();
        for (const auto& own : own_props_) {
            if (!own->Published) continue;
            bool replaced = false;
            for (auto& p : props_) {
                if (SameText(p->Name, own->Name)) {
                    p = own.get();
                    replaced = true;
                    break;
                }
            }
            if (!replaced) props_.push_back(own.get());
        }
    });
    return props_;
}

// Searches only the resolved published list, so a re-published property returns the descendant's
// record.
const TPropInfo* TClassInfo::FindProp(const std::string& name) const {
    for (const TPropInfo* p : Props())
        if (SameText(p->Name, name)) return p;
    return nullptr;
}

// Also sees unpublished records. Within one class the scan runs backwards, so the last declaration
// of a name wins before ancestors are tried.
const TPropInfo* TClassInfo::FindDefinition(const std::string& name) const {
    for (const TClassInfo* c = this; c; c = c->parent_)
        for (auto it = c->own_props_.rbegin(); it != c->own_props_.rend(); ++it)
            if (SameText((*it)->Name, name)) return it->get();
    return nullptr;
}

// The nearest class's method shadows any ancestor method of the same name.
const TMethodInfo* TClassInfo::FindMethod(const std::string& name) const {
    for (const TClassInfo* c = this; c; c = c->parent_)
        for (const auto& m : c->methods_)
            if (SameText(m.Name, name)) return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const std::string& name) const {
    for (const TClassInfo* c = this; c; c = c->parent_)
        for (const auto& f : c->fields_)
            if (SameText(f.Name, name)) return &f;
    return nullptr;
}

// Compares the class names of the fields' types, most derived class first, and returns the first
// match.
const TClassInfo* TClassInfo::FindFieldClass(const std::string& className) const {
    for (const TClassInfo* c = this; c; c = c->parent_)
        for (const auto& f : c->fields_) {
            const TClassInfo& fc = f.FieldClass();
            if (SameText(fc.Name(), className)) return &fc;
        }
    return nullptr;
}

// operator[] replaces any earlier class of the same case-insensitive name. Only the address is
// stored, so the caller must keep info alive while the registry is used.
void RegisterClass(const TClassInfo& info) {
    Registry()[info.Name()] = &info;
}

const TClassInfo* GetClass(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TClassInfo*> RegisteredClasses() {
    std::vector<const TClassInfo*> classes;
    // Iterates in CaseLess order, so the result is sorted by name ignoring case.
    for (const auto& [name, info] : Registry()) classes.push_back(info);
    return classes;
}

const TClassInfo& FindClass(const std::string& name) {
    if (const TClassInfo* c = GetClass(name)) return *c;
    throw EClassNotFound(Format(LoadStr(SClassNotFound), {name}));
}

void RaiseInvalidPropertyValue() {
    throw EReadError(LoadStr(SInvalidPropertyValue));
}

namespace {
// Marked noreturn so that the string accessors can end on this call without a return statement.
[[noreturn]] void RaiseNoAccess(const TPropInfo& prop) {
    throw EPropertyError(Format(LoadStr(SPropertyNoAccess), {prop.Name}));
}
}  // namespace

const TPropInfo* GetPropInfo(const TObject& instance, const std::string& name) {
    return instance.ClassType().FindProp(name);
}

// The ordinal, float, object and method accessors use only their matching slot and raise
// EPropertyError when it is empty.
int64_t GetOrdProp(const TObject& instance, const TPropInfo& prop) {
    if (!prop.GetOrd) RaiseNoAccess(prop);
    return prop.GetOrd(instance);
}
void SetOrdProp(TObject& instance, const TPropInfo& prop, int64_t value) {
    if (!prop.SetOrd) RaiseNoAccess(prop);
    prop.SetOrd(instance, value);
}
// Prefers the narrow getter and falls back to the wide getter converted with WideToAnsi, so a
// property with either representation can be read as a std::string.
std::string GetStrProp(const TObject& instance, const TPropInfo& prop) {
    if (prop.GetStr) return prop.GetStr(instance);
    if (prop.GetWStr) return WideToAnsi(prop.GetWStr(instance));
    RaiseNoAccess(prop);
}
void SetStrProp(TObject& instance, const TPropInfo& prop, const std::string& value) {
    if (prop.SetStr) return prop.SetStr(instance, value);
    if (prop.SetWStr) return prop.SetWStr(instance, AnsiToWide(value));
    RaiseNoAccess(prop);
}
// Mirrors GetStrProp: the wide getter first, then the narrow getter converted with AnsiToWide.
std::wstring GetWideStrProp(const TObject& instance, const TPropInfo& prop) {
    if (prop.GetWStr) return prop.GetWStr(instance);
    if (prop.GetStr) return AnsiToWide(prop.GetStr(instance));
    RaiseNoAccess(prop);
}
void SetWideStrProp(TObject& instance, const TPropInfo& prop, const std::wstring& value) {
    if (prop.SetWStr) return prop.SetWStr(instance, value);
    if (prop.SetStr) return prop.SetStr(instance, WideToAnsi(value));
    RaiseNoAccess(prop);
}
double GetFloatProp(const TObject& instance, const TPropInfo& prop) {
    if (!prop.GetFloat) RaiseNoAccess(prop);
    return prop.GetFloat(instance);
}
void SetFloatProp(TObject& instance, const TPropInfo& prop, double value) {
    if (!prop.SetFloat) RaiseNoAccess(prop);
    prop.SetFloat(instance, value);
}
TObject* GetObjectProp(const TObject& instance, const TPropInfo& prop) {
    if (!prop.GetObj) RaiseNoAccess(prop);
    return prop.GetObj(instance);
}
void SetObjectProp(TObject& instance, const TPropInfo& prop, TObject* value) {
    if (!prop.SetObj) RaiseNoAccess(prop);
    prop.SetObj(instance, value);
}
TMethod GetMethodProp(const TObject& instance, const TPropInfo& prop) {
    if (!prop.GetMethod) RaiseNoAccess(prop);
    return prop.GetMethod(instance);
}
void SetMethodProp(TObject& instance, const TPropInfo& prop, const TMethod& value) {
    if (!prop.SetMethod) RaiseNoAccess(prop);
    prop.SetMethod(instance, value);
}

// An unknown property raises EPropertyError, while an unknown identifier raises EReadError through
// RaiseInvalidPropertyValue.
void SetEnumProp(TObject& instance, const std::string& name, const std::string& ident) {
    const TPropInfo* p = GetPropInfo(instance, name);
    if (!p) throw EPropertyError(Format(LoadStr(SUnknownProperty), {name}));
    int v = p->PropType->EnumValue(ident);
    if (v < 0) RaiseInvalidPropertyValue();
    SetOrdProp(instance, *p, v);
}

// Walks bits 0 to 31 upward and names each set bit through the element type's EnumName, or as a
// decimal number when there is no element type. Example: names {A, B, C} and bits 5 (binary 101)
// give "[A,C]".
std::string SetToString(const TTypeInfo& setType, uint32_t bits, bool brackets) {
    const TTypeInfo* comp = setType.CompType ? setType.CompType() : nullptr;
    std::string result;
    for (int i = 0; i < 32; ++i) {
        if (!(bits & (uint32_t(1) << i))) continue;
        if (!result.empty()) result += ',';
        result += comp ? comp->EnumName(i) : IntToStr(i);
    }
    return brackets ? "[" + result + "]" : result;
}
