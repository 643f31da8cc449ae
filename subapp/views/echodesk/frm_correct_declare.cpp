// The correction declaration view.
#include "subapp/views/echodesk/frm_correct_declare.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <exception>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/report_fill_mode_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/echodesk/declare_rows.h"
#include "subapp/views/echodesk/echodesk_services.h"
#include "subapp/views/echodesk/report_generator.h"
#include "subapp/views/framework/show_routine.h"
#include "subapp/views/framework/view_routines.h"
#include "subapp/views/framework/view_services.h"

namespace echodesk {

namespace {

// Lists the declarations that can be corrected or withdrawn and runs the action the clerk clicks.
// A search filters the records by month and by what the amend service allows, filling rows_ and
// flags_ side by side; the grid's callbacks read both by node index. A mouse press is remembered
// in pressPoint_, PictureAt decides whether it hit a picture, and OperationClick passes the record
// to DoModifyAction or RevokeAction. The flags date from the last search, so both actions ask the
// service again before changing anything. Grid nodes hold plain pointers to the records in rows_,
// so nodes must be cleared before the records are.
enum TCorrectColumn {
    ccSDYF = 0, ccName, ccSBSJ, ccNSRS, ccZFSRE, ccYNSE, ccSJYNSE, ccSBLX, ccYBTSE, ccOperation, kCorrectColumnCount
};
struct TCorrectColumnDef {
    const char* caption;
    int width;
    uint8_t alignment;
};
// The entries must stand in the order of TCorrectColumn: the constructor adds the columns in this
// order and the callbacks identify them by index. A missing entry would compile and leave a null
// caption with width 0.
const TCorrectColumnDef kCorrectColumns[kCorrectColumnCount] = {
    {"所得月份", 100, 0}, {"申报种类", 150, 0},       {"申报时间", 150, 0}, {"纳税人数", 80, 1},
    {"收入总额", 100, 1}, {"应纳税额", 100, 1},       {"应补（退）税额", 110, 1}, {"申报类型", 100, 0},
    {"更正差额", 100, 1}, {"操作", 105, 2}};

const QColor kCorrectOddRow(0xF2, 0xF2, 0xF2);


// "yyyyMM" of a box's "yyyy年MM月"; empty for the prompt.
std::string BoxMonth(const QComboBox* box) {
    // Offsets are in UTF-8 bytes, where "年" takes three: in "2024年03月" the month begins at byte 7,
    // giving "202403". Index 0 is the prompt, and the length check keeps substr(7) in range.
    const std::string t = box->currentText().toStdString();
    if (box->currentIndex() <= 0 || t.size() < 10) return {};
    return t.substr(0, 4) + t.substr(7, 2);
}

QPixmap CorrectPicture(const QString& text, QColor color) {
    QPixmap pm(60, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(0, 0, 60, 22, 4, 4);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 60, 22), Qt::AlignCenter, text);
    return pm;
}

// Serves both painting and hit testing, so the clickable area is exactly what is drawn. The size
// must follow CorrectPicture's 60 by 22; a cell centred on (500, 100) gets its picture at (470,
// 89).
QRect PictureRect(const QRect& cell) { return QRect(cell.center().x() - 30, cell.center().y() - 11, 60, 22); }

}  // namespace

// The view's blue; brown inside the tax-management software, green in the "Tavrin2" run
// mode (which wins when both hold).
QColor CorrectMarkColour() {
    if (viewfw::IsTavrin2Mode()) return QColor(0x31, 0xC3, 0x7C);
    if (viewfw::IsTaxManagementMode()) return QColor(0xCA, 0x8B, 0x42);
    return QColor(0x36, 0x7A, 0xB4);
}

