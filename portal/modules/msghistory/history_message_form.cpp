// The message history window (see history_message_form.h). A search text is
// handed to the centre as it was typed, apostrophes and all; the centre
// binds it.
#include "portal/modules/msghistory/history_message_form.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "contracts/values/func_params.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "portal/kit/plain_text.h"
#include "portal/modules/modlog/module_log.h"

namespace keelhub {

namespace {

// The window shows a month of messages from the message centre, ten to a page, and lets the user
// search, page, sort, open and delete them. Search fixes the key and the date range, ShowPage asks
// the centre for a page through UpdatePageMessageInfo, and FillGrid redraws the grid from
// messages_. The page buttons follow three shared values: curPage_, pageCount_ and the ten numbers
// in pageNumbers_. Mouse tracking, button highlighting and relayout go through one event filter.
// The free functions at the end build the form from a parameter text, set its options before the
// first search, and turn exceptions into a result code.
constexpr int kHistoryRows = 10;
// The buffer a function run from the history gets.
constexpr size_t kHistoryFuncBuffer = 102400;
constexpr char kHistoryLogPrefix[] = "[TfrmHistoryMessage.UpdatePageMessageInfo]";
// These are the Win32 message box values: 4 asks with Yes and No, 0x20 adds the question icon, and
// the answer 6 below is Yes.
constexpr int kMbYesNoQuestion = 4 | 0x20;
constexpr int kIdYes = 6;
// The client area at the window's first size (the list's ten rows and the
// paging row below it fit), and the frame's colour (0x00BBGGRR).
constexpr int kHistoryClientWidth = 760;
// LayoutClient's offsets depend on this height: 500 - 50 - 46 - 47 leaves 357 for the list, which
// is the 35 header, ten rows of 32 and 2 for the table's own border.
constexpr int kHistoryClientHeight = 500;
constexpr vcl::TColor kHistoryBorderColor = 0x00B26704;

// A TColor keeps blue in the high byte and red in the low one, so 0x5C63FF becomes red FF, green
// 63, blue 5C. Writing such a value straight into a QColor would swap red and blue.
QColor HistoryColor(vcl::TColor c) { return vcl::ToQColor(c); }

QString HistoryButtonStyle(vcl::TColor back, vcl::TColor text) {
    return QString("QPushButton { background: %1; color: %2; border: 1px solid #dddddd; }")
        .arg(HistoryColor(back).name(), HistoryColor(text).name());
}

// The title as a hint of several lines of 28 characters.
QString HistoryHint(const QString& title) {
    QString out;
    // A title of 37 characters gives two lines, of 28 and 9; the line break goes in front of each
    // piece but the first. An empty title gives an empty hint.
    for (int i = 0; i < title.size(); i += 28) out += (i ? "\n" : "") + title.mid(i, 28);
    return out;
}

// Draws an unread message's mark at the right end of its cell, and the hot
// cell's text underlined in the link colour.
class HistoryInfoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The row under the pointer, or -1. The form writes it from FillGrid and from its event
    // filter; the delegate itself doesn't notice mouse moves.
    int hotRow = -1;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The base class fills a copy of this option from the item's data before drawing. FillGrid
        // sets no font and no text colour on the items, so the underline and the colour set here
        // survive that step.
        QStyleOptionViewItem o = option;
        if (index.row() == hotRow && index.data(Qt::UserRole + 1).toBool()) {
            o.font.setUnderline(true);
            o.palette.setColor(QPalette::Text, HistoryColor(0x5C63FF));
        }
        // The cell is drawn first and the badge on top of it, since the base class also paints the
        // cell's background.
        QStyledItemDelegate::paint(p, o, index);
        if (!index.data(Qt::UserRole).toBool()) return;
        // The badge is 26 by 14, ends 10 pixels short of the cell's right edge and is centred on
        // its height; a corner radius of 7, half the height, makes its ends round.
        const QRect badge(option.rect.right() - 10 - 26, option.rect.center().y() - 7, 26, 14);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0xE8, 0x3A, 0x3A));
        p->drawRoundedRect(badge, 7, 7);
        p->setPen(Qt::white);
        QFont f = o.font;
        f.setPixelSize(10);
        // The font is taken from o, which is underlined on the hot row, so the underline has to be
        // switched off for the badge.
        f.setUnderline(false);
        p->setFont(f);
        p->drawText(badge, Qt::AlignCenter, "NEW");
        p->restore();
    }
};

