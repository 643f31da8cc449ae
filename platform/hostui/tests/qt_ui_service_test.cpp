// The Qt user-interface service on the offscreen platform: the question's
// answer is the button pressed, the texts are laid out inside their
// windows, the progress dialog follows its view, and the program's
// registration replaces the service library's widget-less stand-in.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressBar>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/service_protocol.h"
#include "contracts/services/ui_question_check.h"
#include "platform/hostui/qt_ui_service.h"
#include "platform/tollbury/host_script.h"
#include "platform/testkit/qt_file_dialog.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/text.h"

namespace {

TEST(QtUIService, QuestionAnswersTheButtonPressedWithItsTextInsideTheWindow) {
    struct Case {
        int option;
        QMessageBox::StandardButton press;
        int answer;
    };
    std::vector<Case> cases = {{svc::kQuestionYesNo, QMessageBox::Yes, svc::kAnswerYes},
                               {svc::kQuestionYesNo, QMessageBox::No, svc::kAnswerNo},
                               {svc::kQuestionOKCancel, QMessageBox::Ok, svc::kAnswerOK},
                               {svc::kQuestionOKCancel, QMessageBox::Cancel, svc::kAnswerCancel},
                               {svc::kQuestionYesNoCancel, QMessageBox::Cancel, svc::kAnswerCancel}};
    auto ui = hostui::NewQtUIService();
    for (auto& c : cases) {
        QString seen;
        bool inside = false;
        testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            seen = label ? label->text() : QString();
            inside = label && box->width() > 0 && box->rect().contains(label->geometry());
            box->button(c.press)->click();
        });
        EXPECT_EQ(ui->ShowQuestion("您选择的单位为【甲公司】，是否继续？", c.option), c.answer) << c.option;
        EXPECT_EQ(seen.toStdString(), "您选择的单位为【甲公司】，是否继续？");
        EXPECT_TRUE(inside);
    }
}

TEST(QtUIService, ChoiceAnswersTheNumberOfTheButtonPressed) {
    auto ui = hostui::NewQtUIService();
    for (int press = 1; press <= 3; ++press) {
        QStringList captions;
        QString title, text;
        testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            for (auto* b : box->buttons()) captions << b->text();
            box->findChild<QPushButton*>(QStringLiteral("btnChoice%1").arg(press))->click();
        });
        EXPECT_EQ(ui->ShowChoice("提示消息", "您的数据尚未保存,是否保存?", "保存;不保存;取消"), press);
        EXPECT_EQ(title.toStdString(), "提示消息");
        EXPECT_EQ(text.toStdString(), "您的数据尚未保存,是否保存?");
        captions.sort();
        QStringList expected{"保存", "不保存", "取消"};
        expected.sort();
        EXPECT_EQ(captions, expected);
    }
}

TEST(QtUIService, TipWithCheckReportsTheBoxTheUserLeftTicked) {
    auto ui = hostui::NewQtUIService();
    for (bool tick : {true, false}) {
        QString caption;
        testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
            caption = box->checkBox() ? box->checkBox()->text() : QString();
            if (box->checkBox()) box->checkBox()->setChecked(tick);
            box->button(QMessageBox::Ok)->click();
        });
        bool ticked = !tick;
        ui->ShowTipWithCheck("提示", "手机号码未填写，请在10月31日前补全。", ticked, "不再提醒");
        EXPECT_EQ(ticked, tick);
        EXPECT_EQ(caption.toStdString(), "不再提醒");
    }
}

TEST(QtUIService, QuestionWithCheckAnswersTheButtonAndTheBox) {
    auto ui = svc::QueryIntf<svc::IUIQuestionCheck>(hostui::NewQtUIService());
    ASSERT_TRUE(ui);
    const struct {
        bool tick;
        QMessageBox::StandardButton press;
        int answer;
    } cases[] = {{true, QMessageBox::No, svc::kAnswerNo}, {false, QMessageBox::Yes, svc::kAnswerYes}};
    for (const auto& c : cases) {
        QString caption, text;
        testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            caption = box->checkBox() ? box->checkBox()->text() : QString();
            if (box->checkBox()) box->checkBox()->setChecked(c.tick);
            box->button(c.press)->click();
        });
        bool ticked = !c.tick;
        EXPECT_EQ(ui->ShowQuestionWithCheck("人员[张三]已经存在，是否更新？", svc::kQuestionYesNo, ticked,
                                            "后续人员执行相同操作。"),
                  c.answer);
        EXPECT_EQ(ticked, c.tick);
        EXPECT_EQ(caption.toStdString(), "后续人员执行相同操作。");
        EXPECT_EQ(text.toStdString(), "人员[张三]已经存在，是否更新？");
    }
}

