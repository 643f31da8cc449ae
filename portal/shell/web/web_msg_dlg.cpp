// The shell's detail panes of the message form (see web_msg_dlg.h).
#include "portal/shell/web/web_msg_dlg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMouseEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/basalt/frame.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"
#include "portal/common/html_text.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/web/web_browser.h"

namespace harrowport::web {

namespace {

constexpr char kHelpOnlineFuncCode[] = "01004-02-02";

// A page whose "Orvix:\HelpOnline.html" link opens the online help instead.
class TMsgDlgPage : public QWebEnginePage {
public:
    // The dialog is borrowed, not owned: Qt ownership runs through parent, which the dialog sets
    // to its web view, so the page is deleted with that view.
    TMsgDlgPage(Tfrm_MsgDlgHtml* dlg, QObject* parent) : QWebEnginePage(parent), dlg_(dlg) {}

protected:
    // Returning false cancels the navigation, so the page on show stays in place while the help
    // function runs. Other addresses load as usual, including those SetDetailMsg starts itself.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        const QString u = url.toString();
        if (u.compare("Orvix:\\\\HelpOnline.html", Qt::CaseInsensitive) == 0 ||
            u.compare("orvix:%5CHelpOnline.html", Qt::CaseInsensitive) == 0 ||
            u.endsWith("HelpOnline.html", Qt::CaseInsensitive)) {
            dlg_->OpenHelpOnline();
            return false;
        }
        return true;
    }

private:
    Tfrm_MsgDlgHtml* dlg_;
};

// A private (0600) file in the user's own runtime folder; empty on failure.
std::string MsgDlgPrivateFile(const std::string& bytes) {
    const std::string folder = winsys::RuntimeFolder();
    if (folder.empty()) return {};
    std::string path = winsys::JoinPath(folder, "MsgBox_XXXXXX.html");
    // mkstemps writes the chosen name over the six X characters, so it needs a writable,
    // zero-terminated buffer; the 5 is the length of ".html", which it leaves alone.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0) return {};
    ::fchmod(fd, 0600);
    // A short write counts as failure, so a page cut off in the middle is deleted and never shown.
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!ok) {
        ::unlink(name.data());
        return {};
    }
    // Returns the name mkstemps filled in, not the pattern. From here on the caller has to unlink
    // the file.
    return name.data();
}

}  // namespace

// Hands the base a fixed kind of 0. Both widgets are children of pnlDetail, so Qt deletes them
// with it.
Tfrm_MsgDlgRich::Tfrm_MsgDlgRich(QWidget* owner) : kit::Tfrm_MsgDlg(owner, 0) {
    setObjectName("frm_MsgDlgRich");
    Panel3 = new QLabel(QString::fromUtf8(" 详细信息："), pnlDetail);
    Panel3->setObjectName("Panel3");
    Panel3->setGeometry(0, 0, 400, 20);
    Panel3->setStyleSheet("QLabel { background: white; }");
    moInfo = new QTextEdit(pnlDetail);
    moInfo->setObjectName("moInfo");
    moInfo->setReadOnly(true);
    moInfo->setFrameShape(QFrame::NoFrame);
    moInfo->setStyleSheet("QTextEdit { background: white; }");
    moInfo->setFont(kit::MakeFont("微软雅黑", 9));
    moInfo->clear();
}

std::string Tfrm_MsgDlgRich::GetDetailMsg() const { return moInfo->toPlainText().toStdString(); }

// The caption strip takes the top 20 pixels and the text gets the rest: a detail height of 120
// leaves 100, and one of 15 leaves 0 instead of a negative height. Both widths are taken from
// pnlDetail at each call.
void Tfrm_MsgDlgRich::SetDetailMsg(const std::string& text) {
    moInfo->setPlainText(QString::fromStdString(text));
    Panel3->setGeometry(0, 0, pnlDetail->width(), 20);
    moInfo->setGeometry(0, 20, pnlDetail->width(), std::max(0, PNL_DETAIL_Height() - 20));
}