// The first day of a "yyyy年mm月" entry; invalid when it holds no month.
QDate HistoryMonthStart(const QString& text) {
    // "2026年11月" gives year 2026, finds the sign at index 4 and reads "11" behind it. Without the
    // sign the month stays 0, which QDate treats as invalid, and Search tests for that.
    const int year = text.left(4).toInt();
    const int at = text.indexOf(QString::fromUtf8("年"));
    const int month = at < 0 ? 0 : text.mid(at + 1, 2).toInt();
    return QDate(year, month, 1);
}

}  // namespace

// Builds the controls first, then the skin, and lays the client area out last. No query is sent
// here: the grid stays empty until Search is called, so BizCode, ProcessType and needRemind can
// still be set.
TfrmHistoryMessage::TfrmHistoryMessage(std::shared_ptr<basalt::IMessageCenter> center, QWidget* owner, QDate today)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint),
      center_(std::move(center)) {
    setObjectName("frmHistoryMessage");
    setWindowTitle(QString::fromUtf8("历史消息提醒"));
    pnlClient = new QWidget(this);
    pnlClient->setObjectName("pnlClient");
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(pnlClient);

    lblCalendar = new QLabel(pnlClient);
    lblCalendar->setObjectName("lblCalendar");
    lblCalendar->setGeometry(15, 10, 112, 26);
    lblCalendar->setCursor(Qt::PointingHandCursor);
    lblCalendar->setStyleSheet("QLabel { border: 1px solid #cccccc; padding-left: 6px; background: white; }");
    lblCalendar->installEventFilter(this);
    MonthList = new QListWidget(pnlClient);
    MonthList->setObjectName("MonthList");
    MonthList->setGeometry(60, 34, 112, 100);
    MonthList->hide();
    MonthList->setMouseTracking(true);
    MonthList->setStyleSheet(QString("QListWidget { background: white; color: %1; border: 1px solid %2; }"
                                     " QListWidget::item { height: 20px; }")
                                 .arg(HistoryColor(0x606060).name(), HistoryColor(0xCCCCCC).name()));
    // The entries run backwards from today's month: a today of 20 November 2026 gives 2026年11月 at
    // row 0 and 2024年12月 at row 23. Search parses this text again, so the format here and
    // HistoryMonthStart must agree.
    const QDate first(today.year(), today.month(), 1);
    for (int i = 0; i < 24; ++i) MonthList->addItem(first.addMonths(-i).toString(QString::fromUtf8("yyyy年MM月")));
    MonthList->setCurrentRow(0);
    lblCalendar->setText(MonthList->item(0)->text());
    kit::CreatePopupControl(MonthList, monthPopup_);
    connect(MonthList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        MonthList->setCurrentItem(item);
        monthPopup_->ClosePopup();
    });
    // itemEntered needs the mouse tracking switched on above. It makes the entry under the pointer
    // the current one while the list is open.
    connect(MonthList, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { MonthList->setCurrentItem(item); });

    edtSearch = new QLineEdit(pnlClient);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setGeometry(140, 10, 240, 26);
    edtSearch->setPlaceholderText(QString::fromUtf8("输入关键字快速查询..."));
    connect(edtSearch, &QLineEdit::returnPressed, this, [this] { Search(); });
    btnSearch = new QPushButton(QString::fromUtf8("查询"), pnlClient);
    btnSearch->setObjectName("btnSearch");
    btnSearch->setGeometry(390, 10, 70, 26);
    connect(btnSearch, &QPushButton::clicked, this, [this] { Search(); });
    chkSelectAll = new QCheckBox(QString::fromUtf8("全选"), pnlClient);
    chkSelectAll->setObjectName("chkSelectAll");
    // clicked is sent for a user's click but not for setChecked, so clearing the box from code
    // doesn't untick the rows.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool on) { SelectAllClick(on); });
    btnDelete = new QPushButton(QString::fromUtf8("删除"), pnlClient);
    btnDelete->setObjectName("btnDelete");
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });

    vstInfo = new QTableWidget(kHistoryRows, 4, pnlClient);
    vstInfo->setObjectName("vstInfo");
    vstInfo->setHorizontalHeaderLabels(
        {QString(), QString::fromUtf8("类型"), QString::fromUtf8("信息"), QString::fromUtf8("时间")});
    vstInfo->horizontalHeader()->setFixedHeight(35);
    vstInfo->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    vstInfo->setColumnWidth(0, 40);
    vstInfo->setColumnWidth(1, 108);
    vstInfo->setColumnWidth(3, 154);
    vstInfo->verticalHeader()->hide();
    vstInfo->verticalHeader()->setDefaultSectionSize(32);
    vstInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstInfo->setSelectionMode(QAbstractItemView::NoSelection);
    vstInfo->setFocusPolicy(Qt::NoFocus);
    vstInfo->setMouseTracking(true);
    // Mouse moves over the cells arrive at the viewport, not at the table, so the filter has to
    // sit there; with tracking on they arrive without a button held down.
    vstInfo->viewport()->installEventFilter(this);
    // The table doesn't take ownership of a column delegate. Passing vstInfo as the parent is what
    // deletes it along with the table.
    vstInfo->setItemDelegateForColumn(2, new HistoryInfoDelegate(vstInfo));
    connect(vstInfo, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 2) OpenRow(row);
    });
    // itemChanged is sent for a change to an item's text, data or colour as well as its tick;
    // column 0 is the one that holds the ticks.
    connect(vstInfo, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 0) RowChecked(item->row());
    });
    connect(vstInfo->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });

    btnPrev = new QPushButton("←", pnlClient);
    btnPrev->setObjectName("btnPrev");
    connect(btnPrev, &QPushButton::clicked, this, [this] { PrevClick(); });
    for (int i = 0; i < 10; ++i) {
        btnPage[i] = new QPushButton(QString::number(i + 1), pnlClient);
        btnPage[i]->setObjectName(QString("btnPage%1").arg(i + 1));
        pageNumbers_[static_cast<size_t>(i)] = i + 1;
        btnPage[i]->installEventFilter(this);
        connect(btnPage[i], &QPushButton::clicked, this, [this, i] { PageButtonClick(i); });
    }
    btnNext = new QPushButton("→", pnlClient);
    btnNext->setObjectName("btnNext");
    connect(btnNext, &QPushButton::clicked, this, [this] { NextClick(); });
    for (QPushButton* b : {btnPrev, btnPage[0], btnPage[1], btnPage[2], btnPage[3], btnPage[4], btnPage[5],
                           btnPage[6], btnPage[7], btnPage[8], btnPage[9], btnNext})
        b->setCursor(Qt::PointingHandCursor);
    btnPrev->installEventFilter(this);
    btnNext->installEventFilter(this);
    lblPageInfo = new QLabel(pnlClient);
    lblPageInfo->setObjectName("lblPageInfo");
    lblPageInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With curPage_ at -1 and both counts at 0, these three calls draw ten blank rows, ten
    // disabled page buttons and the "0 - 0" label.
    FillGrid();
    PaintPageButtons();
    UpdatePageLabel();

    // The skin draws the frame: blue border, no client picture, no fade.
    skin_ = kit::NewCommonFormSkin(this);
    skin_->SetBorderColor(kHistoryBorderColor);
    skin_->SetShowClientImage(false);
    skin_->SetAnimate(false);
    skin_->SetActive(true);
    const int bw = skin_->GetBorderWidth();
    // The frame's thickness and the title bar are added on top, so that the client area itself
    // comes out at 760 by 500.
    resize(kHistoryClientWidth + 2 * bw, kHistoryClientHeight + skin_->GetTitleHeight() + 2 * bw);
    // Watched once every control exists.
    pnlClient->installEventFilter(this);
    // The resize above came before the filter was installed, so the first layout is done by hand;
    // later ones come from eventFilter.
    LayoutClient();
    edtSearch->setFocus();
}