TFrmCorrectDeclare::TFrmCorrectDeclare(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("FrmCorrectDeclare"));
    setWindowTitle(QStringLiteral("申报更正"));
    resize(1150, 600);
    auto* caption = new QLabel(QStringLiteral("所得月份："), this);
    caption->setGeometry(16, 12, 70, 26);
    cbbQSSBYF = new QComboBox(this);
    cbbQSSBYF->setObjectName(QStringLiteral("cbbQSSBYF"));
    cbbQSSBYF->setGeometry(86, 12, 130, 26);
    auto* to = new QLabel(QStringLiteral("至"), this);
    to->setGeometry(222, 12, 20, 26);
    cbbZZSBYF = new QComboBox(this);
    cbbZZSBYF->setObjectName(QStringLiteral("cbbZZSBYF"));
    cbbZZSBYF->setGeometry(244, 12, 130, 26);
    btnSearch = new viewfw::TITSSpeedButton(this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->SetCaption(QStringLiteral("查询"));
    btnSearch->setGeometry(390, 10, 80, 30);
    btnSearch->OnClick = [this](QObject*) { btnSearchClick(); };
    imgQXTip = new QLabel(QStringLiteral("⚠"), this);
    imgQXTip->setObjectName(QStringLiteral("imgQXTip"));
    imgQXTip->setGeometry(490, 12, 20, 26);
    imgQXTip->hide();
    lblQXTip = new QLabel(QStringLiteral("超出当月申报期限，扣缴报告表更正申报将不再支持网络申报，您须前往主管税务大厅办理更正业务，请注意。"),
                          this);
    lblQXTip->setObjectName(QStringLiteral("lblQXTip"));
    lblQXTip->setGeometry(512, 12, 620, 26);
    lblQXTip->hide();
    VSTInfoList = new viewfw::TVSTStringTree(this);
    VSTInfoList->setObjectName(QStringLiteral("VSTInfoList"));
    for (const auto& c : kCorrectColumns) {
        auto& col = VSTInfoList->Model()->AddColumn();
        col.Text = QString::fromUtf8(c.caption);
        col.Width = c.width;
        col.Alignment = c.alignment;
        col.Clickable = false;
    }
    VSTInfoList->Model()->ColumnsChanged();
    VSTInfoList->SetDefaultNodeHeight(36);
    VSTInfoList->SetHeaderHeight(36);
    VSTInfoList->MultiSelect = true;
    VSTInfoList->SetHorzScrollBar(true);
    VSTInfoList->FullRowSelect = true;
    // The grid's OnClick passes no position, so eventFilter records where the button went down.
    VSTInfoList->installEventFilter(this);
    pnlTip = new QWidget(this);
    pnlTip->setObjectName(QStringLiteral("pnlTip"));
    pnlTip->hide();
    ImageJZSB = new QLabel(pnlTip);
    ImageJZSB->setObjectName(QStringLiteral("ImageJZSB"));

    // The node borrows the record: the pointer relies on rows_ keeping it. An index past the end
    // gets null, which RowAt's callers test for.
    VSTInfoList->OnInitNode = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode*, viewfw::TVSTNode* node) {
        node->Data = node->Index < uint32_t(rows_->GetCount()) ? rows_->GetDeclareInfo(int(node->Index)).get()
                                                               : nullptr;
    };
    VSTInfoList->OnGetText = [this](viewfw::TVSTStringTree*, viewfw::TVSTNode* node, int column, QString& text) {
        svc::IDeclareInfo* r = RowAt(node);
        if (!r) return;
        switch (column) {
            case ccSDYF: text = Q(MonthText(r->GetSDYF())); break;
            case ccName: text = Q(ReportName(r->GetBBLB())); break;
            case ccSBSJ: text = Q(SendTimeText(r->GetSBSJ())); break;
            case ccNSRS: text = QString::number(r->GetNSRS()); break;
            case ccZFSRE: text = Q(Amount2(r->GetZFSRE())); break;
            // This column adds two amounts while the next shows the first alone: with 80 and 20 it
            // reads 100 and the next one 80.
            case ccYNSE: text = Q(Amount2(r->GetSJYNSE() + r->GetSJYJSE())); break;
            case ccSJYNSE: text = Q(Amount2(r->GetSJYNSE())); break;
            case ccSBLX: text = Q(DeclareTypeText(r->GetSBLX(), false)); break;
            case ccYBTSE: text = Q(Amount2(r->GetYBTSE())); break;
            default: break;
        }
    };
    VSTInfoList->OnPaintText = [](viewfw::TVSTStringTree*, viewfw::TVSTTextStyle& style, viewfw::TVSTNode*, int) {
        style.Font.setFamily(QStringLiteral("微软雅黑"));
    };
    VSTInfoList->OnBeforeCellPaint = [](viewfw::TVSTStringTree* tree, QPainter& p, viewfw::TVSTNode* node, int,
                                        const QRect& cell) {
        p.fillRect(cell, tree->VisibleIndexOf(node) % 2 ? kCorrectOddRow : QColor(Qt::white));
    };
    VSTInfoList->OnPaintSelection = [](viewfw::TVSTStringTree*, QPainter& p, viewfw::TVSTNode*, int,
                                       const QRect& cell, bool& handled) {
        p.fillRect(cell, QColor(0xDC, 0xEB, 0xFA));
        handled = true;
    };
    VSTInfoList->OnHeaderDraw = [](viewfw::TVSTStringTree*, QPainter& p, int, const QRect& r) {
        viewfw::PaintRaisedHeader(p, r, kCorrectOddRow, QColor(0xD0, 0xD0, 0xD0));
    };
    VSTInfoList->OnAfterCellPaint = [this](viewfw::TVSTStringTree*, QPainter& p, viewfw::TVSTNode* node, int column,
                                           const QRect& cell) {
        // "操作" has no text; its content is painted here. The index test covers nodes without
        // matching flags.
        if (column != ccOperation || !node || node->Index >= flags_.size()) return;
        const TRowFlags& f = flags_[node->Index];
        // Correcting goes before withdrawing, in the same order as in OperationClick, so the
        // picture names the action a click runs. Rows listed only for canInvalid or invalidPending
        // get no picture.
        if (f.canAmend) p.drawPixmap(PictureRect(cell), CorrectPicture(QStringLiteral("更正"), CorrectMarkColour()));
        else if (f.canRevokeAmend)
            p.drawPixmap(PictureRect(cell), CorrectPicture(QStringLiteral("撤销"), CorrectMarkColour()));
    };
    // The hand only over a picture a click acts on.
    VSTInfoList->OnGetCursor = [this](viewfw::TVSTStringTree* tree, int, Qt::CursorShape& cursor) {
        if (PictureAt(tree->mapFromGlobal(QCursor::pos()))) cursor = Qt::PointingHandCursor;
    };
    VSTInfoList->OnClick = [this](viewfw::TVSTStringTree* tree) {
        // Uses the point of the press, so moving the mouse before the release does not change
        // which row is acted on.
        viewfw::TVSTNode* node = tree->NodeAt(pressPoint_);
        if (node && PictureAt(pressPoint_)) OperationClick(int(node->Index));
    };

    // FormCreate.
    rows_ = globalvars::GetSBInfo()->NewDeclareInfos();
    // Without data access amend_ stays empty: LoadData then lists nothing, and both correcting and
    // withdrawing return early.
    if (auto access = DataAccess()) amend_ = access->GetAmendDeclare();
    // The columns share the grid's width, never narrower than their text (a
    // month, a time, a figure); where the tab is too narrow for them all the
    // grid scrolls to "操作".
    std::vector<int> designed;
    for (const auto& c : kCorrectColumns) designed.push_back(c.width);
    // "操作" holds the picture the clerk clicks.
    VSTInfoList->Model()->Column(ccOperation).MinWidth = 70;
    VSTInfoList->ShareColumnWidths(std::move(designed));
    VSTInfoList->SetHorzScrollBar(true);
}