// The two flags are independent answers: {"type":"Solution"} without "content" gives solutionMode
// true and hasPage false. An empty "content" array still gives a page, holding only the heading.
TSolutionPage BuildSolutionPage(const std::string& json) {
    TSolutionPage page;
    // With exceptions switched off, broken JSON yields a discarded value that is not an object, so
    // it ends in the same empty result as a JSON number or array.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return page;
    const auto type = doc.find("type");
    page.solutionMode = type != doc.end() && type->is_string() && winsys::AsciiLower(type->get<std::string>()) == "solution";
    const auto content = doc.find("content");
    if (!page.solutionMode || content == doc.end() || !content->is_array()) return page;
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><meta http-equiv=\"X-UA-Compatible\" content=\"IE=EDGE\">"
        "<link rel=\"stylesheet\" href=\"style_info.css\"></head><body><div class=\"info\"><ul class=\"info_list\">"
        "<li>问题产生的可能原因：</li>";
    int i = 0;
    for (const auto& entry : *content) {
        if (!entry.is_object()) continue;
        // A missing field becomes empty text. A field that is not a string makes value() throw,
        // which SetDetailMsg catches and logs.
        const std::string key = entry.value("key", ""), value = entry.value("value", "");
        // Counted only for objects, so skipped entries leave no gap: [{...}, 5, {...}] is numbered
        // 1 and 2.
        ++i;
        html += "<li>" + std::to_string(i) + "、" + portal::HtmlEscaped(key) + "</li><li style=\"height:10px\"></li>"
                "<li class=\"info_title\"> 解决方法：</li><li>" + portal::HtmlEscaped(value) + "</li><li class=\"line_1\"></li>";
    }
    html += "</ul></div></body></html>";
    page.hasPage = true;
    page.html = std::move(html);
    return page;
}

Tfrm_MsgDlgHtml::Tfrm_MsgDlgHtml(QWidget* owner, int msgKind) : kit::Tfrm_MsgDlg(owner, msgKind) {
    setObjectName("frm_MsgDlgHtml");
    // Has to stay ahead of the creation of the web view below.
    EnsureWebEngineReady();
    moInfo = new QWebEngineView(pnlDetail);
    moInfo->setObjectName("moInfo");
    moInfo->setPage(new TMsgDlgPage(this, moInfo));
    moInfo->setGeometry(2, 2, 330, 280);
    // Connected for the life of the view because each load brings a new document, whose body has
    // its own style again.
    connect(moInfo, &QWebEngineView::loadFinished, this, [this](bool) {
        // The page shows without the sunken border of its body.
        moInfo->page()->runJavaScript("if (document.body) document.body.style.border = 'none';");
    });
    pnlHelpOnline = new QWidget(pnl_body);
    pnlHelpOnline->setObjectName("pnlHelpOnline");
    pnlHelpOnline->setStyleSheet("QWidget#pnlHelpOnline { background: white; }");
    auto* text = new QLabel(QString::fromUtf8("  如果问题还未解决，你可以咨询"), pnlHelpOnline);
    text->setStyleSheet("QLabel { color: #404040; }");
    text->setGeometry(0, 0, 180, 24);
    btnHelpOnline = new QLabel(QString::fromUtf8("Corvane在线助手"), pnlHelpOnline);
    btnHelpOnline->setObjectName("btnHelpOnline");
    btnHelpOnline->move(180, 3);
    btnHelpOnline->setCursor(Qt::PointingHandCursor);
    btnHelpOnline->setStyleSheet("QLabel { color: #146EC0; }");
    // A plain QLabel has no click signal; clicks and hovering reach the dialog through
    // eventFilter.
    btnHelpOnline->installEventFilter(this);
    pnlHelpOnline->hide();
}

Tfrm_MsgDlgHtml::~Tfrm_MsgDlgHtml() { RemoveDetailFile(); }

// Clearing the path makes a second call harmless, so both the destructor and the next solution
// page can call this.
void Tfrm_MsgDlgHtml::RemoveDetailFile() {
    if (!detailFile_.empty()) ::unlink(detailFile_.c_str());
    detailFile_.clear();
}

