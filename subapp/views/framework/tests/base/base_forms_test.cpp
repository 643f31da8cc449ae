// The base forms: a main view answers its window under UI_HANDLE and embeds
// into the container the host names with 0x8301; the host's close, tab and
// flag messages; the skin-change broadcast; the shared input method; the
// dialog's maximise rule; snapshots of a form, an embedded page and a dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "contracts/portal/view_module_exports.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/window.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/ime_share.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/module_start.h"
#include "subapp/views/framework/skin_manage.h"
#include "vfbase_fixture.h"

using namespace viewfw;

namespace {

// A main view as a view module builds one: the base and a field.
class TTestMainView : public Tfrm_DKDJCustomForm {
public:
    // The base constructor has already made pnlClient and ModuleToolbar when this body runs, so
    // the fields can be placed straight into them.
    explicit TTestMainView(QWidget* owner = nullptr) : Tfrm_DKDJCustomForm(owner) {
        setObjectName("frm_TestMainView");
        edtName = new TITSEdit(pnlClient);
        edtName->setObjectName("edtName");
        edtName->setGeometry(20, 20, 200, 26);
        auto* caption = new QLabel("纳税人名称", pnlClient);
        caption->setGeometry(230, 22, 120, 22);
        ModuleToolbar->addAction("新增");
        ModuleToolbar->addAction("导出");
    }
    // Counts the calls, so a test can see that a tab message reached the hook.
    void TabActivated() override { ++activations; }
    TITSEdit* edtName;
    int activations = 0;
};

// The host's side of a tab: a widget with a window handle that records the
// messages the view sends it.
struct TContainer {
    QWidget widget;
    winsys::HWND handle = 0;
    std::vector<uint32_t> messages;
    std::vector<winsys::LPARAM> params;
    TContainer(int w, int h) {
        widget.resize(w, h);
        // The window procedure captures this, so a container must stay where it was built. It
        // answers 1 to each message after recording it.
        handle = winsys::CreateWindowHandle("TTestContainer", "", [this](winsys::HWND, uint32_t msg, winsys::WPARAM,
                                                                          winsys::LPARAM l) {
            messages.push_back(msg);
            params.push_back(l);
            return winsys::LRESULT{1};
        });
        // The winsys handle is separate from the widget; this property is the link by which a view
        // given the handle can find the widget to become its parent.
        widget.setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(handle));
    }
    // The handle goes before the members do, so no message can reach the procedure once the
    // recording vectors are gone.
    ~TContainer() { winsys::DestroyWindowHandle(handle); }
    int Count(uint32_t msg) const { return int(std::count(messages.begin(), messages.end(), msg)); }
};

class BaseFormsTest : public vfbasetest::ServicesTest {};

}  // namespace

