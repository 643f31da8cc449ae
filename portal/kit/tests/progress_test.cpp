// Progress runner and dialog; progress bar windows and the progress pie.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <atomic>
#include <memory>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "kit_test_util.h"
#include "platform/testkit/qt_modal.h"
#include "platform/vcl/qt_color.h"
#include "platform/basalt/skin.h"
#include "portal/kit/custom_progress.h"
#include "portal/kit/display_compositing.h"
#include "portal/kit/progress_windows.h"

using namespace kit;

namespace {
// Thread traces reach stderr only when this is set before the first one is
// written: set before main, for every test of the binary.
const bool kTracesOn = (setenv("CORVANE_DEBUG_TRACE", "1", 1), true);

// Stands in for the result window for as long as it lives. The handler captures this, so the
// object has to stay in place and outlive the Execute call it observes; the destructor removes the
// handler again, which keeps it from reaching into the next test.
struct ResultWindowSpy {
    int calls = 0;
    std::string title;
    std::vector<std::string> lines;
    ResultWindowSpy() {
        SetResultWindow([this](TDispResultList& l, const std::string& t, bool, const std::string&, const TNotifyEvent&) {
            ++calls;
            title = t;
            // Copied here, because the test reads the lines after the run is over.
            lines = l.Messages();
        });
    }
    ~ResultWindowSpy() { SetResultWindow(nullptr); }
};

// Builds a step that logs its caption, runs the position to 100 and adds one result line. body is
// called twice, once for the line and once for the result, so it has to answer the same both
// times. log is kept as a pointer and must outlive the run.
TProgressItem Step(const std::string& caption, std::function<bool()> body, std::vector<std::string>* log = nullptr) {
    TProgressItem it;
    it.Caption = caption;
    it.Proc = [=](TMyProgress*, void*, TDispResultList& results, int16_t& pos, std::string& text) {
        if (log) log->push_back(caption);
        for (int p = 0; p <= 100; p += 50) pos = int16_t(p);
        text = caption;
        results.AddMsgEx(caption + (body() ? " 成功" : " 失败"), 0);
        return body();
    };
    return it;
}
}  // namespace

TEST(Progress, NoStepsFinishesTrueWithoutResultWindow) {
    ResultWindowSpy spy;
    // The flags as the tests use them, after the title: show the result window, close when done,
    // offer the cancel button, stop at the first failure; the last argument is the step count.
    TMyProgress p("", true, true, false, false, 0);
    EXPECT_TRUE(p.Execute());
    EXPECT_EQ(spy.calls, 0);
}

TEST(Progress, SingleStepLayoutTakesTheStepCaptionAsTitle) {
    ResultWindowSpy spy;
    // The empty title matters here: the dialog then takes the caption of its single step.
    TMyProgress p("", true, true, false, false, 0);
    p.Steps.Add(Step("上传证书", [] { return true; }));
    bool single = false;
    QString title;
    // Runs inside Execute once the dialog is up, so the dialog is examined here and the findings
    // are kept for the checks after the run.
    p.OnDialogShown = [&](Tfrm_CustomProgress* d) {
        single = d->SingleBarLayout();
        title = d->SysTitle();
        EXPECT_TRUE(d->pnl_bottom->isHidden());   // no cancel, closes by itself
    };
    EXPECT_TRUE(p.Execute());
    EXPECT_TRUE(single);
    EXPECT_EQ(title, QStringLiteral("上传证书"));
    ASSERT_EQ(spy.calls, 1);
    EXPECT_EQ(spy.title, "结果提示");
    EXPECT_EQ(spy.lines, (std::vector<std::string>{"上传证书 成功"}));
}

TEST(Progress, StopOnFailureSkipsTheRestOtherwiseLastResultWins) {
    std::vector<std::string> log;
    // The same two steps run twice, the first failing. With the stop flag the second is not
    // started and the result is false; without it both run and the true of the last step is what
    // Execute returns.
    TMyProgress stop("批量", false, true, false, true, 0);
    stop.Steps.Add(Step("一", [] { return false; }, &log));
    stop.Steps.Add(Step("二", [] { return true; }, &log));
    EXPECT_FALSE(stop.Execute());
    EXPECT_EQ(log, (std::vector<std::string>{"一"}));
    log.clear();
    TMyProgress go("批量", false, true, false, false, 0);
    go.Steps.Add(Step("一", [] { return false; }, &log));
    go.Steps.Add(Step("二", [] { return true; }, &log));
    EXPECT_TRUE(go.Execute());
    EXPECT_EQ(log.size(), 2u);
}