// Works in the coordinates of pnlClient. At 760 by 500 the list is 730 wide, the paging row starts
// at y = 450, its twelve buttons take x = 15 to 399 and the label gets the remaining 326 pixels,
// ending 15 short of the edge.
void TfrmHistoryMessage::LayoutClient() {
    const int w = pnlClient->width(), h = pnlClient->height();
    chkSelectAll->setGeometry(w - 170, 10, 70, 26);
    btnDelete->setGeometry(w - 90, 10, 70, 26);
    const int pagingTop = h - 50;
    // At the first size the list holds its header and ten rows exactly.
    vstInfo->setGeometry(15, 46, w - 30, std::max(pagingTop - 46 - 47, 60));
    int x = 15;
    for (QPushButton* b : {btnPrev, btnPage[0], btnPage[1], btnPage[2], btnPage[3], btnPage[4], btnPage[5],
                           btnPage[6], btnPage[7], btnPage[8], btnPage[9], btnNext}) {
        b->setGeometry(x, pagingTop, 30, 26);
        x += 32;
    }
    lblPageInfo->setGeometry(x + 20, pagingTop, std::max(w - 15 - x - 20, 0), 26);
}

// The flag has two effects: it shows or hides the delete button, and UpdatePageMessageInfo adds
// needRemind=1 to later queries. It doesn't query again by itself, so it should be set before
// Search.
void TfrmHistoryMessage::SetNeedRemind(bool value) {
    needRemind_ = value;
    btnDelete->setVisible(value);
}

