// The portal's small view-model classes shared by the shell and the module
// library: the counted-object bases, a colour, a picture state, a four-state
// picture, a font and the execution properties of a menu entry.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "contracts/portal/view_model_intf.h"

namespace portal {

// QueryInterface over a fixed list of interfaces of self (IInterface always).
template <class... Intfs, class Self>
int32_t QueryIntfOf(Self* self, std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = nullptr;
    bool found = false;
    auto tryOne = [&](auto* typed, const char* guid) {
        if (!found && svc::SameGuid(iid, guid)) {
            *out = typed;
            found = true;
        }
    };
    (tryOne(static_cast<Intfs*>(self), Intfs::kIID), ...);
    tryOne(static_cast<svc::IInterface*>(self), svc::IInterface::kIID);
    if (!found) return svc::E_NOINTERFACE_;
    self->AddRef();
    return svc::S_OK_;
}

// A counted object whose last release does not free it: the object that
// holds it creates and frees it, so references taken by callers are harmless
// but must not outlive the owner.
class TCustomInfObject : public virtual svc::IInterface {
public:
    TCustomInfObject() = default;
    TCustomInfObject(const TCustomInfObject&) = delete;
    TCustomInfObject& operator=(const TCustomInfObject&) = delete;
    virtual ~TCustomInfObject() = default;
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override { return --count_; }
    int32_t RefCount() const { return count_.load(); }

private:
    std::atomic<int32_t> count_{0};
};

// A counted object freed by its last release.
class TCustomInfExObject : public virtual svc::IInterface {
public:
    TCustomInfExObject() = default;
    TCustomInfExObject(const TCustomInfExObject&) = delete;
    TCustomInfExObject& operator=(const TCustomInfExObject&) = delete;
    virtual ~TCustomInfExObject() = default;
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }

private:
    std::atomic<int32_t> count_{0};
};

class TBaseColorModel : public TCustomInfObject, public IColorModel {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override { return QueryIntfOf<IColorModel>(this, iid, out); }
    int32_t GetColor() override { return color_; }
    int32_t GetGradientColorStart() override { return start_; }
    int32_t GetGradientColorEnd() override { return end_; }
    void SetColor(int32_t v) override { color_ = v; }
    void SetGradientColorStart(int32_t v) override { start_ = v; }
    void SetGradientColorEnd(int32_t v) override { end_ = v; }
    // Copies the three colours; null does nothing.
    void Assign(IColorModel* source);

private:
    int32_t color_ = 0, start_ = 0, end_ = 0;
};

