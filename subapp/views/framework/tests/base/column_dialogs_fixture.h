// Test fixture of the grid's column dialogs: the global services and the
// manager services (whose column-set manager stores the settings) started
// once per suite from a copy of the laid-out installation, a current
// withholding agent, and the user's scripted answers.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/views/framework/tests/vf_test_util.h"

namespace coltest {

class ColumnDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        scratch_ = new testkit::ScratchDir();
        root_ = svctest::CopyInstallationForGlobalServices(scratch_->path());
        fs::copy(svctest::LaidOutInstallation() + "DKDJ/GSCORE/Helmforge.so", root_ + "DKDJ/GSCORE/Helmforge.so");
        fs::create_directories(root_ + "DKDJ/UserData");
        ASSERT_TRUE(svcbase::LoadTollbury(root_ + "DKDJ/Tollbury.so"));
        auto factory = svcbase::GetServiceFactory();
        ASSERT_TRUE(factory->Initialize(root_ + "DKDJ/",
                                        "[Services]\nModule=GSCORE\\Globevault.dll\nModule=GSCORE\\Helmforge.dll\n",
                                        nullptr))
            << factory->GetLastErrorMsg();
    }
    static void TearDownTestSuite() {
        svctest::StopGlobalServices();
        delete scratch_;
        scratch_ = nullptr;
    }
    void SetUp() override {
        SetAgent(7);
        ui_ = std::make_unique<svctest::UIScript>();
        ASSERT_TRUE(*ui_);
    }
    void TearDown() override { ui_.reset(); }

    // Makes a new current withholding agent of that id.
    static void SetAgent(int id) {
        auto hub = globalvars::GetGlobalVars();
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(id);
        agent->SetKJYWRBM("91310000MA1TEST0" + std::to_string(id));
        hub->SetKjywrInfo(agent.get());
    }

    struct Col {
        const char* prop;
        const char* caption;
        int fieldType;   // 2 and 3: amounts that may be summed
        bool visible = true;
        bool fix = false;
        bool must = false;
    };
    static svc::Ref<svc::IColumnInfos> Columns(std::initializer_list<Col> cols) {
        auto list = svcbase::CreateColumnInfos();
        for (auto& c : cols) {
            auto col = svcbase::CreateServiceObject<svc::IColumnInfo>();
            col->Init(c.caption, c.visible, c.fix, c.must, true, true, 0, c.prop, c.prop, c.fieldType, "", 0, false, 80,
                      false, "");
            list->Add(col.get());
        }
        return list;
    }
    static std::vector<std::string> Props(svc::IColumnInfos* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItem(i)->GetPropName());
        return out;
    }
    // The stored text of a column set of the current agent.
    static std::string Stored(const std::string& name, int agent = 7) {
        return globalvars::GetUserConfig()->ReadUserValue("DKDJ" + std::to_string(agent), name, "<none>");
    }
    std::vector<std::string> Shown() { return (*ui_)->Shown(); }

    static inline testkit::ScratchDir* scratch_ = nullptr;
    static inline std::string root_;
    std::unique_ptr<svctest::UIScript> ui_;
};

}  // namespace coltest