// Copies the box and the month into searchKey_, startDate_ and endDate_. Paging reads these
// copies, so text typed but not yet searched doesn't change what the page buttons show.
void TfrmHistoryMessage::Search() {
    searchKey_ = winsys::Trim(edtSearch->text().toStdString());
    QListWidgetItem* month = MonthList->currentItem();
    startDate_ = month ? HistoryMonthStart(month->text()) : QDate();
    if (!startDate_.isValid()) startDate_ = QDate::currentDate();
    // daysInMonth gives the last day, leap years included: a start of 2026-11-01 ends at
    // 2026-11-30.
    endDate_ = QDate(startDate_.year(), startDate_.month(), startDate_.daysInMonth());
    ShowPage(1);
}

void TfrmHistoryMessage::lblCalendarClick() {
    if (monthPopup_->IsPoppedUp()) {
        monthPopup_->CancelPopup();
        return;
    }
    // Pointing at entries moves the list's current row, even when the list is then cancelled, so
    // the label's month is looked up and made current again before each opening.
    const QList<QListWidgetItem*> shown = MonthList->findItems(lblCalendar->text(), Qt::MatchExactly);
    if (!shown.isEmpty()) MonthList->setCurrentItem(shown.front());
    // The current row is read after Popup has returned, and is taken only if Popup reports a
    // choice; a cancelled list leaves the label and the dates alone.
    if (monthPopup_->Popup(lblCalendar, 0)) ChooseMonth(MonthList->currentRow());
}

// An index outside the list, such as the -1 of a list with no current row, is ignored. The row is
// made current before Search, because Search reads the month from the list's current item.
void TfrmHistoryMessage::ChooseMonth(int index) {
    if (index < 0 || index >= MonthList->count()) return;
    MonthList->setCurrentRow(index);
    MonthList->hide();
    lblCalendar->setText(MonthList->item(index)->text());
    Search();
}

// Asks the centre for page n with the stored search and returns false if there is no centre or the
// query fails. It doesn't set curPage_; ShowPage does that after a success.
bool TfrmHistoryMessage::UpdatePageMessageInfo(int n) {
    if (!center_) {
        WriteModuleLog(std::string(kHistoryLogPrefix) + "消息中心未提供");
        return false;
    }
    std::string q;
    q = portal::SetFuncParamsValue(q, "searchKey", searchKey_);
    q = portal::SetFuncParamsValue(q, "bizCode", BizCode);
    q = portal::SetFuncParamsValue(q, "startDate", startDate_.toString("yyyy-MM-dd").toStdString());
    q = portal::SetFuncParamsValue(q, "endDate", endDate_.toString("yyyy-MM-dd").toStdString());
    q = portal::SetFuncParamsValue(q, "pageNo", std::to_string(n));
    q = portal::SetFuncParamsValue(q, "pageSize", std::to_string(kHistoryRows));
    q = portal::SetFuncParamsValue(q, "processType", ProcessType);
    if (needRemind_) q = portal::SetFuncParamsValue(q, "needRemind", "1");
    // The answer goes into a local first, so a failed query leaves messages_ and the counts as
    // they were.
    basalt::TMessageInfos page;
    if (center_->QueryMessages(q, page) != 0) {
        WriteModuleLog(std::string(kHistoryLogPrefix) + center_->GetLastErrorMsg());
        return false;
    }
    messages_ = std::move(page);
    if (messages_.totalCount != totalCount_) {
        totalCount_ = messages_.totalCount;
        // Rounds up: 16 messages give (16 + 9) / 10 = 2 pages, 20 still give 2, and 0 give 0.
        SetPageCount((totalCount_ + kHistoryRows - 1) / kHistoryRows);
    }
    return true;
}