TFrmCorrectDeclare::~TFrmCorrectDeclare() {
    viewfw::PostMainViewMessage(2);
    // Drops the nodes while rows_ still exists, since they point at its records.
    VSTInfoList->Clear();
}

void TFrmCorrectDeclare::resizeEvent(QResizeEvent* e) {
    viewfw::Tfrm_DKDJCustomForm::resizeEvent(e);
    // isHidden() reports an explicit hide even while the form itself is not on screen yet. Without
    // the tip a form 600 high gives the list 600 - 66 = 534 pixels from y = 50, leaving 16 at the
    // bottom; the max calls keep a tiny form from producing negative sizes.
    const int tip = pnlTip->isHidden() ? 0 : pnlTip->height();
    VSTInfoList->setGeometry(16, 50, std::max(100, width() - 32), std::max(60, height() - 66 - tip));
    pnlTip->setGeometry(16, VSTInfoList->geometry().bottom() + 4, std::max(100, width() - 32), tip);
}

bool TFrmCorrectDeclare::eventFilter(QObject* watched, QEvent* event) {
    // Only notes the position; the event goes on to the grid, whose own click and selection
    // handling still needs it.
    if (watched == VSTInfoList && event->type() == QEvent::MouseButtonPress)
        pressPoint_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    return viewfw::Tfrm_DKDJCustomForm::eventFilter(watched, event);
}

