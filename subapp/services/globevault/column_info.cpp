// Column descriptions and their list. The definition files are enciphered
// XML documents; each child element of the document element is one column.
#include "subapp/services/globevault/column_info.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/private_temp_file.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

const svcbase::PropList& TColumnInfo::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TColumnInfos::StaticProps() { return Inherited::StaticProps(); }

namespace {

// Blanks and control characters at both ends go.
std::string TrimText(const std::string& s) { return winsys::Trim(s); }

[[noreturn]] void IndexError(int index) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

void TColumnInfo::Assign(svc::IColumnInfo* s) {
    if (!s) return;
    caption_ = s->GetCaption();
    visible_ = s->GetVisible();
    fix_ = s->GetFix();
    width_ = s->GetWidth();
    isMust_ = s->GetIsMust();
    isImport_ = s->GetIsImport();
    isExport_ = s->GetIsExport();
    isUnique_ = s->GetIsUnique();
    columnType_ = s->GetColumnType();
    propName_ = s->GetPropName();
    fieldName_ = s->GetFieldName();
    fieldType_ = s->GetFieldType();
    fieldDef_ = s->GetFieldDef();
    fieldWidth_ = s->GetFieldWidth();
    fieldKey_ = s->GetFieldKey();
    tag_ = s->GetTag();
    editable_ = s->GetEditable();
}

void TColumnInfo::Clear() {
    caption_.clear();
    visible_ = fix_ = isMust_ = isImport_ = isExport_ = isUnique_ = fieldKey_ = editable_ = false;
    width_ = 100;
    columnType_ = fieldType_ = fieldWidth_ = 0;
    propName_.clear();
    fieldName_.clear();
    fieldDef_.clear();
    tag_.clear();
}

svc::Ref<svc::IColumnInfo> TColumnInfo::Init(const std::string& caption, bool visible, bool fix, bool isMust,
                                             bool isImport, bool isExport, int columnType,
                                             const std::string& propName, const std::string& fieldName,
                                             int fieldType, const std::string& fieldDef, int fieldWidth,
                                             bool fieldKey, int width, bool isUnique, const std::string& tag) {
    caption_ = TrimText(caption);
    visible_ = visible;
    fix_ = fix;
    isMust_ = isMust;
    isImport_ = isImport;
    isExport_ = isExport;
    columnType_ = columnType;
    propName_ = TrimText(propName);
    fieldName_ = TrimText(fieldName);
    fieldType_ = fieldType;
    fieldDef_ = fieldDef;
    fieldWidth_ = fieldWidth;
    fieldKey_ = fieldKey;
    width_ = width;
    isUnique_ = isUnique;
    tag_ = tag;
    return svc::Ref<svc::IColumnInfo>(this);
}

svc::Ref<svc::IColumnInfo> NewColumnInfo() { return svc::Ref<svc::IColumnInfo>(new TColumnInfo()); }

bool ColumnBoolAttr(const std::string& text) {
    std::string t = winsys::Trim(text);
    if (t.empty()) return false;
    if (winsys::SameText(t, "true")) return true;
    int64_t n = 0;
    if (winsys::TryStrToInt64(t, n)) return n != 0;
    double d = 0;
    if (winsys::TryStrToFloat(t, d)) return d != 0;
    return false;
}

int ColumnIntAttr(const std::string& text) {
    std::string t = winsys::Trim(text);
    if (t.empty()) return 0;
    try {
        size_t used = 0;
        long long v;
        if (t[0] == '$') {
            v = std::stoll(t.substr(1), &used, 16);
            ++used;
        } else {
            v = std::stoll(t, &used, 10);
        }
        if (used != t.size() || v < INT32_MIN || v > INT32_MAX) return 0;
        return static_cast<int>(v);
    } catch (...) {
        return 0;
    }
}

svc::Ref<svc::IColumnInfo> TColumnInfos::GetItem(int index) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    return items_[static_cast<size_t>(index)];
}

void TColumnInfos::SetItem(int index, svc::IColumnInfo* column) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    items_[static_cast<size_t>(index)] = svc::Ref<svc::IColumnInfo>(column);
    Invalidate();
}

void TColumnInfos::Clear() {
    items_.clear();
    Invalidate();
}

void TColumnInfos::Delete(int index) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    items_.erase(items_.begin() + index);
    Invalidate();
}

void TColumnInfos::Exchange(int a, int b) {
    if (a < 0 || a >= GetCount()) IndexError(a);
    if (b < 0 || b >= GetCount()) IndexError(b);
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
    Invalidate();
}

int TColumnInfos::IndexOf(svc::IColumnInfo* column) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == column) return static_cast<int>(i);
    return -1;
}

int TColumnInfos::Add(svc::IColumnInfo* column) {
    items_.emplace_back(column);
    Invalidate();
    return GetCount() - 1;
}