TEST(Progress, CancelStopsBeforeTheNextStep) {
    std::vector<std::string> log;
    TMyProgress p("取消测试", false, true, true, false, 0);
    Tfrm_CustomProgress* dlg = nullptr;
    p.OnDialogShown = [&](Tfrm_CustomProgress* d) { dlg = d; };
    int cancelEvents = 0;
    p.OnCancel = [&](TMyProgress*) { ++cancelEvents; };
    TProgressItem first = Step("一", [] { return true; }, &log);
    // A copy of the original step, taken before Proc is replaced. Calling first.Proc from inside
    // the new function would call itself.
    auto inner = first.Proc;
    first.Proc = [&, inner](TMyProgress* s, void* prm, TDispResultList& r, int16_t& pos, std::string& t) {
        // dlg has been set by now, as the dialog is shown before the first step runs.
        dlg->sBtnCloseClick();   // the user presses "取消" while the step runs
        return inner(s, prm, r, pos, t);
    };
    p.Steps.Add(first);
    p.Steps.Add(Step("二", [] { return true; }, &log));
    // The step that was running finishes, as the log shows, and its own result was true. The
    // cancel still makes the whole run false and keeps the second step from starting.
    EXPECT_FALSE(p.Execute());
    EXPECT_EQ(log, (std::vector<std::string>{"一"}));
    EXPECT_EQ(cancelEvents, 1);
}

// The dialog does not close by itself here, so Execute would not return without a click. The click
// is armed from OnDialogShown, before the steps are done.
TEST(Progress, WithoutCloseWhenDoneTheButtonReadsCloseAndClosesTheDialog) {
    ResultWindowSpy spy;
    TMyProgress p("同步联系人", true, false, false, false, 0);
    p.Steps.Add(Step("第一步", [] { return true; }));
    p.Steps.Add(Step("第二步", [] { return true; }));
    QString caption;
    QImage shot;
    QRect itemGauge, totalGauge, button;
    p.OnDialogShown = [&](Tfrm_CustomProgress* d) {
        EXPECT_FALSE(d->SingleBarLayout());
        EXPECT_FALSE(d->pnl_bottom->isHidden());
        // The condition and the way out may still be evaluated after the dialog has been
        // destroyed; the QPointer is null then and both check it.
        QPointer<Tfrm_CustomProgress> up(d);
        testkit::When(
            "the progress finished with its close button",
            [up] { return up && up->Finished() && up->sBtnClose->text() == QStringLiteral("关闭"); },
            [&, d] {
                // Whatever the test needs from the dialog is copied before the click on its last
                // line, because the dialog is not available once Execute has returned.
                caption = d->sBtnClose->text();
                kit::SaveSnapshot(d, kittest::SnapshotFolder(), "progress_dialog");
                shot = d->grab().toImage();
                auto at = [d](QWidget* w) { return QRect(w->mapTo(d, QPoint(0, 0)), w->size()); };
                itemGauge = at(d->ProgressBar_item);
                totalGauge = at(d->ProgressBar_total);
                button = at(d->sBtnClose);
                d->sBtnClose->click();
            },
            [up] {
                if (up) up->reject();
            });
    };
    EXPECT_TRUE(p.Execute());
    EXPECT_EQ(caption, QStringLiteral("关闭"));
    // The finished dialog at full size with both gauges full and the button inside.
    ASSERT_EQ(shot.size(), QSize(426, 222));
    const QColor chunk = vcl::ToQColor(basalt::gclTopBarColor());
    // Each gauge is probed a tenth of its width in from either end. Full gauges show the chunk
    // colour at both points; one that stopped short would miss it on the right.
    for (const QRect& g : {itemGauge, totalGauge}) {
        EXPECT_TRUE(shot.rect().contains(g));
        EXPECT_EQ(shot.pixelColor(g.left() + g.width() / 10, g.center().y()), chunk);
        EXPECT_EQ(shot.pixelColor(g.right() - g.width() / 10, g.center().y()), chunk);
    }
    EXPECT_TRUE(shot.rect().contains(button));
    EXPECT_EQ(spy.lines.size(), 2u);
}