TEST(QtUIService, MessageWaitsForOK) {
    auto ui = hostui::NewQtUIService();
    QString seen, button;
    testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
        seen = box->text();
        button = box->button(QMessageBox::Ok)->text();
        box->button(QMessageBox::Ok)->click();
    });
    ui->ShowMessage("学习中心浏览器组件文件不存在！");
    EXPECT_EQ(seen.toStdString(), "学习中心浏览器组件文件不存在！");
    EXPECT_EQ(button.toStdString(), "确定");
}

TEST(QtUIService, QuestionButtonsCarryTheProgramsOwnCaptions) {
    const struct {
        int option;
        std::vector<std::string> captions;
    } cases[] = {{svc::kQuestionYesNo, {"是", "否"}},
                 {svc::kQuestionOKCancel, {"确定", "取消"}},
                 {svc::kQuestionYesNoCancel, {"是", "否", "取消"}}};
    auto ui = hostui::NewQtUIService();
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        testkit::OnModal<QMessageBox>([&](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons()) seen.push_back(b->text().toStdString());
            box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->button(QMessageBox::Cancel)->click();
        });
        ui->ShowQuestion("是否继续？", c.option);
        std::sort(seen.begin(), seen.end());
        auto want = c.captions;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(seen, want) << c.option;
    }
}

QProgressDialog* VisibleProgress() {
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Shows the view with its figure standing at `figure` of 100; the visible
// window's bar once it shows that figure, or null.
QProgressBar* StandingBar(svc::IProgressView& view, const char* caption, int figure) {
    view.Show(caption, 100, "进度");
    view.SetPosition(figure);
    QProgressDialog* dialog = VisibleProgress();
    auto* bar = dialog ? dialog->findChild<QProgressBar*>() : nullptr;
    if (!bar || !testkit::WaitFor([&] { return dialog->value() == figure; }, 5000)) return nullptr;
    return bar;
}

// The bar's band timer while it sweeps a standing figure.
QTimer* RunningTimerOf(QProgressBar* bar) {
    QTimer* running = nullptr;
    for (auto* t : bar->findChildren<QTimer*>())
        if (t->isActive()) running = t;
    return running;
}

TEST(QtUIService, ProgressDialogFollowsItsView) {
    auto view = hostui::NewQtUIService()->NewProgressView();
    view->Show("正在下载规则文件，请稍候...", 100, "进度");
    auto* dialog = VisibleProgress();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(view->IsShowing());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "进度");
    EXPECT_EQ(dialog->labelText().toStdString(), "正在下载规则文件，请稍候...");
    EXPECT_EQ(dialog->maximum(), 100);
    view->SetProgressRange(20, 60);
    EXPECT_EQ(dialog->value(), 20);
    view->EndProgressStage();
    EXPECT_EQ(dialog->value(), 60);
    EXPECT_EQ(view->GetPosition(), 60);
    view->SetPosition(500);   // beyond the end: the bar stays full
    EXPECT_EQ(dialog->value(), 100);
    view->Close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(view->IsShowing());
}

// A manager may still move a progress that another step closed (the shared
// view outlives each operation): the window must not come back, for a
// modal progress window over a list takes every click.
TEST(QtUIService, AClosedProgressStaysClosedWhenItIsMovedOn) {
    auto view = hostui::NewQtUIService()->NewProgressView();
    view->Show("正在查询[正常工资薪金]数据，请稍等", 100, "进度");
    ASSERT_NE(VisibleProgress(), nullptr);
    view->Close();
    view->SetPosition(0);
    view->SetProgressRange(10, 40);
    view->EndProgressStage();
    view->SetPosition(70);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(VisibleProgress(), nullptr);
    EXPECT_FALSE(view->IsShowing());
    EXPECT_EQ(view->GetPosition(), 70);
    // Shown again, it starts from its new start and follows again.
    view->Show("正在保存", 10, "进度");
    QProgressDialog* dialog = VisibleProgress();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->value(), 0);
    view->SetPosition(4);
    EXPECT_EQ(dialog->value(), 4);
    view->Close();
}

// A loop sets the figure and the caption for every row; the window shows
// them only a few times a second, and the last figure set still shows.
TEST(QtUIService, ProgressSetForEveryRowRepaintsAFewTimesASecondAndShowsTheLastFigure) {
    auto view = hostui::NewQtUIService()->NewProgressView();
    constexpr int kRows = 10000;
    view->Show("正在读取文件", kRows, "进度");
    QProgressDialog* dialog = VisibleProgress();
    ASSERT_NE(dialog, nullptr);
    int moves = 0;
    auto* bar = dialog->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&moves] { ++moves; });
    QElapsedTimer took;
    took.start();
    int captions = 0;
    for (int row = 0; row < kRows; ++row) {
        view->SetPosition(row);
        if (view->WantsCaption()) {
            ++captions;
            view->SetCaption("正在读取文件[" + std::to_string(row + 1) + "/" + std::to_string(kRows) + "]");
        }
    }
    const qint64 ms = took.elapsed();
    // At most one figure each 50 ms of the loop, and the first at once.
    EXPECT_LE(moves, ms / 50 + 2) << ms << " ms";
    EXPECT_LE(captions, ms / 50 + 2) << ms << " ms";
    EXPECT_GE(captions, 1);
    EXPECT_EQ(view->GetPosition(), kRows - 1);
    // The last figure, set within the interval, shows once events run again.
    EXPECT_TRUE(testkit::WaitFor([&] { return dialog->value() == kRows - 1; }, 5000)) << dialog->value();
    // The bar's end shows at once, with the caption set after it.
    view->SetPosition(kRows);
    EXPECT_EQ(dialog->value(), kRows);
    EXPECT_TRUE(view->WantsCaption());
    view->SetCaption("正在读取文件[完成]");
    EXPECT_EQ(dialog->labelText().toStdString(), "正在读取文件[完成]");
    view->Close();
    EXPECT_FALSE(view->WantsCaption());
}

