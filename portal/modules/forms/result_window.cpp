// Result window, its lazy line painter and the registration of the kit's
// result window and Basalt's balloon drawing.
#include "portal/modules/forms/result_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <fstream>
#include <mutex>

#include "platform/basalt/skin.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/modules/forms/input_dialog.h"

namespace keelhub {

namespace {
// Shows a list of coloured messages in a window and installs that window and the balloon drawing
// as hooks of the kit and Basalt when the module loads. ShowDispResult hands the list to the
// window, which turns it into plain text when it is shown or activated and creates a worker for
// it. The worker's timer colours the lines in view and underlines links, using offsets taken from
// the same list. Mouse moves over the text record the link word under the pointer, and a press
// opens it. The list is held by pointer, so it must outlive the window.
std::mutex g_openLock;
std::function<void(const std::string&)> g_shellOpen;

// The replacement is copied under the lock and called after the lock is released, so a callback
// may itself call SetShellOpen without deadlocking on the non-recursive mutex.
void ShellOpen(const QString& link) {
    std::function<void(const std::string&)> fn;
    {
        std::lock_guard<std::mutex> g(g_openLock);
        fn = g_shellOpen;
    }
    if (fn) {
        fn(link.toStdString());
        return;
    }
    QUrl url = link.startsWith(QStringLiteral("WWW."), Qt::CaseInsensitive) ? QUrl::fromUserInput(link) : QUrl(link);
    QDesktopServices::openUrl(url);   // the shell's answer is not looked at
}

lumaskin::TModalSpeedButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y) {
    auto* b = new lumaskin::TModalSpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    b->setGeometry(x, y, 70, 30);
    b->SetColors(13273921, 11367993, 14785098, vcl::clWhite);
    return b;
}
}  // namespace

bool IsWordChar(QChar c) { return c.unicode() >= 33 && c.unicode() <= 172; }

bool IsLinkWord(const QString& word) {
    QString up = word.toUpper();
    for (const char* prefix : {"MAILTO:", "HTTP://", "FTP://", "WWW."}) {
        int at = up.indexOf(QLatin1String(prefix));
        if (at >= 0) return at == 0;
    }
    return false;
}

// ---- painter -------------------------------------------------------------

THelpThread::THelpThread(QTextEdit* edit, kit::TDispResultList* records, QObject* parent)
    : QObject(parent), edit_(edit), records_(records) {
    // Offsets count UTF-16 units as QTextCursor does, not UTF-8 bytes: after a first message of
    // six Chinese characters (18 bytes) the second one starts at 7.
    int offset = 0;
    if (records_) {
        for (const std::string& m : records_->Messages()) {
            offsets_.push_back(offset);
            // The text control counts a line break as one position.
            offset += QString::fromStdString(m).size() + 1;
        }
    }
    connect(&timer_, &QTimer::timeout, this, [this] { ColourVisibleLines(); });
    timer_.start(100);
}

THelpThread::~THelpThread() { Stop(); }

void THelpThread::Stop() { timer_.stop(); }

