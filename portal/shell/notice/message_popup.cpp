// The unread-message pop-up (see message_popup.h).
#include "portal/shell/notice/message_popup.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/log.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/plain_text.h"
#include "portal/shell/pubroutines/shell_params.h"

namespace harrowport {

namespace {

constexpr int kPageSize = 5;
constexpr vcl::TColor kTitleColor = 0x5C63FF;
constexpr vcl::TColor kCurrentPageColor = 0x432AEF;
constexpr vcl::TColor kPageAreaColor = 0xFAFAFA;
constexpr vcl::TColor kHotPageColor = 0x323C4C;
constexpr char kHistoryFuncCode[] = "01011-01-01";
constexpr char kPopupLogPrefix[] = "[TfrmMessagePopup.UpdatePageMessageInfo]";

QString PopupRgb(vcl::TColor c) { return vcl::ToQColor(c).name(); }

void PopupStyle(QLabel* l, vcl::TColor back, vcl::TColor text, bool underline = false, const char* extra = "") {
    l->setStyleSheet(QString("QLabel { background: %1; color: %2; %3 %4 }")
                         .arg(PopupRgb(back), PopupRgb(text), underline ? "text-decoration: underline;" : "",
                              QString::fromUtf8(extra)));
}

void PopupTextColor(QLabel* l, vcl::TColor text, bool underline, const char* extra) {
    l->setStyleSheet(QString("QLabel { color: %1; %2 %3 }")
                         .arg(PopupRgb(text), underline ? "text-decoration: underline;" : "", QString::fromUtf8(extra)));
}

// The type name with a line break after every second character.
QString PopupTypeText(const std::string& typeName) {
    const QString t = QString::fromStdString(typeName);
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        out += t[i];
        if (i % 2 == 1 && i + 1 < t.size()) out += '\n';
    }
    return out;
}

// "m.dd" of a "yyyy-mm-dd hh:nn:ss" time.
QString PopupDateText(const std::string& sendTime) {
    if (sendTime.size() < 10) return {};
    const int month = std::atoi(sendTime.substr(5, 2).c_str());
    return QString("%1.%2").arg(month).arg(QString::fromStdString(sendTime.substr(8, 2)));
}

QLabel* PopupLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Captions and the message texts from outside alike are shown as written.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPointer<TfrmMessagePopup>& PopupSlot() {
    static QPointer<TfrmMessagePopup> popup;
    return popup;
}

}  // namespace

