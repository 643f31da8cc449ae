// Shared set-up of the cloud forms' tests: the message boxes answered and
// recorded, modal dialogs driven from a timer, a scratch installation for
// the configuration files, and pictures under the scratch folder (and
// $CORVANE_SNAPSHOT_DIR).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/window.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"

namespace cloudformstest {

class CloudFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        // Window messages are delivered from the event loop, as the shell does.
        winsys::SetMessageWakeHook([] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { winsys::PumpMessages(); }, Qt::QueuedConnection);
        });
        basalt::SetTextMessagePresenter([this](const std::string& text, int style) {
            boxes.push_back(text);
            if ((style & 0x0F) == 4) return yesAnswer ? 6 : 7;
            return 1;
        });
        harrowport::cloud::CloudFormsEnv env;
        env.companyName = [] { return std::string("O'Neil 商贸有限公司"); };
        env.taxNumber = [] { return std::string("91110000MA01ABCD2X"); };
        env.currentDjxh = [this] { return djxh; };
        harrowport::cloud::SetCloudFormsEnv(env);
    }
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        winsys::SetMessageWakeHook(nullptr);
        harrowport::cloud::SetCloudFormsEnv({});
        winsys::SetInstallRoot(oldRoot_);
    }
    // Runs step on the modal dialog of class T once it shows.
    template <class T>
    void WhenModal(std::function<void(T*)> step) {
        testkit::OnModal<T>(std::move(step));
    }
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    std::string Picture(QWidget* w, const std::string& name) { return kit::SaveSnapshot(w, dir_.str(), name); }
    const testkit::ScratchDir& Dir() const { return dir_; }
    // Records each save of the remembered account as "account|password|0/1".
    const std::vector<std::string>& RecordRememberSaves() {
        harrowport::cloud::CloudFormsEnv env = harrowport::cloud::FormsEnv();
        env.saveRememberedAccount = [this](const std::string& a, const std::string& p, bool r) {
            saves_.push_back(a + "|" + p + "|" + (r ? "1" : "0"));
        };
        harrowport::cloud::SetCloudFormsEnv(env);
        return saves_;
    }

    std::vector<std::string> boxes;
    bool yesAnswer = true;
    std::string djxh = "10111100000012345678";

private:
    testkit::ScratchDir dir_;
    std::string oldRoot_;
    std::vector<std::string> saves_;
};

}  // namespace cloudformstest