// The query comes first and the drawing after it, so a failure returns before anything on the
// screen changes. The buttons are renumbered before they are painted, because painting compares
// their numbers with curPage_ and pageCount_.
void TfrmHistoryMessage::ShowPage(int n) {
    if (n >= 1 && !UpdatePageMessageInfo(n)) return;
    if (n <= 0) {
        messages_.items.clear();
    } else {
        curPage_ = n;
        // FillGrid makes the new rows unticked, so a select-all tick left over from the last page
        // would no longer match them.
        QSignalBlocker block(chkSelectAll);
        chkSelectAll->setChecked(false);
    }
    // The row under the pointer now holds another message or none; the next mouse move sets it
    // again.
    hotRow_ = -1;
    FillGrid();
    RenumberPageButtons(curPage_);
    PaintPageButtons();
    UpdatePageLabel();
}

// Runs inside the query, while curPage_ is still the page shown before. If that page no longer
// exists, curPage_ is drawn back to the last one.
void TfrmHistoryMessage::SetPageCount(int p) {
    pageCount_ = p;
    if (p > 0 && p < curPage_) {
        curPage_ = p;
        RenumberPageButtons(curPage_);
    }
    UpdatePageLabel();
    // ShowPage repaints the buttons after a successful query, so a larger count skipped here is
    // painted there.
    if (p - PageNumber(0) <= 4) PaintPageButtons();
}

// Moves the ten numbers when page n lies outside them: from 1 to 10, page 11 gives 11 to 20; from
// there, page 10 takes ten off each and gives 1 to 10 again. A page already among them changes
// nothing.
void TfrmHistoryMessage::RenumberPageButtons(int n) {
    if (n > PageNumber(9)) {
        for (int i = 0; i < 10; ++i) pageNumbers_[static_cast<size_t>(i)] = n + i;
    } else if (n < PageNumber(0) && n > 0) {
        for (int& number : pageNumbers_) number -= 10;
    }
    for (int i = 0; i < 10; ++i) btnPage[i]->setText(QString::number(PageNumber(i)));
}

void TfrmHistoryMessage::PaintPageButtons() {
    for (int i = 0; i < 10; ++i) {
        const bool enabled = PageNumber(i) <= pageCount_;
        btnPage[i]->setEnabled(enabled);
        // The disabled case is tested first, so a number beyond pageCount_ is grey whatever
        // curPage_ is. eventFilter restores the other two looks when the pointer leaves, so the
        // colours must be the same in both places.
        if (!enabled) btnPage[i]->setStyleSheet(HistoryButtonStyle(0xFAFAFA, 0xA0A0A0));
        else if (PageNumber(i) == curPage_) btnPage[i]->setStyleSheet(HistoryButtonStyle(0xFFFFFF, 0x000000));
        else btnPage[i]->setStyleSheet(HistoryButtonStyle(0xF0F0F0, 0x000000));
    }
    for (QPushButton* b : {btnPrev, btnNext}) b->setStyleSheet(HistoryButtonStyle(0xF0F0F0, 0x000000));
}

void TfrmHistoryMessage::UpdatePageLabel() {
    const int n = curPage_;
    if (n <= 0) {
        lblPageInfo->setText(QString::fromUtf8("显示 0 - 0 条，共 0 条结果"));
        return;
    }
    // The 10 is the page size, so it must change together with kHistoryRows. Page 2 of 16 messages
    // reads 11 - 16: 2 * 10 - 9, and the smaller of 20 and 16.
    lblPageInfo->setText(QString::fromUtf8("显示 %1 - %2 条，共 %3 条结果")
                             .arg(n * 10 - 9)
                             .arg(std::min(n * 10, totalCount_))
                             .arg(totalCount_));
}