// Block numbers serve as record indexes, which holds only while no message contains a line break
// itself. Colours are read from the list now but the offsets date from construction, so the
// messages must not change in between.
void THelpThread::ColourVisibleLines() {
    if (!records_ || records_->Count() == 0 || !edit_) return;
    int first = edit_->cursorForPosition(QPoint(0, 0)).blockNumber();
    if (first == lastFirstLine_) return;
    lastFirstLine_ = first;
    ++paintedSteps_;
    // A cursor of our own leaves the user's selection untouched.
    int last = std::min(first + 29, records_->Count() - 1);
    for (int i = first; i <= last; ++i) {
        kit::TDispResult r = records_->GetItem(i);
        QTextCursor c(edit_->document());
        c.setPosition(offsets_[size_t(i)]);
        c.setPosition(offsets_[size_t(i)] + QString::fromStdString(r.Message).size(), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(vcl::ToQColor(r.Color));
        f.setFontUnderline(false);
        c.mergeCharFormat(f);
        // Comes after the line's own colour, which would otherwise overwrite the blue and the
        // underline.
        MarkLinks(i);
    }
}

// Splits the block into runs of word characters and formats those that are links. An empty run,
// from two separators side by side, still moves pos on by one, so the loop ends.
void THelpThread::MarkLinks(int line) {
    QTextBlock block = edit_->document()->findBlockByNumber(line);
    if (!block.isValid() || line >= int(offsets_.size())) return;
    const QString text = block.text();
    int pos = 0;
    while (pos < text.size()) {
        int end = pos;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        QString word = text.mid(pos, end - pos);
        if (!word.isEmpty() && IsLinkWord(word)) {
            QTextCursor c(edit_->document());
            c.setPosition(offsets_[size_t(line)] + pos);
            c.setPosition(offsets_[size_t(line)] + end, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setForeground(QColor(0, 0, 255));
            f.setFontUnderline(true);
            f.setFontWeight(QFont::Normal);
            f.setFontItalic(false);
            f.setFontStrikeOut(false);
            c.mergeCharFormat(f);
        }
        pos = end + 1;   // after the word and the character that ends it
    }
}

// ---- window --------------------------------------------------------------

Tfrm_DispResult::Tfrm_DispResult(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_DispResult"));
    SetSysTitle(QStringLiteral("提示"));
    resize(503, 347);
    RealignBody();
    edit_result = new QTextEdit(pnl_client);
    edit_result->setObjectName(QStringLiteral("edit_result"));
    edit_result->setReadOnly(true);
    edit_result->setFrameShape(QFrame::NoFrame);
    edit_result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_result->setGeometry(15, 15, 473, 242);
    // Without tracking, Qt sends moves only while a button is held, and a link under a hovering
    // pointer would go unnoticed.
    edit_result->viewport()->setMouseTracking(true);
    edit_result->viewport()->installEventFilter(this);
    edit_result->setContextMenuPolicy(Qt::CustomContextMenu);
    sBtnSave = MakeButton(pnl_bottom, "sBtnSave", "保存", 22, 10);
    sBtnCustom = MakeButton(pnl_bottom, "sBtnCustom", "升级", 339, 10);
    sBtnCustom->hide();
    sBtnConfirm = MakeButton(pnl_bottom, "sBtnConfirm", "确定", 419, 10);
    connect(sBtnConfirm, &QPushButton::clicked, this, [this] { sBtnConfirmClick(); });
    connect(sBtnSave, &QPushButton::clicked, this, [this] { sBtnSaveClick(); });
    pm1 = new QMenu(this);
    N1 = pm1->addAction(QStringLiteral("全选"), this, [this] { N1Click(); });
    N2 = pm1->addAction(QStringLiteral("复制"), this, [this] { N2Click(); });
    N3 = pm1->addAction(QStringLiteral("粘贴"));
    N3->setVisible(false);
    N4 = pm1->addAction(QStringLiteral("全部复制"), this, [this] { N4Click(); });
    connect(edit_result, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pm1->popup(edit_result->mapToGlobal(p)); });
}

// The worker goes before the base class destroys the child widgets, because its timer callback
// uses a raw pointer to the text box.
Tfrm_DispResult::~Tfrm_DispResult() {
    try {
        delete worker_;
    } catch (...) {
    }
    worker_ = nullptr;
}

void Tfrm_DispResult::SetShellOpen(std::function<void(const std::string&)> fn) {
    std::lock_guard<std::mutex> g(g_openLock);
    g_shellOpen = std::move(fn);
}

int Tfrm_DispResult::FirstVisibleLine() const { return edit_result->cursorForPosition(QPoint(0, 0)).blockNumber(); }

// Setting the text drops the colours, and the old worker remembers its last painted line, so a new
// one is made to start over. Control does not return to the event loop in between, hence the old
// timer cannot fire on the new text.
void Tfrm_DispResult::FillResult() {
    edit_result->clear();
    // Each message is followed by a line break, the last one too.
    QString text;
    if (list_)
        for (const std::string& m : list_->Messages()) text += QString::fromStdString(m) + QLatin1Char('\n');
    edit_result->setPlainText(text);
    delete worker_;
    worker_ = new THelpThread(edit_result, list_, this);
    sBtnConfirm->setFocus();
}

// Show covers the first fill when no activation has come yet; each activation fills the window
// again.
bool Tfrm_DispResult::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && !worker_)) FormActivate();
    return kit::Tfrm_CustomDlgNew::event(e);
}

