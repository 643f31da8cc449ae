// The upgrade plate configuration document over pugixml: each element kind
// wraps a node of one shared document, which lives while any wrapper does.
#include "portal/shell/plate/upgrade_config.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace harrowport {
namespace {

struct PlateDocument {
    pugi::xml_document doc;
    bool gbk = false;  // the file declared a GBK-family encoding
};
using PlateDocPtr = std::shared_ptr<PlateDocument>;

// Base of every wrapper: the document it belongs to and its element.
class PlateNodeBase {
public:
    PlateNodeBase(PlateDocPtr doc, pugi::xml_node node) : doc_(std::move(doc)), node_(node) {}
    pugi::xml_node Node() const { return node_; }

protected:
    std::string Attr(const char* name) const { return node_.attribute(name).value(); }
    void SetAttr(const char* name, const std::string& value) {
        pugi::xml_attribute a = node_.attribute(name);
        if (!a) a = node_.append_attribute(name);
        a.set_value(value.c_str());
    }
    int IntAttr(const char* name) const {
        int64_t v = 0;
        const std::string text = winsys::Trim(Attr(name));
        if (!winsys::TryStrToInt64(text, v) || v < INT32_MIN || v > INT32_MAX)
            throw std::invalid_argument("'" + text + "' is not a valid integer value (" + name + ")");
        return static_cast<int>(v);
    }
    // A single child element; created when missing.
    pugi::xml_node Child(const char* name) {
        pugi::xml_node c = node_.child(name);
        return c ? c : node_.append_child(name);
    }

    PlateDocPtr doc_;
    pugi::xml_node node_;
};

template <class Iface, class Impl>
class PlateCollection : public Iface, public PlateNodeBase {
public:
    using Item = typename Impl::Interface;
    PlateCollection(PlateDocPtr doc, pugi::xml_node node, const char* tag)
        : PlateNodeBase(std::move(doc), node), tag_(tag) {}

    int GetCount() const override {
        int n = 0;
        for (pugi::xml_node c = node_.child(tag_); c; c = c.next_sibling(tag_)) ++n;
        return n;
    }
    std::shared_ptr<Item> Get(int index) const override { return Wrap(ItemNode(index)); }
    std::shared_ptr<Item> Add() override { return Wrap(AppendItem()); }
    std::shared_ptr<Item> Insert(int index) override {
        if (index < 0 || index > GetCount()) throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
        if (index == GetCount()) return Add();
        return Wrap(node_.insert_child_before(tag_, ItemNode(index)));
    }
    void Delete(int index) override { node_.remove_child(ItemNode(index)); }
    int Remove(const std::shared_ptr<Item>& item) override {
        auto* impl = dynamic_cast<Impl*>(item.get());
        if (!impl) return -1;
        int i = 0;
        for (pugi::xml_node c = node_.child(tag_); c; c = c.next_sibling(tag_), ++i) {
            if (c == impl->Node()) {
                node_.remove_child(c);
                return i;
            }
        }
        return -1;
    }
    void Clear() override {
        while (pugi::xml_node c = node_.child(tag_)) node_.remove_child(c);
    }

private:
    pugi::xml_node ItemNode(int index) const {
        int i = 0;
        if (index >= 0)
            for (pugi::xml_node c = node_.child(tag_); c; c = c.next_sibling(tag_), ++i)
                if (i == index) return c;
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    }
    // After the last item of the tag, so a list in the middle of its parent
    // (the displays under the root) stays together.
    pugi::xml_node AppendItem() {
        pugi::xml_node last;
        for (pugi::xml_node c = node_.child(tag_); c; c = c.next_sibling(tag_)) last = c;
        return last ? node_.insert_child_after(tag_, last) : node_.append_child(tag_);
    }
    std::shared_ptr<Item> Wrap(pugi::xml_node n) const { return std::make_shared<Impl>(doc_, n); }