// Rebuilds the ten rows from messages_ with new items, which the table owns. Rows past the last
// message still get their striped background, but no check box and no data, which is how the other
// methods tell them from real ones.
void TfrmHistoryMessage::FillGrid() {
    // Setting the items up would send itemChanged and run RowChecked for each tick cell. The block
    // covers the table's own signals; its model still tells the view to redraw.
    QSignalBlocker block(vstInfo);
    vstInfo->clearContents();
    vstInfo->setRowCount(kHistoryRows);
    if (auto* d = dynamic_cast<HistoryInfoDelegate*>(vstInfo->itemDelegateForColumn(2))) d->hotRow = hotRow_;
    for (int i = 0; i < kHistoryRows; ++i) {
        const QColor back = i % 2 == 1 ? QColor(Qt::white) : HistoryColor(0xFAFAFA);
        const bool has = i < totalCount_ && i < static_cast<int>(messages_.items.size());
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem;
            item->setBackground(back);
            item->setFlags(Qt::ItemIsEnabled);
            vstInfo->setItem(i, c, item);
        }
        if (!has) continue;
        const basalt::TMessageInfo& m = messages_.items[static_cast<size_t>(i)];
        vstInfo->item(i, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        vstInfo->item(i, 0)->setCheckState(Qt::Unchecked);
        vstInfo->item(i, 1)->setText(QString::fromStdString(m.typeName));
        vstInfo->item(i, 1)->setTextAlignment(Qt::AlignCenter);
        const QString title = QString::fromStdString(m.title);
        // A title of 28 characters is shown whole; from 29 on it is cut to 28 and gets three dots.
        // The hint below carries the full text, and PlainHint keeps markup in it from being
        // rendered.
        vstInfo->item(i, 2)->setText(title.size() >= 29 ? title.left(28) + "..." : title);
        vstInfo->item(i, 2)->setToolTip(kit::PlainHint(HistoryHint(title)));
        // UserRole says the message is unread and draws the badge; UserRole + 1 says the cell
        // holds a message and can be clicked. An item without these reads as false for both.
        vstInfo->item(i, 2)->setData(Qt::UserRole, !m.isRead);
        vstInfo->item(i, 2)->setData(Qt::UserRole + 1, true);
        // The first ten characters are the day: "2026-11-01 00:01:00" gives 2026-11-01. A time
        // that doesn't parse leaves the cell blank.
        const QDate sent = QDate::fromString(QString::fromStdString(m.sendTime.substr(0, 10)), "yyyy-MM-dd");
        vstInfo->item(i, 3)->setText(sent.isValid() ? sent.toString(QString::fromUtf8("yyyy年MM月dd日")) : QString());
        vstInfo->item(i, 3)->setTextAlignment(Qt::AlignCenter);
    }
}

void TfrmHistoryMessage::PrevClick() {
    if (curPage_ > 1) ShowPage(curPage_ - 1);
}

void TfrmHistoryMessage::NextClick() {
    if (curPage_ < pageCount_) ShowPage(curPage_ + 1);
}

void TfrmHistoryMessage::PageButtonClick(int index) {
    if (index < 0 || index >= 10) return;
    const int number = PageNumber(index);
    // The current page isn't queried again, and a number beyond the last page is ignored even if
    // this is called without a button.
    if (number != curPage_ && number <= pageCount_) ShowPage(number);
}

