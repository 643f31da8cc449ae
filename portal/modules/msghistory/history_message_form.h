// TfrmHistoryMessage ("历史消息提醒"): the message centre's history, one
// month at a time and ten messages a page, with a search by any text, a
// month picker, page buttons, read marks, opening a message and deleting
// checked ones. A plain window that the kit's form skin frames: drawn title
// bar with minimise, maximise/restore and close, a blue border, a shadow.
#pragma once
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/basalt/message_center.h"
#include "portal/kit/common_form_skin.h"
#include "portal/kit/popup_ctl.h"

namespace keelhub {

class TfrmHistoryMessage : public QDialog {
    Q_OBJECT
public:
    // today: the month list ends with today's month.
    explicit TfrmHistoryMessage(std::shared_ptr<basalt::IMessageCenter> center, QWidget* owner = nullptr,
                                QDate today = QDate::currentDate());

    // The search (the search button, Return in the search box, a month
    // chosen): the box's text as it is, the chosen month, page 1.
    void Search();
    // Shows page n (n <= 0: no page); a page the centre cannot give leaves
    // the grid as it was.
    void ShowPage(int n);
    void ChooseMonth(int index);
    void PrevClick();
    void NextClick();
    void PageButtonClick(int index);
    // Column 2 of a row: opens its message.
    void OpenRow(int row);
    void SelectAllClick(bool checked);
    void DeleteClick();
    void SortByColumn(int column);

    // The modal loop; the result of exec().
    int ShowModal() { return exec(); }
    // The skin that frames the window, kept for the window's life.
    kit::ICommonFormSkin* Skin() const { return skin_.get(); }
    kit::IPopupControl* MonthPopup() const { return monthPopup_.get(); }
    // The month label pressed: the list drops down with the label's month
    // chosen; an entry clicked there is taken.
    void lblCalendarClick();

    void SetNeedRemind(bool value);
    bool NeedRemind() const { return needRemind_; }
    std::string BizCode, ProcessType;
    int CurPage() const { return curPage_; }
    int PageCount() const { return pageCount_; }
    int TotalCount() const { return totalCount_; }
    const basalt::TMessageInfos& Messages() const { return messages_; }
    std::string SearchKey() const { return searchKey_; }
    QDate StartDate() const { return startDate_; }
    QDate EndDate() const { return endDate_; }

    // The area inside the skin's frame that holds the window's controls.
    QWidget* pnlClient;
    QLabel* lblCalendar;
    QListWidget* MonthList;
    QLineEdit* edtSearch;
    QPushButton* btnSearch;
    QCheckBox* chkSelectAll;
    QPushButton* btnDelete;
    QTableWidget* vstInfo;
    QPushButton* btnPrev;
    QPushButton* btnPage[10];
    QPushButton* btnNext;
    QLabel* lblPageInfo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool UpdatePageMessageInfo(int n);
    void SetPageCount(int p);
    void RenumberPageButtons(int n);
    void PaintPageButtons();
    void UpdatePageLabel();
    void FillGrid();
    void RowChecked(int row);
    int PageNumber(int index) const { return pageNumbers_[static_cast<size_t>(index)]; }
    // Places the controls for the client area's size: the list takes the
    // room, the commands keep to the right, the paging row to the bottom.
    void LayoutClient();

    std::shared_ptr<kit::ICommonFormSkin> skin_;
    // Drops the month list down under the month label.
    std::shared_ptr<kit::IPopupControl> monthPopup_;
    std::shared_ptr<basalt::IMessageCenter> center_;
    bool needRemind_ = true;
    std::string searchKey_;
    QDate startDate_, endDate_;
    int curPage_ = -1;
    int pageCount_ = 0;
    int totalCount_ = 0;
    basalt::TMessageInfos messages_;
    std::vector<int> pageNumbers_ = std::vector<int>(10);
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    int hotRow_ = -1;
};

// ShowHistoryMessage's window for a parameter text (bizCode, processType,
// needRemind, captionName; also the compact form "[[bizCode:01,
// processType:10]]"), searched once, not yet shown.
std::unique_ptr<TfrmHistoryMessage> MakeHistoryMessageForm(const std::string& params);
// Shows it modally: 0 when it ended with OK, -1 otherwise (also on an error,
// which goes to the module log); shown tells whether the window was shown.
int ShowHistoryMessageText(const std::string& params, bool* shown = nullptr);
// ShowMessageInfo: the text of "msginfo" in a message box; 0, or -1 on an
// error.
int ShowMessageInfoText(const std::string& params);

}  // namespace keelhub
