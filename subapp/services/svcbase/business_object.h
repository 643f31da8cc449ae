// TBusinessObject: base of every business object and service class of the
// sub-application. Interface reference counting, and name-based access to
// the object's published properties (declared per class in a property list,
// ancestors' properties first) read and written as text with type checks.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/winsys/money.h"
#include "contracts/services/business_object.h"
#include "subapp/services/svcbase/date_time.h"

namespace svcbase {

enum class TypeKind { Integer, Char, Enumeration, Float, String, Set, Class, Method, WChar, WString,
                      Variant, Array, Record, Interface, Int64, DynArray, Unknown };

// A property value: ordinals, enumerations and sets as integers, floats
// (dates included) as double, amounts as Currency, texts as strings.
using PropValue = std::variant<std::monostate, int64_t, double, winsys::Currency, std::string>;

class TBusinessObject;

// What a property declared on a field of its class holds there (None for
// the others: accessors, and fields of other types).
enum class PropField : uint8_t { None, Int, Int64, String, Money, Double };

struct PropInfo {
    std::string name;
    std::string typeName;     // "Integer", "Boolean", "Currency", "TDate", "TDateTime", "TTime", "Double", "string", …
    TypeKind kind = TypeKind::Unknown;
    bool readable = true;
    bool writable = true;
    int64_t minValue = 0, maxValue = 0;   // ordinal types
    bool isUnsigned = false;
    std::vector<std::string> names;       // enumeration values, set members
    std::function<PropValue(const TBusinessObject&)> get;
    std::function<void(TBusinessObject&, const PropValue&)> set;
    // The field of a property declared on one (fieldType says of which
    // type): its address in an object of the class, for readers of many
    // objects that would otherwise copy every value through get into a
    // PropValue. get reads the same value.
    PropField fieldType = PropField::None;
    std::function<const void*(const TBusinessObject&)> field;
};
using PropList = std::vector<PropInfo>;

// Declares a class's published properties against its fields or accessors.
template <class C>
class PropBuilder {
public:
    explicit PropBuilder(PropList& list) : list_(list) {}

