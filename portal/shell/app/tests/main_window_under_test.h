// The program's real main window in a test: wired as the program wires it,
// made and shown on first use, and everything the wiring installed taken
// back when the test ends.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/ciphers/cfg_file.h"
#include "portal/shell/app/mainframe_wiring.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/tests/frame_fixture.h"
#include "portal/shell/menus/banner_intf.h"
#include "portal/shell/menus/leftmenu_view.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menus_frame.h"
#include "portal/shell/nav/nav_dispatch.h"

namespace apptest {

class MainWindowUnderTest {
protected:
    // Wires the program's main window; its runtime folder is the given one.
    void WireWindow(const std::string& runtimeDir) {
        ::setenv("CORVANE_RUNTIME_DIR", runtimeDir.c_str(), 1);
        harrowport::WireMainFrame();
    }
    // Frees the window first (its menus give their items back to the
    // dispatch), then takes back what the wiring installed and forgets what
    // the case loaded (the navigator's banner class among the main frame's
    // values, the container's records).
    void UnwireWindow() {
        if (harrowport::TMenuViewPresenter* p = harrowport::GetMenuViewPresenter()) p->vCurAppMenuRoot = nullptr;
        frame_.reset();
        harrowport::SetMessageCenter(nullptr);
        harrowport::FreeNavigateDispatch();
        harrowport::GetAppFrameWork().SetMainFrame(nullptr);
        harrowport::SetMainFrameRequests({});
        harrowport::SetMainFramePartMakers({});
        harrowport::SetMainFrameMenuHooks({});
        harrowport::SetMainFrameFactory({});
        harrowport::SetContainerHost({});
        harrowport::SetMainCloseEnabled(true);
        harrowport::SetHelpHtml("");
        ::unsetenv("CORVANE_RUNTIME_DIR");
        frametest::ForgetLoadedInstallation();
    }
    harrowport::Tfrm_MainFrame& Frame() {
        if (!frame_) {
            frame_ = std::make_unique<harrowport::Tfrm_MainFrame>(harrowport::TMainFrameHooks{});
            frame_->show();
            QApplication::processEvents();
        }
        return *frame_;
    }
    harrowport::IAppBannerIntf* Banner() { return dynamic_cast<harrowport::IAppBannerIntf*>(Frame().Banner); }
    // The channel buttons' names, in order.
    std::vector<std::string> ChannelNames() {
        std::vector<std::string> names;
        menubar::TMenuBar* bar = Banner() ? Banner()->GetNavigatorChannelBar() : nullptr;
        if (!bar) return names;
        for (int i = 0; i < bar->Menus().Count(); ++i) names.push_back(bar->Menus().Items(i)->Name());
        return names;
    }

    // The micro portal "02" names the enciphered navigator "Nav.xml" in the
    // folder's AppComs/Main, which the module library of the folder's
    // Modules reads.
    static void SeedMicroPortalNavigator(testkit::ScratchDir& dir, const std::string& navigatorXml) {
        std::filesystem::create_directories(dir.file("Modules"));
        std::filesystem::create_symlink(testkit::DistDir() + "/Modules/Keelhub.so", dir.file("Modules/Keelhub.so"));
        std::string reason;
        ASSERT_TRUE(ciphers::FileEncrypt(dir.file("AppComs/Main/Nav.xml"), navigatorXml, reason)) << reason;
        basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P02", "门户", "02"});
        basalt::SetSubAppPath("02", dir.file("AppComs/Main") + "/");
        harrowport::TAppViewEntity entity;
        entity.AppCode = entity.ID = "02";
        entity.NavbarConfig = "Nav.xml";
        harrowport::GetAppContainer().AddAppViewEntity("02", entity);
    }

    std::unique_ptr<harrowport::Tfrm_MainFrame> frame_;
};

}  // namespace apptest