// The Show exports answer the view's window under UI_HANDLE (the shared
// routine's own tests); here the host takes that window.
TEST_F(BaseFormsTest, TheHostFindsTheMainViewByItsWindowAndItsEmbedPutsItInTheContainer) {
    SetRunMode("");
    // Made with new because the close message at the end of the test frees the view; a local one
    // would be destroyed twice.
    auto* view = new TTestMainView();
    QPointer<QWidget> alive(view);
    const winsys::HWND handle = view->Handle();
    EXPECT_EQ(FindWidgetOfHandle(handle), view) << "the host finds the form by the handle";

    TContainer tab(640, 420);
    int32_t size[2] = {600, 400};
    // The size travels as a pointer in wParam. SendMessage returns only after the view has handled
    // it, so a local array lives long enough.
    EXPECT_EQ(winsys::SendMessage(handle, kEmbedViewMsg, reinterpret_cast<winsys::WPARAM>(size),
                                  static_cast<winsys::LPARAM>(tab.handle)),
              1);
    EXPECT_EQ(view->parentWidget(), &tab.widget);
    EXPECT_EQ(view->ContainerWnd, tab.handle);
    EXPECT_FALSE(view->isHidden());
    // The given 600 x 400 differs from the container's 640 x 420 on purpose, to show which of the
    // two wins.
    EXPECT_EQ(view->size(), tab.widget.size()) << "the container's full size after the given one";
    EXPECT_EQ(view->Handle(), handle);
    // Delivers anything still queued first; otherwise a count of 0 could just mean that the
    // message had not arrived yet.
    winsys::PumpMessages();
    EXPECT_EQ(tab.Count(kViewRecreatedMsg), 0) << "the handle did not change, so no 0x8302";

    // A later embedding into another container moves the same window.
    TContainer other(500, 300);
    winsys::SendMessage(handle, kEmbedViewMsg, 0, static_cast<winsys::LPARAM>(other.handle));
    EXPECT_EQ(view->parentWidget(), &other.widget);
    EXPECT_EQ(view->size(), QSize(500, 300)) << "wParam 0: the container's rectangle alone";
    EXPECT_EQ(view->Embeddings(), 2);

    // The host closes the view: it goes, telling its container first.
    winsys::SendMessage(handle, kCloseViewMsg, 0, 0);
    // The notice is expected at the second container, the one that holds the view now.
    EXPECT_EQ(other.Count(kViewClosingMsg), 1);
    // The view is freed through deleteLater, and no event loop runs here, so the deferred deletion
    // has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "closing frees the view";
    EXPECT_FALSE(winsys::IsWindow(handle));
}

TEST_F(BaseFormsTest, EmbeddingIntoAContainerNoWidgetCarriesShowsTheViewUnsized) {
    TTestMainView view;
    view.resize(300, 200);
    int32_t size[2] = {600, 400};
    // No widget in this test carries 424242 as its handle. The view still records the number as
    // its container, but stays without a parent and takes 600 x 400 in place of its own 300 x 200.
    winsys::SendMessage(view.Handle(), kEmbedViewMsg, reinterpret_cast<winsys::WPARAM>(size), 424242);
    EXPECT_EQ(view.parentWidget(), nullptr);
    EXPECT_EQ(view.ContainerWnd, winsys::HWND(424242));
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.size(), QSize(600, 400)) << "only the size the host gave";
}

TEST_F(BaseFormsTest, TabMessagesRunTheHookAndTheHostFlagIsClearedOnlyWhenGiven) {
    uint8_t flag = 1, untouched = 1;
    {
        // The inner block ends the view's life while flag is still in scope. The view keeps the
        // address it is sent and writes through it when destroyed, so the host's byte has to
        // outlive the view.
        TTestMainView view;
        winsys::SendMessage(view.Handle(), kTabActivatedMsg, 0, 0);
        winsys::SendMessage(view.Handle(), kTabActivatedMsg, 0, 0);
        EXPECT_EQ(view.activations, 2);
        winsys::SendMessage(view.Handle(), kHostTabFlagMsg, 0, reinterpret_cast<winsys::LPARAM>(&flag));
        // Receiving the address changes nothing yet; the byte is cleared only by the destruction.
        EXPECT_EQ(flag, 1);
    }
    EXPECT_EQ(flag, 0) << "destroyed after 0x537";
    { TTestMainView view; }
    EXPECT_EQ(untouched, 1);
}

TEST_F(BaseFormsTest, SkinBroadcastLeavesFormsAndPlainDialogsButReskinsTheWithholdingDialog) {
    TTestMainView view;
    Tfrm_CustomDlgNew plain;
    Tfrm_DKDJCustomDlg dialog;
    // A marker colour: if it is still there after the broadcast, no skin was applied. The answer
    // tells the same, 0 for a window that leaves the message alone and 1 for one that reskins.
    view.pnlToolBar->SetColor(0x010203);
    EXPECT_EQ(winsys::SendMessage(view.Handle(), kSkinChangedMsg, 0, 0), 0);
    EXPECT_EQ(view.pnlToolBar->Color(), 0x010203u);
    plain.pnl_bottom->SetColor(0x010203);
    EXPECT_EQ(winsys::SendMessage(plain.Handle(), kSkinChangedMsg, 0, 0), 0);
    EXPECT_EQ(plain.pnl_bottom->Color(), 0x010203u);
    dialog.pnl_bottom->SetColor(0x010203);
    EXPECT_EQ(winsys::SendMessage(dialog.Handle(), kSkinChangedMsg, 0, 0), 1);
    EXPECT_EQ(dialog.SkinApplications(), 1);
    EXPECT_EQ(dialog.pnl_bottom->Color(), gclFormBottomBarColor());
}