// A loop that moves the figure every row for about a second: the bar moves
// on the screen about every 100 ms (each repaint costs the loop its
// painting), never sooner, and keeps moving within 0.2 s.
TEST(QtUIService, ProgressSetForEveryRowMovesOnTheScreenAboutEveryTenthOfASecond) {
    auto view = hostui::NewQtUIService()->NewProgressView();
    constexpr int kRows = 1000000;
    view->Show("正在读取文件", kRows, "进度");
    QProgressDialog* dialog = VisibleProgress();
    ASSERT_NE(dialog, nullptr);
    auto* bar = dialog->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> moved;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&] { moved.push_back(clock.nsecsElapsed() / 1000); });
    volatile double work = 0;
    for (int row = 1; row < kRows && clock.elapsed() < 1200; ++row) {
        view->SetPosition(row);
        for (int i = 0; i < 200; ++i) work = work + i * 0.5;
    }
    view->Close();
    // The first figure shows at once; the gaps after it are the cadence.
    ASSERT_GE(moved.size(), 5u) << "the bar hardly moved in 1.2 s";
    std::vector<qint64> gaps;
    for (size_t i = 2; i < moved.size(); ++i) gaps.push_back(moved[i] - moved[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    // The clock the view reads moves in steps of a few milliseconds.
    EXPECT_GE(gaps.front(), 90000) << "microseconds between two repaints";
    EXPECT_LT(gaps[gaps.size() / 2], 200000) << "microseconds between two repaints (median)";
}

// A loop's caption grows ("[9/…]" to "[10/…]", a longer text): however it
// changes, the window stays wide enough to show it whole; one that changes
// only its digits in place keeps the window's size.
TEST(QtUIService, AProgressCaptionThatGrowsIsShownWhole) {
    auto view = hostui::NewQtUIService()->NewProgressView();
    view->Show("读", 1000, "进度");
    QProgressDialog* dialog = VisibleProgress();
    ASSERT_NE(dialog, nullptr);
    auto* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const std::vector<std::string> captions = {
        "正在读取文件[1/1000]", "正在读取文件[9/1000]", "正在读取文件[10/1000]", "正在读取文件[99/1000]",
        "正在读取文件[100/1000]", "正在校验[正常工资薪金]所得月份的明细数据[100/1000]，请稍等", "正在读取文件[999/1000]"};
    int row = 0;
    for (const std::string& caption : captions) {
        SCOPED_TRACE(caption);
        view->SetPosition(++row);
        view->SetCaption(caption);
        // A caption set within the interval shows with the next repaint.
        ASSERT_TRUE(testkit::WaitFor([&] { return label->text().toStdString() == caption; }, 5000))
            << label->text().toStdString();
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(dialog->width(), dialog->sizeHint().width());
    }
    const QSize before = dialog->size();
    view->SetPosition(++row);
    view->SetCaption("正在读取文件[998/1000]");
    ASSERT_TRUE(testkit::WaitFor([&] { return label->text().toStdString() == "正在读取文件[998/1000]"; }, 5000));
    EXPECT_EQ(dialog->size(), before);
    view->Close();
}

// A stage that outlasts its share of the bar, or a wait on the server,
// leaves the figure standing: the bar goes on changing on the screen while
// events run (at an empty bar, at a part-filled and at a full one), and its
// figure does not move for it.
TEST(QtUIService, AProgressWhoseFigureStandsKeepsChangingOnTheScreenAtTheSameFigure) {
    for (const int figure : {0, 40, 100}) {
        SCOPED_TRACE(figure);
        auto view = hostui::NewQtUIService()->NewProgressView();
        QProgressBar* bar = StandingBar(*view, "正在提交人员信息", figure);
        ASSERT_NE(bar, nullptr);
        QProgressDialog* dialog = VisibleProgress();
        int changes = 0;
        QImage last = bar->grab().toImage();
        EXPECT_TRUE(testkit::WaitFor([&] {
            const QImage now = bar->grab().toImage();
            if (now != last) ++changes;
            last = now;
            return changes >= 4;
        }, 10000)) << changes;
        EXPECT_EQ(dialog->value(), figure);
        EXPECT_EQ(view->GetPosition(), figure);
        view->Close();
    }
}

// Once the band sweeps a standing figure, every step of it changes the bar
// (at an empty, a part-filled and a full one), the step from its last place
// back to its first among them: a step that left the band off the bar kept
// the screen still for two steps, the band's first three (from no band) too.
// The band's timer is made to fire by hand, step after step.
TEST(QtUIService, EveryStepOfTheBandOverAStandingFigureChangesTheBar) {
    for (const int figure : {0, 40, 100}) {
        SCOPED_TRACE(figure);
        auto view = hostui::NewQtUIService()->NewProgressView();
        QProgressBar* bar = StandingBar(*view, "正在生成申报数据，请稍等", figure);
        ASSERT_NE(bar, nullptr);
        QProgressDialog* dialog = VisibleProgress();
        QTimer* sweep = RunningTimerOf(bar);
        ASSERT_NE(sweep, nullptr);
        // The band's first step: the bar as it was until then.
        const QImage plain = bar->grab().toImage();
        ASSERT_TRUE(testkit::WaitFor([&] { return bar->grab().toImage() != plain; }, 10000));
        sweep->stop();
        QImage last = bar->grab().toImage();
        for (int step = 0; step < 40; ++step) {
            ASSERT_TRUE(QMetaObject::invokeMethod(sweep, "timeout"));
            const QImage now = bar->grab().toImage();
            EXPECT_TRUE(now != last) << "step " << step;
            last = now;
        }
        EXPECT_EQ(dialog->value(), figure);
        view->Close();
    }
}

// The band's first step is timed from the figure's last change, whenever
// that came, and its steps follow at their own shorter interval: a timer
// left running from the window's showing gave the first step up to a whole
// interval late, the screen still the longer.
TEST(QtUIService, TheBandsFirstStepIsTimedFromTheFiguresLastChange) {
    auto view = hostui::NewQtUIService()->NewProgressView();
    QProgressBar* bar = StandingBar(*view, "正在提交人员信息", 20);
    ASSERT_NE(bar, nullptr);
    QProgressDialog* dialog = VisibleProgress();
    QTimer* sweep = RunningTimerOf(bar);
    ASSERT_NE(sweep, nullptr);
    // Stepping: the band's interval.
    const QImage plain = bar->grab().toImage();
    ASSERT_TRUE(testkit::WaitFor([&] { return bar->grab().toImage() != plain; }, 10000));
    const int stepEvery = sweep->interval();
    // The figure moves: at that moment (read just after the bar's own
    // handling of it) the band's timer starts again with the longer still
    // time.
    bool active = false;
    int firstIn = 0;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&] {
        active = sweep->isActive();
        firstIn = sweep->interval();
    });
    view->SetPosition(21);
    ASSERT_TRUE(testkit::WaitFor([&] { return dialog->value() == 21; }, 5000));
    EXPECT_TRUE(active);
    EXPECT_GT(firstIn, stepEvery);
    // Its first step after that still time, then steps at the band's interval.
    const QImage moved = bar->grab().toImage();
    ASSERT_TRUE(testkit::WaitFor([&] { return bar->grab().toImage() != moved; }, 10000));
    EXPECT_EQ(sweep->interval(), stepEvery);
    view->Close();
}

