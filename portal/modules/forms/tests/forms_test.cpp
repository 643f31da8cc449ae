// Result window (colours, links, lazy painting, saving) and input dialog
// and balloon hints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <fstream>
#include <sstream>

#include "platform/basalt/skin.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/forms/input_dialog.h"
#include "portal/modules/forms/result_window.h"

using namespace keelhub;

namespace {
// Exercises the result window, the input dialog and the balloon hints on real widgets. The
// worker's painting step and the mouse handlers are called directly, so no test waits for the
// timer or moves a pointer. Modal dialogs are driven by a callback given to OnModal before the
// blocking call; it closes the dialog, and most results are carried out in local variables and
// checked afterwards. The link opener, the balloon hooks and the shared balloon outlive a test, so
// the tests that replace them reset or free them at the end. Snapshots go into one shared scratch
// directory.
std::string Snapshots() {
    static testkit::ScratchDir dir;
    return dir.str();
}

QTextCharFormat FormatAt(QTextEdit* e, int pos) {
    QTextCursor c(e->document());
    c.setPosition(pos + 1);   // the format of the character before the cursor
    return c.charFormat();
}

}  // namespace

TEST(ResultWindow, LinkWords) {
    struct Case {
        const char* word;
        bool link;
    } cases[] = {{"http://a.cn", true},   {"HTTP://A.CN", true},    {"www.tax.cn", true},    {"ftp://x", true},
                 {"mailto:a@b.c", true},  {"xhttp://a", false},     {"http://a/MAILTO:x", false},
                 {"hello", false},        {"WWW", false}};
    for (const auto& c : cases) EXPECT_EQ(IsLinkWord(QString::fromUtf8(c.word)), c.link) << c.word;
    EXPECT_TRUE(IsWordChar(QChar('!')));
    EXPECT_FALSE(IsWordChar(QChar(' ')));
    EXPECT_FALSE(IsWordChar(QChar(0x4E2D)));   // 中
}

TEST(ResultWindow, ColoursLinesAndMarksLinksLazily) {
    kit::TDispResultList list;
    list.AddMsg("证书上传成功");
    list.AddMsgEx("上传失败，详见 WWW.tax.cn", 255);
    list.AddMsgEx("abcwww.x.cn xyz", 0);
    list.AddMsgEx("第四行 http://a.cn", 0);
    Tfrm_DispResult w;
    w.SetResultList(&list);
    w.FillResult();
    THelpThread* h = w.Worker();
    h->ColourVisibleLines();
    EXPECT_EQ(h->PaintedSteps(), 1);
    h->ColourVisibleLines();   // the view stands still: nothing painted
    EXPECT_EQ(h->PaintedSteps(), 1);
    QTextEdit* e = w.edit_result;
    // The first message has 6 characters and one line break, so this is 7; the next two lines
    // start at 26 and 42.
    int line1 = h->Offsets()[1];
    EXPECT_EQ(FormatAt(e, 0).foreground().color(), QColor(0, 0, 0));
    // Colour values carry red in the low byte, so 255 is pure red.
    EXPECT_EQ(FormatAt(e, line1).foreground().color(), QColor(255, 0, 0));
    // Eight characters precede the link. Two positions before it is the last Chinese character,
    // with the space in between, and that must not be underlined.
    int at = QString::fromUtf8("上传失败，详见 ").size();
    EXPECT_EQ(FormatAt(e, line1 + at).foreground().color(), QColor(0, 0, 255));
    EXPECT_TRUE(FormatAt(e, line1 + at).fontUnderline());
    EXPECT_FALSE(FormatAt(e, line1 + at - 2).fontUnderline());
    // "abcwww.x.cn": WWW. occurs after the start, so no link.
    EXPECT_FALSE(FormatAt(e, h->Offsets()[2] + 3).fontUnderline());
    EXPECT_TRUE(FormatAt(e, h->Offsets()[3] + 4).fontUnderline());   // link at the fifth character
    EXPECT_FALSE(FormatAt(e, h->Offsets()[3] + 1).fontUnderline());
    w.resize(503, 347);
    kit::SaveSnapshot(&w, Snapshots(), "result_window");
    // The picture: the whole window, the text box inside it showing a red
    // line and a blue link, and the confirm button inside the window.
    const QImage shot = w.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(503, 347));
    const QRect box(e->mapTo(&w, QPoint(0, 0)), e->size());
    EXPECT_TRUE(shot.rect().contains(box));
    EXPECT_TRUE(shot.rect().contains(QRect(w.sBtnConfirm->mapTo(&w, QPoint(0, 0)), w.sBtnConfirm->size())));
    // Glyph edges can blend with the background, so near-red and near-blue pixels are counted
    // rather than exact ones, and more than 20 of each must turn up inside the box.
    int red = 0, blue = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
            if (c.blue() > 200 && c.red() < 80 && c.green() < 80) ++blue;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

