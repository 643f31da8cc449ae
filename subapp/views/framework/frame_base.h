// Edit frames bound to business objects. A frame (TFrameBase descendant)
// declares once which control shows which property of a business object
// (BindControls); the base writes the object into the controls, reads them
// back, reacts to every change and runs the frame's checks. Frames are
// registered under an identifier (an income item code such as "0101") and,
// for a region's own layout, a region key; TFrameManager (frame_manager.h)
// puts the right one into a dialog.
#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/services/business_object.h"

namespace viewfw {

class TFrameBase;
class TITSComboBox;

// A frame class as the registry knows it: its name and how to make one.
struct TFrameClassInfo {
    std::string className;
    std::function<TFrameBase*(QWidget* owner)> create;
};
using TFrameClass = const TFrameClassInfo*;

// Registers the class under id + region (texts joined, compared exactly).
// Nothing for an empty id; a key registered already keeps its first class
// (the refusal goes to the debug output).
void RegFrameClass(const std::string& id, TFrameClass frameClass, const std::string& region = {});
// 0 with the class of id + region, else of id alone; -1 when neither is
// registered (logged as "[FindFrameClass]FRAME类[...]的ID[...]未注册，请检查！").
int FindFrameClass(const std::string& id, TFrameClass& frameClass, const std::string& region = {});
// Empties the registry; a later registration starts a new one.
void ClearFrameClasses();

// Edit modes of Init.
inline constexpr int kEditModeAdd = 0;
inline constexpr int kEditModeEdit = 1;
inline constexpr int kEditModeBrowse = 2;

class TFrameBase : public QWidget {
    Q_OBJECT
public:
    // Makes a frame: constructs it, then runs the base's creation steps that
    // need the finished object (binding, skin, shared input method).
    template <class T, class... A>
    static T* Create(QWidget* owner, A&&... args) {
        T* f = new T(owner, std::forward<A>(args)...);
        f->AfterConstruction();
        return f;
    }

    ~TFrameBase() override;

    // The business object the frame shows.
    svc::Ref<svc::IBusinessObject> Data;
    int EditMode = kEditModeEdit;
    std::string ItemCaption;
    bool Editable() const { return editable_; }
    // A bound control's value changed (the control is the sender).
    std::function<void(QWidget* sender)> OnDataChange;

    // Virtual operations, in the original's slot order.
    virtual void ApplyStyle();
    virtual void BindControls() = 0;
    virtual void DoShowData(QWidget* exceptControl);
    virtual void SetChangedPropName(const std::string&) {}
    virtual void Hook1() {}
    virtual bool ProcessDataOnChange() { return true; }
    virtual void AfterShowData() {}
    virtual void ReadDataFromLumaskinEdit(QWidget* control);
    virtual void WriteDataToLumaskinEdit(QWidget* control);
    virtual void ReadDataFromITSComboBox(QWidget* control);
    virtual void WriteDataToITSComboBox(QWidget* control);
    virtual void ReadDataFromLabel(QWidget* control);
    virtual void WriteDataToLabel(QWidget* control);
    virtual void ReadDataFromDatePicker(QWidget* control);
    virtual void WriteDataToDatePicker(QWidget* control);
    virtual void WriteDataToDateEdit(QWidget* control);
    virtual void ReadDataFromDateEdit(QWidget* control);
    // -1 refused (propName the offending property, errorText shown), 1
    // accepted (a text is shown first), 4 accepted when the user confirms
    // the text; anything else accepted.
    virtual int DoVerify(std::string& propName, std::string& errorText) = 0;
    virtual void SetFocusToControl(QWidget* control);
    virtual void ReadDataFromCheckBox(QWidget* control);
    virtual void WriteDataToCheckBox(QWidget* control);
    virtual void ReadDataFromIntelligentSearch(QWidget* control);
    virtual void WriteDataToIntelligentSearch(QWidget* control);
    virtual void SetFrameParent(QWidget* parent);
    virtual void Init(int editMode, const std::string& itemCaption);
    virtual void SetDataToView();
    virtual void SetViewToData();
    virtual bool VerfiyData();
    // The frame's designed size (as made), which sizes its dialog.
    virtual int GetFrameHeight() { return designSize_.height(); }
    virtual int GetFrameWidth() { return designSize_.width(); }
    virtual QString GetFrameString();
    // Empties the bound controls (edits 0 or blank, lists on their first
    // item, dates today, boxes unticked, searches on their default text). No
    // dialog clears its frame this way today; kept with the frame's
    // operations, and a seam for tests.
    virtual void ClearControls();
    virtual void Hook2() {}
    virtual void AfterDataAssign() {}
    virtual void SetAutoSizeEvent(std::function<void()> method) { autoSize_ = std::move(method); }

    // The change handler the frames call from their controls' change events.
    void DoDataChangeEvent(QWidget* sender);
    void GetCurrentControlValue(QWidget* control);
    QWidget* GetDataControl(const std::string& propName) const;
    // The upper-cased property of a bound control; raises
    // std::runtime_error "获取属性出错：" + the control's name otherwise.
    std::string GetControlPropName(QWidget* control) const;
    void BindControl(const std::string& propName, QWidget* control);
    void UnbindAllControls() { bindings_.clear(); }
    QWidget* GetBoundControl(int index) const;
    int GetBoundControlCount() const { return static_cast<int>(bindings_.size()); }
    void SetReadOnly();
    void DisableComboBox(TITSComboBox* combo);
    void EnableComboBox(TITSComboBox* combo);
    void SetFocusByPropName(const std::string& propName);
    // Runs the auto-size callback the manager set (frames whose height
    // changes call it).
    void AutoSize() {
        if (autoSize_) autoSize_();
    }
    // True while the frame writes into its controls: change handlers of the
    // controls then have nothing to report.
    bool ChangesSuspended() const { return writing_ > 0; }

protected:
    explicit TFrameBase(QWidget* owner);
    // The creation steps of the base that need the finished frame.
    void AfterConstruction();

private:
    void RunRead(QWidget* control);
    void RunWrite(QWidget* control);

    std::vector<std::pair<std::string, QWidget*>> bindings_;
    bool editable_ = true;
    int writing_ = 0;
    QSize designSize_;
    std::function<void()> autoSize_;
};

// The class record of a frame class, for RegFrameClass.
template <class T>
TFrameClass FrameClassOf() {
    static const TFrameClassInfo info{T::staticMetaObject.className(),
                                      [](QWidget* owner) -> TFrameBase* { return TFrameBase::Create<T>(owner); }};
    return &info;
}

// The style initialiser of frames and their host forms: white grounds and
// the view font on labels, edits and combo boxes.
class TUIInit {
public:
    void InitComponents(QWidget* owner);
    void InitHostForm(QWidget* control);
    void InitFrame(QWidget* control);
};

}  // namespace viewfw