// Work waited on beside the window gives the view its standing figure every
// few milliseconds: the program's timers (a window's refresh, the blinking
// cursor, a test's probe) fire near their time, not at the view's next
// repaint, so a 20 ms timer fires about every 20 ms rather than every 50.
TEST(QtUIService, AProgressGivenItsFigureEveryFewMillisecondsLetsTheProgramsTimersFireOnTime) {
    auto view = hostui::NewQtUIService()->NewProgressView();
    view->Show("正在提交人员信息", 100, "进度");
    view->SetPosition(40);
    ASSERT_NE(VisibleProgress(), nullptr);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> fired;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] { fired.push_back(clock.elapsed()); });
    timer.start(20);
    while (fired.size() < 21 && clock.elapsed() < 10000) {
        QThread::msleep(5);
        view->SetPosition(40);
    }
    timer.stop();
    view->Close();
    ASSERT_EQ(fired.size(), 21u);
    std::vector<qint64> gaps;
    for (size_t i = 1; i < fired.size(); ++i) gaps.push_back(fired[i] - fired[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    // The median: a loaded machine may hold the odd one back.
    EXPECT_LT(gaps[gaps.size() / 2], 35) << "every 50 ms is the view's repaint interval";
}

// The times, in microseconds of `clock`, at which a widget was painted.
class PaintStamps final : public QObject {
public:
    PaintStamps(QWidget* widget, std::function<qint64()> stamp) : stamp_(std::move(stamp)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) stamps.push_back(stamp_());
        return false;
    }
    std::vector<qint64> stamps;

private:
    std::function<qint64()> stamp_;
};