svc::IAmendDeclare* TFrmCorrectDeclare::Amend() { return amend_.get(); }

svc::IDeclareInfo* TFrmCorrectDeclare::RowAt(viewfw::TVSTNode* node) const {
    // The cast must match the type OnInitNode stored in Data; the compiler cannot check it.
    return node ? static_cast<svc::IDeclareInfo*>(node->Data) : nullptr;
}

void TFrmCorrectDeclare::FormShow() {
    viewfw::Tfrm_DKDJCustomForm::FormShow();
    svcbase::MethodTrace trace("TFrmCorrectDeclare.FormShow");
    try {
        // InitData also runs the first search. It catches its own exceptions, so the tips below
        // are still set up when loading fails.
        InitData();
        const std::string images = viewfw::ImagesPath();
        const QString hint = Q(images + "GZSBHint.png");
        if (!images.empty() && QFileInfo::exists(hint)) {
            ImageJZSB->setPixmap(QPixmap(hint));
            ImageJZSB->adjustSize();
            // resizeEvent reserves this height below the list, so the strip takes the picture's
            // height.
            pnlTip->resize(pnlTip->width(), ImageJZSB->height());
            pnlTip->show();
        }
        auto config = globalvars::GetSysConfig();
        if (config && config->GetShowGZSBTip()) {
            imgQXTip->show();
            lblQXTip->show();
            // Other regions keep the text set in the constructor; an unknown region is an empty
            // string and simply does not match.
            if (RegionCode().substr(0, 2) == "32")
                lblQXTip->setText(QStringLiteral("因税局要求，目前可对近一年内的更正数据进行在线申报发送，近3个月每个月可发送3次，"
                                                 "其他月份每月可发送1次。"));
        }
        cbbQSSBYF->setFocus();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TFrmCorrectDeclare::InitData() {
    svcbase::MethodTrace trace("TFrmCorrectDeclare.InitData");
    try {
        auto sb = globalvars::GetSBInfo();
        std::string list;
        sb->GetSdyfList("yyyy年MM月", true, list);
        // The prompt must stay first: BoxMonth reads index 0 as "no month chosen".
        QStringList items{QString::fromUtf8(viewfw::kSelectPrompt)};
        for (const auto& line : winsys::Split(winsys::ReplaceAll(list, "\r", ""), '\n', false)) items << Q(line);
        auto config = globalvars::GetSysConfig();
        // The alternative month is used only when a configuration exists and asks for it;
        // otherwise it is GetSDYF's.
        const std::string month = config && config->GetGZYFUseKJYF() ? sb->GetKJYF() : sb->GetSDYF();
        const QString wanted = Q(MonthText(month));
        for (QComboBox* box : {cbbQSSBYF, cbbZZSBYF}) {
            box->clear();
            box->addItems(items);
            const int at = box->findText(wanted);
            // findText gives -1 when the month is not offered, and the box then falls back to the
            // prompt.
            box->setCurrentIndex(at > 0 ? at : 0);
        }
        auto agent = globalvars::GetKjywrInfo();
        const bool network = agent && agent->GetSBMS() != 0;
        // The filing mode picks which of two read-only switches locks the boxes; a missing agent
        // counts as not network. Without a configuration both boxes stay enabled.
        const bool enabled = network ? !(config && config->GetGZYFReadOnly()) : !(config && config->GetGZYFJZReadOnly());
        cbbQSSBYF->setEnabled(enabled);
        cbbZZSBYF->setEnabled(enabled);
        // Runs last because the search reads its months from the boxes filled above, locked or
        // not.
        btnSearchClick();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Fills both months or leaves both empty, the latter meaning no limit; only one of them chosen is
// refused. Plain string comparison orders them rightly because "yyyyMM" has a fixed width:
// "202312" sorts before "202401".
bool TFrmCorrectDeclare::GetQueryCondition(std::string& first, std::string& last) {
    first = BoxMonth(cbbQSSBYF);
    last = BoxMonth(cbbZZSBYF);
    if (!first.empty() && last.empty()) {
        UI()->ShowMessage("请输入终止月份。");
        cbbZZSBYF->setFocus();
        return false;
    }
    if (first.empty() && !last.empty()) {
        UI()->ShowMessage("请输入起始月份。");
        cbbQSSBYF->setFocus();
        return false;
    }
    if (!first.empty() && first > last) {
        UI()->ShowMessage("所得月份起不能大于所得月份止。");
        cbbQSSBYF->setFocus();
        return false;
    }
    return true;
}

void TFrmCorrectDeclare::btnSearchClick() {
    LoadData();
    VSTInfoList->Clear();
    // The count is set only after LoadData, since the nodes it creates look up rows_. A refused
    // month range leaves rows_ empty, so the grid is emptied as well.
    VSTInfoList->SetRootNodeCount(uint32_t(rows_->GetCount()));
    VSTInfoList->update();
}

void TFrmCorrectDeclare::LoadData() {
    svcbase::MethodTrace trace("TFrmCorrectDeclare.LoadData");
    try {
        // The nodes go first: they point at records that rows_->Clear() may release.
        VSTInfoList->Clear();
        rows_->Clear();
        flags_.clear();
        std::string first, last;
        if (!GetQueryCondition(first, last) || !amend_) return;
        auto all = TSBListProvider().AllRecords();
        for (int i = 0; all && i < all->GetCount(); ++i) {
            auto r = all->GetDeclareInfo(i);
            if (!r || r->GetNSRS() == 0) continue;
            // Testing first alone is enough, because GetQueryCondition sets both months or
            // neither. Both ends are included: "202401" to "202403" keeps all three months.
            if (!first.empty() && (r->GetSDYF() < first || r->GetSDYF() > last)) continue;
            TRowFlags f;
            f.canAmend = amend_->CanAmend(r.get());
            f.canRevokeAmend = amend_->CanRevokeAmend(r.get());
            f.canInvalid = amend_->CanInvalid(r.get());
            f.invalidPending = amend_->IsInvalidPending(r.get());
            // A record is listed when at least one of the four flags holds, even if it offers no
            // picture to click.
            if (!f.canAmend && !f.canRevokeAmend && !f.canInvalid && !f.invalidPending) continue;
            // rows_ and flags_ must grow together: the node index is used for both, and a record
            // added to one alone would give the following rows another record's action.
            rows_->Add(r.get());
            flags_.push_back(f);
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

bool TFrmCorrectDeclare::PictureAt(QPoint p) {
    viewfw::TVSTNode* node = VSTInfoList->NodeAt(p);
    if (!node || VSTInfoList->ColumnAt(p.x()) != ccOperation || node->Index >= flags_.size()) return false;
    const TRowFlags f = flags_[size_t(node->Index)];
    // The cell around the picture does not count, so a click beside it does nothing.
    return (f.canAmend || f.canRevokeAmend) && PictureRect(VSTInfoList->CellRect(node, ccOperation)).contains(p);
}

void TFrmCorrectDeclare::OperationClick(int index) {
    if (index < 0 || index >= rows_->GetCount()) return;
    // The reference and the copied flags outlive a new search: RevokedAmend runs btnSearchClick,
    // which clears rows_ and flags_, while the record is still in use here.
    auto r = rows_->GetDeclareInfo(index);
    const TRowFlags f = flags_[size_t(index)];
    if (f.canAmend) {
        // 0 means the correction was started. The list is then refreshed in "Tavrin2" mode and the
        // view closed otherwise; any other result leaves the view as it is.
        if (DoModifyAction(r.get()) == 0) {
            if (viewfw::IsTavrin2Mode()) btnSearchClick();
            else close();
        }
    } else if (f.canRevokeAmend) {
        RevokeAction(r.get());
        btnSearchClick();
    }
}

void TFrmCorrectDeclare::RevokeAction(svc::IDeclareInfo* record) {
    if (!amend_ || !amend_->CanRevokeAmend(record)) return;
    // A correction record (our correction service keeps the declaration
    // type and counts the corrections) gets its correction withdrawn.
    if (record->GetSBLX() == 1 || record->GetXZCS() > 0) RevokedAmend(record);
    else if (record->NeedsGeneration() || record->CanSend()) RevokeDeclareData(record);
}

void TFrmCorrectDeclare::RevokedAmend(svc::IDeclareInfo* record) {
    svcbase::MethodTrace trace("TFrmCorrectDeclare.RevokedAmend");
    auto progress = UI()->NewProgressView();
    try {
        if (UI()->ShowQuestion("您确定要撤销[" + MonthText(record->GetSDYF()) + "]的更正申报吗？",
                               svc::kQuestionYesNo) != svc::kAnswerYes)
            return;
        if (progress) progress->Show("正在撤销更正申报", 100, "进度");
        if (amend_->RevokeAmend(record, progress.get()) != 0) {
            if (progress) progress->Close();
            viewfw::ShowErrorInfo("撤销", amend_->GetLastError().get(), "关闭");
            return;
        }
        auto system = svcbase::GetDKDJManager();
        // After the withdrawal the system is switched to the record's month and report kind.
        // Success is reported only when that works too, and a missing manager counts as a failed
        // switch.
        const bool switched =
            system && system->SetSDYF(record->GetSDYF(), record->GetBBLB(), progress.get(), {}) == 0;
        if (progress) progress->Close();
        if (switched) {
            UI()->ShowMessage("撤销成功！");
            btnSearchClick();
        } else {
            viewfw::ShowErrorInfo("撤销", amend_->GetLastError().get(), "关闭");
        }
    } catch (const std::exception& e) {
        if (progress) progress->Close();
        trace.Fail(e.what());
    }
}

void TFrmCorrectDeclare::RevokeDeclareData(svc::IDeclareInfo* record) {
    auto sb = globalvars::GetSBInfo();
    // The month GetKJYF names as current is refused before the question is asked.
    if (record->GetSDYF() == sb->GetKJYF()) {
        UI()->ShowMessage("当前所得月份的申报数据不能撤销！");
        return;
    }
    if (UI()->ShowQuestion("您确定要撤消[" + MonthText(record->GetSDYF()) + "]的申报数据吗？", svc::kQuestionYesNo) !=
        svc::kAnswerYes)
        return;
    auto system = svcbase::GetDKDJManager();
    auto progress = UI()->NewProgressView();
    // The missing manager is tested first, so the call is never made on null; the error passed on
    // below is then null as well.
    if (!system || system->DelDeclareDatas(record, 0, progress.get()) != 0) {
        viewfw::ShowErrorInfo("撤销", system ? system->GetLastError().get() : nullptr, "关闭");
        return;
    }
    UI()->ShowMessage("撤销成功！");
}

// Returns 0 once the correction is started and the month is right, and -1 for every refusal,
// cancelled question or error. Checks and questions all come before StartAmend, so a -1 from them
// means the correction was not begun.
int TFrmCorrectDeclare::DoModifyAction(svc::IDeclareInfo* record) {
    svcbase::MethodTrace trace("TFrmCorrectDeclare.DoModifyAction");
    auto progress = UI()->NewProgressView();
    // Closes the progress view on every return below. It keeps a plain pointer, so it must be
    // declared after progress: locals are destroyed in reverse order and the view is still there
    // when it closes.
    TProgressCloser closer(progress.get());
    try {
        if (!amend_ || !amend_->CanAmend(record)) return -1;
        auto ui = UI();
        if (RegionCode().substr(0, 2) == "11" &&
            ui->ShowQuestion("请确认是否已打印缴款书，如您已打印缴款书且未缴款，请先作废已打印的缴款后再行更正！",
                             svc::kQuestionYesNo) != svc::kAnswerYes)
            return -1;
        // The history limit of the business parameters.
        std::string sfyxlsgz = "-1", bdsxsj;
        // The inner try keeps a dictionary failure from ending the correction: the limit then
        // comes from the configuration. The catch resets the value because the first read may
        // already have changed it before the second one raised.
        try {
            if (auto dict = svcbase::GetCodeDictService()->GetYWCSCodeDict()) {
                dict->GetSFYXLSGZ(sfyxlsgz);
                dict->GetBDSXSJ(bdsxsj);
            }
        } catch (const std::exception&) {
            sfyxlsgz = "-1";
        }
        if (sfyxlsgz.empty()) sfyxlsgz = "-1";
        std::string limit;
        auto config = globalvars::GetSysConfig();
        // "-1" takes the month from the configuration, and "0" the first six characters of bdsxsj,
        // so a text beginning "201808" gives "201808". Any other value leaves limit empty and no
        // month is barred.
        if (sfyxlsgz == "-1") limit = config ? config->GetMinCanAmendKJYF() : std::string();
        else if (sfyxlsgz == "0") limit = bdsxsj.substr(0, std::min<size_t>(6, bdsxsj.size()));
        // A limit that is not six characters long is ignored. The comparison is strict, so the
        // limit month itself may still be corrected.
        if (limit.size() == 6 && record->GetKJYF() < limit) {
            // The message names the last barred month, the one before the limit: "201808" gives
            // "201807", and "201901" gives month 0, which becomes "201812". Non-digits make stoi
            // raise, which ends in the outer catch with -1.
            int y = std::stoi(limit.substr(0, 4)), m = std::stoi(limit.substr(4, 2)) - 1;
            if (m == 0) {
                m = 12;
                --y;
            }
            const std::string before = std::to_string(y) + (m < 10 ? "0" : "") + std::to_string(m);
            ui->ShowMessage("尊敬的纳税人，因三期新旧系统切换，客户端系统暂不开放" + MonthText(before) +
                            "属期及之前所得月份申报数据的更正功能，如有需要请到办税大厅咨询处理！给你带来的不便，敬请谅解！");
            return -1;
        }
        auto agent = globalvars::GetKjywrInfo();
        const bool departments = agent && agent->GetFBMSBBABZ() == 1 && agent->GetFBMSBSFQY();
        // Without department filing the record must carry no BMBH; with it, the record's must
        // equal the agent's. departments is true only when agent exists, so the second part never
        // reads a null agent.
        if ((!departments && !record->GetBMBH().empty()) ||
            (departments && record->GetBMBH() != agent->GetBMBH())) {
            ui->ShowMessage("当前[分部门申报]功能已失效，暂不支持已按部门申报报表进行更正，请至税局大厅进行申报更正。");
            return -1;
        }
        const std::string section = agent ? agent->GetKJYWRBM() : std::string();
        // The choice is stored under the agent's KJYWRBM, so ticking it for one code does not
        // silence the tip for another. The tip only informs; whether it is ticked or not, the
        // correction goes on.
        if (UserValue(section, "CorrectSBHint", "0") == "0") {
            bool ticked = false;
            ui->ShowTipWithCheck("提示信息",
                                 "1、更正申报将覆盖上一笔申报记录，在原申报数据基础上修改即可；\r\n"
                                 "2、若上笔申报已扣款，更正申报税款增加时，直接进行税款补缴；税款减少时：\r\n"
                                 "①如需进行退税，请申报成功后前往税务大厅进行退税处理；\r\n"
                                 "②如需进行抵税，请在下一笔申报成功后未缴款前，前往税务大厅进行抵税处理。",
                                 ticked, "我已知晓，下次不提示。");
            if (ticked) SetUserValue(section, "CorrectSBHint", "1");
        }
        // Without a mode manager the mode stays 0, which asks the plain question and opens the
        // same function as the other modes that are not 1.
        int fillMode = 0;
        if (auto modes = svcbase::GetReportFillModeManager()) fillMode = modes->GetFillMode();
        const std::string confirm = "确定要对[" + MonthText(record->GetSDYF()) + "]进行更正申报吗？";
        if (fillMode != 1) {
            if (ui->ShowQuestion(confirm, svc::kQuestionYesNo) != svc::kAnswerYes) return -1;
        } else {
            auto details = record->GetSBCBItems();
            // The count is tested before item 0 is read. Missing details do not count as wages
            // only, so the longer question is asked then.
            const bool onlyWages = details && details->GetCount() == 1 && details->GetSBCBItem(0)->GetSDXM() == "0101";
            if (onlyWages) {
                if (ui->ShowQuestion(confirm, svc::kQuestionYesNo) != svc::kAnswerYes) return -1;
            } else if (ui->ShowQuestion("你所更正[" + record->GetSDYF() +
                                            "]月份的申报，当时是采用标准模式填写的，目前是简易模式，只能更正正常工资薪金。\r\n"
                                            "如果需要更正其他所得的，请先到设置中心将模式调整成标准模式再更正。是否继续更正？",
                                        svc::kQuestionOKCancel) != svc::kAnswerOK) {
                return -1;
            }
        }
        if (progress) progress->Show("正在启动更正申报", 100, "进度");
        if (amend_->StartAmend(record, progress.get()) != 0) {
            viewfw::ShowErrorInfo("启动更正", amend_->GetLastError().get(), "关闭");
            return -1;
        }
        auto sb = globalvars::GetSBInfo();
        // The system is switched only when it stands on another month; with the record's month
        // already set this step is skipped.
        if (record->GetSDYF() != sb->GetSDYF()) {
            auto system = svcbase::GetDKDJManager();
            if (!system || system->SetSDYF(record->GetSDYF(), kReportSB0603, progress.get(), {}) != 0) {
                viewfw::ShowErrorInfo("启动更正", amend_->GetLastError().get(), "关闭");
                return -1;
            }
        }
        // The closer acts only on return, which is after OpenFunc; closing here removes the
        // progress view before the function opens.
        if (progress) progress->Close();
        std::string code;
        const std::string kind = record->GetBBLB();
        // The report kind picks the function to open, and for the first kind the fill mode does
        // too: mode 1 gives "101-02-00-00-00". An unlisted kind leaves code empty, so nothing
        // opens and the result is still 0.
        if (kind == kReportSB0603) code = fillMode == 1 ? "101-02-00-00-00" : "101-02-01-00-00";
        else if (kind == kReportSB0636) code = "101-02-02-00-00";
        else if (kind == kReportSB0611) code = "101-02-03-00-00";
        // The result is ignored because the correction has already started; OpenFunc logs a
        // failure and shows its message itself.
        if (!code.empty()) OpenFunc(MenuCode(code));
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

bool ShowCorrectDeclareView(winsys::HWND appHandle, int32_t reserved, char** params) {
    (void)reserved;
    // The lambda only creates the form, without an owner; the shared routine does the rest, and a
    // null result from it is reported as false.
    return viewfw::RunShowRoutine("ShowCorrectDeclare", appHandle, params,
                                  [](const viewfw::TShowContext&) -> viewfw::Tfrm_DKDJCustomForm* {
                                      return new TFrmCorrectDeclare(nullptr);
                                  }) != nullptr;
}

}  // namespace echodesk
