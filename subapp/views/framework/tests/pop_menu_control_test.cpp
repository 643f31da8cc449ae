// The drop-down menu button and the folder chooser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>

#include "platform/testkit/qt_file_dialog.h"
#include "platform/testkit/qt_modal.h"
#include "subapp/views/framework/pop_menu_control.h"
#include "vf_test_util.h"

using namespace viewfw;
using vftest::Px;

namespace {
// Checks the drop-down button by clicking it and its rows, and the folder chooser by driving its
// modal dialog from a callback. PopForm supplies a shown, activated form with one control; the
// form owns the control, and its member has to come first because the control is built from it.
// The tests reach the list through the control and read its rows after a click has opened it. A
// choice comes back through OnPopSelect, or for folders through the last argument and the return
// value.
struct PopForm {
    std::unique_ptr<QWidget> form = vftest::ShownForm();
    TPopControl* pop = new TPopControl(form.get());
    PopForm() {
        pop->move(20, 20);
        pop->SetText("更多操作");
        vftest::Activate(form.get());
    }
    void Add(const char* caption, const char* name, bool visible = true, bool enabled = true) {
        pop->AddItem(TPopRec{QString::fromUtf8(caption), name, visible, enabled});
    }
};
void ClickWidget(QWidget* w) { vftest::Click(w, QPoint(3, 3)); }
}  // namespace

TEST(PopControl, WithoutItemsNoListShows) {
    PopForm f;
    ClickWidget(f.pop);
    EXPECT_FALSE(f.pop->ListShowing());
    // The cast picks the pointer overload, and a null record adds nothing.
    f.pop->AddItem(static_cast<const TPopRec*>(nullptr));
    EXPECT_TRUE(f.pop->ListForm()->Items().empty());
}

TEST(PopControl, ShowsVisibleItemsUpToTheMaximumUnderTheControl) {
    PopForm f;
    f.Add("批量修改", "mniBatch");
    f.Add("隐藏", "mniHidden", false);
    for (const char* n : {"b", "c", "d", "e"}) f.Add(n, n);
    f.pop->ShowMaxCount = 3;
    ClickWidget(f.pop);
    ASSERT_TRUE(f.pop->ListShowing());
    TFrmPopMenuControl* list = f.pop->ListForm();
    // Six items were added and five are visible; the maximum of 3 leaves mniBatch, b and c.
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->RowItem(0).Name, "mniBatch");
    EXPECT_EQ(list->RowItem(1).Name, "b");   // the hidden item has no row
    EXPECT_EQ(list->pos(), f.pop->mapToGlobal(QPoint(0, f.pop->height())));
    EXPECT_EQ(list->height(), 3 * f.pop->ItemHeight + 20);
    EXPECT_GE(list->width(), f.pop->width());
    // Rows are 32 high below a 10 pixel margin, so row 2 starts at 10 + 64 = 74, with 2 pixels
    // free at each side. The list is 3 * 32 + 20 = 116 high, which leaves 10 below the last row as
    // well.
    EXPECT_EQ(list->RowPanel(2)->geometry(), QRect(2, 10 + 2 * 32, list->width() - 4, 32));
    ClickWidget(f.pop);   // clicking the control again closes it
    EXPECT_FALSE(f.pop->ListShowing());
}

TEST(PopControl, EnabledRowReachesTheOwnerAndDisabledOnlyCloses) {
    PopForm f;
    f.Add("自定义显示列", "mniColumns");
    f.Add("删除", "mniDelete", true, false);
    QString chosen;
    f.pop->OnPopSelect = [&](QObject*, const TPopRec& item) { chosen = item.Name; };
    ClickWidget(f.pop);
    TFrmPopMenuControl* list = f.pop->ListForm();
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->RowLabel(1)->palette().color(QPalette::WindowText), QColor(153, 153, 153));
    ClickWidget(list->RowLabel(1));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(f.pop->ListShowing());
    // The list pointer from the first opening is used again after this, so closing must hide the
    // list form and not destroy it.
    ClickWidget(f.pop);
    ClickWidget(list->RowPanel(0));
    EXPECT_EQ(chosen, "mniColumns");
    EXPECT_FALSE(f.pop->ListShowing());
}