void TColumnInfos::Insert(int index, svc::IColumnInfo* column) {
    if (index < 0 || index > GetCount()) IndexError(index);
    items_.insert(items_.begin() + index, svc::Ref<svc::IColumnInfo>(column));
    Invalidate();
}

int TColumnInfos::Remove(svc::IColumnInfo* column) {
    int i = IndexOf(column);
    if (i >= 0) Delete(i);
    return i;
}

void TColumnInfos::Assign(svc::IColumnInfos* source) {
    Clear();
    if (!source) return;
    for (int i = 0; i < source->GetCount(); ++i) {
        auto c = NewColumnInfo();
        c->Assign(source->GetItem(i).get());
        Add(c.get());
    }
}

void TColumnInfos::InitList() {
    try {
        byCaption_.clear();
        byProp_.clear();
        byField_.clear();
        // A later entry of an equal key replaces the earlier one: the last wins.
        for (size_t i = 0; i < items_.size(); ++i) {
            auto& c = items_[i];
            if (!c) continue;  // a null entry has no keys
            byCaption_[c->GetCaption()] = static_cast<int>(i);
            byProp_[c->GetPropName()] = static_cast<int>(i);
            byField_[c->GetFieldName()] = static_cast<int>(i);
        }
        indexValid_ = true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TColumnInfos.InitList]") + e.what());
    }
}

int TColumnInfos::Lookup(Index& index, const std::string& key) {
    if (!indexValid_) InitList();
    auto it = index.find(key);
    return it == index.end() ? -1 : it->second;
}

std::string TColumnInfos::CaptionOfProp(const std::string& p) {
    int i = IndexOfPropName(p);
    return i < 0 ? std::string() : items_[static_cast<size_t>(i)]->GetCaption();
}
std::string TColumnInfos::FieldNameOfProp(const std::string& p) {
    int i = IndexOfPropName(p);
    return i < 0 ? std::string() : items_[static_cast<size_t>(i)]->GetFieldName();
}
std::string TColumnInfos::PropNameOfCaption(const std::string& c) {
    int i = IndexOfCaption(c);
    return i < 0 ? std::string() : items_[static_cast<size_t>(i)]->GetPropName();
}
std::string TColumnInfos::FieldNameOfCaption(const std::string& c) {
    int i = IndexOfCaption(c);
    return i < 0 ? std::string() : items_[static_cast<size_t>(i)]->GetFieldName();
}
std::string TColumnInfos::PropNameOfField(const std::string& f) {
    int i = IndexOfFieldName(f);
    return i < 0 ? std::string() : items_[static_cast<size_t>(i)]->GetPropName();
}
std::string TColumnInfos::CaptionOfField(const std::string& f) {
    int i = IndexOfFieldName(f);
    return i < 0 ? std::string() : items_[static_cast<size_t>(i)]->GetCaption();
}

void TColumnInfos::LoadDocument(const std::string& xmlFile) {
    pugi::xml_document doc;
    auto res = doc.load_file(xmlFile.c_str());
    if (!res) throw std::runtime_error(std::string("XML文档解析出错：") + res.description());
    auto root = doc.document_element();
    if (!root) throw std::runtime_error("XML文档没有根元素");
    for (auto e : root.children()) {
        if (e.type() != pugi::node_element) continue;
        auto a = [&](const char* n) { return std::string(e.attribute(n).as_string()); };
        auto c = NewColumnInfo();
        c->Init(a("Caption"), ColumnBoolAttr(a("Visible")), ColumnBoolAttr(a("Fix")), ColumnBoolAttr(a("IsMust")),
                ColumnBoolAttr(a("IsImport")), ColumnBoolAttr(a("IsExport")), ColumnIntAttr(a("ColumnType")),
                a("PropName"), a("FieldName"), ColumnIntAttr(a("FieldType")), a("FieldDef"),
                ColumnIntAttr(a("FieldWidth")), ColumnBoolAttr(a("FieldKey")), ColumnIntAttr(a("Width")),
                ColumnBoolAttr(a("IsUnique")), a("Tag"));
        if (e.attribute("Editable")) c->SetEditable(ColumnBoolAttr(a("Editable")));
        Add(c.get());
    }
}

bool TColumnInfos::Init(const std::string& fileName) {
    try {
        Clear();
        auto funcs = globalvars::GetBaseFuncs();
        if (!funcs) throw std::runtime_error("创建基础函数接口失败！");
        // The deciphered definitions are plain text: private, and gone
        // once read (or not), on every path out of here.
        PrivateTempFile tmp(".~tmp");
        std::string key = globalvars::GetGlobalVars()->GetDataFileKey();
        if (!funcs->DecryptDataFile(fileName, tmp.path(), 0, key)) {
            svcbase::DebugLog("系统异常，解密失败！");
            throw std::runtime_error("系统异常，解密失败！");
        }
        LoadDocument(tmp.path());
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + fileName + "]");
        svcbase::LogMessage(std::string("[TColumnInfos.Init]") + e.what());
        return false;
    }
}

}  // namespace globevault