// A loop that moves the figure every row (an import's check) runs the
// program's events between the window's repaints too: a window's timer
// fires near its time instead of once a repaint, every 100 ms, and those
// runs paint nothing: the bar moves at the repaints alone, and the
// caption, set after each repaint's figure, is painted with the next
// repaint rather than on its own.
TEST(QtUIService, AProgressMovedEveryRowLetsTheProgramsTimersFireBetweenItsRepaints) {
    for (const int every : {20, 40}) {
        SCOPED_TRACE(every);
        auto view = hostui::NewQtUIService()->NewProgressView();
        constexpr int kRows = 100000000;
        view->Show("正在校验[正常工资薪金]所得月份的明细数据", kRows, "进度");
        QProgressDialog* dialog = VisibleProgress();
        ASSERT_NE(dialog, nullptr);
        auto* bar = dialog->findChild<QProgressBar*>();
        auto* label = dialog->findChild<QLabel*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(label, nullptr);
        QElapsedTimer clock;
        clock.start();
        // The row whose figure was being given when the bar moved and when
        // the caption was painted: a paint in another row's call came from a
        // run of the events between repaints (whatever the machine's load).
        qint64 row = 0;
        std::vector<qint64> fired, movedInRow;
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&] { movedInRow.push_back(row); });
        PaintStamps captionPaints(label, [&] { return row; });
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] { fired.push_back(clock.elapsed()); });
        timer.start(every);
        volatile double work = 0;
        for (row = 1; row < kRows && clock.elapsed() < 700; ++row) {
            view->SetPosition(row);
            if (view->WantsCaption()) view->SetCaption("正在校验明细数据[" + std::to_string(row) + "]");
            for (int i = 0; i < 200; ++i) work = work + i * 0.5;
        }
        timer.stop();
        const qint64 loopMs = clock.elapsed();
        const std::vector<qint64> captionsPainted = captionPaints.stamps;
        view->Close();
        ASSERT_GE(fired.size(), 4u) << "the timer hardly fired in 0.7 s";
        std::vector<qint64> gaps;
        for (size_t i = 1; i < fired.size(); ++i) gaps.push_back(fired[i] - fired[i - 1]);
        // A loaded machine may hold the odd one back.
        const auto late = std::count_if(gaps.begin(), gaps.end(), [](qint64 gap) { return gap > 70; });
        EXPECT_LE(late, 1) << "ms between firings over 70 (the repaint interval is 100), of " << gaps.size();
        EXPECT_LE(movedInRow.size(), size_t(loopMs / 90 + 1)) << movedInRow.size() << " moves";
        EXPECT_GE(captionsPainted.size(), 2u) << "the caption was hardly painted";
        for (const qint64 at : captionsPainted) {
            const bool atARepaint = std::find(movedInRow.begin(), movedInRow.end(), at) != movedInRow.end();
            EXPECT_TRUE(atARepaint) << "the caption painted between repaints, in row " << at;
        }
    }
}

// The clerk closes the progress window (Escape, or its close box) while a
// long loop goes on: the loop handles events often enough to see it, and
// the window stays closed while the loop moves the figure on.
TEST(QtUIService, AProgressClosedDuringItsLoopClosesAndStaysClosed) {
    for (const bool closeBox : {false, true}) {
        auto view = hostui::NewQtUIService()->NewProgressView();
        view->Show("正在保存", 1000000, "进度");
        QProgressDialog* dialog = VisibleProgress();
        ASSERT_NE(dialog, nullptr);
        if (closeBox) QCoreApplication::postEvent(dialog, new QCloseEvent());
        else QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QElapsedTimer deadline;
        deadline.start();
        int row = 0;
        while (view->IsShowing() && deadline.elapsed() < 10000) view->SetPosition(++row % 999999);
        EXPECT_FALSE(view->IsShowing()) << closeBox;
        for (int i = 0; i < 1000; ++i) view->SetPosition(row + i);
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        EXPECT_EQ(VisibleProgress(), nullptr) << closeBox;
        EXPECT_EQ(view->GetPosition(), row + 999);
    }
}