TEST(Progress, WorkerThreadRunReportsThroughMessages) {
    // The worker reports, then waits until the dialog (on the GUI thread)
    // shows the report: it can only get there through the posted refresh.
    TMyProgress p("后台", false, true, false, false, 0);
    p.UseThread = true;
    std::thread::id worker;
    // Atomic because the timer on the GUI thread writes them while the worker reads them.
    std::atomic<int> shownPos{-1};
    std::atomic<bool> shownHalf{false}, shownSeventy{false};
    p.OnDialogShown = [&](Tfrm_CustomProgress* d) {
        // The dialog is the timer's parent and the context of the connection, so the polling ends
        // with the dialog.
        auto* t = new QTimer(d);
        QObject::connect(t, &QTimer::timeout, d, [d, &shownPos, &shownHalf, &shownSeventy] {
            shownPos = d->ProgressBar_item->value();
            if (shownPos == 40 && d->lable_operatoin->text() == QStringLiteral("一半")) shownHalf = true;
            if (shownPos == 70 && d->lable_operatoin->text() == QStringLiteral("七成")) shownSeventy = true;
        });
        t->start(2);
    };
    // Waits at most 5000 rounds of a millisecond or a little more. If the report does not show,
    // the test fails after some seconds and does not hang.
    auto waitFor = [](const std::atomic<bool>& flag) {
        for (int i = 0; i < 5000 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return flag.load();
    };
    bool sawHalf = false, sawSeventy = false;
    TProgressItem it;
    it.Caption = "后台步骤";
    it.Proc = [&](TMyProgress* s, void*, TDispResultList& r, int16_t& pos, std::string& text) {
        worker = std::this_thread::get_id();
        s->OnSetPosition(40, "一半");
        // The step holds until 40 has been seen. Going on at once could let 70 replace it between
        // two looks of the timer.
        sawHalf = waitFor(shownHalf);
        // The second way to report: nothing is passed along, the step writes the variables it was
        // given by reference and OnRefresh brings them to the dialog.
        pos = 70;   // the step's own variables, then a refresh
        text = "七成";
        s->OnRefresh();
        sawSeventy = waitFor(shownSeventy);
        pos = 100;
        r.AddMsg("完成");
        return true;
    };
    p.Steps.Add(it);
    EXPECT_TRUE(p.Execute());
    // Without this check the test would also pass if the step had run on the GUI thread.
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(sawHalf) << "last shown position " << shownPos;
    EXPECT_TRUE(sawSeventy) << "last shown position " << shownPos;
}

TEST(Progress, TheWorkerThreadTracesItsBirthAndEnd) {
    ASSERT_TRUE(kTracesOn);
    TMyProgress p("后台", false, true, false, false, 0);
    p.UseThread = true;
    p.Steps.Add(Step("一步", [] { return true; }));
    // Stderr is captured around Execute alone, so the birth and the end found in it belong to this
    // run.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(p.Execute());
    const std::string out = testing::internal::GetCapturedStderr();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("\\+ \\[TprogressThread:(\\d+)\\]线程\\[Suspended:False\\]被 创建")))
        << out;
    // The first group of the pattern is the thread's id. It must differ from the id of the thread
    // that runs the test, which shows that the trace comes from the worker.
    EXPECT_NE(std::stoi(m[1]), static_cast<int>(::gettid()));
    // The search starts at the place where the birth was found and uses the same id, so the end
    // has to come later and belong to the same thread.
    EXPECT_NE(out.find("- [TprogressThread:" + m[1].str() + "]线程被 销毁", m.position()), std::string::npos) << out;
}