TEST(PopControl, CustomClickReplacesTheList) {
    PopForm f;
    // An item is needed here: without one no list would open anyway and the last check would prove
    // nothing.
    f.Add("a", "a");
    int custom = 0;
    f.pop->OnCustomClick = [&](QObject*) { ++custom; };
    ClickWidget(f.pop);
    EXPECT_EQ(custom, 1);
    EXPECT_FALSE(f.pop->ListShowing());
}

TEST(PopControl, LooksByKindAndTheGreyDefaultText) {
    TPopControl pop;
    QImage img = pop.Render();
    EXPECT_EQ(Px(img, 20, 16), 0x3574DBu);   // filled blue
    EXPECT_EQ(Px(img, 0, 0), 0xFFFFFFu);     // rounded corner
    EXPECT_EQ(pop.FontColor(), vcl::clWhite);
    pop.SetButtonKind(bkUnUsually);
    pop.SetDefaultText("请选择");
    img = pop.Render();
    EXPECT_EQ(Px(img, 20, 16), 0xFFFFFFu);
    bool grey = false;
    // The right 20 columns are left out, so a grey pixel there cannot pass for the text.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width() - 20; ++x) grey = grey || Px(img, x, y) == 0x999999u;
    EXPECT_TRUE(grey);
    pop.setEnabled(false);
    EXPECT_EQ(Px(pop.Render(), 20, 16), 0xF0F2F5u);
}

// The clerk goes into a folder of the root and picks one in the list.
TEST(SelectFolder, ChoosesAFolderAndLeavesAMissingOneEmptyOnCancel) {
    testkit::ScratchDir dir;
    const QString root = QString::fromStdString(dir.str());
    QDir(root).mkpath("下载/2024");
    const QString title = QString::fromUtf8("请选择申报信息下载后的存放目录");
    // The callback is set up before the call, because SelectFolder does not return until the
    // dialog is closed.
    testkit::OnModal<QFileDialog>(
        [](QFileDialog* dlg) {
            ASSERT_TRUE(testkit::ClickFileDialogRow(dlg, QString::fromUtf8("下载"), true));
            ASSERT_TRUE(testkit::ClickFileDialogRow(dlg, "2024"));
            EXPECT_TRUE(testkit::PressFileDialogAccept(dlg));
        },
        {.title = title});
    QString folder = root;
    EXPECT_TRUE(SelectFolder(title, root, folder));
    EXPECT_EQ(folder, root + "/下载/2024");

    testkit::OnModal<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); }, {.title = "x"});
    // The start folder does not exist, and cancelling clears it rather than handing it back.
    QString gone = root + "/不存在";
    EXPECT_FALSE(SelectFolder("x", root, gone));
    EXPECT_TRUE(gone.isEmpty());
}

// A path typed outside the root is not taken: the dialog stays open, back
// at the root.
TEST(SelectFolder, APathTypedOutsideTheRootIsNotTaken) {
    testkit::ScratchDir dir;
    const QString base = QString::fromStdString(dir.str());
    QDir(base).mkpath("根/甲");
    QDir(base).mkpath("外");
    bool stayed = false;
    QString shown;
    testkit::OnModal<QFileDialog>([&](QFileDialog* dlg) {
        testkit::TypeFileDialogName(dlg, base + "/外");
        EXPECT_TRUE(testkit::PressFileDialogAccept(dlg));
        // The state is read while the dialog is still open; reject comes last, and it is what lets
        // SelectFolder return.
        stayed = dlg->isVisible();
        shown = dlg->directory().absolutePath();
        dlg->reject();
    });
    QString folder;
    EXPECT_FALSE(SelectFolder("x", base + "/根", folder));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shown, base + "/根");
    EXPECT_TRUE(folder.isEmpty());
}