TEST(ResultWindow, EmptyListShowsAnEmptyBoxAndItsStepsDoNothing) {
    kit::TDispResultList list;
    Tfrm_DispResult w;
    w.SetResultList(&list);
    w.FillResult();
    EXPECT_TRUE(w.edit_result->toPlainText().isEmpty());
    w.Worker()->ColourVisibleLines();
    EXPECT_EQ(w.Worker()->PaintedSteps(), 0);
}

TEST(ResultWindow, ReactivationRefillsAndRestartsTheColouringWhichEndsWithTheWindow) {
    kit::TDispResultList list;
    list.AddMsgEx("失败", 255);
    list.AddMsg("成功");
    auto* w = new Tfrm_DispResult();
    w->SetResultList(&list);
    w->FormActivate();
    w->Worker()->ColourVisibleLines();
    EXPECT_EQ(FormatAt(w->edit_result, 0).foreground().color(), QColor(255, 0, 0));
    // QPointer turns null when its object is deleted, which shows that the refill destroyed the
    // first worker instead of leaving two timers running.
    QPointer<THelpThread> first = w->Worker();
    w->FormActivate();   // back from another window: the text is set again, uncoloured
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(w->edit_result->toPlainText(), QStringLiteral("失败\n成功\n"));
    // The fresh worker has painted nothing yet. Its remembered line starts at -1, so the next step
    // paints the top again although the view has not moved.
    EXPECT_EQ(w->Worker()->PaintedSteps(), 0);
    w->Worker()->ColourVisibleLines();
    EXPECT_EQ(w->Worker()->PaintedSteps(), 1);
    EXPECT_EQ(FormatAt(w->edit_result, 0).foreground().color(), QColor(255, 0, 0));
    QPointer<THelpThread> worker = w->Worker();
    delete w;
    EXPECT_TRUE(worker.isNull());   // no colouring step after the window is gone
}