TEST(Progress, AStepCountSetOnAWorkerReachesTheTotalGauge) {
    TMyProgress p("后台", false, true, false, false, 1);
    p.UseThread = true;
    // Begins with one step, so that the maximum of 300 looked for below can come from nothing but
    // the call inside the worker.
    p.StepCount = 1;
    std::atomic<int> shownMax{-1};
    p.OnDialogShown = [&](Tfrm_CustomProgress* d) {
        auto* t = new QTimer(d);
        QObject::connect(t, &QTimer::timeout, d, [d, &shownMax] { shownMax = d->ProgressBar_total->maximum(); });
        t->start(2);
    };
    bool sawThree = false;
    TProgressItem it;
    it.Caption = "后台步骤";
    it.Proc = [&](TMyProgress* s, void*, TDispResultList&, int16_t& pos, std::string&) {
        s->SetStepCount(3, 0);
        // Each step takes up 100 units of the total gauge, so three steps give a maximum of 300.
        // The step waits for it to show, up to 5000 rounds, since the dialog is updated on another
        // thread.
        for (int i = 0; i < 5000 && shownMax != 300; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawThree = shownMax == 300;
        pos = 100;
        return true;
    };
    p.Steps.Add(it);
    EXPECT_TRUE(p.Execute());
    EXPECT_TRUE(sawThree) << "last shown maximum " << shownMax;
    // The new count is kept in the runner as well, not just in the gauge.
    EXPECT_EQ(p.StepCount, 3);
}

TEST(Progress, WhatAStepWritesShowsAtItsRefresh) {
    TMyProgress p("上传", true, true, false, false, 0);
    std::vector<std::pair<int, QString>> shown;
    Tfrm_CustomProgress* dlg = nullptr;
    p.OnDialogShown = [&](Tfrm_CustomProgress* d) { dlg = d; };
    TProgressItem it;
    it.Caption = "上传文件";
    // The step runs on the GUI thread here, so it may read the dialog itself. It does so right
    // after OnRefresh without pumping events, so the new values must already be there when that
    // call returns.
    it.Proc = [&](TMyProgress* s, void*, TDispResultList&, int16_t& pos, std::string& text) {
        for (int v : {30, 60}) {
            pos = int16_t(v);
            text = "已上传" + std::to_string(v);
            s->OnRefresh();
            shown.emplace_back(dlg->ProgressBar_item->value(), dlg->lable_operatoin->text());
        }
        return true;
    };
    p.Steps.Add(it);
    ResultWindowSpy spy;
    EXPECT_TRUE(p.Execute());
    EXPECT_EQ(shown, (std::vector<std::pair<int, QString>>{{30, QStringLiteral("已上传30")},
                                                           {60, QStringLiteral("已上传60")}}));
}

TEST(Progress, OneStepDialogShowsItsPartsAtItsNaturalSize) {
    // Every caller's pattern: one step; with and without the cancel button.
    struct Case {
        bool canCancel;
        QSize size;
    };
    // The cancel button makes the dialog 159 - 125 = 34 pixels higher; the width does not change.
    for (const Case& c : {Case{false, QSize(426, 125)}, Case{true, QSize(426, 159)}}) {
        SCOPED_TRACE(c.canCancel);
        TMyProgress p("导出报表", true, true, c.canCancel, false, 0);
        p.Steps.Add(Step("导出", [] { return true; }));
        QSize size;
        // Collects the names of the parts that are hidden, empty or reach beyond the dialog, so a
        // failure names the part.
        std::vector<std::string> outside;
        p.OnDialogShown = [&](Tfrm_CustomProgress* d) {
            size = d->size();
            std::vector<QWidget*> parts{d->lblSysTitle, d->lable_operatoin, d->ProgressBar_item};
            if (c.canCancel) parts.push_back(d->sBtnClose);
            // Each rectangle is mapped to the dialog first, because a part may lie inside a panel
            // and its own position is relative to that.
            for (QWidget* w : parts) {
                QRect r(w->mapTo(d, QPoint(0, 0)), w->size());
                if (w == d->lblSysTitle)   // the title's label is wider than the text it shows
                    r.setWidth(d->lblSysTitle->fontMetrics().horizontalAdvance(d->lblSysTitle->text()));
                if (!w->isVisible() || !d->rect().contains(r) || r.isEmpty())
                    outside.push_back(w->objectName().toStdString());
            }
        };
        ResultWindowSpy spy;
        EXPECT_TRUE(p.Execute());
        EXPECT_EQ(size, c.size);
        // front() is evaluated when the expectation fails, and the list has an entry then.
        EXPECT_TRUE(outside.empty()) << outside.front();
    }
}

TEST(Progress, CountedStepsAdvanceWithNextStep) {
    TMyProgress p("导入", false, true, false, false, 1);
    // The count is set before Execute, so the dialog already has 3 x 100 = 300 as the maximum when
    // OnDialogShown reads it.
    p.SetStepCount(3, 0);
    int gaugeMax = 0;
    std::vector<std::string> lines;
    TProgressItem it;
    it.Caption = "逐条导入";
    it.Proc = [&](TMyProgress* s, void*, TDispResultList&, int16_t&, std::string&) {
        s->OnSetStepCount(3, 0);
        // Four calls for three steps: the last one must neither pass the count nor end the run
        // with an error.
        for (int i = 1; i <= 4; ++i) s->OnNextStep("第" + std::to_string(i) + "条");
        return true;
    };
    p.Steps.Add(it);
    Tfrm_CustomProgress* dlg = nullptr;
    p.OnDialogShown = [&](Tfrm_CustomProgress* d) {
        dlg = d;
        gaugeMax = d->ProgressBar_total->maximum();
    };
    EXPECT_TRUE(p.Execute());
    EXPECT_EQ(gaugeMax, 300);
    EXPECT_EQ(p.CurrentStep.load(), 3);   // a fourth step beyond StepCount is ignored
}

TEST(ProgressBars, ThrottleUpdatesFirstCallThenEveryIntervalMinusOne) {
    custompbar::TProcBar small("标题", "正在处理");
    small.Start(100, 0);
    // For a total of 100 the interval is 1, so each of the five calls updates the window.
    EXPECT_EQ(small.Interval(), 1);
    for (int i = 0; i < 5; ++i) small.Step("提示", i, "");
    EXPECT_EQ(small.Updates(), 5);
    custompbar::TProcBar big("标题", "正在处理");
    big.Start(1000, 0);
    // For a total of 1000 the interval is 10. The first call updates and then each ninth one after
    // it: 1, 10 and 19.
    EXPECT_EQ(big.Interval(), 10);
    std::vector<int> updated;
    for (int i = 1; i <= 20; ++i) {
        int before = big.Updates();
        // The new title is passed at call 10, one of those that update, so it is expected on the
        // window afterwards.
        big.Step("提示", i, i == 10 ? "新标题" : "");
        if (big.Updates() != before) updated.push_back(i);
    }
    EXPECT_EQ(updated, (std::vector<int>{1, 10, 19}));
    EXPECT_EQ(big.Form()->lbTitle->text(), QStringLiteral("新标题"));
    kit::SaveSnapshot(big.Form(), kittest::SnapshotFolder(), "progress_bar_window");
    {
        // 19 of 1000: a sliver of the gauge is done, the rest is white.
        const QImage shot = big.Form()->grab().toImage();
        ASSERT_EQ(shot.size(), QSize(315, 139));
        QProgressBar* g = big.Form()->PBar;
        const QRect r(g->mapTo(big.Form(), QPoint(0, 0)), g->size());
        EXPECT_TRUE(shot.rect().contains(r));
        // The point is 10 pixels from the right end, far beyond the 2 % that are done.
        EXPECT_EQ(shot.pixelColor(r.right() - 10, r.top() + 4), QColor(Qt::white));
        // The title's text lies inside the window.
        QLabel* t = big.Form()->lbTitle;
        const int textWidth = t->fontMetrics().horizontalAdvance(t->text());
        // The text is centred in its label, so it begins at half of the space left over. The
        // rectangle checked is that of the text and not that of the label.
        const QPoint tl = t->mapTo(big.Form(), QPoint((t->width() - textWidth) / 2, 0));
        EXPECT_TRUE(shot.rect().contains(QRect(tl, QSize(textWidth, t->height()))));
    }

    QWidget app;
    // Makes the local window the application window for the rest of the test. It is reset to
    // nullptr at the end, because the window is destroyed with the test.
    kit::SetApplicationWindow(&app);
    {
        progressbar::TProcBar dl("下载", "");
        // Disabled as soon as the bar exists, before Start; the end of the block destroys the bar
        // and enables the window again.
        EXPECT_FALSE(app.isEnabled());
        dl.Start(200, 0);
        dl.Step("", 50, "");
        EXPECT_EQ(dl.Form()->PBar->value(), 50);
        // No text was given to the constructor or to Step, so the bar shows its own.
        EXPECT_EQ(dl.Form()->Label1->text(), QStringLiteral("正在下载，请稍候……"));
        kit::SaveSnapshot(dl.Form(), kittest::SnapshotFolder(), "download_bar");
        // 50 of 200: the first quarter of the gauge is done.
        const QImage shot = dl.Form()->grab().toImage();
        ASSERT_EQ(shot.size(), QSize(437, 92));
        QProgressBar* g = dl.Form()->PBar;
        const QRect r(g->mapTo(dl.Form(), QPoint(0, 0)), g->size());
        // An eighth of the width lies within the quarter that is done, seven eighths well outside
        // it.
        EXPECT_EQ(shot.pixelColor(r.left() + r.width() / 8, r.top() + 4), vcl::ToQColor(basalt::gclTopBarColor()));
        EXPECT_EQ(shot.pixelColor(r.left() + r.width() * 7 / 8, r.top() + 4), QColor(Qt::white));
    }
    EXPECT_TRUE(app.isEnabled());
    kit::SetApplicationWindow(nullptr);
}

// The download bar stands above the window that started the download (its
// owner), not as a child of the disabled application window: it is enabled
// and modal, and its cancel button raises the cancel event and closes it.
TEST(ProgressBars, TheDownloadBarStandsAboveItsOwnerAndItsCancelButtonActs) {
    QWidget app, owner;
    // Both windows are shown first, as a widget has no windowHandle() before its native window
    // exists, and two null handles would compare equal further down.
    app.show();
    owner.show();
    kit::SetApplicationWindow(&app);
    {
        progressbar::TProcBar dl("下载", "", &owner);
        int cancels = 0;
        dl.SetOnCancel([&](QObject* sender) {
            EXPECT_EQ(sender, dl.Form());
            ++cancels;
        });
        dl.Start(100, 0);
        EXPECT_FALSE(app.isEnabled());
        // A bar made as an ordinary child of the disabled application window would be disabled
        // along with it and its button could not be pressed.
        EXPECT_TRUE(dl.Form()->isEnabled());
        EXPECT_EQ(dl.Form()->windowHandle()->transientParent(), owner.windowHandle());
        EXPECT_EQ(dl.Form()->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(dl.Form()->btnCancel->text().toStdString(), "取消");
        EXPECT_TRUE(dl.Form()->rect().contains(dl.Form()->btnCancel->geometry()));
        dl.Form()->btnCancel->click();
        EXPECT_EQ(cancels, 1);
        // The click hides the form at once, while dl still exists; the application window is
        // checked after the block, when dl is gone.
        EXPECT_FALSE(dl.Form()->isVisible());
    }
    EXPECT_TRUE(app.isEnabled());
    kit::SetApplicationWindow(nullptr);
}

// Disabling the application window leaves the windows it owns usable: a
// dialog open before, one opened meanwhile and a bar; its own controls and a
// dialog disabled of its own stay disabled; enabling brings all back.
TEST(ProgressBars, TheDisabledApplicationWindowLeavesTheWindowsItOwnsUsable) {
    QWidget app;
    auto* field = new QLineEdit(&app);
    auto* before = new QDialog(&app);
    auto* ownDisabled = new QDialog(&app);
    // Disabled by the program itself. The handling of the application window must not switch it
    // on, either when the window is disabled or when it is enabled again.
    ownDisabled->setEnabled(false);
    app.show();
    before->show();
    kit::SetApplicationWindow(&app);
    // Qt disables the children of a widget with it, owned dialogs included. After
    // SetApplicationWindow the field follows that rule and the open dialog does not.
    app.setEnabled(false);
    EXPECT_FALSE(app.isEnabled());
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(before->isEnabled());
    EXPECT_FALSE(ownDisabled->isEnabled());
    // Created while its owner is disabled, the case of a dialog that opens in the middle of the
    // work. Its field must be usable too, not just the dialog.
    auto* during = new QDialog(&app);
    auto* inner = new QLineEdit(during);
    during->show();
    EXPECT_TRUE(during->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    {
        custompbar::TProcBar bar("正在修改密码信息……", "");
        // The bar comes and goes while the window is already disabled, and the dialog has to stay
        // enabled throughout.
        bar.Start(100, 0);
        EXPECT_TRUE(bar.Form()->isEnabled());
        EXPECT_TRUE(during->isEnabled());
    }
    app.setEnabled(true);
    EXPECT_TRUE(app.isEnabled());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_FALSE(ownDisabled->isEnabled());
    kit::SetApplicationWindow(nullptr);
}

TEST(ProgressPie, RingKnobsAndClamping) {
    // The cake is one shared object: the functions below act on it, and c is kept to look at the
    // result.
    TfrmProgressCake* c = GetProgressCake();
    QWidget owner;
    ShowProgressCake(&owner);
    EXPECT_FALSE(owner.isEnabled());
    SetProgressCake(-5, "准备中");
    EXPECT_EQ(c->Percent(), 0);
    const QImage* img = &c->Layer();
    // The pie's centre is (250, 110), its radius 100 and the hole's 60. This point is 90 below the
    // centre, inside the ring.
    EXPECT_EQ(QColor(img->pixel(250, 110 + 90)).rgb(), QColor(233, 233, 233).rgb());   // ring, nothing done
    EXPECT_EQ(qAlpha(img->pixel(2, 2)), 0);   // no background picture: transparent
    // At 0 % the end knob lies on the start knob and covers it.
    EXPECT_EQ(QColor(img->pixel(250, 30)).rgb(), QColor(25, 212, 32).rgb());
    SetProgressCake(50, "进行中");
    // The layer is fetched again after each change of the percentage, so the checks read the newly
    // drawn picture.
    img = &c->Layer();
    EXPECT_EQ(QColor(img->pixel(250, 190)).rgb(), QColor(25, 212, 32).rgb());   // end knob at six o'clock
    // Three o'clock is (250 + 80, 110), a quarter of the way round and so done at 50 %. Green has
    // to outweigh red clearly; the exact shade is left open.
    QColor right(img->pixel(330, 110));   // the right half of the ring is done
    EXPECT_GT(right.green(), right.red() + 50);
    SetProgressCake(150, "完成");
    EXPECT_EQ(c->Percent(), 100);
    img = &c->Layer();
    // Eight pixels above the knob's centre, so its size counts as well and not just its middle.
    EXPECT_EQ(QColor(img->pixel(250, 30 - 8)).rgb(), QColor(25, 212, 32).rgb());   // green end knob
    kit::SaveImageSnapshot(c->Layer(), kittest::SnapshotFolder(), "progress_pie");
    c->Draggable = true;
    EXPECT_EQ(c->HitTest(QPoint(10, 10)), vcl::HTCAPTION);
    HideProgressCake(false);
    // false hides the cake and leaves the owner disabled; true enables it again.
    EXPECT_FALSE(owner.isEnabled());
    ShowProgressCake(&owner);
    HideProgressCake(true);
    EXPECT_TRUE(owner.isEnabled());
}

// Where the display cannot blend, a clear pixel would show black: the cake
// carries the part of the window it stands over, and the pie and its
// message show on it.
TEST(ProgressPie, WithoutCompositingTheCakeShowsTheWindowItCoversAroundThePie) {
    // Bright and far from black, white and grey, so the corners, the dark letters and the ring can
    // be told apart by colour.
    const QColor form(240, 200, 40);
    QWidget main;
    QPalette pal = main.palette();
    pal.setColor(QPalette::Window, form);
    main.setPalette(pal);
    main.setAutoFillBackground(true);
    main.setGeometry(100, 100, 900, 600);
    main.show();
    kit::SetApplicationWindow(&main);
    // The destructor also runs when an assertion leaves the test early. It is declared after main,
    // so the global pointer is cleared before the window is destroyed.
    struct Restore {
        ~Restore() {
            kit::SetCompositingProbe({});
            kit::SetApplicationWindow(nullptr);
        }
    } restore;
    for (const bool composited : {false, true}) {
        SCOPED_TRACE(composited ? "composited" : "not composited");
        kit::SetCompositingProbe([composited] { return composited; });
        // A new cake for each round, built after the probe has been set, so nothing drawn under
        // the other answer is carried over.
        TfrmProgressCake cake;
        cake.SetMessage(QStringLiteral("正在备份数据"));
        cake.SetPercent(50);
        cake.show();
        // The cake can show the window's colour at its corners just where it stands over that
        // window completely.
        ASSERT_TRUE(main.geometry().contains(cake.geometry()));
        const QImage shot = cake.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor corner = shot.pixelColor(5, 5);
        if (composited) {
            EXPECT_EQ(corner.alpha(), 0) << "the blending display shows what lies below itself";
            continue;
        }
        EXPECT_EQ(corner, form);
        EXPECT_EQ(shot.pixelColor(shot.width() - 5, shot.height() - 5), form);
        // Nine o'clock, 250 - 80 = 170, is three quarters of the way round and so not done at 50
        // %.
        EXPECT_EQ(shot.pixelColor(170, 110), QColor(233, 233, 233)) << "the ring's part not done";
        // The message's dark letters on the window's colour.
        int dark = 0;
        for (int y = 215; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (const QColor c = shot.pixelColor(x, y); c.red() < 80 && c.green() < 80 && c.blue() < 80) ++dark;
        EXPECT_GT(dark, 30);
        EXPECT_LT(dark, shot.width() * (shot.height() - 215) / 4) << "the message stands on black";
    }
}

TEST(ProgressPie, FullPercentageFitsTheHoleAndLongMessagesWrapWithinTheWidth) {
    TfrmProgressCake* c = GetProgressCake();
    ShowProgressCake(nullptr);
    const QString longMessage = QStringLiteral("正在上传本月全员全额扣缴明细申报数据，请不要关闭程序，也不要断开网络连接，稍候将自动显示申报结果");
    // 100 is the longest percentage there is, the hardest to fit into the hole.
    SetProgressCake(100, longMessage.toStdString());
    // A copy, so the pixels examined below stay as they are whatever is drawn later.
    const QImage img = c->Layer();
    const int W = img.width();
    ASSERT_EQ(img.size(), QSize(500, 300));
    // Ring geometry of a 200-pixel pie: centre (250, 110), hole radius 60.
    const QPointF centre(250, 110);
    const double hole = 60;
    auto inHole = [&](QPointF pt) { return std::hypot(pt.x() - centre.x(), pt.y() - centre.y()) <= hole; };
    QRectF pr = c->PercentTextRect();
    // A circle is convex, so a rectangle whose four corners lie in the hole lies in it as a whole.
    EXPECT_TRUE(inHole(pr.topLeft()) && inHole(pr.topRight()) && inHole(pr.bottomLeft()) && inHole(pr.bottomRight()))
        << pr.x() << "," << pr.y() << " " << pr.width() << "x" << pr.height();
    // Every pixel of the grey percentage lies inside the hole.
    int grey = 0, greyOutside = 0;
    // The square around the pie, 250 - 100 = 150 to 350 across and 10 to 210 down.
    for (int y = 10; y < 210; ++y)
        for (int x = 150; x < 350; ++x) {
            QColor px = img.pixelColor(x, y);
            // Opaque, with equal parts of red, green and blue and darker than 180: this takes the
            // letters and leaves out the ring's light grey of 233.
            if (px.alpha() == 255 && px.red() == px.green() && px.green() == px.blue() && px.red() < 180) {
                ++grey;
                if (!inHole(QPointF(x + 0.5, y + 0.5))) ++greyOutside;
            }
        }
    // Without this the next check would also pass if no percentage had been drawn.
    EXPECT_GT(grey, 100);
    EXPECT_EQ(greyOutside, 0);
    // The message takes several lines, none wider than the widget.
    const auto& lines = c->MessageLineRects();
    EXPECT_GE(lines.size(), 2u);
    for (const QRectF& r : lines) {
        EXPECT_GE(r.left(), 0);
        EXPECT_LE(r.right(), W);
    }
    // Its dark pixels keep off the left and right margins and form several rows.
    int darkInMargins = 0;
    std::vector<bool> darkRow(size_t(img.height()), false);
    for (int y = 215; y < img.height(); ++y)
        for (int x = 0; x < W; ++x) {
            QColor px = img.pixelColor(x, y);
            if (px.alpha() > 200 && px.red() < 80 && px.green() < 80 && px.blue() < 80) {
                darkRow[size_t(y)] = true;
                if (x < 10 || x >= W - 10) ++darkInMargins;
            }
        }
    int bands = 0;
    // Counts the rows where dark pixels begin below a row without them. Two lines of text with a
    // gap between them give at least two such starts.
    for (size_t y = 1; y < darkRow.size(); ++y)
        if (darkRow[y] && !darkRow[y - 1]) ++bands;
    EXPECT_EQ(darkInMargins, 0);
    EXPECT_GE(bands, 2);
    kit::SaveImageSnapshot(img, kittest::SnapshotFolder(), "progress_pie_full");
    HideProgressCake(false);
}

// A bar over the application window while a dialog over it is being worked
// in (the declaration-password change): the dialog's field keeps the caret,
// so the clerk types on once the bar is gone.
TEST(ProgressBars, ADialogOverTheApplicationWindowKeepsItsFocusedFieldAcrossABar) {
    QWidget app;
    auto* dialog = new QDialog(&app);
    auto* first = new QLineEdit(dialog);
    auto* second = new QLineEdit(dialog);
    second->move(0, 40);
    app.show();
    dialog->show();
    // The second field and not the first, so a focus that merely falls back to the first field
    // would be noticed.
    second->setFocus();
    // Asks the dialog for its own focus widget, which it remembers whether or not it is the active
    // window.
    ASSERT_EQ(dialog->focusWidget(), second);
    kit::SetApplicationWindow(&app);
    {
        custompbar::TProcBar bar("正在修改密码信息……", "");
        bar.Start(100, 0);
        bar.Step("正在修改密码信息，请稍候……", 40, "");
        EXPECT_EQ(dialog->focusWidget(), second);
    }
    EXPECT_EQ(dialog->focusWidget(), second);
    EXPECT_TRUE(first->isEnabled());
    kit::SetApplicationWindow(nullptr);
}

// The application window's own field has the caret again once the bar goes.
TEST(ProgressBars, TheApplicationWindowsFocusedFieldHasTheCaretAgainAfterTheBar) {
    // Unlike in the test above, the fields belong to the application window itself. They are
    // disabled with it, and Qt takes the focus from a field that is disabled, so it has to be
    // given back when the bar goes.
    QWidget app;
    auto* first = new QLineEdit(&app);
    auto* second = new QLineEdit(&app);
    second->move(0, 40);
    app.show();
    second->setFocus();
    ASSERT_EQ(app.focusWidget(), second);
    kit::SetApplicationWindow(&app);
    {
        custompbar::TProcBar bar("正在修改密码信息……", "");
        bar.Start(100, 0);
    }
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(app.focusWidget(), second);
    kit::SetApplicationWindow(nullptr);
}

// Alt+F4 goes to the window manager, which asks the window to close: the
// bar refuses as it refuses the key, and goes only when its driver ends.
TEST(ProgressBars, TheStayOnTopBarRefusesTheWindowManagersCloseWhileItsWorkRuns) {
    QWidget app;
    app.show();
    kit::SetApplicationWindow(&app);
    // Becomes null when the form is destroyed, which lets the last checks prove that the form went
    // with the bar.
    QPointer<Tfrm_Pbar> form;
    {
        custompbar::TProcBar bar("正在修改密码信息……", "");
        bar.Start(100, 0);
        form = bar.Form();
        ASSERT_TRUE(form->isVisible());
        ASSERT_NE(form->windowHandle(), nullptr);
        // The window manager's close request reaches the form as the window
        // system's (spontaneous) close event.
        QCloseEvent request;
        // sendEvent would clear the spontaneous mark again, so the mark is set here and the event
        // is handed straight to the form. The cast is needed because event() is public in QObject
        // and protected in QWidget.
        QSpontaneKeyEvent::setSpontaneous(&request);
        static_cast<QObject*>(form.data())->event(&request);
        EXPECT_FALSE(request.isAccepted());
        // Lets queued events run, so a close that was merely put off would be seen by the next
        // check.
        QApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        bar.Step("正在修改密码信息，请稍候……", 40, "");
        EXPECT_EQ(form->lbpromt->text(), QStringLiteral("正在修改密码信息，请稍候……"));
        EXPECT_FALSE(app.isEnabled());
    }
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(app.isEnabled());
    kit::SetApplicationWindow(nullptr);
}

// The program's end closes every window first and gives up when one refuses:
// the bar standing while its work runs lets it close, so the program ends.
TEST(ProgressBars, TheProgramEndsWhileTheStayOnTopBarStands) {
    QWidget app;
    app.show();
    kit::SetApplicationWindow(&app);
    std::unique_ptr<custompbar::TProcBar> bar;
    // Both start with the value that fails, so the test cannot pass if the queued function does
    // not run.
    bool shownBeforeTheEnd = false, shownAfterTheEnd = true;
    // Run from inside the program's loop, as the password change runs.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            // Held outside the function because the bar has to be standing still when the loop
            // ends; its work is not over at that moment.
            bar = std::make_unique<custompbar::TProcBar>("正在修改密码信息……", "");
            bar->Start(100, 0);
            shownBeforeTheEnd = bar->Form()->isVisible();
            QCoreApplication::quit();
            // Read right after quit(), which asks the windows to close before it ends the loop, so
            // the bar must already be hidden here.
            shownAfterTheEnd = bar->Form()->isVisible();
        },
        Qt::QueuedConnection);
    // Guards against a hang: a refused end leaves the loop running, so past
    // a deadline the loop is ended with another code.
    const QDeadlineTimer deadline(testkit::kModalDeadlineMs);
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&deadline] {
        // exit() ends the loop without asking the windows, so it works even when one refuses. The
        // 7 tells this way out from the normal code 0.
        if (deadline.hasExpired()) QCoreApplication::exit(7);
    });
    guard.start(20);
    const int code = QApplication::exec();
    guard.stop();
    EXPECT_EQ(code, 0) << "the program's end was refused";
    EXPECT_TRUE(shownBeforeTheEnd);
    EXPECT_FALSE(shownAfterTheEnd);
    // The bar is destroyed before app is looked at, since it is the bar's end that enables the
    // window again.
    bar.reset();
    EXPECT_TRUE(app.isEnabled());
    kit::SetApplicationWindow(nullptr);
}