bool Tfrm_DispResult::eventFilter(QObject* o, QEvent* e) {
    if (o == edit_result->viewport()) {
        if (e->type() == QEvent::MouseMove) edit_resultMouseMove(static_cast<QMouseEvent*>(e)->position().toPoint());
        else if (e->type() == QEvent::MouseButtonPress) edit_resultMouseDown();
        return false;
    }
    return kit::Tfrm_CustomDlgNew::eventFilter(o, e);
}

void Tfrm_DispResult::edit_resultMouseMove(QPoint pos) {
    // Cleared first, so that an early return leaves no link for a later press.
    link_.clear();
    const QString text = edit_result->toPlainText();
    int index = edit_result->cursorForPosition(pos).position() & 0xFFFF;
    if (index >= text.size() || !IsWordChar(text[index])) {
        edit_result->viewport()->setCursor(Qt::IBeamCursor);
        return;
    }
    int l = index, r = index;
    while (l > 0 && IsWordChar(text[l - 1])) --l;
    while (r < text.size() && IsWordChar(text[r])) ++r;
    QString word = text.mid(l, r - l);
    if (IsLinkWord(word)) {
        link_ = word;
        edit_result->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        edit_result->viewport()->setCursor(Qt::IBeamCursor);
    }
}

void Tfrm_DispResult::edit_resultMouseDown() {
    if (!link_.isEmpty()) ShellOpen(link_);
}

void Tfrm_DispResult::sBtnSaveClick() {
    QString name = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("result.txt"), QStringLiteral("(*.txt)"));
    if (name.isEmpty()) return;
    QString text = edit_result->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A file that cannot be written is reported; the window stays open
    // with its text (an exception must not cross Qt's event loop).
    try {
        AppendTextToFile(text.toStdString(), name.toStdString());
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("提示"), QString::fromStdString(e.what()));
    }
}

// The text gets one more CR LF, so a saved list ends with a blank line before the next appended
// one. The extension check is case-sensitive and accepts .txt anywhere in the name. Failure to
// open or write throws std::runtime_error.
void Tfrm_DispResult::AppendTextToFile(const std::string& text, const std::string& fileName) {
    std::string name = fileName;
    if (name.find(".txt") == std::string::npos) name += ".txt";
    // A text file of the desktop: GBK, lines ending in CR LF.
    std::ofstream out(name, std::ios::binary | std::ios::app);
    if (!out) throw std::runtime_error("cannot open " + name);
    out << winsys::Utf8ToGbk(text) << "\r\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + name);
}

// The text is filled during exec, by the show or activation event. exec blocks until the window
// closes, which keeps the captured customClick reference and the list pointer valid. Without a
// handler the custom button stays hidden, whatever the caption.
void ShowDispResult(kit::TDispResultList& list, const std::string& title, bool showSaveButton,
                    const std::string& customCaption, const kit::TNotifyEvent& customClick) {
    Tfrm_DispResult dlg;
    if (!title.empty()) dlg.SetSysTitle(QString::fromStdString(title));
    dlg.sBtnSave->setVisible(showSaveButton);
    if (customClick) {
        dlg.sBtnCustom->setText(QString::fromStdString(customCaption));
        QObject::connect(dlg.sBtnCustom, &QPushButton::clicked, &dlg, [&] { customClick(&dlg); });
    }
    dlg.sBtnCustom->setVisible(bool(customClick));
    dlg.SetResultList(&list);
    dlg.exec();
}

// The flag is spent by the first call: later calls, even after ReleaseFormsHooks, register
// nothing.
void RegisterFormsHooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        kit::SetResultWindow(ShowDispResult);
        InstallBalloonDrawing();
    });
}

void ReleaseFormsHooks() {
    basalt::SetBalloonHooks(nullptr, nullptr);
    kit::SetResultWindow(nullptr);
}

namespace {
// The module library registers its windows when it is loaded. Basalt and the
// kit outlive the module, so the balloon drawing and the result window are
// taken back when the module goes: a hook left behind would point into
// unloaded code.
struct FormsHooks {
    FormsHooks() { RegisterFormsHooks(); }
    ~FormsHooks() { ReleaseFormsHooks(); }
};
const FormsHooks kRegistered;
}  // namespace

}  // namespace keelhub