    template <class T>
    PropBuilder& Integer(const std::string& name, T C::*f) {
        PropInfo p = Base(name, std::is_same_v<T, int64_t> ? "Int64" : "Integer",
                          std::is_same_v<T, int64_t> ? TypeKind::Int64 : TypeKind::Integer);
        p.minValue = static_cast<int64_t>(std::numeric_limits<T>::min());
        p.maxValue = std::is_same_v<T, uint64_t> ? INT64_MAX : static_cast<int64_t>(std::numeric_limits<T>::max());
        p.isUnsigned = std::is_unsigned_v<T>;
        if (std::is_same_v<T, uint8_t>) p.typeName = "Byte";
        p.get = [f](const TBusinessObject& o) { return PropValue(static_cast<int64_t>(Self(o).*f)); };
        p.set = [f](TBusinessObject& o, const PropValue& v) { Self(o).*f = static_cast<T>(std::get<int64_t>(v)); };
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>) {
            p.fieldType = std::is_same_v<T, int> ? PropField::Int : PropField::Int64;
            p.field = [f](const TBusinessObject& o) -> const void* { return &(Self(o).*f); };
        }
        return Add(std::move(p));
    }
    PropBuilder& String(const std::string& name, std::string C::*f) {
        PropInfo p = Base(name, "WideString", TypeKind::WString);
        p.get = [f](const TBusinessObject& o) { return PropValue(Self(o).*f); };
        p.set = [f](TBusinessObject& o, const PropValue& v) { Self(o).*f = std::get<std::string>(v); };
        p.fieldType = PropField::String;
        p.field = [f](const TBusinessObject& o) -> const void* { return &(Self(o).*f); };
        return Add(std::move(p));
    }
    PropBuilder& Bool(const std::string& name, bool C::*f) {
        PropInfo p = Base(name, "Boolean", TypeKind::Enumeration);
        p.minValue = 0;
        p.maxValue = 1;
        p.names = {"False", "True"};
        p.get = [f](const TBusinessObject& o) { return PropValue(static_cast<int64_t>(Self(o).*f ? 1 : 0)); };
        p.set = [f](TBusinessObject& o, const PropValue& v) { Self(o).*f = std::get<int64_t>(v) != 0; };
        return Add(std::move(p));
    }
    // An enumeration stored as its ordinal.
    PropBuilder& Enum(const std::string& name, const std::string& typeName, int C::*f,
                      std::vector<std::string> valueNames) {
        PropInfo p = Base(name, typeName, TypeKind::Enumeration);
        p.minValue = 0;
        p.maxValue = static_cast<int64_t>(valueNames.size()) - 1;
        p.names = std::move(valueNames);
        p.get = [f](const TBusinessObject& o) { return PropValue(static_cast<int64_t>(Self(o).*f)); };
        p.set = [f](TBusinessObject& o, const PropValue& v) { Self(o).*f = static_cast<int>(std::get<int64_t>(v)); };
        return Add(std::move(p));
    }
    // A set stored as a bit mask over the member names.
    PropBuilder& Set(const std::string& name, const std::string& typeName, uint32_t C::*f,
                     std::vector<std::string> memberNames) {
        PropInfo p = Base(name, typeName, TypeKind::Set);
        p.names = std::move(memberNames);
        p.get = [f](const TBusinessObject& o) { return PropValue(static_cast<int64_t>(Self(o).*f)); };
        p.set = [f](TBusinessObject& o, const PropValue& v) { Self(o).*f = static_cast<uint32_t>(std::get<int64_t>(v)); };
        return Add(std::move(p));
    }
    PropBuilder& Float(const std::string& name, double C::*f) { return Dbl(name, "Double", f); }
    PropBuilder& Date(const std::string& name, TDateTime C::*f) { return Dbl(name, "TDate", f); }
    PropBuilder& DateTime(const std::string& name, TDateTime C::*f) { return Dbl(name, "TDateTime", f); }
    PropBuilder& Time(const std::string& name, TDateTime C::*f) { return Dbl(name, "TTime", f); }
    PropBuilder& Money(const std::string& name, winsys::Currency C::*f) {
        PropInfo p = Base(name, "Currency", TypeKind::Float);
        p.get = [f](const TBusinessObject& o) { return PropValue(Self(o).*f); };
        p.set = [f](TBusinessObject& o, const PropValue& v) { Self(o).*f = std::get<winsys::Currency>(v); };
        p.fieldType = PropField::Money;
        p.field = [f](const TBusinessObject& o) -> const void* { return &(Self(o).*f); };
        return Add(std::move(p));
    }
    // A text property behind accessor methods; a null setter makes it read-only.
    PropBuilder& StringAccessor(const std::string& name, std::string (C::*getter)() const,
                                void (C::*setter)(const std::string&)) {
        PropInfo p = Base(name, "WideString", TypeKind::WString);
        p.writable = setter != nullptr;
        p.get = [getter](const TBusinessObject& o) { return PropValue((Self(o).*getter)()); };
        if (setter) p.set = [setter](TBusinessObject& o, const PropValue& v) { (Self(o).*setter)(std::get<std::string>(v)); };
        return Add(std::move(p));
    }
    // Any other property, described in full.
    PropBuilder& Custom(PropInfo p) { return Add(std::move(p)); }

private:
    static C& Self(TBusinessObject& o) { return static_cast<C&>(o); }
    static const C& Self(const TBusinessObject& o) { return static_cast<const C&>(o); }
    static PropInfo Base(const std::string& name, const std::string& typeName, TypeKind kind) {
        PropInfo p;
        p.name = name;
        p.typeName = typeName;
        p.kind = kind;
        return p;
    }
    PropBuilder& Dbl(const std::string& name, const char* typeName, double C::*f) {
        PropInfo p = Base(name, typeName, TypeKind::Float);
        p.get = [f](const TBusinessObject& o) { return PropValue(Self(o).*f); };
        p.set = [f](TBusinessObject& o, const PropValue& v) { Self(o).*f = std::get<double>(v); };
        p.fieldType = PropField::Double;
        p.field = [f](const TBusinessObject& o) -> const void* { return &(Self(o).*f); };
        return Add(std::move(p));
    }
    PropBuilder& Add(PropInfo p) {
        list_.push_back(std::move(p));
        return *this;
    }
    PropList& list_;
};

// The list of class C: the ancestor's list followed by C's own.
template <class C, class Fn>
PropList DeriveProps(const PropList& ancestor, Fn declare) {
    PropList list = ancestor;
    PropBuilder<C> b(list);
    declare(b);
    return list;
}

// The interfaces I... of self that match iid, else nullptr.
template <class... I, class Self>
void* FindIntf(Self* self, std::string_view iid) {
    void* r = nullptr;
    ((r == nullptr && svc::SameGuid(iid, I::kIID) ? void(r = static_cast<I*>(self)) : void()), ...);
    return r;
}