TEST_F(BaseFormsTest, InputMethodFollowsTheUserFromFieldToFieldUnlessAFieldHasItsOwnEnter) {
    auto hub = globalvars::GetGlobalVars();
    // Sets the shared state first, so that the values the first field takes on entering are known.
    hub->SetImeMode(imOpen);
    hub->SetImeName("拼音");
    Tfrm_DKDJCustomDlg dialog;
    auto* shared = new TITSEdit(dialog.pnlDlgClient);
    auto* combo = new TITSComboBox(dialog.pnlDlgClient);
    auto* own = new TITSEdit(dialog.pnlDlgClient);
    int ownEnters = 0;
    // Set before the dialog is shown, so the handler is already in place when the sharing handlers
    // are checked for below.
    own->OnEnter = [&](QObject*) { ++ownEnters; };
    dialog.show();
    vfbasetest::Pump(20);

    // The handlers are called directly from here on, without moving the focus, so a missing one
    // must stop the test.
    ASSERT_TRUE(shared->OnEnter && shared->OnExit);
    shared->OnEnter(shared);
    EXPECT_EQ(ControlImeMode(shared), imOpen);
    EXPECT_EQ(ControlImeName(shared), "拼音");
    // The user switched the input method in that field; leaving stores it
    // and the next field takes it.
    SetControlIme(shared, imClose, "英语");
    // Leaving copies the field's mode and name into the hub, and entering the combo box reads them
    // back from there.
    shared->OnExit(shared);
    EXPECT_EQ(hub->GetImeMode(), imClose);
    combo->OnEnter(combo);
    EXPECT_EQ(ControlImeName(combo), "英语");

    own->OnEnter(own);
    EXPECT_EQ(ownEnters, 1) << "its own handler stays";
    EXPECT_FALSE(own->OnExit) << "and it is not made to share";
    dialog.close();
}

// A field whose form only reacts to its being left (a lookup, say) shares
// the input method and still runs the form's handler when the focus goes.
TEST_F(BaseFormsTest, AFieldsOwnExitHandlerStillRunsWhenItSharesTheInputMethod) {
    auto hub = globalvars::GetGlobalVars();
    hub->SetImeMode(imOpen);
    Tfrm_DKDJCustomDlg dialog;
    auto* edit = new TITSEdit(dialog.pnlDlgClient);
    auto* combo = new TITSComboBox(dialog.pnlDlgClient);
    auto* next = new TITSEdit(dialog.pnlDlgClient);
    edit->setGeometry(10, 10, 100, 24);
    combo->setGeometry(10, 40, 100, 24);
    next->setGeometry(10, 70, 100, 24);
    int editExits = 0, comboExits = 0;
    // Only OnExit is set. Unlike a field with its own OnEnter, such a field still joins the
    // sharing, so leaving it has to do both jobs.
    edit->OnExit = [&](QObject*) { ++editExits; };
    combo->OnExit = [&](QObject*) { ++comboExits; };
    vftest::Activate(&dialog);
    ASSERT_TRUE(edit->OnEnter) << "the field shares the input method";

    ASSERT_TRUE(vftest::Focus(edit));
    SetControlIme(edit, imClose, "英语");
    // Moving the focus to the combo box is what makes the first field exit; the same move then
    // ends the combo box's turn when next gets the focus.
    ASSERT_TRUE(vftest::Focus(combo));
    EXPECT_EQ(editExits, 1) << "the form's handler ran on leaving";
    EXPECT_EQ(hub->GetImeMode(), imClose) << "and the field's input method was kept";
    ASSERT_TRUE(vftest::Focus(next));
    EXPECT_EQ(comboExits, 1);
    dialog.close();
}