// Two business codes have handlers of their own and the rest go to the centre. A message that
// OpenMessage fails on is logged and keeps its unread mark; otherwise the mark is removed in
// messages_ without a new query.
void TfrmHistoryMessage::OpenRow(int row) {
    if (row < 0 || row >= totalCount_ || row >= static_cast<int>(messages_.items.size()) || !center_) return;
    const basalt::TMessageInfo m = messages_.items[static_cast<size_t>(row)];
    std::string params = portal::SetFuncParamsValue({}, "msgID", m.msgID);
    params = portal::SetFuncParamsValue(params, "bizCode", m.bizCode);
    if (m.bizCode == "tcfk") {
        basalt::RunTcfkMessage(*center_, m, kHistoryFuncBuffer);
    } else if (m.bizCode == "xtbg") {
        basalt::RunXtbgMessage(m, kHistoryFuncBuffer);
    } else if (center_->OpenMessage(params) != 0) {
        WriteModuleLog("[TfrmHistoryMessage.OpenMessage]" + center_->GetLastErrorMsg());
        return;
    }
    messages_.items[static_cast<size_t>(row)].isRead = true;
    FillGrid();
}

void TfrmHistoryMessage::SelectAllClick(bool checked) {
    QSignalBlocker block(vstInfo);
    for (int i = 0; i < kHistoryRows; ++i) {
        QTableWidgetItem* item = vstInfo->item(i, 0);
        // Rows without a message aren't user-checkable, so they are passed over and DeleteClick
        // doesn't meet ticks on them.
        if (item && (item->flags() & Qt::ItemIsUserCheckable)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Works one way: unticking a row clears the select-all box, but ticking the last open row doesn't
// set it.
void TfrmHistoryMessage::RowChecked(int row) {
    QTableWidgetItem* item = vstInfo->item(row, 0);
    if (item && item->checkState() == Qt::Unchecked && chkSelectAll->isChecked()) {
        QSignalBlocker block(chkSelectAll);
        chkSelectAll->setChecked(false);
    }
}

// Collects the ticked rows' ids by position, which relies on grid row i showing
// messages_.items[i]; SortByColumn keeps this true by sorting the items themselves and refilling.
void TfrmHistoryMessage::DeleteClick() {
    std::vector<std::string> ids;
    for (int i = 0; i < kHistoryRows; ++i) {
        QTableWidgetItem* item = vstInfo->item(i, 0);
        if (!item || item->checkState() != Qt::Checked) continue;
        if (i >= static_cast<int>(messages_.items.size())) break;
        ids.push_back(messages_.items[static_cast<size_t>(i)].msgID);
    }
    if (ids.empty()) {
        basalt::InfoMsgBox("请选择您要删除的信息！");
        return;
    }
    if (basalt::InfoMsgBox("您确定要删除[" + std::to_string(ids.size()) + "]条消息吗？", kMbYesNoQuestion) != kIdYes)
        return;
    std::string joined;
    // The ids go out as one comma-separated value, such as "4,3,2,1".
    for (const std::string& id : ids) joined += (joined.empty() ? "" : ",") + id;
    std::string params = portal::SetFuncParamsValue({}, "msgID", joined);
    params = portal::SetFuncParamsValue(params, "needRemind", "0");
    if (!center_ || center_->DeleteMessages(params) != 0) {
        basalt::InfoMsgBox("删除消息失败！");
        return;
    }
    // Compared before ShowPage replaces messages_. If the four messages of page 3 of 3 are
    // deleted, page 2 is shown; on page 1 of 1 the lower limit keeps the request at page 1 instead
    // of 0.
    const bool wholePage = ids.size() == messages_.items.size();
    ShowPage(std::max(1, wholePage && curPage_ == pageCount_ ? curPage_ - 1 : curPage_));
}

// Sorts the loaded page, not the whole result, and sends no query. A second click on the same
// header reverses the order; another header starts ascending.
void TfrmHistoryMessage::SortByColumn(int column) {
    if (column < 1 || column > 3) return;
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    auto key = [column](const basalt::TMessageInfo& m) {
        // The time column sorts by the stored sendTime rather than the shown date, so messages of
        // one day are ordered by their time too.
        const std::string& s = column == 1 ? m.typeName : column == 2 ? m.title : m.sendTime;
        return QString::fromStdString(s).toLower();
    };
    std::stable_sort(messages_.items.begin(), messages_.items.end(), [&](const auto& a, const auto& b) {
        // Descending swaps the operands instead of negating the result. A negated "less" would be
        // true for equal keys, which std::stable_sort doesn't allow; swapped, equal keys keep
        // their order.
        return sortAscending_ ? key(a) < key(b) : key(b) < key(a);
    });
    FillGrid();
}

// The label's press is the one event consumed here. The others are passed on after handling, so
// the table and the buttons still react as usual.
bool TfrmHistoryMessage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblCalendar && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblCalendarClick();
        return true;
    }
    if (watched == vstInfo->viewport() && event->type() == QEvent::MouseMove) {
        const QModelIndex at = vstInfo->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool link = at.isValid() && at.column() == 2 && at.data(Qt::UserRole + 1).toBool();
        vstInfo->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const int hot = link ? at.row() : -1;
        // The viewport is repainted when the hot row changes, not on each mouse move.
        if (hot != hotRow_) {
            hotRow_ = hot;
            if (auto* d = dynamic_cast<HistoryInfoDelegate*>(vstInfo->itemDelegateForColumn(2))) d->hotRow = hot;
            vstInfo->viewport()->update();
        }
    }
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && button->isEnabled() && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // The arrows are excluded before the text is read as a number, so a page button counts as
        // current when its number equals curPage_, and it keeps its white look under the pointer.
        const bool current = button != btnPrev && button != btnNext && button->text().toInt() == curPage_;
        if (event->type() == QEvent::Enter && !current) button->setStyleSheet(HistoryButtonStyle(0x323C4C, 0xFFFFFF));
        else if (event->type() == QEvent::Leave)
            button->setStyleSheet(HistoryButtonStyle(current ? 0xFFFFFF : 0xF0F0F0, 0x000000));
    }
    if (watched == pnlClient && event->type() == QEvent::Resize) LayoutClient();
    return QDialog::eventFilter(watched, event);
}

