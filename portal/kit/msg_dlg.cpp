// The runtime's message form with a detail pane (see msg_dlg.h).
#include "portal/kit/msg_dlg.h"

#include <QApplication>
#include <QStyle>
#include <mutex>

#include "portal/kit/kit_skin.h"

namespace kit {

namespace {

// Builds a modal message dialog with up to three answer buttons and a detail pane that folds out,
// and lets other code register replacements for the form. ShowDetailMessage picks a maker by
// message kind, sets the detail, then the text and buttons, runs the dialog and returns the id of
// the chosen answer. LayoutDialog positions everything by hand and is run again whenever the
// buttons or the pane change. The lock guards the two registered makers, not the dialog.
std::mutex g_msgDlgLock;
TMsgDlgClass g_richClass, g_htmlClass;

}  // namespace

Tfrm_MsgDlg::Tfrm_MsgDlg(QWidget* owner, int msgKind) : QDialog(owner), msgKind_(msgKind) {
    setObjectName("frm_MsgDlg");
    setWindowTitle(QString::fromUtf8("提示"));
    setFont(MakeFont("微软雅黑", 9));
    img1 = new QLabel(this);
    img1->setObjectName("img1");
    img1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    pnl_body = new QWidget(this);
    pnl_body->setObjectName("pnl_body");
    lblLeft = new QLabel(pnl_body);
    lblLeft->setObjectName("lblLeft");
    Label1 = new QLabel(pnl_body);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pnlButton = new QWidget(this);
    pnlButton->setObjectName("pnlButton");
    // Buttons start hidden; SetDlg later shows those that the style needs.
    auto button = [this](const char* name) {
        auto* b = new QPushButton(pnlButton);
        b->setObjectName(name);
        b->hide();
        return b;
    };
    sBtnLeft = button("sBtnLeft");
    sBtnCenter = button("sBtnCenter");
    sBtnRight = button("sBtnRight");
    sBtnDetail = button("sBtnDetail");
    connect(sBtnDetail, &QPushButton::clicked, this, [this] { sBtnDetailClick(); });
    pnlDetail = new QWidget(this);
    pnlDetail->setObjectName("pnlDetail");
    pnlDetail->hide();
    resize(360, 160);
}

void Tfrm_MsgDlg::SetDlg(const std::string& text, int style) {
    style_ = style;
    Label1->setText(QString::fromStdString(text));
    struct Choice {
        int id;
        const char* caption;
    };
    std::vector<Choice> choices;
    // The low four bits pick the button set and higher bits are ignored here: 0x24 gives 4, a yes
    // and no pair. Unlisted values get a single OK button.
    switch (style & 0x0F) {
        case 1: choices = {{1, "确定"}, {2, "取消"}}; break;
        case 3: choices = {{6, "是"}, {7, "否"}, {2, "取消"}}; break;
        case 4: choices = {{6, "是"}, {7, "否"}}; break;
        default: choices = {{1, "确定"}};
    }
    // Closing the dialog without a button returns the last choice, so style 1 gives 2 and style 4
    // gives 7.
    answer_ = choices.back().id;
    QPushButton* row[] = {sBtnLeft, sBtnCenter, sBtnRight};
    // Choices fill the row from the right: two of them leave sBtnLeft hidden and use the other
    // two.
    const size_t first = 3 - choices.size();
    for (size_t i = 0; i < 3; ++i) {
        QPushButton* b = row[i];
        // Removes the handler of an earlier SetDlg call, which would otherwise run as well and set
        // its old id.
        b->disconnect(this);
        if (i < first) {
            b->hide();
            continue;
        }
        const Choice c = choices[i - first];
        b->setText(QString::fromUtf8(c.caption));
        b->show();
        connect(b, &QPushButton::clicked, this, [this, id = c.id] {
            answer_ = id;
            accept();
        });
    }
    sBtnDetail->setText(QString::fromStdString(GetShowDetailCaption()));
    // Reads detail_, so SetDetailMsg has to come first for the button to show with message kind 0.
    sBtnDetail->setVisible(!detail_.empty() || msgKind_ != 0);
    LayoutDialog();
}

std::string Tfrm_MsgDlg::GetDetailMsg() const { return detail_; }

void Tfrm_MsgDlg::SetDetailMsg(const std::string& text) {
    detail_ = text;
    if (!plainDetail_) {
        plainDetail_ = new QLabel(pnlDetail);
        plainDetail_->setObjectName("lblDetail");
        plainDetail_->setWordWrap(true);
        plainDetail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    plainDetail_->setText(QString::fromStdString(text));
}

void Tfrm_MsgDlg::sBtnDetailClick() {
    detailShown_ = !detailShown_;
    pnlDetail->setVisible(detailShown_);
    sBtnDetail->setText(QString::fromStdString(detailShown_ ? GetHideDetailCaption() : GetShowDetailCaption()));
    LayoutDialog();
}

void Tfrm_MsgDlg::LayoutDialog() {
    const int w = std::max(width(), 360);
    img1->setGeometry(20, 20, 32, 32);
    pnl_body->setGeometry(64, 12, w - 80, 70);
    Label1->setGeometry(0, 0, pnl_body->width(), pnl_body->height());
    const int detailHeight = detailShown_ ? PNL_DETAIL_Height() : 0;
    pnlButton->setGeometry(0, 90, w, 40);
    int x = w - 12;
    for (QPushButton* b : {sBtnRight, sBtnCenter, sBtnLeft}) {
        // isHidden reports an explicit hide, so it works before the dialog is on screen, when
        // isVisible would be false for all buttons. At a width of 360 the first shown button lands
        // at 268 and the next at 188.
        if (b->isHidden()) continue;
        x -= 80;
        b->setGeometry(x, 6, 74, 28);
    }
    sBtnDetail->setGeometry(10, 6, 110, 28);
    pnlDetail->setGeometry(2, 134, w - 4, detailHeight);
    // With the pane closed the height would be -8, hence the floor of zero.
    if (plainDetail_) plainDetail_->setGeometry(8, 4, pnlDetail->width() - 16, std::max(0, detailHeight - 8));
    setFixedSize(w, 134 + detailHeight + (detailShown_ ? 6 : 0));
}

void SetMsgDlgRichClass(TMsgDlgClass make) {
    std::lock_guard<std::mutex> lock(g_msgDlgLock);
    g_richClass = std::move(make);
}

void SetMsgDlgHtmlClass(TMsgDlgClass make) {
    std::lock_guard<std::mutex> lock(g_msgDlgLock);
    g_htmlClass = std::move(make);
}

int ShowDetailMessage(const std::string& text, const std::string& detail, int msgKind, int style) {
    TMsgDlgClass make;
    {
        // The maker is copied out so that the lock is free while the dialog runs; held through
        // exec, it would block the two setters until the user answers.
        std::lock_guard<std::mutex> lock(g_msgDlgLock);
        make = msgKind == 0 ? g_richClass : g_htmlClass;
    }
    QWidget* owner = QApplication::activeWindow();
    Tfrm_MsgDlg* dlg = make ? make(owner, msgKind) : new Tfrm_MsgDlg(owner, msgKind);
    dlg->SetDetailMsg(detail);
    dlg->SetDlg(text, style);
    dlg->exec();
    // Read from the dialog and not from exec, because the answer buttons all end in accept and
    // exec cannot tell them apart.
    const int answer = dlg->Answer();
    delete dlg;
    return answer;
}

}  // namespace kit
