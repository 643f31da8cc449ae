// Progress runner and dialog; progress bar windows and the progress pie.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "kit_test_util.h"
#include "portal/kit/custom_progress.h"
#include "portal/kit/progress_windows.h"

using namespace kit;

namespace {
struct ResultWindowSpy {
    int calls = 0;
    std::string title;
    std::vector<std::string> lines;
    ResultWindowSpy() {
        SetResultWindow([this](TDispResultList& l, const std::string& t, bool, const std::string&, const TNotifyEvent&) {
            ++calls;
            title = t;
            lines = l.Messages();
        });
    }
    ~ResultWindowSpy() { SetResultWindow(nullptr); }
};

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
    TMyProgress p("", true, true, false, false, 0);
    EXPECT_TRUE(p.Execute());
    EXPECT_EQ(spy.calls, 0);
}

TEST(Progress, SingleStepLayoutTakesTheStepCaptionAsTitle) {
    ResultWindowSpy spy;
    TMyProgress p("", true, true, false, false, 0);
    p.Steps.Add(Step("上传证书", [] { return true; }));
    bool single = false;
    QString title;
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
    auto inner = first.Proc;
    first.Proc = [&, inner](TMyProgress* s, void* prm, TDispResultList& r, int16_t& pos, std::string& t) {
        dlg->sBtnCloseClick();   // the user presses "取消" while the step runs
        return inner(s, prm, r, pos, t);
    };
    p.Steps.Add(first);
    p.Steps.Add(Step("二", [] { return true; }, &log));
    EXPECT_FALSE(p.Execute());
    EXPECT_EQ(log, (std::vector<std::string>{"一"}));
    EXPECT_EQ(cancelEvents, 1);
}

TEST(Progress, WithoutCloseWhenDoneTheButtonReadsCloseAndClosesTheDialog) {
    ResultWindowSpy spy;
    TMyProgress p("同步联系人", true, false, false, false, 0);
    p.Steps.Add(Step("第一步", [] { return true; }));
    p.Steps.Add(Step("第二步", [] { return true; }));
    QString caption;
    p.OnDialogShown = [&](Tfrm_CustomProgress* d) {
        EXPECT_FALSE(d->SingleBarLayout());
        EXPECT_FALSE(d->pnl_bottom->isHidden());
        auto* t = new QTimer(d);
        t->start(10);
        QObject::connect(t, &QTimer::timeout, d, [d, t, &caption] {
            if (!d->Finished() || d->sBtnClose->text() != QStringLiteral("关闭")) return;
            t->stop();
            caption = d->sBtnClose->text();
            kit::SaveSnapshot(d, kittest::SnapshotFolder(), "progress_dialog");
            d->sBtnClose->click();
        });
    };
    EXPECT_TRUE(p.Execute());
    EXPECT_EQ(caption, QStringLiteral("关闭"));
    EXPECT_EQ(spy.lines.size(), 2u);
}

TEST(Progress, WorkerThreadRunReportsThroughMessages) {
    TMyProgress p("后台", false, true, false, false, 0);
    p.UseThread = true;
    std::thread::id worker;
    TProgressItem it;
    it.Caption = "后台步骤";
    it.Proc = [&](TMyProgress* s, void*, TDispResultList& r, int16_t& pos, std::string&) {
        worker = std::this_thread::get_id();
        s->OnSetPosition(40, "一半");   // from the worker: only a refresh is asked for
        pos = 100;
        r.AddMsg("完成");
        return true;
    };
    p.Steps.Add(it);
    EXPECT_TRUE(p.Execute());
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(Progress, CountedStepsAdvanceWithNextStep) {
    TMyProgress p("导入", false, true, false, false, 1);
    p.SetStepCount(3, 0);
    int gaugeMax = 0;
    std::vector<std::string> lines;
    TProgressItem it;
    it.Caption = "逐条导入";
    it.Proc = [&](TMyProgress* s, void*, TDispResultList&, int16_t&, std::string&) {
        s->OnSetStepCount(3, 0);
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
    EXPECT_EQ(small.Interval(), 1);
    for (int i = 0; i < 5; ++i) small.Step("提示", i, "");
    EXPECT_EQ(small.Updates(), 5);
    custompbar::TProcBar big("标题", "正在处理");
    big.Start(1000, 0);
    EXPECT_EQ(big.Interval(), 10);
    std::vector<int> updated;
    for (int i = 1; i <= 20; ++i) {
        int before = big.Updates();
        big.Step("提示", i, i == 10 ? "新标题" : "");
        if (big.Updates() != before) updated.push_back(i);
    }
    EXPECT_EQ(updated, (std::vector<int>{1, 10, 19}));
    EXPECT_EQ(big.Form()->lbTitle->text(), QStringLiteral("新标题"));
    kit::SaveSnapshot(big.Form(), kittest::SnapshotFolder(), "progress_bar_window");

    QWidget app;
    kit::SetApplicationWindow(&app);
    {
        progressbar::TProcBar dl("下载", "");
        EXPECT_FALSE(app.isEnabled());
        dl.Start(200, 0);
        dl.Step("", 50, "");
        EXPECT_EQ(dl.Form()->PBar->value(), 50);
        EXPECT_EQ(dl.Form()->Label1->text(), QStringLiteral("正在下载，请稍候……"));
        kit::SaveSnapshot(dl.Form(), kittest::SnapshotFolder(), "download_bar");
    }
    EXPECT_TRUE(app.isEnabled());
    kit::SetApplicationWindow(nullptr);
}

TEST(ProgressPie, RingKnobsAndClamping) {
    TfrmProgressCake* c = GetProgressCake();
    QWidget owner;
    ShowProgressCake(&owner);
    EXPECT_FALSE(owner.isEnabled());
    SetProgressCake(-5, "准备中");
    EXPECT_EQ(c->Percent(), 0);
    const QImage* img = &c->Layer();
    EXPECT_EQ(QColor(img->pixel(250, 110 + 90)).rgb(), QColor(233, 233, 233).rgb());   // ring, nothing done
    EXPECT_EQ(qAlpha(img->pixel(2, 2)), 0);   // no background picture: transparent
    // At 0 % the end knob lies on the start knob and covers it.
    EXPECT_EQ(QColor(img->pixel(250, 30)).rgb(), QColor(25, 212, 32).rgb());
    SetProgressCake(50, "进行中");
    img = &c->Layer();
    EXPECT_EQ(QColor(img->pixel(250, 190)).rgb(), QColor(25, 212, 32).rgb());   // end knob at six o'clock
    QColor right(img->pixel(330, 110));   // the right half of the ring is done
    EXPECT_GT(right.green(), right.red() + 50);
    SetProgressCake(150, "完成");
    EXPECT_EQ(c->Percent(), 100);
    img = &c->Layer();
    EXPECT_EQ(QColor(img->pixel(250, 30 - 8)).rgb(), QColor(25, 212, 32).rgb());   // green end knob
    kit::SaveImageSnapshot(c->Layer(), kittest::SnapshotFolder(), "progress_pie");
    c->Draggable = true;
    EXPECT_EQ(c->HitTest(QPoint(10, 10)), vcl::HTCAPTION);
    HideProgressCake(false);
    EXPECT_FALSE(owner.isEnabled());
    ShowProgressCake(&owner);
    HideProgressCake(true);
    EXPECT_TRUE(owner.isEnabled());
}
