// The drop-down menu button and the folder chooser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include "subapp/views/framework/pop_menu_control.h"
#include "vf_test_util.h"

using namespace viewfw;
using vftest::Px;

namespace {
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
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->RowItem(0).Name, "mniBatch");
    EXPECT_EQ(list->RowItem(1).Name, "b");   // the hidden item has no row
    EXPECT_EQ(list->pos(), f.pop->mapToGlobal(QPoint(0, f.pop->height())));
    EXPECT_EQ(list->height(), 3 * f.pop->ItemHeight + 20);
    EXPECT_GE(list->width(), f.pop->width());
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
    ClickWidget(f.pop);
    ClickWidget(list->RowPanel(0));
    EXPECT_EQ(chosen, "mniColumns");
    EXPECT_FALSE(f.pop->ListShowing());
}

TEST(PopControl, CustomClickReplacesTheList) {
    PopForm f;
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
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width() - 20; ++x) grey = grey || Px(img, x, y) == 0x999999u;
    EXPECT_TRUE(grey);
    pop.setEnabled(false);
    EXPECT_EQ(Px(pop.Render(), 20, 16), 0xF0F2F5u);
}

TEST(SelectFolder, ChoosesAFolderAndLeavesAMissingOneEmptyOnCancel) {
    testkit::ScratchDir dir;
    const QString root = QString::fromStdString(dir.str());
    QDir(root).mkpath("下载/2024");
    const QString target = root + "/下载/2024";
    QTimer::singleShot(50, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("请选择申报信息下载后的存放目录"));
        dlg->selectFile(target);
        QMetaObject::invokeMethod(dlg, "accept");   // the dialog's own accept, which reads the selection
    });
    QString folder = root;
    EXPECT_TRUE(SelectFolder(QString::fromUtf8("请选择申报信息下载后的存放目录"), root, folder));
    EXPECT_EQ(folder, target);

    QTimer::singleShot(50, [&] {
        if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dlg->reject();
    });
    QString gone = root + "/不存在";
    EXPECT_FALSE(SelectFolder("x", root, gone));
    EXPECT_TRUE(gone.isEmpty());
}