TfrmMessagePopup::TfrmMessagePopup(QWidget* parent) : TfrmPopupBase(parent, {}) {
    setObjectName("frmMessagePopup");
    setWindowTitle(QString::fromUtf8("未读消息弹出窗口"));
    setFont(kit::MakeFont("宋体", 9));
    resize(344, 335);
    Center = [] { return basalt::GetMessageCenter(); };

    pbArrow = new QWidget(this);
    pbArrow->setObjectName("pbArrow");
    pbArrow->installEventFilter(this);
    arrowHeight_ = 10;

    pnlTitleArea = new QWidget(this);
    pnlTitleArea->setObjectName("pnlTitleArea");
    pnlTitleArea->setAutoFillBackground(true);
    pnlTitleArea->setStyleSheet("QWidget#pnlTitleArea { background: " + PopupRgb(kTitleColor) + "; }");
    lblTitleLeft = PopupLabel(pnlTitleArea, "lblTitleLeft");
    lblTitile = PopupLabel(pnlTitleArea, "lblTitile", QString::fromUtf8("您共有 0 条未查阅信息"));
    lblTitile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblTitile->setStyleSheet("QLabel { color: white; }");

    pnlClient = new QWidget(this);
    pnlClient->setObjectName("pnlClient");
    pnlClient->setStyleSheet("QWidget#pnlClient { background: white; border-left: 1px solid #cccccc;"
                             " border-right: 1px solid #cccccc; }");
    pnlClient->setAttribute(Qt::WA_StyledBackground);
    pnlNoData = new QWidget(pnlClient);
    pnlNoData->setObjectName("pnlNoData");
    pnlNoData->setAttribute(Qt::WA_StyledBackground);
    pnlNoData->setStyleSheet("QWidget#pnlNoData { background: white; }");
    imgNoData = PopupLabel(pnlNoData, "imgNoData", QString::fromUtf8("暂无未查阅信息"));
    imgNoData->setAlignment(Qt::AlignCenter);
    PopupStyle(imgNoData, 0xFFFFFF, 0x999999);
    pnlMessagesArea = new QWidget(pnlClient);
    pnlMessagesArea->setObjectName("pnlMessagesArea");
    pnlMessagesArea->setAttribute(Qt::WA_StyledBackground);
    pnlMessagesArea->setStyleSheet("QWidget#pnlMessagesArea { background: " + PopupRgb(0xFDFAFC) + "; }");
    for (int i = 0; i < kPageSize; ++i) {
        const std::string n = std::to_string(i + 1);
        pnlMessageArea[i] = new QWidget(pnlMessagesArea);
        pnlMessageArea[i]->setObjectName(QString::fromStdString("pnlMessage" + n + "Area"));
        lblMessageType[i] = PopupLabel(pnlMessageArea[i], ("lblMessage" + n + "Type").c_str());
        lblMessageType[i]->setAlignment(Qt::AlignCenter);
        lblMessageType[i]->setFont(kit::MakeFont("宋体", 9, false, true));
        PopupTextColor(lblMessageType[i], 0x777777, false, "border-right: 1px solid #cccccc;");
        lblMessageContent[i] = PopupLabel(pnlMessageArea[i], ("lblMessage" + n + "Content").c_str());
        lblMessageContent[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblMessageContent[i]->setCursor(Qt::PointingHandCursor);
        lblMessageContent[i]->setIndent(8);
        lblMessageContent[i]->setProperty("Tag", -1);
        PopupTextColor(lblMessageContent[i], 0x555555, false, "border-right: 1px solid #cccccc;");
        lblMessageContent[i]->installEventFilter(this);
        lblMessageDate[i] = PopupLabel(pnlMessageArea[i], ("lblMessage" + n + "Date").c_str());
        lblMessageDate[i]->setAlignment(Qt::AlignCenter);
        PopupTextColor(lblMessageDate[i], 0x555555, false, "");
        pnlMessageArea[i]->setAttribute(Qt::WA_StyledBackground);
        pnlMessageArea[i]->setStyleSheet(QString("QWidget#%1 { border-bottom: 1px solid #cccccc; }")
                                             .arg(pnlMessageArea[i]->objectName()));
    }

    pnlPageArea = new QWidget(this);
    pnlPageArea->setObjectName("pnlPageArea");
    pnlPageArea->setAttribute(Qt::WA_StyledBackground);
    pnlPageArea->setStyleSheet("QWidget#pnlPageArea { background: " + PopupRgb(kPageAreaColor) +
                               "; border: 1px solid #cccccc; border-top: none; }");
    auto pageButton = [this](const char* name, const char* caption, int tag) {
        QLabel* b = PopupLabel(pnlPageArea, name, QString::fromUtf8(caption));
        b->setAlignment(Qt::AlignCenter);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("Tag", tag);
        b->setProperty("Greyed", false);
        QFont f = kit::MakeFont("宋体", 13, true);
        b->setFont(f);
        PopupStyle(b, kPageAreaColor, 0x333333);
        b->installEventFilter(this);
        return b;
    };
    btnPagePrev = pageButton("btnPagePrev", "←", -1);
    for (int i = 0; i < kPageSize; ++i)
        btnPage[i] = pageButton(("btnPage" + std::to_string(i + 1)).c_str(), std::to_string(i + 1).c_str(), i + 1);
    btnPageNext = pageButton("btnPageNext", "→", -2);
    PopupStyle(btnPage[0], kCurrentPageColor, 0x000000);
    lblHistoryMessage = PopupLabel(pnlPageArea, "lblHistoryMessage", QString::fromUtf8("查看历史 >"));
    lblHistoryMessage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblHistoryMessage->setCursor(Qt::PointingHandCursor);
    PopupTextColor(lblHistoryMessage, 0x424242, false, "");
    lblHistoryMessage->installEventFilter(this);

    LayoutRows();
    pnlNoData->raise();
}

void TfrmMessagePopup::resizeEvent(QResizeEvent* event) {
    TfrmPopupBase::resizeEvent(event);
    LayoutRows();
}

void TfrmMessagePopup::LayoutRows() {
    const int w = width();
    pbArrow->setGeometry(0, 0, w, arrowHeight_);
    pnlTitleArea->setGeometry(0, arrowHeight_, w, 34);
    lblTitleLeft->setGeometry(0, 0, 30, 34);
    lblTitile->setGeometry(30, 0, w - 30, 34);
    const int clientTop = arrowHeight_ + 34, pageTop = height() - 40;
    pnlClient->setGeometry(0, clientTop, w, pageTop - clientTop);
    pnlNoData->setGeometry(1, 0, w - 2, pnlClient->height());
    imgNoData->setGeometry(0, 0, pnlNoData->width(), pnlNoData->height());
    pnlMessagesArea->setGeometry(1, 0, w - 2, pnlClient->height());
    for (int i = 0; i < kPageSize; ++i) {
        pnlMessageArea[i]->setGeometry(0, i * 50, pnlMessagesArea->width(), 50);
        lblMessageType[i]->setGeometry(0, 0, 50, 49);
        lblMessageContent[i]->setGeometry(50, 0, pnlMessagesArea->width() - 100, 49);
        lblMessageDate[i]->setGeometry(pnlMessagesArea->width() - 50, 0, 50, 49);
    }
    pnlPageArea->setGeometry(0, pageTop, w, 40);
    int x = 15;
    for (QLabel* b : {btnPagePrev, btnPage[0], btnPage[1], btnPage[2], btnPage[3], btnPage[4], btnPageNext}) {
        b->setGeometry(x, 6, 30, 28);
        x += 30;
    }
    lblHistoryMessage->setGeometry(x + 10, 6, w - x - 25, 28);
}

int TfrmMessagePopup::Tag(const QLabel* button) { return button ? button->property("Tag").toInt() : 0; }
bool TfrmMessagePopup::Greyed(const QLabel* button) { return button && button->property("Greyed").toBool(); }

void TfrmMessagePopup::ShowAt(QWidget* mainWindow, const QPoint& anchor, const QRect& trigger) {
    SetTriggerRect(trigger);
    arrowHeight_ = pbArrow->height();
    if (parentWidget() != mainWindow) setParent(mainWindow);
    const int mainWidth = mainWindow ? mainWindow->width() : width();
    const int left = anchor.x() + width() - arrowHeight_ + 20 < mainWidth ? anchor.x() - arrowHeight_ - 10
                                                                          : mainWidth - width() - 30;
    move(left, anchor.y());
    anchor_ = anchor;
    // Every showing reads the first page afresh, also when the button is
    // pressed again while the pop-up is still open.
    currentPage_ = -1;
    ShowPage(1);
    ShowPopup();
    pbArrow->update();
}

void TfrmMessagePopup::ClosePopup() {
    TfrmPopupBase::ClosePopup();
    currentPage_ = -1;
}

void TfrmMessagePopup::ShowFrontPanel() {
    if (totalCount_ <= 0) {
        pnlNoData->show();
        pnlNoData->raise();
    } else {
        pnlMessagesArea->raise();
    }
}

void TfrmMessagePopup::ShowPage(int n) {
    if (n == currentPage_) return;
    if (n > 0) {
        if (!UpdatePageMessageInfo(n)) {
            ShowFrontPanel();
            return;
        }
        currentPage_ = n;
        ShowFrontPanel();
    }
    RenumberPageButtons(currentPage_);
    for (QLabel* b : btnPage)
        if (!Greyed(b)) PaintPageButton(b, false);
}

bool TfrmMessagePopup::UpdatePageMessageInfo(int n) {
    auto fail = [](const std::string& text) {
        winsys::DebugOutput(std::string(kPopupLogPrefix) + text);
        orvix::WriteLog(std::string(kPopupLogPrefix) + text);
        return false;
    };
    try {
        std::shared_ptr<basalt::IMessageCenter> center = Center ? Center() : nullptr;
        if (!center) return fail("消息中心未提供");
        std::string query = portal::SetFuncParamsValue({}, "readState", "0");
        query = portal::SetFuncParamsValue(query, "pageNo", std::to_string(n));
        query = portal::SetFuncParamsValue(query, "needRemind", "1");
        query = portal::SetFuncParamsValue(query, "pageSize", std::to_string(kPageSize));
        basalt::TMessageInfos page;
        if (center->QueryMessages(query, page) != 0) return fail(center->GetLastErrorMsg());
        list_ = std::move(page);
        loaded_ = true;
        for (int r = 0; r < kPageSize; ++r) {
            lblMessageContent[r]->setProperty("Tag", r);
            if (r >= static_cast<int>(list_.items.size())) {
                rowIds_[r].clear();
                lblMessageType[r]->clear();
                lblMessageContent[r]->clear();
                lblMessageContent[r]->setToolTip({});
                lblMessageDate[r]->clear();
                continue;
            }
            const basalt::TMessageInfo& m = list_.items[static_cast<size_t>(r)];
            rowIds_[r] = m.msgID;
            lblMessageType[r]->setText(PopupTypeText(m.typeName));
            const QString title = QString::fromStdString(m.title);
            const QFontMetrics fm(lblMessageContent[r]->font());
            const int room = lblMessageContent[r]->width() - 30;
            QString shown = title;
            bool cut = false;
            while (!shown.isEmpty() && fm.horizontalAdvance(shown) > room) {
                shown.chop(1);
                cut = true;
            }
            lblMessageContent[r]->setText(cut ? shown + "..." : shown);
            lblMessageContent[r]->setToolTip(kit::PlainHint(title));
            lblMessageDate[r]->setText(PopupDateText(m.sendTime));
        }
        SetTotalCount(list_.totalCount);
        pnlNoData->setVisible(list_.totalCount < 1);
        if (list_.totalCount < 1) pnlNoData->raise();
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

void TfrmMessagePopup::SetTotalCount(int total) {
    if (total < 0 || total == totalCount_) return;
    totalCount_ = total;
    lblTitile->setText(QString::fromUtf8("您共有 %1 条未查阅信息").arg(total));
    SetPageCount((total + kPageSize - 1) / kPageSize);
}

void TfrmMessagePopup::SetPageCount(int count) {
    if (count == pageCount_) return;
    pageCount_ = count;
    if (currentPage_ > count && count > 0) ShowPage(count);
    if (count - Tag(btnPage[0]) <= 4) GreyBeyondPageCount();
}

void TfrmMessagePopup::GreyBeyondPageCount() {
    for (QLabel* b : btnPage) {
        const bool grey = Tag(b) > pageCount_;
        b->setProperty("Greyed", grey);
        b->setFont(kit::MakeFont("宋体", 13, true));
        if (grey) PopupStyle(b, kPageAreaColor, 0xA0A0A0);
        else PaintPageButton(b, false);
    }
}

void TfrmMessagePopup::RenumberPageButtons(int n) {
    if (Tag(btnPage[4]) < n || n == 1) {
        for (int i = 0; i < kPageSize; ++i) btnPage[i]->setProperty("Tag", n + i);
    } else if (n < Tag(btnPage[0]) && n > 0) {
        for (int i = 0; i < kPageSize; ++i) btnPage[i]->setProperty("Tag", n - 4 + i);
    }
    for (QLabel* b : btnPage) b->setText(QString::number(Tag(b)));
    GreyBeyondPageCount();
}

void TfrmMessagePopup::PaintPageButton(QLabel* b, bool hot) {
    if (Greyed(b)) return;
    const bool current = b != btnPagePrev && b != btnPageNext && Tag(b) == currentPage_;
    if (hot && !current) PopupStyle(b, kHotPageColor, 0xFFFFFF);
    else if (current) PopupStyle(b, kCurrentPageColor, 0xFFFFFF);
    else PopupStyle(b, kPageAreaColor, 0x333333);
}

void TfrmMessagePopup::PageButtonClick(QLabel* button) {
    if (button == btnPagePrev) {
        if (currentPage_ > 1) ShowPage(currentPage_ - 1);
    } else if (button == btnPageNext) {
        if (currentPage_ < pageCount_) ShowPage(currentPage_ + 1);
    } else if (button && !Greyed(button) && Tag(button) != currentPage_) {
        ShowPage(Tag(button));
    }
}

void TfrmMessagePopup::MessageContentClick(int row) {
    if (!loaded_ || row < 0 || row >= kPageSize || rowIds_[row].empty()) return;
    basalt::TMessageInfo* m = list_.Find(rowIds_[row]);
    std::shared_ptr<basalt::IMessageCenter> center = Center ? Center() : nullptr;
    if (!m || !center) return;
    const basalt::TMessageInfo message = *m;
    std::string params = portal::SetFuncParamsValue({}, "msgID", message.msgID);
    params = portal::SetFuncParamsValue(params, "bizCode", message.bizCode);
    if (message.bizCode == "tcfk") {
        basalt::RunTcfkMessage(*center, message, portal::kExportBufferSize);
    } else if (message.bizCode == "xtbg") {
        basalt::RunXtbgMessage(message, portal::kExportBufferSize);
    } else if (center->OpenMessage(params) != 0) {
        orvix::WriteDebugLog(std::string(kPopupLogPrefix) + center->GetLastErrorMsg());
    }
}

void TfrmMessagePopup::HistoryClick() {
    hide();
    // Whatever the history function does, even failing, the count is
    // refreshed and the pop-up closes afterwards.
    struct After {
        TfrmMessagePopup* self;
        ~After() {
            if (self->RefreshUnreadCount) self->RefreshUnreadCount();
            self->ClosePopup();
        }
    } after{this};
    std::string params;
    SetPlainParamValue(params, "bizCode", "");
    SetPlainParamValue(params, "searchKey", "");
    SetPlainParamValue(params, "needRemind", "1");
    portal::TParamsBuffer buffer(params, portal::kExportBufferSize);
    if (!buffer.Data() || basalt::ExecuteFuncEx("", kHistoryFuncCode, buffer.Data(), buffer.Size()) != 0)
        orvix::WriteDebugLog(std::string("[TfrmMessagePopup.HistoryClick] 功能点[") + kHistoryFuncCode + "]执行失败");
}

void TfrmMessagePopup::PaintArrow() {
    QPainter p(pbArrow);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = vcl::ToQColor(kTitleColor);
    p.setPen(c);
    p.setBrush(c);
    const QPoint tip = mapFromParent(anchor_);
    QPainterPath path;
    path.moveTo(tip.x(), 0);
    path.lineTo(tip.x() - arrowHeight_, arrowHeight_);
    path.lineTo(tip.x() + arrowHeight_, arrowHeight_);
    path.closeSubpath();
    p.drawPath(path);
}

bool TfrmMessagePopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pbArrow && event->type() == QEvent::Paint) {
        PaintArrow();
        return true;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return TfrmPopupBase::eventFilter(watched, event);
    const bool page = label == btnPagePrev || label == btnPageNext || label->objectName().startsWith("btnPage");
    switch (event->type()) {
        case QEvent::Enter:
            if (page) PaintPageButton(label, true);
            else PopupTextColor(label, kTitleColor, true, label == lblHistoryMessage ? "" : "border-right: 1px solid #cccccc;");
            break;
        case QEvent::Leave:
            if (page) PaintPageButton(label, false);
            else PopupTextColor(label, 0x424242, false, label == lblHistoryMessage ? "" : "border-right: 1px solid #cccccc;");
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            if (page) PageButtonClick(label);
            else if (label == lblHistoryMessage) HistoryClick();
            else MessageContentClick(label->property("Tag").toInt());
            return true;
        default: break;
    }
    return TfrmPopupBase::eventFilter(watched, event);
}

TfrmMessagePopup* GetMessagePopup(QWidget* mainWindow) {
    QPointer<TfrmMessagePopup>& slot = PopupSlot();
    if (!slot) slot = new TfrmMessagePopup(mainWindow);
    return slot.data();
}

void ShowMessagePopup(QWidget* mainWindow, const QPoint& anchor, const QRect& trigger,
                      std::function<void()> refreshUnreadCount) {
    TfrmMessagePopup* popup = GetMessagePopup(mainWindow);
    popup->RefreshUnreadCount = std::move(refreshUnreadCount);
    popup->ShowAt(mainWindow, anchor, trigger);
}

}  // namespace harrowport
