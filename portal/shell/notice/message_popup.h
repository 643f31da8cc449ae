// TfrmMessagePopup ("未读消息弹出窗口"): the list of unread messages that
// drops down from the main window's message button, five a page with page
// buttons, a message opened by a click on its row, and "查看历史 >" that
// leads to the message history. It closes by itself once the mouse leaves
// it and the button.
#pragma once
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <string>

#include "platform/basalt/message_center.h"
#include "portal/shell/notice/popup_base.h"

namespace harrowport {

class TfrmMessagePopup : public TfrmPopupBase {
    Q_OBJECT
public:
    explicit TfrmMessagePopup(QWidget* parent);

    // Places the pop-up in mainWindow (the anchor and the trigger rectangle
    // in its client coordinates) and shows the first page.
    void ShowAt(QWidget* mainWindow, const QPoint& anchor, const QRect& trigger);
    // Shows page n (nothing when it is the current one); a page that cannot
    // be loaded leaves the rows as they are.
    void ShowPage(int n);
    void ClosePopup() override;

    // Clicks.
    void PageButtonClick(QLabel* button);
    void MessageContentClick(int row);
    void HistoryClick();

    int CurrentPage() const { return currentPage_; }
    int PageCount() const { return pageCount_; }
    int TotalCount() const { return totalCount_; }
    QPoint Anchor() const { return anchor_; }
    // The page button's number and whether it is greyed.
    static int Tag(const QLabel* button);
    static bool Greyed(const QLabel* button);

    // The message centre the pop-up reads (the runtime's by default) and the
    // main window's refresh of its unread count after the history.
    std::function<std::shared_ptr<basalt::IMessageCenter>()> Center;
    std::function<void()> RefreshUnreadCount;

    QWidget* pbArrow;
    QWidget* pnlTitleArea;
    QLabel* lblTitleLeft;
    QLabel* lblTitile;
    QWidget* pnlClient;
    QWidget* pnlNoData;
    // The empty-list picture, centred; no picture ships, so a line of text
    // stands in for it.
    QLabel* imgNoData;
    QWidget* pnlMessagesArea;
    QWidget* pnlMessageArea[5];
    QLabel* lblMessageType[5];
    QLabel* lblMessageContent[5];
    QLabel* lblMessageDate[5];
    QWidget* pnlPageArea;
    QLabel* btnPagePrev;
    QLabel* btnPage[5];
    QLabel* btnPageNext;
    QLabel* lblHistoryMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool UpdatePageMessageInfo(int n);
    void SetTotalCount(int total);
    void SetPageCount(int count);
    void RenumberPageButtons(int n);
    void GreyBeyondPageCount();
    void PaintPageButton(QLabel* button, bool hot);
    void ShowFrontPanel();
    void PaintArrow();
    void LayoutRows();

    QPoint anchor_;
    int arrowHeight_ = 10;
    int currentPage_ = 0;
    int pageCount_ = 0;
    int totalCount_ = 0;
    bool loaded_ = false;
    basalt::TMessageInfos list_;
    std::string rowIds_[5];
};

// The process's one pop-up, made on first use inside the given main window
// (and made again when that window is gone).
TfrmMessagePopup* GetMessagePopup(QWidget* mainWindow);
// What the main window's message button does: the pop-up at the anchor.
void ShowMessagePopup(QWidget* mainWindow, const QPoint& anchor, const QRect& trigger,
                      std::function<void()> refreshUnreadCount);

}  // namespace harrowport
