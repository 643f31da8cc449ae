// The frame manager of the edit dialogs.
#include "subapp/views/framework/frame_manager.h"

#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

TFrameManager::TFrameManager(QWidget* hostControl) : host_(hostControl) {}

TFrameManager::~TFrameManager() { delete frame_.data(); }

QWidget* TFrameManager::HostForm() const { return host_ ? host_->window() : nullptr; }

void TFrameManager::Init(int editMode, const std::string& itemCaption) {
    svcbase::MethodTrace trace("TFrameManager.Init");
    editMode_ = editMode;
    itemCaption_ = itemCaption;
}

void TFrameManager::AssignData(svc::IBusinessObject* data) {
    data_ = data;
    if (frame_) {
        frame_->Data = data_;
        frame_->AfterDataAssign();
    }
}

bool TFrameManager::ShowFrame(const std::string& id) {
    svcbase::MethodTrace trace("TFrameManager.ShowFrame");
    lastError_.clear();
    if (id == currentId_ && frame_) return true;
    try {
        std::string region;
        if (ServicesRunning())
            if (auto modes = svcbase::GetReportFillModeManager()) region = modes->GetCurrentKey();
        TFrameClass cls = nullptr;
        if (FindFrameClass(id, cls, region) != 0 || !cls) throw std::runtime_error("窗体ID[" + id + "]未注册！");
        delete frame_.data();
        frame_ = cls->create(nullptr);
        frame_->Data = data_;
        frame_->AfterDataAssign();
        frame_->Init(editMode_, itemCaption_);
        frame_->OnDataChange = [this](QWidget* sender) {
            if (OnDataChange) OnDataChange(sender);
        };
        AutoSetFormSize();
        hints_.ExchangeControls(id, frame_, true);
        if (QWidget* form = HostForm()) hints_.ExchangeControls(id, form, true);
        if (QWidget* form = HostForm()) uiInit_.InitHostForm(form);
        uiInit_.InitFrame(frame_);
        frame_->SetFrameParent(host_);
        if (host_) {
            if (!host_->layout()) {
                auto* layout = new QVBoxLayout(host_);
                layout->setContentsMargins(0, 0, 0, 0);
            }
            host_->layout()->addWidget(frame_);
        }
        currentId_ = id;
        frame_->SetAutoSizeEvent([this] { AutoSetFormSize(); });
        return true;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        trace.Fail(lastError_);
        return false;
    }
}

void TFrameManager::AutoSetFormSize() {
    svcbase::MethodTrace trace("TFrameManager.AutoSetFormSize");
    QWidget* form = HostForm();
    if (!form || !frame_ || !host_) return;
    const int h = frame_->GetFrameHeight() + form->height() - host_->height() + 5;
    const int w = frame_->GetFrameWidth() + form->width() - host_->width() + 5;
    form->resize(w, h);
}

void TFrameManager::SetDataToView() {
    try {
        if (frame_) frame_->SetDataToView();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrameManager.SetDataToView]") + e.what());
    }
}

void TFrameManager::SetViewToData() {
    try {
        if (frame_) frame_->SetViewToData();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFrameManager.SetViewToData]") + e.what());
    }
}

void TFrameManager::SetReadOnly() {
    if (frame_) frame_->SetReadOnly();
}

QString TFrameManager::GetFrameString() { return frame_ ? frame_->GetFrameString() : QString(); }

void TFrameManager::SetFocusByPropName(const std::string& propName) {
    if (frame_) frame_->SetFocusByPropName(propName);
}

}  // namespace viewfw