TEST_F(BaseFormsTest, DialogMaximisesOnlyWhenItsDesignShowsTheMaximiseButton) {
    Tfrm_DKDJCustomDlg fixed;
    fixed.show();
    vfbasetest::Pump(20);
    const QRect before = fixed.geometry();
    EXPECT_FALSE(fixed.CanMaximize());
    // Calls the click handler directly although the button is not shown, which proves that the
    // handler checks the rule itself.
    fixed.sbtn_MaxClick();
    EXPECT_FALSE(fixed.IsMaximisedState());
    EXPECT_EQ(fixed.geometry(), before);

    Tfrm_DKDJCustomDlg sizable;
    // The button's visibility is the switch, so it is set before the dialog is shown.
    sizable.sbtn_Max->show();
    sizable.show();
    vfbasetest::Pump(20);
    EXPECT_TRUE(sizable.CanMaximize());
    sizable.sbtn_MaxClick();
    EXPECT_TRUE(sizable.IsMaximisedState());
    // Maximise and restore trade places, so one of them is offered at a time.
    EXPECT_TRUE(sizable.sbtn_Max->isHidden());
    EXPECT_FALSE(sizable.sbtn_restore->isHidden());
}

TEST_F(BaseFormsTest, ToolPageButtonsAskTheShellAndSwapThemselves) {
    std::vector<std::string> sent;
    // The sink captures sent by reference and is kept outside the test, so it must be taken out
    // again before sent goes.
    kit::SetShellMessageSink([&](int msg, int, const std::string& text) {
        if (msg == int(kToolPageMsg)) sent.push_back(text);
    });
    TTestMainView view;
    EXPECT_EQ(view.PageState(), 1);
    view.spToolPageMaxClick();
    // State 1 is the normal page and 2 the maximised one; each click changes the state and sends
    // one word to the shell.
    EXPECT_EQ(view.PageState(), 2);
    EXPECT_TRUE(view.spToolPageMax->isHidden());
    view.spToolPageFormClick();
    EXPECT_EQ(view.PageState(), 1);
    EXPECT_EQ(sent, (std::vector<std::string>{"max", "reset"}));
    kit::SetShellMessageSink(nullptr);
}

TEST_F(BaseFormsTest, ViewFunctionCodeGetsTheSubApplicationsPrefixOnce) {
    // The prefix "57" is put in front of "0101", while a code that already starts with it comes
    // back unchanged, so passing a code through twice does no harm.
    EXPECT_EQ(ViewFuncCode("0101"), "570101");
    EXPECT_EQ(ViewFuncCode("570101"), "570101");
}

