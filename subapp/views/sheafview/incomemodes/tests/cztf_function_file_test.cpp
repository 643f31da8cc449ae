// "财政统发已缴税额" as the container runs it from the installation: the
// shipped function file names the code's routine and module and marks it a
// dialog function, the sub-application's record names that module's file,
// and the routine of that file, called with the arguments the container
// gives a dialog function, opens the dialog on the current income month.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <pugixml.hpp>

#include "contracts/portal/view_module_exports.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/winsys/module.h"
#include "platform/winsys/text.h"
#include "subapp/views/sheafview/incomemodes/tests/modes_fixture.h"

namespace {

constexpr char kCode[] = "57101-02-01-12-00";

class CztfFunctionFileTest : public modestest::ModesTest {
protected:
    // The text of an enciphered file of the installation.
    static std::string Deciphered(const std::string& file) {
        std::string xml, reason;
        EXPECT_TRUE(ciphers::FileDecrypt(file, xml, reason)) << file << ": " << reason;
        return xml;
    }
};

TEST_F(CztfFunctionFileTest, TheContainerRunsTheShippedDialogFunctionAndTheDialogOpens) {
    // The function, as the installation's function file declares it.
    pugi::xml_document funcs;
    ASSERT_TRUE(funcs.load_string(Deciphered(root_ + "DKDJ/Funcs/DKDJFunc.fnc").c_str()));
    pugi::xml_node entry;
    for (const auto& f : funcs.select_nodes("//FUNCTION"))
        if (std::string(f.node().child_value("CODE")) == kCode) entry = f.node();
    ASSERT_TRUE(entry) << "no function " << kCode;
    EXPECT_EQ(std::string(entry.child_value("FUNC_NAME")), "ShowCZTFDYYJSE");
    EXPECT_EQ(winsys::AsciiUpper(winsys::Trim(entry.child_value("STYPE"))), portal::kDialogFuncType)
        << "the container calls it as a dialog, with the form functions' arguments";
    const std::string moduleCode = entry.child_value("MODULECODE");

    // Its module's file, as the sub-application's record names it.
    pugi::xml_document app;
    ASSERT_TRUE(app.load_string(Deciphered(svctest::LaidOutInstallation() + "AppComs/Main/DKDJ.app").c_str()));
    std::string dll;
    for (const auto& m : app.select_nodes("//MODULE"))
        if (moduleCode == m.node().child_value("MODULECODE")) dll = m.node().child_value("DLL_NAME");
    ASSERT_FALSE(dll.empty()) << "no module " << moduleCode;
    const std::string file = winsys::FindModuleFile(root_ + "DKDJ/" + dll);
    ASSERT_FALSE(file.empty()) << dll;
    std::string error;
    winsys::ModuleHandle module = winsys::LoadModule(file, &error);
    ASSERT_NE(module, nullptr) << error;
    auto run = winsys::GetExportAs<portal::TViewFormFuncProc>(module, entry.child_value("FUNC_NAME"));
    ASSERT_NE(run, nullptr);

    std::string title, month;
    modestest::OnModal("sheafview::incomemodes::TFrmCZTFSE", [&](QWidget* w) {
        title = w->windowTitle().toStdString();
        if (auto* l = w->findChild<QLabel*>("lblKJNY")) month = l->text().toStdString();
        static_cast<QDialog*>(w)->reject();
    });
    const std::string given = std::string("MainFrameHandle=0;funccode=") + kCode + ";";
    std::vector<char> buffer(portal::kExportBufferSize, 0);
    std::copy(given.begin(), given.end(), buffer.begin());
    char* data = buffer.data();
    run(0, 0, &data);
    EXPECT_EQ(title, "财政统发已缴税额");
    EXPECT_EQ(month, "2024年02月");
    EXPECT_TRUE(Said().empty()) << ::testing::PrintToString(Said());
}

}  // namespace