class TBaseImageProperty : public TCustomInfObject, public IImageProperty {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override { return QueryIntfOf<IImageProperty>(this, iid, out); }
    int32_t GetHeight() override { return height_; }
    std::string GetImageFile() override { return file_; }
    int32_t GetStateColor() override { return color_; }
    bool GetStretch() override { return stretch_; }
    bool GetTile() override { return tile_; }
    bool GetTransparent() override { return transparent_; }
    bool GetVisible() override { return visible_; }
    int32_t GetWidth() override { return width_; }
    void SetHeight(int32_t v) override { height_ = v; }
    void SetImageFile(const std::string& v) override { file_ = v; }
    void SetStateColor(int32_t v) override { color_ = v; }
    void SetStretch(bool v) override { stretch_ = v; }
    void SetTile(bool v) override { tile_ = v; }
    void SetTransparent(bool v) override { transparent_ = v; }
    void SetVisible(bool v) override { visible_ = v; }
    void SetWidth(int32_t v) override { width_ = v; }
    int32_t GetLeftMargin() override { return left_; }
    void SetLeftMargin(int32_t v) override { left_ = v; }
    int32_t GetTopMargin() override { return top_; }
    void SetTopMargin(int32_t v) override { top_ = v; }
    int32_t GetRightMargin() override { return right_; }
    void SetRightMargin(int32_t v) override { right_ = v; }
    int32_t GetBottomMargin() override { return bottom_; }
    void SetBottomMargin(int32_t v) override { bottom_ = v; }
    // Copies file, size, the four flags and the margins; not the colour.
    void Assign(IImageProperty* source);

private:
    std::string file_;
    int32_t width_ = 0, height_ = 0, color_ = 0;
    bool stretch_ = false, tile_ = false, transparent_ = false, visible_ = false;
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

// Owns its four states, created and freed with it.
class TBaseImageModel : public TCustomInfObject, public IImageModel {
public:
    TBaseImageModel();
    int32_t QueryInterface(std::string_view iid, void** out) override { return QueryIntfOf<IImageModel>(this, iid, out); }
    svc::Ref<IImageProperty> GetDisable() override { return disable_.get(); }
    svc::Ref<IImageProperty> GetFocus() override { return focus_.get(); }
    svc::Ref<IImageProperty> GetNormal() override { return normal_.get(); }
    svc::Ref<IImageProperty> GetSelected() override { return selected_.get(); }
    uint8_t GetHAlign() override { return halign_; }
    uint8_t GetVAlign() override { return valign_; }
    void SetHAlign(uint8_t v) override { halign_ = v; }
    void SetVAlign(uint8_t v) override { valign_ = v; }
    // Each state from the same state of the source; not the alignments.
    void Assign(IImageModel* source);
    // File, size, stretch, tile, visible and transparent into one state.
    void CopyNormal(IImageProperty* source) { CopyState(*normal_, source); }
    void CopySelected(IImageProperty* source) { CopyState(*selected_, source); }
    void CopyDisable(IImageProperty* source) { CopyState(*disable_, source); }
    void CopyFocus(IImageProperty* source) { CopyState(*focus_, source); }

private:
    static void CopyState(TBaseImageProperty& to, IImageProperty* source);
    std::unique_ptr<TBaseImageProperty> normal_, selected_, disable_, focus_;
    uint8_t halign_ = 0, valign_ = 0;
};

class TBaseFontModel : public TCustomInfObject, public IFont {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override { return QueryIntfOf<IFont>(this, iid, out); }
    bool GetBold() override { return bold_; }
    int32_t GetColor() override { return color_; }
    bool GetItalic() override { return italic_; }
    std::string GetName() override { return name_; }
    int32_t GetSize() override { return size_; }
    bool GetUnderline() override { return underline_; }
    void SetBold(bool v) override { bold_ = v; }
    void SetColor(int32_t v) override { color_ = v; }
    void SetItalic(bool v) override { italic_ = v; }
    void SetName(const std::string& v) override { name_ = v; }
    void SetSize(int32_t v) override { size_ = v; }
    void SetUnderline(bool v) override { underline_ = v; }
    void Assign(IFont* source);

private:
    std::string name_;
    int32_t size_ = 0, color_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
};

class TExecPropModel : public TCustomInfObject, public IExecPropModel {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override { return QueryIntfOf<IExecPropModel>(this, iid, out); }
    uint8_t GetAppType() override { return appType_; }
    std::string GetAppCode() override { return appCode_; }
    std::string GetExecCode() override { return execCode_; }
    uint8_t GetExecMode() override { return execMode_; }
    std::string GetParams() override { return params_; }
    uint8_t GetEventType() override { return eventType_; }
    void SetAppType(uint8_t v) override { appType_ = v; }
    void SetAppCode(const std::string& v) override { appCode_ = v; }
    void SetExecMode(uint8_t v) override { execMode_ = v; }
    void SetParams(const std::string& v) override { params_ = v; }
    void SetEventType(uint8_t v) override { eventType_ = v; }
    void SetExecCode(const std::string& v) override { execCode_ = v; }
    // Copies the six values, not the owner; null does nothing.
    void Assign(IExecPropModel* source);
    // The menu node or menu item this belongs to (not owned).
    void* Owner() const { return owner_; }
    void SetOwner(void* owner) { owner_ = owner; }

private:
    uint8_t appType_ = 0, execMode_ = 0, eventType_ = 0;
    std::string appCode_, execCode_, params_;
    void* owner_ = nullptr;
};

}  // namespace portal