// Turns the compact form into the usual one: "[[bizCode:01,processType:10]]" becomes
// "bizCode=01;processType=10". The replacement covers the whole text between the brackets, so a
// comma or colon inside a value is changed as well.
std::unique_ptr<TfrmHistoryMessage> MakeHistoryMessageForm(const std::string& text) {
    std::string params = text;
    const size_t open = params.find("[["), close = params.find("]]");
    if (open != std::string::npos && close != std::string::npos && close > open) {
        params = params.substr(open + 2, close - open - 2);
        std::replace(params.begin(), params.end(), ',', ';');
        std::replace(params.begin(), params.end(), ':', '=');
    }
    auto form = std::make_unique<TfrmHistoryMessage>(basalt::GetMessageCenter(), QApplication::activeWindow());
    // A missing needRemind counts as off, which hides the delete button, although the form itself
    // starts with it on. These three values go into the query, so they must be set before Search
    // below.
    form->SetNeedRemind(portal::GetFuncParamsValue(params, "needRemind") == "1");
    form->BizCode = portal::GetFuncParamsValue(params, "bizCode");
    form->ProcessType = portal::GetFuncParamsValue(params, "processType");
    std::string caption = "历史消息提醒";
    if (form->ProcessType == "10") caption = "更多通知公告";
    else if (form->ProcessType == "20") caption = "更多待办事项";
    // A given name replaces the caption chosen by process type; an empty one doesn't.
    if (const std::string name = portal::GetFuncParamsValue(params, "captionName"); !name.empty()) caption = name;
    form->setWindowTitle(QString::fromStdString(caption));
    form->Search();
    return form;
}

int ShowHistoryMessageText(const std::string& params, bool* shown) {
    if (shown) *shown = false;
    try {
        auto form = MakeHistoryMessageForm(params);
        const int result = form->ShowModal();
        // Set after the modal loop has ended, so an exception while building or running the window
        // leaves shown at false. That lets a caller tell -1 for a closed window from -1 for an
        // error.
        if (shown) *shown = true;
        return result == QDialog::Accepted ? 0 : -1;
    } catch (const std::exception& e) {
        WriteModuleLog(std::string("[ShowHistoryMessage]") + e.what());
        winsys::DebugOutput(std::string("[ShowHistoryMessage]") + e.what());
        return -1;
    }
}

int ShowMessageInfoText(const std::string& params) {
    try {
        basalt::InfoMsgBox(portal::GetFuncParamsValue(params, "msginfo"));
        return 0;
    } catch (const std::exception& e) {
        WriteModuleLog(std::string("[ShowMessageInfo]") + e.what());
        return -1;
    }
}

}  // namespace keelhub