    const char* tag_;
};

class TXMLRectType : public IXMLRectType, public PlateNodeBase {
public:
    using Interface = IXMLRectType;
    using PlateNodeBase::PlateNodeBase;
    std::string GetContent() const override { return Attr("content"); }
    void SetContent(const std::string& v) override { SetAttr("content", v); }
};

class TXMLRectActionType : public IXMLRectActionType, public PlateNodeBase {
public:
    using Interface = IXMLRectActionType;
    using PlateNodeBase::PlateNodeBase;
    std::string GetType() const override { return Attr("type"); }
    std::string GetAction() const override { return Attr("action"); }
    std::string GetContent() const override { return Attr("content"); }
    void SetType(const std::string& v) override { SetAttr("type", v); }
    void SetAction(const std::string& v) override { SetAttr("action", v); }
    void SetContent(const std::string& v) override { SetAttr("content", v); }
};

using TXMLRectActionsType = PlateCollection<IXMLRectActionsType, TXMLRectActionType>;

class TXMLRectDefType : public IXMLRectDefType, public PlateNodeBase {
public:
    using Interface = IXMLRectDefType;
    using PlateNodeBase::PlateNodeBase;
    std::string GetName() const override { return Attr("name"); }
    std::string GetComment() const override { return Attr("comment"); }
    std::shared_ptr<IXMLRectType> GetRect() override { return std::make_shared<TXMLRectType>(doc_, Child("Rect")); }
    std::shared_ptr<IXMLRectActionsType> GetRectActions() override {
        return std::make_shared<TXMLRectActionsType>(doc_, Child("RectActions"), "RectAction");
    }
    void SetName(const std::string& v) override { SetAttr("name", v); }
    void SetComment(const std::string& v) override { SetAttr("comment", v); }
};

using TXMLRectDefsType = PlateCollection<IXMLRectDefsType, TXMLRectDefType>;

class TXMLPlateDefType : public IXMLPlateDefType, public PlateNodeBase {
public:
    using Interface = IXMLPlateDefType;
    using PlateNodeBase::PlateNodeBase;
    std::string GetName() const override { return Attr("name"); }
    std::string GetComment() const override { return Attr("comment"); }
    std::string GetType() const override { return Attr("type"); }
    std::string GetDrawArea() const override { return Attr("drawArea"); }
    int GetAlphaX() const override { return IntAttr("alphaX"); }
    int GetAlphaY() const override { return IntAttr("alphaY"); }
    std::string GetContent() const override { return Attr("content"); }
    void SetName(const std::string& v) override { SetAttr("name", v); }
    void SetComment(const std::string& v) override { SetAttr("comment", v); }
    void SetType(const std::string& v) override { SetAttr("type", v); }
    void SetDrawArea(const std::string& v) override { SetAttr("drawArea", v); }
    void SetAlphaX(int v) override { SetAttr("alphaX", std::to_string(v)); }
    void SetAlphaY(int v) override { SetAttr("alphaY", std::to_string(v)); }
    void SetContent(const std::string& v) override { SetAttr("content", v); }
};

using TXMLPlateDefsType = PlateCollection<IXMLPlateDefsType, TXMLPlateDefType>;

class TXMLPlateType : public IXMLPlateType, public PlateNodeBase {
public:
    using Interface = IXMLPlateType;
    using PlateNodeBase::PlateNodeBase;
    std::string GetName() const override { return Attr("name"); }
    std::string GetRects() const override { return Attr("rects"); }
    void SetName(const std::string& v) override { SetAttr("name", v); }
    void SetRects(const std::string& v) override { SetAttr("rects", v); }
};

using TXMLPlatesType = PlateCollection<IXMLPlatesType, TXMLPlateType>;

class TXMLDisplayType : public IXMLDisplayType, public PlateNodeBase {
public:
    using Interface = IXMLDisplayType;
    using PlateNodeBase::PlateNodeBase;
    std::string GetName() const override { return Attr("name"); }
    std::string GetComment() const override { return Attr("comment"); }
    std::string GetType() const override { return Attr("type"); }
    std::string GetBkColor() const override { return Attr("bkColor"); }
    std::string GetWidth() const override { return Attr("width"); }
    std::string GetHeight() const override { return Attr("height"); }
    std::string GetAutoSwitch() const override { return Attr("autoSwitch"); }
    std::string GetSwitchInterval() const override { return Attr("switchInterval"); }
    std::string GetAnimation() const override { return Attr("animation"); }
    std::string GetBkImage() const override { return Attr("bkImage"); }
    std::shared_ptr<IXMLPlatesType> GetPlates() override {
        return std::make_shared<TXMLPlatesType>(doc_, Child("Plates"), "Plate");
    }
    void SetName(const std::string& v) override { SetAttr("name", v); }
    void SetComment(const std::string& v) override { SetAttr("comment", v); }
    void SetType(const std::string& v) override { SetAttr("type", v); }
    void SetBkColor(const std::string& v) override { SetAttr("bkColor", v); }
    void SetWidth(const std::string& v) override { SetAttr("width", v); }
    void SetHeight(const std::string& v) override { SetAttr("height", v); }
    void SetAutoSwitch(const std::string& v) override { SetAttr("autoSwitch", v); }
    void SetSwitchInterval(const std::string& v) override { SetAttr("switchInterval", v); }
    void SetAnimation(const std::string& v) override { SetAttr("animation", v); }
    void SetBkImage(const std::string& v) override { SetAttr("bkImage", v); }
};

using TXMLDisplayTypeList = PlateCollection<IXMLDisplayTypeList, TXMLDisplayType>;

class TXMLUpgradeConfigType : public IXMLUpgradeConfigType, public PlateNodeBase {
public:
    TXMLUpgradeConfigType(PlateDocPtr doc, pugi::xml_node node)
        : PlateNodeBase(doc, node), display_(std::make_shared<TXMLDisplayTypeList>(doc, node, "Display")) {}
    std::string GetVersion() const override { return Attr("version"); }
    std::shared_ptr<IXMLRectDefsType> GetRectDefs() override {
        return std::make_shared<TXMLRectDefsType>(doc_, Child("RectDefs"), "RectDef");
    }
    std::shared_ptr<IXMLPlateDefsType> GetPlateDefs() override {
        return std::make_shared<TXMLPlateDefsType>(doc_, Child("PlateDefs"), "PlateDef");
    }
    std::shared_ptr<IXMLDisplayTypeList> GetDisplay() override { return display_; }
    void SetVersion(const std::string& v) override { SetAttr("version", v); }
    const PlateDocPtr& Document() const { return doc_; }

private:
    std::shared_ptr<TXMLDisplayTypeList> display_;
};

// The encoding named by the XML declaration at the start of the bytes.
bool PlateDeclaresGbk(const std::string& bytes) {
    if (bytes.compare(0, 5, "<?xml") != 0) return false;
    const size_t end = bytes.find("?>");
    if (end == std::string::npos) return false;
    const std::string decl = winsys::AsciiUpper(bytes.substr(0, end));
    const size_t enc = decl.find("ENCODING");
    if (enc == std::string::npos) return false;
    const size_t q = decl.find_first_of("\"'", enc);
    if (q == std::string::npos) return false;
    const size_t q2 = decl.find(decl[q], q + 1);
    const std::string name = decl.substr(q + 1, q2 == std::string::npos ? std::string::npos : q2 - q - 1);
    return name == "GBK" || name == "GB2312" || name == "GB18030" || name == "CP936";
}

}  // namespace

