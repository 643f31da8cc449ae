// Frame controller: settings pushed by property name.
#include "portal/kit/plova_frame_controller.h"

#include <QMetaProperty>
#include <QVariant>
#include <algorithm>

namespace kit {

// Each setting travels one path: a setter stores the field and calls ApplyToControls with that
// setting's code, ApplyToControl turns the code into a property name, and Push writes the value
// through Qt's meta-object. Code scAll sends the whole set, as on attaching. BeginUpdate and
// EndUpdate hold the pushes back by a counter, and the closing EndUpdate sends everything once.
TPlovaFrameController::TPlovaFrameController(QObject* owner) : QObject(owner) {}

TPlovaFrameController::~TPlovaFrameController() = default;

// Null and already attached objects are ignored. The first push goes straight to ApplyToControl,
// so a new control gets its settings even inside an open batch.
void TPlovaFrameController::AttachControl(QObject* control) {
    if (!control) return;
    for (auto& c : controls_)
        if (c == control) return;
    controls_.emplace_back(control);
    ApplyToControl(control, scAll);
}

// Also sweeps out entries whose object has been destroyed, so a null argument does just that
// clean-up.
void TPlovaFrameController::DetachControl(QObject* control) {
    controls_.erase(std::remove_if(controls_.begin(), controls_.end(),
                                   [&](const QPointer<QObject>& c) { return c.isNull() || c == control; }),
                    controls_.end());
}

void TPlovaFrameController::EndUpdate() {
    // After two BeginUpdate calls the first EndUpdate leaves 1 and pushes nothing; the second
    // reaches 0 and pushes. Resetting to 0 keeps a surplus call from making the count negative,
    // which would let a later batch push too early.
    if (--updateCount_ <= 0) {
        updateCount_ = 0;
        ApplyToControls(scAll);
    }
}

void TPlovaFrameController::ApplyToControls(uint8_t setting) {
    if (updateCount_ > 0 || controls_.empty()) return;
    // Setting a property can run control code that attaches or detaches, which would invalidate
    // iterators into controls_. The copied QPointers still turn null if a control dies during the
    // loop.
    auto copy = controls_;
    for (auto& c : copy)
        if (c) ApplyToControl(c, setting);
}

// Without the lookup, setProperty would create a dynamic property on a control that lacks the
// name.
void TPlovaFrameController::Push(QObject* c, const char* name, const QVariant& v) {
    // Only a property the control itself publishes receives the setting.
    if (c->metaObject()->indexOfProperty(name) < 0) return;
    c->setProperty(name, v);
}

void TPlovaFrameController::ApplyToControl(QObject* c, uint8_t s) {
    if (!c || !c->isWidgetType()) return;
    if (s == scAll || s == scParentColor) Push(c, "ParentColor", parentColor_);
    // A full push leaves Color out while the parent's colour is in force; an explicit scColor
    // sends it regardless.
    if ((s == scAll && !parentColor_) || s == scColor) Push(c, "Color", uint(color_));
    if (s == scAll || s == scDisabledColor) Push(c, "DisabledColor", uint(disabledColor_));
    if (s == scAll || s == scFocusColor) Push(c, "FocusColor", uint(focusColor_));
    if (s == scAll || s == scFlatButtonColor) Push(c, "FlatButtonColor", uint(flatButtonColor_));
    if (s == scAll || s == scFlatButtons) Push(c, "FlatButtons", flatButtons_);
    if (s == scAll || s == scFrameColor) Push(c, "FrameColor", uint(frameColor_));
    if (s == scAll || s == scFrameHotColor) Push(c, "FrameHotColor", uint(frameHotColor_));
    if (s == scAll || s == scFrameHotTrack) Push(c, "FrameHotTrack", frameHotTrack_);
    if (s == scAll || s == scFrameHotStyle) Push(c, "FrameHotStyle", int(frameHotStyle_));
    if (s == scAll || s == scFrameSides) Push(c, "FrameSides", int(frameSides_));
    if (s == scAll || s == scFrameStyle) Push(c, "FrameStyle", int(frameStyle_));
    if (s == scAll || s == scFrameVisible) Push(c, "FrameVisible", frameVisible_);
    if (s == scAll || s == scFramingPreference) Push(c, "FramingPreference", int(framingPreference_));
}

void TPlovaFrameController::SetColor(TColor v) {
    if (v == color_) return;
    // The focus colour follows the base colour as long as the two are equal, so the comparison
    // must come before color_ is overwritten.
    if (color_ == focusColor_) focusColor_ = v;
    color_ = v;
    parentColor_ = false;
    ApplyToControls(scColor);
}

void TPlovaFrameController::SetParentColor(bool v) {
    if (v == parentColor_) return;
    parentColor_ = v;
    ApplyToControls(scParentColor);
    // Full pushes withheld Color while parentColor_ was on, so it is sent now.
    if (!v) ApplyToControls(scColor);
}

void TPlovaFrameController::SetFrameHotTrack(bool v) {
    if (v == frameHotTrack_) return;
    frameHotTrack_ = v;
    if (v) {
        SetFrameVisible(true);
        if (!loading_) frameSides_ = kAllSides;
    }
    ApplyToControls(scFrameHotTrack);
}

void TPlovaFrameController::SetRegIniFile(TPlovaRegIniFile* v) {
    if (regIniFile_ == v) return;
    regIniFile_ = v;   // QPointer forgets it when it is freed
}

void TPlovaFrameController::Assign(const TPlovaFrameController& src) {
    BeginUpdate();
    // Fields are copied directly because setters such as SetColor would alter other fields.
    // Attached controls and regIniFile_ stay as they are.
    color_ = src.color_;
    disabledColor_ = src.disabledColor_;
    flatButtonColor_ = src.flatButtonColor_;
    flatButtons_ = src.flatButtons_;
    focusColor_ = src.focusColor_;
    frameColor_ = src.frameColor_;
    frameHotColor_ = src.frameHotColor_;
    frameHotStyle_ = src.frameHotStyle_;
    frameHotTrack_ = src.frameHotTrack_;
    frameSides_ = src.frameSides_;
    frameStyle_ = src.frameStyle_;
    frameVisible_ = src.frameVisible_;
    framingPreference_ = src.framingPreference_;
    parentColor_ = src.parentColor_;
    EndUpdate();
}

void TPlovaFrameController::ReadLegacyValue(const std::string& name, const std::string& value) {
    // The index is cast to TFrameStyle, so the order must match that enum: "fsLowered" at index 4
    // becomes TFrameStyle(4).
    static const char* kStyles[] = {"fsNone",     "fsFlat",   "fsGroove", "fsBump",  "fsLowered",  "fsButtonDown",
                                    "fsRaised",   "fsButtonUp", "fsStatus", "fsPopup", "fsFlatBold"};
    if (name == "FrameFlat") {
        bool on = value == "True" || value == "1";
        SetFrameHotTrack(on);
        if (on) {
            SetFrameStyle(fsStatus);
            SetFrameHotStyle(fsLowered);
        }
    } else if (name == "FrameFocusStyle") {
        for (int i = 0; i < 11; ++i)
            if (value == kStyles[i]) SetFrameHotStyle(TFrameStyle(i));
    }
    // "FrameFlatStyle" is read and discarded.
}

}  // namespace kit