TEST(QtUIService, RegistrationReplacesTheLibrarysStandIn) {
    std::string err;
    void* lib = winsys::LoadModule(std::string(HOSTUI_DIST_DIR) + "/DKDJ/Tollbury.so", &err);
    ASSERT_NE(lib, nullptr) << err;
    auto make = winsys::GetExportAs<svc::protocol::ServiceFactoryFn>(lib, "ServiceFactory");
    auto free = winsys::GetExportAs<svc::protocol::FreeServiceFactoryFn>(lib, "FreeServiceFactory");
    ASSERT_TRUE(make && free);
    {
        svc::Ref<svc::IServiceFactory> factory;
        make(factory.put());
        ASSERT_TRUE(factory);
        auto create = [&] {
            svc::Ref<svc::IInterface> obj;
            factory->CreateService(svc::GuidKey(svc::IUIService::kIID), svc::IUIService::kIID, obj);
            return obj;
        };
        EXPECT_TRUE(svc::QueryIntf<tollbury::IUIScript>(create()));   // the stand-in
        ASSERT_TRUE(hostui::RegisterQtUIService(factory.get()));
        auto obj = create();
        EXPECT_TRUE(svc::QueryIntf<svc::IUIService>(obj));
        EXPECT_FALSE(svc::QueryIntf<tollbury::IUIScript>(obj));
    }
    EXPECT_FALSE(hostui::RegisterQtUIService(nullptr));
    free();
    winsys::FreeModule(lib);
}

}  // namespace