void Tfrm_MsgDlgHtml::SetDetailMsg(const std::string& text) {
    // The last text starts out empty, so an empty first text loads nothing either.
    if (text == detailText_) return;
    detailText_ = text;
    try {
        switch (MsgKind()) {
            case 1:
                moInfo->setHtml(QString::fromStdString(text));
                break;
            case 2:
                moInfo->load(QUrl::fromLocalFile(QString::fromStdString(text)));
                break;
            case 3:
                moInfo->load(QUrl(QString::fromStdString(text)));
                break;
            case 4: {
                const TSolutionPage page = BuildSolutionPage(text);
                // Set before the page is checked: a solution without content still switches the
                // button captions, while the view and the earlier file stay as they were.
                solutionMode_ = page.solutionMode;
                if (!page.hasPage) return;
                // The earlier file goes only once its replacement has been built in memory;
                // afterwards detailFile_ names the single file this dialog must delete.
                RemoveDetailFile();
                detailFile_ = MsgDlgPrivateFile(page.html);
                if (detailFile_.empty()) throw std::runtime_error("无法写入解决方法页面");
                moInfo->load(QUrl::fromLocalFile(QString::fromStdString(detailFile_)));
                break;
            }
            default:
                return;
        }
        // Counts loads started, since loading goes on asynchronously. Unknown kinds, solutions
        // without a page and exceptions do not get here.
        ++loads_;
    } catch (const std::exception& e) {
        winsys::DebugOutput(std::string("[Tfrm_MsgDlgHtml.SetDetailMsg]") + e.what());
    }
}

std::string Tfrm_MsgDlgHtml::GetShowDetailCaption() const {
    return solutionMode_ ? "显示解决方法" : kit::Tfrm_MsgDlg::GetShowDetailCaption();
}

std::string Tfrm_MsgDlgHtml::GetHideDetailCaption() const {
    return solutionMode_ ? "隐藏解决方法" : kit::Tfrm_MsgDlg::GetHideDetailCaption();
}

// The base lays out the form first, because the button keeps the y it was given there. The help
// strip takes the bottom 24 pixels of the body: a height of 200 puts it at 176.
void Tfrm_MsgDlgHtml::SetDlg(const std::string& text, int style) {
    kit::Tfrm_MsgDlg::SetDlg(text, style);
    sBtnDetail->move(10, sBtnDetail->y());
    sBtnDetail->show();
    pnlHelpOnline->setGeometry(0, pnl_body->height() - 24, pnl_body->width(), 24);
}

// The base call comes first, so that DetailShown() and the panel's width are read after the click
// has been handled. The view keeps a margin of 2 pixels left and right: a panel 400 wide gives
// 396.
void Tfrm_MsgDlgHtml::sBtnDetailClick() {
    kit::Tfrm_MsgDlg::sBtnDetailClick();
    moInfo->setGeometry(2, 2, pnlDetail->width() - 4, PNL_DETAIL_Height());
    if (!solutionMode_) return;
    // The solution shown, the dialog offers the online help instead.
    sBtnDetail->hide();
    pnlHelpOnline->setVisible(DetailShown());
}

void Tfrm_MsgDlgHtml::OpenHelpOnline() {
    hide();
    // The dialog comes back whatever the help function does, even failing.
    struct ShowAgain {
        QWidget* dlg;
        // Runs on a normal return and also while an exception unwinds, so the dialog cannot stay
        // hidden.
        ~ShowAgain() { dlg->show(); }
    } again{this};
    // Room for the function's answer, which is dropped when this method returns.
    std::vector<char> buffer(500, '\0');
    basalt::ExecuteFuncEx("", kHelpOnlineFuncCode, buffer.data(), buffer.size());
}

// The release is consumed here. Enter and Leave only switch the underline and then go on to the
// base like other events.
bool Tfrm_MsgDlgHtml::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnHelpOnline) {
        if (event->type() == QEvent::MouseButtonRelease) {
            OpenHelpOnline();
            return true;
        }
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont f = btnHelpOnline->font();
            f.setUnderline(event->type() == QEvent::Enter);
            btnHelpOnline->setFont(f);
        }
    }
    return kit::Tfrm_MsgDlg::eventFilter(watched, event);
}

void RegisterMessageDialogClasses() {
    // Just the factories are stored; a form is built when one of them is called. The rich form
    // drops the kind because its constructor takes none.
    kit::SetMsgDlgRichClass([](QWidget* owner, int) { return new Tfrm_MsgDlgRich(owner); });
    kit::SetMsgDlgHtmlClass([](QWidget* owner, int kind) { return new Tfrm_MsgDlgHtml(owner, kind); });
}

}  // namespace harrowport::web