std::shared_ptr<IXMLUpgradeConfigType> LoadUpgradeConfig(const std::string& fileName) {
    std::string bytes;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(fileName), bytes))
        throw std::runtime_error("无法读取文件: " + fileName);
    auto doc = std::make_shared<PlateDocument>();
    doc->gbk = PlateDeclaresGbk(bytes);
    if (doc->gbk) bytes = winsys::GbkToUtf8(bytes);
    const unsigned opts = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                          pugi::parse_doctype;
    pugi::xml_parse_result r = doc->doc.load_buffer(bytes.data(), bytes.size(), opts, pugi::encoding_utf8);
    if (!r)
        throw std::runtime_error(std::string(r.description()) + " at offset " + std::to_string(r.offset) + ": " +
                                 fileName);
    pugi::xml_node root = doc->doc.document_element();
    if (!root || std::string(root.name()) != "UpgradeConfig")
        throw std::runtime_error("document element is not UpgradeConfig: " + fileName);
    return std::make_shared<TXMLUpgradeConfigType>(doc, root);
}

void SaveUpgradeConfig(const std::string& fileName, const std::shared_ptr<IXMLUpgradeConfigType>& config) {
    auto* impl = dynamic_cast<TXMLUpgradeConfigType*>(config.get());
    if (!impl) throw std::runtime_error("not an upgrade plate configuration");
    std::ostringstream out;
    impl->Document()->doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string bytes = out.str();
    if (impl->Document()->gbk) bytes = winsys::Utf8ToGbk(bytes);
    if (!winsys::WriteFileAtomic(winsys::ToNativePath(fileName), bytes))
        throw std::runtime_error("无法写入文件: " + fileName);
}

}  // namespace harrowport