namespace {

TEST(QtUIService, InputBoxAnswersTheEntryOrCancel) {
    auto ui = hostui::NewQtUIService();
    testkit::OnModal({.name = "InputBox"}, [](QWidget* w) {
        auto* box = static_cast<QInputDialog*>(w);
        box->setTextValue(QStringLiteral("新部门"));
        box->accept();
    });
    std::string text = "旧";
    ASSERT_TRUE(ui->InputBox("部门", "名称：", text));
    EXPECT_EQ(text, "新部门");
    testkit::OnModal({.name = "InputBox"}, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    text = "旧";
    EXPECT_FALSE(ui->InputBox("部门", "名称：", text));
    EXPECT_EQ(text, "旧") << "a cancelled box leaves the text";
}

TEST(QtUIService, SaveDialogAddsTheDefaultExtensionAndCancelAnswersFalse) {
    testkit::ScratchDir dir;
    auto ui = hostui::NewQtUIService();
    const QString target = QString::fromStdString(dir.file("manual"));
    testkit::OnModal<QFileDialog>(
        [target](QFileDialog* box) {
            testkit::TypeFileDialogName(box, target);
            EXPECT_TRUE(testkit::PressFileDialogAccept(box));
        },
        {.name = "SaveFileDialog"});
    std::string path;
    ASSERT_TRUE(ui->SaveFileDialog("保存", "(*.docx)|*.docx", ".docx", path));
    EXPECT_EQ(path, dir.file("manual.docx"));
    testkit::OnModal({.name = "SaveFileDialog"}, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    path.clear();
    EXPECT_FALSE(ui->SaveFileDialog("保存", "(*.docx)|*.docx", ".docx", path));
    EXPECT_TRUE(path.empty());
}

TEST(QtUIService, OpenDialogAnswersAnExistingFile) {
    testkit::ScratchDir dir;
    const std::string file = dir.write("in.xlsx", "x");
    auto ui = hostui::NewQtUIService();
    testkit::OnModal<QFileDialog>(
        [file](QFileDialog* box) {
            testkit::TypeFileDialogName(box, QString::fromStdString(file));
            EXPECT_TRUE(testkit::PressFileDialogAccept(box));
        },
        {.name = "OpenFileDialog"});
    std::string path;
    ASSERT_TRUE(ui->OpenFileDialog("打开", "(*.xlsx)|*.xlsx", path));
    EXPECT_EQ(path, file);
}

// However the clerk picks the folder (a row of the list, a name or a path
// typed into the name field, double-clicking into it, the preselected one
// as it is), the folder the dialog accepted comes back; a cancelled dialog
// leaves the folder.
TEST(QtUIService, FolderDialogAnswersTheFolderPickedAnyWayOrCancel) {
    testkit::ScratchDir dir;
    const std::string folder = dir.file("备份 2024"), other = dir.file("其他");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(other);
    const QString name = QStringLiteral("备份 2024");
    const struct Case {
        const char* how;
        std::string preselected;
        std::function<void(QFileDialog*)> pick;
    } cases[] = {
        {"a row of the list", other, [&](QFileDialog* d) { ASSERT_TRUE(testkit::ClickFileDialogRow(d, name)); }},
        {"a typed name", other, [&](QFileDialog* d) { testkit::TypeFileDialogName(d, name); }},
        {"a typed path", other, [&](QFileDialog* d) { testkit::TypeFileDialogName(d, QString::fromStdString(folder)); }},
        {"double-clicked into", other,
         [&](QFileDialog* d) {
             ASSERT_TRUE(testkit::ClickFileDialogRow(d, name, true));
             EXPECT_TRUE(testkit::WaitFor([&] { return d->directory().absolutePath().endsWith(name); }));
         }},
        {"preselected", folder, [](QFileDialog*) {}},
    };
    auto ui = hostui::NewQtUIService();
    for (const Case& c : cases) {
        testkit::OnModal<QFileDialog>(
            [&](QFileDialog* d) {
                EXPECT_EQ(d->fileMode(), QFileDialog::Directory) << c.how;
                c.pick(d);
                EXPECT_TRUE(testkit::PressFileDialogAccept(d)) << c.how;
            },
            {.name = "SelectFolderDialog", .title = "选择目录"});
        std::string path = c.preselected;
        EXPECT_TRUE(ui->SelectFolderDialog("选择目录", path)) << c.how;
        EXPECT_EQ(path, folder) << c.how;
    }
    testkit::OnModal("QFileDialog", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    std::string path = other;
    EXPECT_FALSE(ui->SelectFolderDialog("选择目录", path));
    EXPECT_EQ(path, other) << "a cancelled dialog leaves the folder";
}

TEST(QtUIService, ResultViewerShowsTheFilesTextUnderItsCaption) {
    testkit::ScratchDir dir;
    const std::string file = dir.write("result.txt", "第1行：身份证件号码有误");
    auto ui = hostui::NewQtUIService();
    QString shown, caption, button;
    testkit::OnModal({.name = "ResultViewer"}, [&](QWidget* w) {
        shown = w->findChild<QPlainTextEdit*>("memResult")->toPlainText();
        caption = w->windowTitle();
        auto* close = w->findChild<QPushButton*>("btnClose");
        button = close->text();
        close->click();
    });
    EXPECT_EQ(ui->ShowResult(file, true, "关闭", "检查结果"), 1);
    EXPECT_EQ(shown.toStdString(), "第1行：身份证件号码有误");
    EXPECT_EQ(caption.toStdString(), "检查结果");
    EXPECT_EQ(button.toStdString(), "关闭");
}

// A long report (a line for each of many persons, GBK as the services write
// it) is prepared beside the window and shows whole, line for line, in the
// viewer's font, from its top.
TEST(QtUIService, ResultViewerShowsALongReportWholeFromItsTop) {
    testkit::ScratchDir dir;
    std::string text;
    constexpr int kLines = 20000;
    for (int i = 1; i <= kLines; ++i)
        text += "\r\n姓名：张三" + std::to_string(i) + " 证照类型： 居民身份证 证照号码： 110101199001011237 报送成功。 ";
    const std::string file = dir.write("feedback.txt", winsys::Utf8ToGbk(text));
    auto ui = hostui::NewQtUIService();
    QString shown;
    int blocks = 0, firstVisible = -1;
    bool sameFont = false;
    testkit::OnModal({.name = "ResultViewer"}, [&](QWidget* w) {
        auto* view = w->findChild<QPlainTextEdit*>("memResult");
        shown = view->toPlainText();
        blocks = view->document()->blockCount();
        firstVisible = view->cursorForPosition(QPoint(0, 0)).blockNumber();
        sameFont = view->document()->defaultFont() == view->font();
        w->findChild<QPushButton*>("btnClose")->click();
    });
    EXPECT_EQ(ui->ShowResult(file, true, "关闭", "反馈结果"), 1);
    QString expected = QString::fromStdString(text);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(blocks, kLines + 1);
    EXPECT_EQ(firstVisible, 0);
    EXPECT_TRUE(sameFont);
}

// The title goes on its own line above the text, the caption on the
// window; without a title there is no such line.
TEST(QtUIService, ResultViewerShowsItsTitleAboveTheTextAndTheCaptionOnTheWindow) {
    testkit::ScratchDir dir;
    const std::string file = dir.write("check.~tmp", "第2行：证照号码为空");
    auto ui = hostui::NewQtUIService();
    QString title, caption, shown;
    testkit::OnModal({.name = "ResultViewer"}, [&](QWidget* w) {
        auto* line = w->findChild<QLabel*>("lblTitle");
        title = line ? line->text() : QString();
        caption = w->windowTitle();
        shown = w->findChild<QPlainTextEdit*>("memResult")->toPlainText();
        w->findChild<QPushButton*>("btnResult1")->click();
    });
    EXPECT_EQ(ui->ShowResultEx(file, true, "继续导入;导出结果;取消", "导入校验结果", "结果"), 1);
    EXPECT_EQ(title.toStdString(), "导入校验结果");
    EXPECT_EQ(caption.toStdString(), "结果");
    EXPECT_EQ(shown.toStdString(), "第2行：证照号码为空");

    bool hasTitleLine = true;
    testkit::OnModal({.name = "ResultViewer"}, [&](QWidget* w) {
        hasTitleLine = w->findChild<QLabel*>("lblTitle") != nullptr;
        w->findChild<QPushButton*>("btnClose")->click();
    });
    ui->ShowResult("导入成功", false, "关闭", "结果");
    EXPECT_FALSE(hasTitleLine);
}

// "导出结果" writes the shown text to the file the user names and leaves the
// viewer open, so that the import can still go on or be cancelled.
TEST(QtUIService, TheResultViewersExportWritesTheShownTextAndKeepsTheViewerOpen) {
    testkit::ScratchDir dir;
    const std::string file = dir.write("check.~tmp", winsys::Utf8ToGbk("第3行：证照号码校验位有误"));
    const std::string target = dir.file("检查结果.txt");
    auto ui = hostui::NewQtUIService();
    QString proposed;
    bool openAfterExport = false;
    testkit::OnModal({.name = "ResultViewer"}, [&](QWidget* viewer) {
        testkit::OnModal<QFileDialog>(
            [&](QFileDialog* box) {
                proposed = box->selectedFiles().value(0);
                testkit::TypeFileDialogName(box, QString::fromStdString(target));
                EXPECT_TRUE(testkit::PressFileDialogAccept(box));
            },
            {.name = "SaveFileDialog"});
        testkit::OnModal<QMessageBox>([&, viewer](QMessageBox* done) {
            EXPECT_EQ(done->text().toStdString(), "导出成功。");
            done->accept();
            QTimer::singleShot(0, [&, viewer] {
                openAfterExport = viewer->isVisible();
                viewer->findChild<QPushButton*>("btnResult3")->click();
            });
        });
        viewer->findChild<QPushButton*>("btnResult2")->click();
    });
    EXPECT_EQ(ui->ShowResultEx(file, true, "继续导入;导出结果;取消", "导入校验结果", "结果"), 3);
    EXPECT_TRUE(openAfterExport);
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("导入校验结果.txt"))) << proposed.toStdString();
    EXPECT_EQ(testkit::ScratchDir::read(target), "第3行：证照号码校验位有误");
}

// The services write their report files in GBK: the viewer shows them as
// the text they hold.
TEST(QtUIService, ResultViewerReadsAGbkReportFile) {
    testkit::ScratchDir dir;
    const std::string file = dir.write("result.~tmp", winsys::Utf8ToGbk("申报成功，应缴税款100.00元"));
    auto ui = hostui::NewQtUIService();
    QString shown;
    testkit::OnModal({.name = "ResultViewer"}, [&](QWidget* w) {
        shown = w->findChild<QPlainTextEdit*>("memResult")->toPlainText();
        w->findChild<QPushButton*>("btnClose")->click();
    });
    ui->ShowResult(file, true, "关闭", "网络反馈结果");
    EXPECT_EQ(shown.toStdString(), "申报成功，应缴税款100.00元");
}

// Several captions give as many buttons, in order; the answer is the number
// of the pressed one, 0 when the viewer was closed otherwise.
TEST(QtUIService, ResultViewerAnswersWhichOfItsButtonsWasPressed) {
    auto ui = hostui::NewQtUIService();
    const struct {
        int press;   // 0: closed without a button
        int answer;
    } cases[] = {{1, 1}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        QStringList captions;
        testkit::OnModal({.name = "ResultViewer"}, [&](QWidget* w) {
            QList<QPushButton*> buttons;
            for (int i = 1; auto* b = w->findChild<QPushButton*>(QStringLiteral("btnResult%1").arg(i)); ++i) {
                buttons << b;
                captions << b->text();
            }
            if (c.press) buttons[c.press - 1]->click();
            else static_cast<QDialog*>(w)->reject();
        });
        EXPECT_EQ(ui->ShowResult("应缴税款100.00元", false, "立即缴款;取消", "网络反馈结果"), c.answer) << c.press;
        EXPECT_EQ(captions, (QStringList{"立即缴款", "取消"}));
    }
}

}  // namespace

// The export's proposed bare file name opens in the clerk's home folder, not
// in the program's working folder; a proposed full path keeps its folder.
TEST(QtUIService, FileDialogsOpenABareNameInTheHomeFolder) {
    testkit::ScratchDir dir;
    auto ui = hostui::NewQtUIService();
    struct Case {
        std::string proposed;
        QString folder, name;
    } cases[] = {{"公司(税号)_人员信息.xlsx", QDir::homePath(), QStringLiteral("公司(税号)_人员信息.xlsx")},
                 {"", QDir::homePath(), QString()},
                 {dir.file("导出.xlsx"), QString::fromStdString(dir.str()), QStringLiteral("导出.xlsx")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        for (const char* kind : {"SaveFileDialog", "OpenFileDialog"}) {
            QString folder, name;
            testkit::OnModal<QFileDialog>(
                [&](QFileDialog* box) {
                    folder = box->directory().absolutePath();
                    if (auto* edit = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = edit->text();
                    box->reject();
                },
                {.name = kind});
            std::string path = c.proposed;
            if (std::string(kind) == "SaveFileDialog")
                EXPECT_FALSE(ui->SaveFileDialog("导出", "(*.xlsx)|*.xlsx", "xlsx", path));
            else
                EXPECT_FALSE(ui->OpenFileDialog("打开", "(*.xlsx)|*.xlsx", path));
            EXPECT_EQ(QDir(folder).canonicalPath(), QDir(c.folder).canonicalPath()) << kind;
            if (std::string(kind) == "SaveFileDialog") EXPECT_EQ(name, c.name);
        }
    }
}
