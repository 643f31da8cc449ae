// Frame controller: one set of colour and frame settings pushed to every
// attached control by the names of the control's own properties (a control
// receives only the settings it has a property for); and the settings
// location component, which only names an INI file or registry key.
#pragma once
#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

#include "portal/kit/plova_common.h"

namespace kit {

// Holds the settings with their defaults and the codes that name them when they are pushed. Most
// setters go through SetAndPush, which compares, stores and then pushes one code; the setters for
// colour, parent colour and hot tracking have side effects and are written out separately. The
// location component is a passive record with a change flag, and the controller merely keeps a
// reference to it.
enum TFramingPreference { fpCustomFraming, fpXPThemes };
enum TPlovaPathType { ptIniFile, ptRegistry };
enum TPlovaRegKey {
    hkeyClassesRoot, hkeyCurrentUser, hkeyLocalMachine, hkeyUsers, hkeyPerformanceData, hkeyCurrentConfig,
    hkeyDynData
};
// The values are single bits, so rights can be combined in the uint16_t. keyAllAccess is a bit of
// its own, not the union of the others: 512 & keyQueryValue is 0, so a test for one right must
// check keyAllAccess as well.
enum TPlovaRegAccessKey : uint16_t {
    keyQueryValue = 1, keySetValue = 2, keyCreateSubKey = 4, keyEnumerateSubKeys = 8, keyNotify = 16,
    keyCreateLink = 32, keyRead = 64, keyWrite = 128, keyExecute = 256, keyAllAccess = 512
};

// Opens no file or key itself. One flag covers all four values, so a reader learns that something
// changed but not which value.
class TPlovaRegIniFile : public QObject {
    Q_OBJECT
public:
    explicit TPlovaRegIniFile(QObject* owner = nullptr) : QObject(owner) {}
    const std::string& Path() const { return path_; }
    // The comma puts both assignments under the if, so setting an equal value leaves changed_
    // alone.
    void SetPath(const std::string& v) { if (v != path_) path_ = v, changed_ = true; }
    TPlovaPathType PathType() const { return pathType_; }
    void SetPathType(TPlovaPathType v) { if (v != pathType_) pathType_ = v, changed_ = true; }
    TPlovaRegKey RegKey() const { return regKey_; }
    void SetRegKey(TPlovaRegKey v) { if (v != regKey_) regKey_ = v, changed_ = true; }
    uint16_t RegAccess() const { return regAccess_; }
    void SetRegAccess(uint16_t v) { if (v != regAccess_) regAccess_ = v, changed_ = true; }
    bool Changed() const { return changed_; }
    void ClearChanged() { changed_ = false; }

private:
    std::string path_;
    TPlovaPathType pathType_ = ptIniFile;
    TPlovaRegKey regKey_ = hkeyCurrentUser;
    uint16_t regAccess_ = keyAllAccess;
    // Starts true, so a new object counts as changed until ClearChanged is called.
    bool changed_ = true;
};

// Does not own the attached controls: they are held by QPointer and may be destroyed before or
// after the controller.
class TPlovaFrameController : public QObject {
    Q_OBJECT
public:
    // Consecutive numbers compared for equality, not bit flags. Combining them picks a wrong
    // setting: scColor | scFocusColor is 1 | 2 = 3, which is scDisabledColor.
    enum Setting : uint8_t {
        scAll, scColor, scFocusColor, scDisabledColor, scParentColor, scFlatButtonColor, scFlatButtons,
        scFrameColor, scFrameHotColor, scFrameHotTrack, scFrameHotStyle, scFrameSides, scFrameStyle,
        scFrameVisible, scFramingPreference
    };

    explicit TPlovaFrameController(QObject* owner = nullptr);
    ~TPlovaFrameController() override;