class TBusinessObject : public virtual svc::IBusinessObject {
public:
    TBusinessObject() = default;
    TBusinessObject(const TBusinessObject&) = delete;
    TBusinessObject& operator=(const TBusinessObject&) = delete;
    virtual ~TBusinessObject();

    static std::string_view StaticClassName() { return "TBusinessObject"; }
    virtual std::string_view ClassName() const { return StaticClassName(); }
    static const PropList& StaticProps();
    virtual const PropList& ClassProps() const { return StaticProps(); }

    // IInterface
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;

    // IBusinessObject
    std::string GetName() override { return name_; }
    int GetRefCount() override { return count_.load(); }
    int GetPropKind(int index) override;
    int GetPropKindByName(const std::string& name) override;
    int GetPropCount() override { return static_cast<int>(ClassProps().size()); }
    std::string GetPropName(int index) override;
    std::string GetPropText(int index) override;
    std::string GetPropTextByName(const std::string& name) override;
    void SetName(const std::string& name) override { name_ = name; }
    void SetPropText(int index, const std::string& text) override;
    void SetPropTextByName(const std::string& name, const std::string& text) override;
    TBusinessObject* GetObject() override { return this; }
    void AssignFrom(svc::IBusinessObject* source) override;
    void ClearProps() override;
    bool HasProp(const std::string& name) override;
    int IndexOfProp(const std::string& name) override;

    // Value access by property (used by AssignFrom and the conversions).
    PropValue GetPropVariant(const PropInfo& p, bool stringsPreferred) const;
    void SetPropVariant(const PropInfo& p, const PropValue& v);
    const PropInfo* FindProp(std::string_view name) const;

    // When set, every reference count change goes to the debug log.
    void SetTrace(bool on) { trace_ = on; }

protected:
    // Answers the interfaces the class declares; derived classes extend it
    // (SVC_INTERFACES).
    virtual void* FindInterface(std::string_view iid);
    virtual void DoSetPropText(const PropInfo& p, const std::string& text);

private:
    std::atomic<int32_t> count_{0};
    bool trace_ = false;
    std::string name_;
};

// Kind code of a property (the table of GetPropKind).
int PropKindCode(const PropInfo& p);
// Text of a value by the property's type.
std::string PropValueText(const PropInfo& p, const PropValue& v);

// A guard that frees an object with its last reference.
class TLocalVarObject final : public svc::IInterface {
public:
    static constexpr const char* kIID = "{DF8CE9D7-266B-457C-BE9E-BAE5208D6B03}";
    explicit TLocalVarObject(std::function<void()> free) : free_(std::move(free)) {}
    ~TLocalVarObject() { if (free_) free_(); }
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }

private:
    std::atomic<int32_t> count_{0};
    std::function<void()> free_;
};

// Sets *out to obj and returns the guard that frees it.
template <class T>
svc::Ref<svc::IInterface> AutoFree(T* obj, T** out) {
    if (out) *out = obj;
    return svc::Ref<svc::IInterface>(new TLocalVarObject([obj] { delete obj; }));
}
// The same for a new string list that a caller keeps only while its guard
// lives in a local variable.
template <class T>
svc::Ref<svc::IInterface> AutoFreeStringList(T* list, T** out) {
    return AutoFree(list, out);
}

// Files and streams of byte strings.
void WriteStringToFile(const std::string& text, const std::string& fileName);   // throws on failure
std::string ReadFileToString(const std::string& fileName);                      // throws on failure
// Writes the bytes at the stream's position; reads from there to the end.
void WriteStringToStream(const std::string& text, std::ostream& stream);
std::string ReadStringFromStream(std::istream& stream);

}  // namespace svcbase

// In a class derived from TBusinessObject (or from a descendant):
// names, property list and base for the interface chain.
#define SVC_CLASS(Cls, Base)                                                                   \
public:                                                                                        \
    using Inherited = Base;                                                                    \
    static std::string_view StaticClassName() { return #Cls; }                                 \
    std::string_view ClassName() const override { return #Cls; }                               \
    static const svcbase::PropList& StaticProps();                                             \
    const svcbase::PropList& ClassProps() const override { return Cls::StaticProps(); }        \
                                                                                               \
private:

// The interfaces a class adds to those of its ancestors.
#define SVC_INTERFACES(...)                                                                    \
protected:                                                                                     \
    void* FindInterface(std::string_view iid) override {                                       \
        if (void* p = svcbase::FindIntf<__VA_ARGS__>(this, iid)) return p;                     \
        return Inherited::FindInterface(iid);                                                  \
    }                                                                                          \
                                                                                               \
private:
