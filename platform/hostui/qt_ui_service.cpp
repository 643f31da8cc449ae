// Qt dialogs behind IUIService and IProgressView. Everything runs on the
// thread that owns the application object, as every form does.
#include "platform/hostui/qt_ui_service.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QFont>
#include <QFontMetrics>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "contracts/services/class_ref.h"
#include "contracts/services/list_service.h"
#include "contracts/services/ui_question_check.h"
#include "platform/hostui/folder_dialog.h"
#include "platform/hostui/step_guide.h"
#include "platform/hostui/wait_dialog.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace hostui {
namespace {

// A result of at least this size is prepared beside the window; the wait
// dialog shows only when that takes longer than this.
constexpr qint64 kLongResultBytes = 256 * 1024;
constexpr int kLongResultWaitMs = 2000;

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Where a file dialog opens: a proposed bare name (or none) in the clerk's
// home folder, not in the program's working folder, the installation.
QString StartingPlace(const std::string& path) {
    const QString p = Q(path);
    if (p.isEmpty()) return QDir::homePath();
    return QDir::isRelativePath(p) ? QDir(QDir::homePath()).filePath(p) : p;
}

// The buttons of the program's message boxes speak its language, whatever
// translations Qt has loaded.
void CaptionButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(caption));
}

// A box over the middle of the window that asked for it (its parent).
int ExecOver(QDialog& box) {
    vcl::CentreOverOwner(&box, box.parentWidget());
    return box.exec();
}

template <class I>
class Counted : public I {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (!out) return svc::E_NOINTERFACE_;
        *out = nullptr;
        if (svc::SameGuid(iid, svc::IInterface::kIID) || svc::SameGuid(iid, I::kIID)) *out = static_cast<I*>(this);
        if (!*out) return svc::E_NOINTERFACE_;
        this->AddRef();
        return svc::S_OK_;
    }
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        int32_t n = --count_;
        if (n == 0) delete this;
        return n;
    }
    virtual ~Counted() = default;

private:
    std::atomic<int32_t> count_{0};
};

// A bar whose figure stands while the work goes on: a stage that outlasts
// its share of the bar, or a wait on the server, would leave the window
// looking hung. Once the figure has stood for kStillMs a light band sweeps
// over the bar's filled part, a step every kSweepMs while events run; the
// figure itself never moves for it, and its next change takes the band off.
// The band's first step is timed from the figure's change: a timer left
// running would give it anywhere up to kSweepMs later. A figure that moves
// at every repaint of the view (every 100 ms and a little more) has not
// stood that long, so the band does not flash between its moves.
class LiveProgressBar final : public QProgressBar {
public:
    static constexpr int kStillMs = 120;
    static constexpr int kSweepMs = 50;
    static constexpr int kSweepSteps = 16;

    explicit LiveProgressBar(QWidget* parent = nullptr) : QProgressBar(parent) {
        setObjectName(QStringLiteral("barProgress"));
        sweep_ = new QTimer(this);
        // Never early: a step that came before the still time would wait a
        // whole interval more.
        sweep_->setTimerType(Qt::PreciseTimer);
        QObject::connect(sweep_, &QTimer::timeout, this, [this] { Step(); });
        QObject::connect(this, &QProgressBar::valueChanged, this, [this] {
            Stood();
            if (phase_ >= 0) {
                phase_ = -1;
                update();
            }
        });
        stood_.start();
    }

protected:
    void showEvent(QShowEvent* e) override {
        QProgressBar::showEvent(e);
        Stood();
    }
    void hideEvent(QHideEvent* e) override {
        sweep_->stop();
        phase_ = -1;
        QProgressBar::hideEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        QProgressBar::paintEvent(e);
        if (phase_ < 0 || maximum() <= minimum()) return;
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        const QRect groove = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
        const double share = double(value() - minimum()) / double(maximum() - minimum());
        int filled = int(groove.width() * std::clamp(share, 0.0, 1.0));
        // Too little filled to show a band in: a faint one of the bar's own
        // colour sweeps the whole groove.
        QColor tint(255, 255, 255, 150);
        if (filled < 24) {
            filled = groove.width();
            tint = palette().color(QPalette::Highlight);
            tint.setAlpha(70);
        }
        // The band's middle goes from the filled part's left edge to its
        // right one: at every step some of it is on the bar, so every step
        // shows (one that put it wholly off, at either end, left the bar as
        // it was and the screen still for two steps).
        const int band = std::max(16, filled / 4);
        const int x = groove.left() - band / 2 + filled * phase_ / (kSweepSteps - 1);
        QLinearGradient light(x, 0, x + band, 0);
        QColor clear = tint;
        clear.setAlpha(0);
        light.setColorAt(0, clear);
        light.setColorAt(0.5, tint);
        light.setColorAt(1, clear);
        QPainter p(this);
        p.setClipRect(QRect(groove.left(), groove.top(), filled, groove.height()));
        p.fillRect(QRect(x, groove.top(), band, groove.height()), light);
    }

private:
    // The figure stands from now: the band's first step after kStillMs.
    void Stood() {
        stood_.start();
        if (isVisible()) sweep_->start(kStillMs);
    }
    void Step() {
        if (maximum() <= minimum() || stood_.elapsed() < kStillMs) return;
        if (sweep_->interval() != kSweepMs) sweep_->setInterval(kSweepMs);
        phase_ = (phase_ + 1) % kSweepSteps;
        // Painted here: the busy work lets events run only every few tens
        // of milliseconds, and an update would wait for the next time.
        repaint();
    }
    QTimer* sweep_ = nullptr;
    QElapsedTimer stood_;
    int phase_ = -1;   // the band's step; -1 while the figure moves
};

// A progress that follows every row of a long loop would spend the loop's
// time painting: what the caller sets is only kept, and the window shows it
// (and the application handles its events, a close of the window among
// them) at most every kRepaintMs, when the bar reaches its end, at a stage's
// end, and, for a last figure set within the interval, as soon as the event
// loop runs again. Between repaints the application's events alone run
// too, without painting, so a timer of the program's windows fires near its
// time instead of at the next repaint: every kEventsMs for a caller that
// gives its standing figure again (it waits on work elsewhere or keeps the
// window live through a loop of its own), every kMovingEventsMs for a loop
// that moves the figure every row. Keeping a figure costs a clock read.
//
// On X a repaint of the bar and its caption costs the loop's thread about
// 0.7 ms of processor time (the style's bar, the caption's text, the
// backing store's flush), more than the figures kept between repaints: at
// every 50 ms that was 1.5 % of a loop. Every 100 ms halves it and still
// shows a moving figure five times within 0.2 s.
class QtProgressView final : public Counted<svc::IProgressView> {
public:
    static constexpr int64_t kRepaintMs = 100;
    static constexpr int64_t kEventsMs = 10;
    // A timer due just after a run of the events waits for the next one, so
    // two firings of a 0.2 s timer (a window's refresh) lie up to 0.2 s and
    // this interval apart: at 20 ms within a tenth of the timer's own (at
    // 50 they could lie 0.25 s apart). A run with nothing to paint costs
    // the loop 10-60 us on X, about 0.2 % of its time at this interval,
    // where a repaint costs 0.3-0.7 ms.
    static constexpr int64_t kMovingEventsMs = 20;

    ~QtProgressView() override { delete dialog_; }
    int GetMax() override { return max_; }
    void SetMax(int max) override {
        max_ = max;
        if (dialog_) dialog_->setMaximum(max);
    }
    int GetPosition() override { return position_; }
    void SetPosition(int position) override {
        const bool standing = position == position_;
        position_ = position;
        captionFresh_ = checkedNotDue_ = false;
        // A closed progress only keeps the figure (a hidden QProgressDialog
        // would show itself again when its value moved).
        if (!shown_) return;
        const int64_t now = Now();
        if (!Due(now)) {
            // The caller's WantsCaption right after this needs no clock.
            checkedNotDue_ = true;
            Defer();
            RunEventsWhenDue(now, standing ? kEventsMs : kMovingEventsMs);
        } else if (lastUpdate_ == 0) {
            // The first figure after Show goes into the window at once (its
            // caption as any other's); the window Show painted shows it with
            // the next update.
            if (!Visible()) return Closed();
            if (bar_) bar_->setValue(Shown());
            lastUpdate_ = lastEvents_ = Now();
            captionFresh_ = true;
            Defer();
        } else {
            Update();
        }
    }
    void SetCaption(const std::string& text) override {
        caption_ = text;
        captionDirty_ = true;
        checkedNotDue_ = false;
        if (!shown_) return;
        if (captionFresh_) {
            // The caption of the figure just shown. Put into the label now,
            // the next run of the events between repaints would paint it on
            // its own, a paint and a flush of the window about as dear as the
            // repaint itself; it goes in with the next figure's repaint
            // instead, or with the deferred one. The bar's end's goes in at
            // once: no figure follows it.
            captionFresh_ = false;
            if (!AtEnd()) Defer();
            else if (Visible()) ApplyCaption();
        } else if (Due()) {
            Update();
        } else {
            Defer();
        }
    }
    std::string GetCaption() override { return caption_; }
    // Asked for every row after its figure: when that figure found the
    // window not due a moment ago, the answer is no without a second clock
    // read (the next row's figure shows it in time).
    bool WantsCaption() override {
        if (!shown_) return false;
        if (!captionFresh_ && std::exchange(checkedNotDue_, false)) return false;
        return (captionFresh_ || Due()) && Visible();
    }
    void Show(const std::string& caption, int max, const std::string& title) override {
        if (!dialog_) {
            dialog_ = new QProgressDialog();
            dialog_->setCancelButton(nullptr);
            dialog_->setBar(new LiveProgressBar());
            dialog_->setMinimumDuration(0);
            dialog_->setAutoClose(false);
            dialog_->setAutoReset(false);
            dialog_->setWindowModality(Qt::ApplicationModal);
            bar_ = dialog_->findChild<QProgressBar*>();
            label_ = dialog_->findChild<QLabel*>();
            pending_ = new QTimer(dialog_);
            pending_->setSingleShot(true);
            QObject::connect(pending_, &QTimer::timeout, dialog_, [this] {
                armed_ = false;
                if (!Visible()) return Closed();
                Apply();
            });
        }
        max_ = max;
        position_ = 0;
        caption_ = caption;
        captionDirty_ = false;
        captionFresh_ = checkedNotDue_ = false;
        dialog_->setWindowTitle(Q(title));
        dialog_->setLabelText(Q(caption));
        measured_ = Q(caption);
        dialog_->setRange(0, max);
        dialog_->setValue(0);
        dialog_->show();
        // The view's one window, made at its first use, is shown again over
        // windows made since (a wizard): shown where it stood, it stayed
        // under them.
        dialog_->raise();
        QApplication::processEvents();
        // Painted now: a first paint left to the loop's first update would
        // cost that loop the window's layout and backing store.
        dialog_->repaint();
        shown_ = true;
        lastUpdate_ = 0;   // the first figure set shows at once
        lastEvents_ = Now();
    }
    void Close() override {
        if (!dialog_) return;
        Closed();
        dialog_->hide();
    }
    bool IsShowing() override { return Visible(); }
    void Reshow() override {
        if (!dialog_ || dialog_->isVisible()) return;
        dialog_->show();
        dialog_->raise();
        shown_ = true;
        captionDirty_ = true;
        Update();
    }
    void SetProgressRange(int from, int to) override {
        from_ = from;
        to_ = to;
        SetPosition(from);
    }
    void EndProgressStage() override {
        position_ = to_ > from_ ? to_ : position_;
        captionFresh_ = checkedNotDue_ = false;
        if (shown_) Update();
    }

    QProgressDialog* Dialog() const { return dialog_; }

private:
    // Milliseconds of a clock that is read in a few nanoseconds: it moves in
    // steps of a few milliseconds, plenty for an interval of fifty.
    static int64_t Now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    bool Visible() const { return dialog_ && dialog_->isVisible(); }
    // The clerk may close the window (Escape, its close box): it stays closed.
    void Closed() {
        shown_ = false;
        if (pending_ && dialog_) pending_->stop();
        armed_ = false;
    }
    bool Due() const { return Due(Now()); }
    bool AtEnd() const { return max_ > 0 && position_ >= max_; }
    bool Due(int64_t now) const { return AtEnd() || now - lastUpdate_ >= kRepaintMs; }
    int Shown() const { return position_ < max_ ? position_ : max_; }
    void ApplyCaption() {
        if (!captionDirty_) return;
        captionDirty_ = false;
        const QString text = Q(caption_);
        // QProgressDialog::setLabelText measures the whole label and resizes
        // the window to it at every caption; a loop's "[n/m]" caption
        // changes only its digits in place, which in a font whose digits
        // share one width leaves the label's size as it was, so only the
        // text goes in and the label repaints.
        if (label_ && SameWidthAsShown(text)) {
            label_->setText(text);
        } else {
            dialog_->setLabelText(text);
            measured_ = text;
        }
    }
    // True when `text` differs from the caption last measured only in
    // digits at the same places and the label's font gives every digit the
    // same width.
    bool SameWidthAsShown(const QString& text) {
        if (measured_.size() != text.size() || measured_.isEmpty()) return false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar a = text[i], b = measured_[i];
            if (a != b && !(IsDigit(a) && IsDigit(b))) return false;
        }
        return DigitsShareOneWidth();
    }
    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    bool DigitsShareOneWidth() {
        if (digitsFont_ != label_->font()) {
            digitsFont_ = label_->font();
            const QFontMetrics metrics(digitsFont_);
            const int w = metrics.horizontalAdvance(QChar(u'0'));
            digitsEven_ = true;
            for (char16_t d = u'1'; d <= u'9'; ++d) digitsEven_ = digitsEven_ && metrics.horizontalAdvance(QChar(d)) == w;
        }
        return digitsEven_;
    }
    // The kept figure and caption into the window.
    void Apply() {
        ApplyCaption();
        lastUpdate_ = Now();
        if (dialog_->value() != Shown()) dialog_->setValue(Shown());
    }
    void Update() {
        if (!Visible()) return Closed();
        pending_->stop();
        armed_ = false;
        Apply();
        // QProgressDialog's setValue runs the events of its modal window
        // too, but not at its first move after Show, whose caption would
        // wait for the next run; a second run finds little to do.
        QApplication::processEvents();
        // The window may have been closed meanwhile.
        if (!Visible()) return Closed();
        lastUpdate_ = lastEvents_ = Now();
        captionFresh_ = true;
    }
    // The application's events without the figure, once `every` ms have
    // passed since they last ran here.
    void RunEventsWhenDue(int64_t now, int64_t every) {
        if (now - lastEvents_ < every) return;
        lastEvents_ = now;
        QApplication::processEvents();
        if (!Visible()) Closed();
    }
    void Defer() {
        if (armed_) return;
        armed_ = true;
        pending_->start(static_cast<int>(kRepaintMs));
    }

    QPointer<QProgressDialog> dialog_;
    QPointer<QProgressBar> bar_;
    QPointer<QLabel> label_;
    QTimer* pending_ = nullptr;   // a child of the dialog
    std::string caption_;
    QString measured_;   // the caption the window was last sized for
    QFont digitsFont_;
    bool digitsEven_ = false;
    bool shown_ = false, armed_ = false, captionDirty_ = false, captionFresh_ = false, checkedNotDue_ = false;
    int64_t lastUpdate_ = 0, lastEvents_ = 0;
    int max_ = 0, position_ = 0, from_ = 0, to_ = 0;
};