    void AttachControl(QObject* control);
    void DetachControl(QObject* control);
    // Destroyed controls are still counted until the next DetachControl removes their entries.
    int AttachedCount() const { return int(controls_.size()); }
    // Calls nest, and each needs its own EndUpdate.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    virtual void ApplyToControls(uint8_t setting);
    virtual void ApplyToControl(QObject* control, uint8_t setting);
    // If a batch is open, this push is held back and the closing EndUpdate delivers it.
    void Loaded() { loading_ = false; ApplyToControls(scAll); }
    // Loading does not suppress pushes; it just stops SetFrameHotTrack from resetting the frame
    // sides to kAllSides.
    void SetLoading(bool v) { loading_ = v; }
    void Assign(const TPlovaFrameController& src);
    // Form data of older versions: "FrameFlat", "FrameFocusStyle", "FrameFlatStyle".
    void ReadLegacyValue(const std::string& name, const std::string& value);

    TColor Color() const { return color_; }
    void SetColor(TColor v);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    TColor DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(TColor v) { SetAndPush(disabledColor_, v, scDisabledColor); }
    TColor FlatButtonColor() const { return flatButtonColor_; }
    void SetFlatButtonColor(TColor v) { SetAndPush(flatButtonColor_, v, scFlatButtonColor); }
    bool FlatButtons() const { return flatButtons_; }
    void SetFlatButtons(bool v) { SetAndPush(flatButtons_, v, scFlatButtons); }
    TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(TColor v) { SetAndPush(focusColor_, v, scFocusColor); }
    TColor FrameColor() const { return frameColor_; }
    void SetFrameColor(TColor v) { SetAndPush(frameColor_, v, scFrameColor); }
    TColor FrameHotColor() const { return frameHotColor_; }
    void SetFrameHotColor(TColor v) { SetAndPush(frameHotColor_, v, scFrameHotColor); }
    TFrameStyle FrameHotStyle() const { return frameHotStyle_; }
    void SetFrameHotStyle(TFrameStyle v) { SetAndPush(frameHotStyle_, v, scFrameHotStyle); }
    bool FrameHotTrack() const { return frameHotTrack_; }
    void SetFrameHotTrack(bool v);
    TSides FrameSides() const { return frameSides_; }
    void SetFrameSides(TSides v) { SetAndPush(frameSides_, v, scFrameSides); }
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle v) { SetAndPush(frameStyle_, v, scFrameStyle); }
    bool FrameVisible() const { return frameVisible_; }
    void SetFrameVisible(bool v) { SetAndPush(frameVisible_, v, scFrameVisible); }
    TFramingPreference FramingPreference() const { return framingPreference_; }
    void SetFramingPreference(TFramingPreference v) { SetAndPush(framingPreference_, v, scFramingPreference); }
    // Becomes null once the component is destroyed, so test the result before use.
    TPlovaRegIniFile* RegIniFile() const { return regIniFile_; }
    void SetRegIniFile(TPlovaRegIniFile* v);

private:
    // The field must be stored before the push, because ApplyToControl reads the value back from
    // the fields. An equal value causes no push.
    template <class T>
    void SetAndPush(T& field, T v, uint8_t code) {
        if (field == v) return;
        field = v;
        ApplyToControls(code);
    }
    void Push(QObject* c, const char* name, const QVariant& v);

    std::vector<QPointer<QObject>> controls_;
    int updateCount_ = 0;
    bool loading_ = false;
    // color_ and focusColor_ start out equal, so the focus colour follows SetColor until it is
    // given a value of its own.
    TColor color_ = vcl::clWindow, disabledColor_ = vcl::clBtnFace, flatButtonColor_ = vcl::clBtnFace;
    bool flatButtons_ = true;
    TColor focusColor_ = vcl::clWindow, frameColor_ = vcl::clBtnShadow, frameHotColor_ = vcl::clBtnShadow;
    TFrameStyle frameHotStyle_ = fsFlatBold;
    bool frameHotTrack_ = false;
    TSides frameSides_ = kAllSides;
    TFrameStyle frameStyle_ = fsFlat;
    bool frameVisible_ = false;
    TFramingPreference framingPreference_ = fpXPThemes;
    bool parentColor_ = false;
    QPointer<TPlovaRegIniFile> regIniFile_;
};

}  // namespace kit