TEST(ResultWindow, PointerOverALinkOpensItOnClick) {
    kit::TDispResultList list;
    list.AddMsg("联系 mailto:tax@corp.cn 获取帮助");
    Tfrm_DispResult w;
    w.SetResultList(&list);
    w.FillResult();
    w.show();
    std::vector<std::string> opened;
    Tfrm_DispResult::SetShellOpen([&](const std::string& s) { opened.push_back(s); });
    QTextCursor c(w.edit_result->document());
    // Puts the cursor at 9, just before the colon, so the handler has to extend the word both ways
    // to find the whole address.
    c.setPosition(QString::fromUtf8("联系 mailto").size());
    QPoint over = w.edit_result->cursorRect(c).center();
    w.edit_resultMouseMove(over);
    EXPECT_EQ(w.CurrentLink(), QStringLiteral("mailto:tax@corp.cn"));
    w.edit_resultMouseDown();
    // Between the two leading Chinese characters, neither of which is a word character. The link
    // is dropped and the second press opens nothing, which is why one entry is expected.
    c.setPosition(1);
    w.edit_resultMouseMove(w.edit_result->cursorRect(c).center());
    EXPECT_TRUE(w.CurrentLink().isEmpty());
    w.edit_resultMouseDown();
    // The opener is static and captures a local vector by reference, so it must be taken out
    // before the test returns.
    Tfrm_DispResult::SetShellOpen(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:tax@corp.cn"}));
}

TEST(ResultWindow, SavingAppendsAndAddsTheExtension) {
    testkit::ScratchDir dir;
    Tfrm_DispResult::AppendTextToFile("第一行\r\n", dir.file("result"));
    Tfrm_DispResult::AppendTextToFile("第一行\r\n", dir.file("result"));
    std::string body = testkit::ScratchDir::read(dir.file("result.txt"));
    // Each call adds its own CR LF to the one in the text, and the second call appends, giving the
    // line and a blank one twice.
    EXPECT_EQ(winsys::GbkToUtf8(body), "第一行\r\n\r\n第一行\r\n\r\n");
    // The check for .txt is case-sensitive, so this name gets a second extension.
    Tfrm_DispResult::AppendTextToFile("x", dir.file("RESULT.TXT"));
    EXPECT_FALSE(testkit::ScratchDir::read(dir.file("RESULT.TXT.txt")).empty());
}

TEST(ResultWindow, ShownThroughTheKitWithTitleAndHiddenCustomButton) {
    RegisterFormsHooks();
    kit::TDispResultList list;
    list.AddMsg("完成");
    // Start values are the opposite of what is expected, so a callback that never ran fails the
    // test.
    bool customVisible = true, saveVisible = false;
    QString title;
    testkit::OnModal<Tfrm_DispResult>([&](Tfrm_DispResult* d) {
        customVisible = d->sBtnCustom->isVisible();
        saveVisible = d->sBtnSave->isVisible();
        title = d->SysTitle();
        d->sBtnConfirmClick();
    });
    EXPECT_TRUE(kit::ShowResultWindow(list, "结果提示", true, "升级", nullptr));
    EXPECT_FALSE(customVisible);
    EXPECT_TRUE(saveVisible);
    EXPECT_EQ(title, QStringLiteral("结果提示"));
}

// The minimum is 4: with "abc" OK must stay disabled, with "abcd" it must be enabled. Enter must
// leave the dialog open; the confirm click closes it.
TEST(InputDialog, PasswordWithMinimumLength) {
    std::string text;
    bool okEnabledEarly = true, okEnabledLate = false, stars = false, stillOpenAfterEnter = false;
    QImage shot;
    std::vector<std::string> outside;
    testkit::OnModal<Tfrm_Input>([&](Tfrm_Input* d) {
        okEnabledEarly = d->sBtnConfirm->isEnabled();
        stars = d->editInput->PasswordChar() == QChar('*') && d->editInput->echoMode() == QLineEdit::Password;
        d->editInput->setText(QStringLiteral("abc"));
        okEnabledEarly = okEnabledEarly || d->sBtnConfirm->isEnabled();
        d->editInput->setText(QStringLiteral("abcd"));
        okEnabledLate = d->sBtnConfirm->isEnabled();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(d->editInput, &enter);
        stillOpenAfterEnter = d->isVisible();
        kit::SaveSnapshot(d, Snapshots(), "input_dialog");
        shot = d->grab().toImage();
        for (QWidget* w : {static_cast<QWidget*>(d->lblmsg), static_cast<QWidget*>(d->editInput),
                           static_cast<QWidget*>(d->sBtnConfirm)})
            if (!w->isVisible() || !QRect(QPoint(), d->size()).contains(QRect(w->mapTo(d, QPoint(0, 0)), w->size())))
                outside.push_back(w->objectName().toStdString());
        d->sBtnConfirmClick();
    });
    EXPECT_TRUE(ShowInputDlg("证书密码", "请输入证书密码：", text, true, false, 4));
    // One line: the dialog closed up over the memo's room (89 - 23).
    EXPECT_EQ(shot.size(), QSize(328, 235 - (89 - 23)));
    EXPECT_TRUE(outside.empty()) << outside.front();
    EXPECT_FALSE(okEnabledEarly);
    EXPECT_TRUE(okEnabledLate);
    EXPECT_TRUE(stars);
    EXPECT_TRUE(stillOpenAfterEnter);
    EXPECT_EQ(text, "abcd");
}

// With minimum 0 a cancelled dialog leaves the caller's text alone; with minimum 2 the typed text
// comes back although the result is false. Callers must therefore go by the return value, not by a
// changed text.
TEST(InputDialog, CancelKeepsTypedTextOnlyWithMinimumLength) {
    std::string text = "原值";
    testkit::OnModal<Tfrm_Input>([&](Tfrm_Input* d) {
        EXPECT_TRUE(d->sBtnConfirm->isEnabled());   // minimum 0: enabled even when empty
        d->editInput->setText(QStringLiteral("新值"));
        d->reject();
    });
    EXPECT_FALSE(ShowInputDlg("输入", "名称", text, false, false, 0));
    EXPECT_EQ(text, "原值");
    testkit::OnModal<Tfrm_Input>([&](Tfrm_Input* d) {
        d->editInput->setText(QStringLiteral("新值"));
        d->reject();
    });
    EXPECT_FALSE(ShowInputDlg("输入", "名称", text, false, false, 2));
    EXPECT_EQ(text, "新值");
    testkit::OnModal<Tfrm_Input>([&](Tfrm_Input* d) {
        EXPECT_TRUE(d->memoInput->isVisible());
        d->memoInput->setPlainText(QStringLiteral("一\n二"));
        d->sBtnConfirmClick();
    });
    EXPECT_TRUE(ShowInputDlg("备注", "多行", text, false, true, 0));
    // The memo's line feed comes back as CR LF, and one more CR LF follows the last line.
    EXPECT_EQ(text, "一\r\n二\r\n");
}

TEST(Balloon, PlacementAndIconKinds) {
    std::vector<basalt::BalloonRequest> shown;
    // Records requests instead of drawing them. It refers to the local vector, so it must be
    // replaced before the test ends, which InstallBalloonDrawing does.
    basalt::SetBalloonHooks([&](const basalt::BalloonRequest& r) { shown.push_back(r); }, nullptr);
    TBalloonPopup* b = BalloonPopupObj();
    // The window starts at x 200, y 50 and is 100 by 20. The expected y is 50 + 20 + 1 = 71
    // throughout; x is the middle for 3, 35 left of the left edge for 2, the right edge for 4, and
    // 0 for 9.
    EXPECT_EQ(b->BelowPoint(QRect(200, 50, 100, 20), 3), QPoint(250, 71));
    EXPECT_EQ(b->BelowPoint(QRect(200, 50, 100, 20), 2), QPoint(165, 71));
    EXPECT_EQ(b->BelowPoint(QRect(200, 50, 100, 20), 4), QPoint(300, 71));
    EXPECT_EQ(b->BelowPoint(QRect(200, 50, 100, 20), 9), QPoint(0, 71));
    b->PopupBalloonEx("填写提示", "请填写纳税人识别号", 10, 20);
    b->PopupAt("大写锁定打开", "", 30, 40);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].iconKind, 1);
    EXPECT_EQ(shown[0].displayTimeMs, 5000);
    EXPECT_EQ(shown[0].optionFlag, 1);
    b->PopupHint("提示", 1, 2);
    // A hint has a single text, passed on as the heading with an empty body.
    EXPECT_EQ(shown[2].heading, "提示");
    EXPECT_EQ(shown[2].text, "");
    EXPECT_EQ(shown[2].iconKind, 2);
    FreeBalloonPopupObj();
    InstallBalloonDrawing();
    BalloonPopupObj()->PopupBalloon("填写提示", "内容", 100, 100);   // our drawing shows it
    FreeBalloonPopupObj();
}