TEST_F(BaseFormsTest, SnapshotsOfABaseFormAnEmbeddedPageAndADialog) {
    SetRunMode("");
    auto* view = new TTestMainView();
    view->resize(640, 400);
    view->show();
    vfbasetest::Pump(30);
    const QImage form = view->grab().toImage();
    EXPECT_EQ(vfbasetest::Px(form, 320, 10), vfbasetest::Rgb(14215386)) << "the tool bar";
    EXPECT_EQ(vfbasetest::Px(form, 320, 300), 0xFFFFFFu) << "the white client";
    kit::SaveSnapshot(view, vfbasetest::SnapshotFolder(), "vfbase_main_view_base_form");

    TContainer tab(700, 460);
    auto* layout = new QVBoxLayout(&tab.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    tab.widget.show();
    winsys::SendMessage(view->Handle(), kEmbedViewMsg, 0, static_cast<winsys::LPARAM>(tab.handle));
    vfbasetest::Pump(30);
    const QImage page = tab.widget.grab().toImage();
    // x = 690 lies outside the view's earlier width of 640, so the tool bar colour there shows
    // that embedding widened the view to the tab's 700.
    EXPECT_EQ(vfbasetest::Px(page, 690, 10), vfbasetest::Rgb(14215386)) << "the view fills the tab";
    kit::SaveSnapshot(&tab.widget, vfbasetest::SnapshotFolder(), "vfbase_embedded_page");

    Tfrm_DKDJCustomDlg dialog;
    dialog.SetSysTitle("扣缴义务人信息");
    auto* text = new QLabel("请确认扣缴义务人的登记信息。", dialog.pnlDlgClient);
    text->setGeometry(40, 40, 400, 30);
    dialog.show();
    vfbasetest::Pump(30);
    const QImage dlg = dialog.grab().toImage();
    // Measured from the lower edge, so the point stays in the bottom bar if the dialog's height
    // changes.
    EXPECT_EQ(vfbasetest::Px(dlg, 400, dlg.height() - 10), vfbasetest::Rgb(gclFormBottomBarColor())) << "bottom bar";
    EXPECT_EQ(vfbasetest::Px(dlg, 400, 200), vfbasetest::Rgb(16118255)) << "the dialog's client colour";
    kit::SaveSnapshot(&dialog, vfbasetest::SnapshotFolder(), "vfbase_withholding_dialog");
    // By now the view is a child of tab.widget. Deleting it first takes it out of its parent, so
    // the container does not free it again.
    delete view;
}

TEST(ModuleStart, LoadLineNamesTheModuleFileAndItsBaseInHexadecimal) {
    // The function's own address serves as an address known to lie in the test program, so the
    // expected file name is that of the test binary.
    const std::string text = ModuleLoadedText(reinterpret_cast<const void*>(&ModuleLoadedText));
    ASSERT_EQ(text.rfind("加载模块：", 0), 0u) << text;
    const size_t base = text.find(" 基址：");
    // Checked before base is used, as the substr below would start at a meaningless position if
    // the marker were not found.
    ASSERT_NE(base, std::string::npos);
    EXPECT_NE(text.find("view_framework_base_tests"), std::string::npos) << "the file that holds the address";
    const std::string hex = text.substr(base + std::string(" 基址：").size());
    EXPECT_GE(hex.size(), 2u);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;
    // A null address belongs to no module and gives an empty text.
    EXPECT_EQ(ModuleLoadedText(nullptr), "");
}

TEST_F(BaseFormsTest, EntryModulesMainViewTakesTheShellsCodeAndReskinsOnTheBroadcast) {
    // The code is set only while the view is constructed and cleared right after, so the check
    // below shows that the constructor took its own copy.
    basalt::SetCurFuncCode("57MAIN");
    Tfrm_DKDJCustomForm view(nullptr, Tfrm_DKDJCustomForm::vfEntry);
    basalt::SetCurFuncCode("");
    EXPECT_EQ(view.FuncCode, "57MAIN");
    auto* caption = new QLabel("税款所属月份", view.pnlClient);
    // A font unlike the skin's, so that the broadcast has something visible to change.
    caption->setFont(QFont("DejaVu Serif", 12));
    EXPECT_EQ(winsys::SendMessage(view.Handle(), kSkinChangedMsg, 0, 0), 1);
    EXPECT_EQ(caption->font().family(), kit::QtFontFamily(kViewFontName));
    TContainer tab(400, 300);
    // An entry view leaves the embed message unanswered, hence 0 here where an ordinary main view
    // answers 1, and its embedding count stays at 0.
    EXPECT_EQ(winsys::SendMessage(view.Handle(), kEmbedViewMsg, 0, static_cast<winsys::LPARAM>(tab.handle)), 0)
        << "its tab holds it; the message is not its";
    EXPECT_EQ(view.Embeddings(), 0);
}
