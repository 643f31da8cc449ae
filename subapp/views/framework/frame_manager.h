// TFrameManager: puts the registered frame of an identifier (and of the
// report fill mode's region) into a host panel of a dialog, hands it the
// business object, sizes the dialog to it and gives its labels their
// field hints.
#pragma once
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "contracts/services/business_object.h"
#include "subapp/views/framework/field_hint.h"
#include "subapp/views/framework/frame_base.h"

namespace viewfw {

class TFrameManager {
public:
    explicit TFrameManager(QWidget* hostControl);
    ~TFrameManager();
    TFrameManager(const TFrameManager&) = delete;
    TFrameManager& operator=(const TFrameManager&) = delete;

    // Mode and caption for the next ShowFrame.
    void Init(int editMode, const std::string& itemCaption);
    void AssignData(svc::IBusinessObject* data);
    // Shows the frame of the identifier in place of the previous one (the
    // same identifier again changes nothing). Failures are logged and leave
    // the manager as far as it got; false with LastError then.
    bool ShowFrame(const std::string& id);
    void SetDataToView();
    void SetViewToData();
    void SetReadOnly();
    QString GetFrameString();
    void SetFocusByPropName(const std::string& propName);
    // Sizes the host form to the frame.
    void AutoSetFormSize();

    TFrameBase* CurrentFrame() const { return frame_; }
    const std::string& CurrentFrameId() const { return currentId_; }
    const std::string& LastError() const { return lastError_; }
    std::function<void(QWidget* sender)> OnDataChange;

private:
    QWidget* HostForm() const;

    QPointer<QWidget> host_;
    QPointer<TFrameBase> frame_;
    svc::Ref<svc::IBusinessObject> data_;
    std::string currentId_, itemCaption_, lastError_;
    int editMode_ = kEditModeEdit;
    TGSDKDJHintMgr hints_;
    TUIInit uiInit_;
};

}  // namespace viewfw
