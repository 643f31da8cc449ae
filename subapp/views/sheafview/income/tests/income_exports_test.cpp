// The income windows' Show exports of the built module, as the container
// calls them: the list of the function code under UI_HANDLE, a code without
// a registered list refused with its composed code and the buffer left as it
// was, and nothing written past the agreed 5,120 bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <vector>

#include "platform/winsys/module.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

// Loads the built module and calls its exports by name through a raw character buffer, so these
// tests cover the binary interface and not just the classes behind it.
class IncomeExportsTest : public incometest::IncomeViewTest {
protected:
    void SetUp() override {
        IncomeViewTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so it must be looked
        // up here before going on.
        if (HasFatalFailure()) return;
        module_ = winsys::LoadModule(SHEAFVIEW_MODULE);
        ASSERT_NE(module_, nullptr);
    }
    sheafview::TShowViewProc Export(const char* name) {
        return winsys::GetExportAs<sheafview::TShowViewProc>(module_, name);
    }
    // A parameter buffer of the agreed size followed by 64 guard bytes of '#'. The exports take
    // the address of data, which points into bytes, so a Buffer is used in place and not copied.
    // The text and its terminator must fit, as the constructor does not check the length.
    struct Buffer {
        std::vector<char> bytes;
        char* data;
        explicit Buffer(const std::string& text) : bytes(sheafview::kShowParamsSize + 64, '#') {
            std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
            data = bytes.data();
        }
        std::string Text() const { return std::string(bytes.data()); }
        bool GuardIntact() const { return std::string(bytes.end() - 64, bytes.end()) == std::string(64, '#'); }
    };
    // The form of the handle the answer gives under UI_HANDLE.
    QWidget* FormOf(const std::string& given, const std::string& answerText) {
        // A successful answer is the given text unchanged, then "UI_HANDLE=", the handle in
        // decimal and ";". The 10 skips the key and the 11 also drops the closing semicolon: with
        // "UI_HANDLE=1234;" appended, 15 - 11 leaves the four digits. A refused call leaves no
        // such key and gives nullptr.
        if (answerText.rfind(given + "UI_HANDLE=", 0) != 0) return nullptr;
        const std::string handle = answerText.substr(given.size() + 10, answerText.size() - given.size() - 11);
        return viewfw::FindWidgetOfHandle(std::stoull(handle));
    }
    winsys::ModuleHandle module_ = nullptr;
};

TEST_F(IncomeExportsTest, ShowKJSBOpensTheListOfTheFunctionCodeAndAnswersItsWindow) {
    auto show = Export("ShowKJSB");
    ASSERT_NE(show, nullptr);
    const std::string given = "MainFrameHandle=0;FunCode=101-02-01-11-05;";
    Buffer buffer(given);
    show(77, 0, &buffer.data);
    QWidget* form = FormOf(given, buffer.Text());
    ASSERT_NE(form, nullptr) << buffer.Text();
    EXPECT_EQ(form->property("IncomeClass").toString().toStdString(), "TfrmCCZLSD");
    auto* view = dynamic_cast<viewfw::Tfrm_DKDJCustomForm*>(form);
    ASSERT_NE(view, nullptr);
    // The call passes the code without a prefix; the window carries the composed code, with 57 in
    // front.
    EXPECT_EQ(view->FuncCode, "57101-02-01-11-05");
    EXPECT_TRUE(buffer.GuardIntact());
    // The form came from the export and is not held by the fixture's window pointer, so the test
    // deletes it.
    delete form;
}

TEST_F(IncomeExportsTest, ACodeWithoutARegisteredListIsRefusedAndTheBufferKept) {
    auto show = Export("ShowKJSB");
    ASSERT_NE(show, nullptr);
    // ShowKJSB refuses this code although ShowTDHY opens a list for it in the last test: the lists
    // are registered per export.
    const std::string given = "MainFrameHandle=0;FunCode=101-02-03-00-00;";
    Buffer buffer(given);
    // The whole buffer is compared, guard included, so even a write behind the terminator would
    // show.
    const std::vector<char> before = buffer.bytes;
    const int windows = QApplication::topLevelWidgets().size();
    show(77, 0, &buffer.data);
    EXPECT_EQ(buffer.bytes, before);
    EXPECT_EQ(CountSaid("message|不支持的功能点[57101-02-03-00-00]！"), 1);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "the window is not handed over";
}

TEST_F(IncomeExportsTest, AnAnswerThatWouldNotFitTheBufferIsRefusedAndNothingIsWrittenPastIt) {
    auto show = Export("ShowKJSB");
    ASSERT_NE(show, nullptr);
    // A parameter string that fills the buffer but for a few bytes: the
    // window handle cannot be added.
    std::string given = "MainFrameHandle=0;FunCode=101-02-01-01-00;X=";
    // The text ends up 7 bytes short of kShowParamsSize, 6 with its terminator, while "UI_HANDLE="
    // alone needs 10.
    given += std::string(sheafview::kShowParamsSize - given.size() - 8, 'x') + ";";
    Buffer buffer(given);
    const std::vector<char> before = buffer.bytes;
    show(77, 0, &buffer.data);
    EXPECT_EQ(buffer.bytes, before);
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST_F(IncomeExportsTest, TheSpecificIndustryAndRestrictedShareListsHaveTheirOwnExports) {
    struct Case {
        const char* name;
        const char* code;
        const char* cls;
    } cases[] = {{"ShowTDHY", "101-02-03-00-00", "TfrmYearIncome"}, {"ShowXSG", "101-02-02-00-00", "TfrmLimitStockIncome"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto show = Export(c.name);
        ASSERT_NE(show, nullptr);
        // The key is spelled funccode here and FunCode in the ShowKJSB tests; callers may send
        // either, so both spellings stay covered.
        const std::string given = std::string("MainFrameHandle=0;funccode=") + c.code + ";";
        Buffer buffer(given);
        show(77, 0, &buffer.data);
        QWidget* form = FormOf(given, buffer.Text());
        ASSERT_NE(form, nullptr) << buffer.Text();
        EXPECT_EQ(form->property("IncomeClass").toString().toStdString(), c.cls);
        delete form;
    }
}

}  // namespace