class QtUIService final : public Counted<svc::IUIService>, public svc::IUIQuestionCheck {
public:
    static std::string_view StaticClassName() { return "TQtUIService"; }
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (out && svc::SameGuid(iid, svc::IUIQuestionCheck::kIID)) {
            *out = static_cast<svc::IUIQuestionCheck*>(this);
            AddRef();
            return svc::S_OK_;
        }
        return Counted<svc::IUIService>::QueryInterface(iid, out);
    }
    ~QtUIService() override { delete wait_; }

    void ShowMessage(const std::string& text) override {
        QMessageBox box(QMessageBox::Information, Title(), Q(text), QMessageBox::Ok, QApplication::activeWindow());
        CaptionButtons(box);
        ExecOver(box);
    }
    int ShowQuestion(const std::string& text, int option) override {
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (option == svc::kQuestionOKCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
        else if (option == svc::kQuestionYesNoCancel) buttons |= QMessageBox::Cancel;
        QMessageBox box(QMessageBox::Question, Title(), Q(text), buttons, QApplication::activeWindow());
        CaptionButtons(box);
        switch (ExecOver(box)) {
            case QMessageBox::Ok: return svc::kAnswerOK;
            case QMessageBox::Yes: return svc::kAnswerYes;
            case QMessageBox::No: return svc::kAnswerNo;
            default: return svc::kAnswerCancel;   // also a closed window
        }
    }
    int ShowQuestionWithCheck(const std::string& text, int option, bool& ticked,
                              const std::string& checkCaption) override {
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (option == svc::kQuestionOKCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
        else if (option == svc::kQuestionYesNoCancel) buttons |= QMessageBox::Cancel;
        QMessageBox box(QMessageBox::Question, Title(), Q(text), buttons, QApplication::activeWindow());
        box.setObjectName(QStringLiteral("QuestionWithCheck"));
        CaptionButtons(box);
        auto* check = new QCheckBox(Q(checkCaption), &box);
        check->setChecked(ticked);
        box.setCheckBox(check);
        const int pressed = ExecOver(box);
        ticked = check->isChecked();
        switch (pressed) {
            case QMessageBox::Ok: return svc::kAnswerOK;
            case QMessageBox::Yes: return svc::kAnswerYes;
            case QMessageBox::No: return svc::kAnswerNo;
            default: return svc::kAnswerCancel;   // also a closed window
        }
    }
    void ShowErrorMessage(const std::string& text) override {
        QMessageBox box(QMessageBox::Critical, Title(), Q(text), QMessageBox::Ok, QApplication::activeWindow());
        box.setObjectName(QStringLiteral("ErrorMessage"));
        CaptionButtons(box);
        ExecOver(box);
    }
    int ShowChoice(const std::string& caption, const std::string& text, const std::string& buttonCaptions) override {
        QMessageBox box(QMessageBox::Question, Q(caption), Q(text), QMessageBox::NoButton, QApplication::activeWindow());
        box.setObjectName(QStringLiteral("ChoiceBox"));
        QStringList captions = Q(buttonCaptions).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (captions.isEmpty()) captions << QStringLiteral("确定");
        std::vector<QAbstractButton*> buttons;
        for (int i = 0; i < captions.size(); ++i) {
            QPushButton* b = box.addButton(captions[i], QMessageBox::ActionRole);
            b->setObjectName(QStringLiteral("btnChoice%1").arg(i + 1));
            buttons.push_back(b);
        }
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
        ExecOver(box);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return static_cast<int>(i) + 1;
        return 0;
    }
    void ShowTipWithCheck(const std::string& caption, const std::string& text, bool& ticked,
                          const std::string& checkCaption) override {
        QMessageBox box(QMessageBox::Information, Q(caption), Q(text), QMessageBox::Ok, QApplication::activeWindow());
        box.setObjectName(QStringLiteral("TipWithCheck"));
        CaptionButtons(box);
        auto* check = new QCheckBox(Q(checkCaption), &box);
        check->setChecked(ticked);
        box.setCheckBox(check);
        ExecOver(box);
        ticked = check->isChecked();
    }
    bool ShowStepGuide(const std::string& file, const std::string& guideName, int left, int top, int width,
                       int height, const std::function<void()>& studyCentre) override {
        return hostui::ShowStepGuide(Q(winsys::ToNativePath(file)), Q(guideName), QRect(left, top, width, height),
                                     studyCentre);
    }
    svc::Ref<svc::IProgressView> NewProgressView() override {
        return svc::Ref<svc::IProgressView>(new QtProgressView());
    }
    svc::Ref<svc::IProgressView> GetProgressView() override {
        if (!shared_) shared_ = NewProgressView();
        return shared_;
    }
    void ShowWaitView(const std::string& text) override {
        if (!wait_) {
            wait_ = new QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
            wait_->setWindowModality(Qt::ApplicationModal);
            auto* layout = new QVBoxLayout(wait_);
            label_ = new QLabel(wait_);
            label_->setAlignment(Qt::AlignCenter);
            layout->addWidget(label_);
        }
        label_->setText(Q(text));
        wait_->adjustSize();
        wait_->show();
        QApplication::processEvents();
    }
    void HideWaitView() override {
        if (wait_) wait_->hide();
    }
    bool InputBox(const std::string& caption, const std::string& prompt, std::string& text) override {
        QInputDialog box(QApplication::activeWindow());
        box.setObjectName(QStringLiteral("InputBox"));
        box.setWindowTitle(Q(caption));
        box.setLabelText(Q(prompt));
        box.setTextValue(Q(text));
        if (ExecOver(box) != QDialog::Accepted) return false;
        text = box.textValue().toStdString();
        return true;
    }
    bool OpenFileDialog(const std::string& title, const std::string& filter, std::string& path) override {
        QFileDialog box(QApplication::activeWindow(), Q(title), StartingPlace(path), QtFilter(filter));
        box.setObjectName(QStringLiteral("OpenFileDialog"));
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setFileMode(QFileDialog::ExistingFile);
        box.setOption(QFileDialog::DontUseNativeDialog);
        if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
        path = box.selectedFiles().first().toStdString();
        return true;
    }
    bool SaveFileDialog(const std::string& title, const std::string& filter, const std::string& defaultExt,
                        std::string& path) override {
        QFileDialog box(QApplication::activeWindow(), Q(title), StartingPlace(path), QtFilter(filter));
        box.setObjectName(QStringLiteral("SaveFileDialog"));
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setFileMode(QFileDialog::AnyFile);
        box.setOption(QFileDialog::DontUseNativeDialog);
        QString ext = Q(defaultExt);
        if (ext.startsWith('.')) ext.remove(0, 1);
        box.setDefaultSuffix(ext);
        if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
        path = box.selectedFiles().first().toStdString();
        return true;
    }
    bool SelectFolderDialog(const std::string& title, std::string& path) override {
        QString folder = Q(path);
        if (!ChooseFolder(Q(title), QString(), folder)) return false;
        path = folder.toStdString();
        return true;
    }
    int ShowResult(const std::string& textOrFile, bool isFile, const std::string& buttonCaption,
                   const std::string& caption) override {
        return ShowResultEx(textOrFile, isFile, buttonCaption, "", caption);
    }
    int ShowResultEx(const std::string& textOrFile, bool isFile, const std::string& buttonCaption,
                     const std::string& title, const std::string& caption) override {
        // The text, and the viewer's document of it: a long result (a line
        // for each of a hundred thousand persons) is read, converted and
        // broken into lines beside the window, which goes on painting; the
        // document then moves to the window's thread.
        QTextDocument* document = nullptr;
        // The font the viewer's text area will show it in, laid out with it.
        const QFont font = QApplication::font("QPlainTextEdit");
        auto prepare = [&](const std::atomic<bool>&) {
            QString text = Q(textOrFile);
            if (isFile) {
                QFile file(Q(textOrFile));
                if (!file.open(QIODevice::ReadOnly)) {
                    text = QStringLiteral("无法打开结果文件：") + Q(textOrFile);
                } else {
                    // Report files of the services are GBK; the program's own are UTF-8.
                    const QByteArray bytes = file.readAll();
                    const std::string_view raw(bytes.constData(), static_cast<size_t>(bytes.size()));
                    text = Q(winsys::IsValidUtf8(raw) ? std::string(raw) : winsys::GbkToUtf8(raw));
                }
            }
            auto* made = new QTextDocument;
            made->setDefaultFont(font);
            made->setPlainText(text);
            made->setDocumentLayout(new QPlainTextDocumentLayout(made));
            // Each line's layout made here too: the viewer's first layout of
            // the document would otherwise make a hundred thousand of them
            // on the window's thread.
            for (QTextBlock b = made->begin(); b.isValid(); b = b.next()) b.layout();
            made->moveToThread(QApplication::instance()->thread());
            document = made;
        };
        const qint64 length = isFile ? QFileInfo(Q(textOrFile)).size() : static_cast<qint64>(textOrFile.size());
        if (length >= kLongResultBytes)
            RunWithWaitDialog("正在打开结果，请稍候", prepare, kLongResultWaitMs);
        else
            prepare(std::atomic<bool>{false});
        QDialog box(QApplication::activeWindow());
        box.setObjectName(QStringLiteral("ResultViewer"));
        box.setWindowTitle(Q(caption));
        auto* layout = new QVBoxLayout(&box);
        if (!title.empty()) {
            auto* heading = new QLabel(Q(title), &box);
            heading->setObjectName(QStringLiteral("lblTitle"));
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            layout->addWidget(heading);
        }
        auto* view = new QPlainTextEdit(&box);
        view->setObjectName(QStringLiteral("memResult"));
        view->setReadOnly(true);
        layout->addWidget(view);
        auto* buttons = new QDialogButtonBox(&box);
        QStringList captions = Q(buttonCaption).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (captions.isEmpty()) captions << QStringLiteral("关闭");
        int pressed = 0;
        for (int i = 0; i < captions.size(); ++i) {
            QPushButton* b = buttons->addButton(captions[i], QDialogButtonBox::ActionRole);
            // One button closes the viewer; with several, each is numbered.
            b->setObjectName(captions.size() == 1 ? QStringLiteral("btnClose") : QStringLiteral("btnResult%1").arg(i + 1));
            b->setAutoDefault(i == 0);
            b->setDefault(i == 0);
            // "导出结果" is the viewer's own: it writes the shown text to a
            // file and leaves the viewer open for the caller's choice.
            if (captions[i] == QStringLiteral("导出结果") && captions.size() > 1) {
                const std::string name = (title.empty() ? caption : title) + ".txt";
                QObject::connect(b, &QPushButton::clicked, &box,
                                 [this, view, name] { ExportResult(view->toPlainText(), name); });
                continue;
            }
            QObject::connect(b, &QPushButton::clicked, &box, [&box, &pressed, i] {
                pressed = i + 1;
                box.accept();
            });
        }
        layout->addWidget(buttons);
        box.resize(560, 380);
        // The document goes in once the viewer has its size: every change
        // of the text area's width lays out each of its lines again.
        layout->activate();
        document->setParent(view);
        if (document->defaultFont() != view->font()) document->setDefaultFont(view->font());
        view->setDocument(document);
        buttons->buttons().first()->setFocus();
        ExecOver(box);
        return pressed;
    }

private:
    // The result viewer's text into a file the user names (UTF-8, as the
    // program's own files are).
    void ExportResult(const QString& text, const std::string& proposed) {
        std::string path = proposed;
        if (!SaveFileDialog("导出结果", "文本文件（*.txt）|*.txt", ".txt", path)) return;
        const QByteArray bytes = text.toUtf8();
        if (winsys::WriteFileAtomic(path, std::string_view(bytes.constData(), size_t(bytes.size()))))
            ShowMessage("导出成功。");
        else
            ShowErrorMessage("导出失败。");
    }
    // "(*.docx)|*.docx|..." pairs as Qt's ";;"-separated filters.
    static QString QtFilter(const std::string& filter) {
        const QStringList parts = Q(filter).split('|');
        QStringList out;
        for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        return out.join(";;");
    }

    static QString Title() { return QStringLiteral("提示"); }

    svc::Ref<svc::IProgressView> shared_;
    QPointer<QWidget> wait_;
    QLabel* label_ = nullptr;
};

}  // namespace

// A seam for tests: the program reaches the service through the factory
// RegisterQtUIService fills.
svc::Ref<svc::IUIService> NewQtUIService() { return svc::Ref<svc::IUIService>(new QtUIService()); }

bool RegisterQtUIService(svc::IServiceFactory* factory) {
    if (!factory) return false;
    auto lists = factory->GetListService();
    auto classes = lists ? lists->GetNamedClassList(svc::kServiceClassListNo) : nullptr;
    if (!classes) return false;
    std::string name = svc::GuidKey(svc::IUIService::kIID);
    int i = classes->IndexOf(name);
    if (i < 0) classes->Add(name, svc::ClassOf<QtUIService>());
    else classes->SetClassAt(i, svc::ClassOf<QtUIService>());
    return true;
}

}  // namespace hostui
