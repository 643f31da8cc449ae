// The voucher upload dialog of an income row and the picture preview.
#include "subapp/views/sheafview/incomeframes/frm_add_ms_pzxx.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <filesystem>

#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/nsredit/frm_add_ry_pzxx.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview::incomeframes {

namespace {
namespace fs = std::filesystem;
using nsredit::Q;
using nsredit::UI;

// Lets the clerk pick picture files for an income row, upload them, and preview one. Two lists
// carry the state: pending_ backs the table, and vouchers_ is the caller's set, which gains each
// voucher that uploads. FormShow copies vouchers_ into pending_, AddFile appends to it, and
// btnUploadClick sends the entries whose state is 0. A table row number is also the index into
// pending_, so a change to that list has to be followed by RefreshList before the next click.
// Leaving goes through reject, which asks first while entries still wait.
bool Yes(int reply) { return reply == svc::kAnswerYes || reply == svc::kAnswerOK; }
}  // namespace

// A list that cannot be made throws out of the constructor; ShowAddMsPzxx catches that and returns
// 0, so no dialog appears without a list behind it.
TfrmAddMsPzxx::TfrmAddMsPzxx(svc::ICqwjrPzxxItems* vouchers, svc::ITaxItem* item)
    : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frmAddMsPzxx"));
    setWindowTitle(QStringLiteral("证件上传"));
    SetSysTitle(QStringLiteral("凭证上传"));
    SetClientSize(560, 420);
    RealignBody();
    manager_ = svcbase::GetCqwjrPzxxManager();
    vouchers_ = svc::Ref<svc::ICqwjrPzxxItems>(vouchers);
    item_ = svc::Ref<svc::ITaxItem>(item);
    pending_ = manager_->NewItems();
    if (!pending_) throw std::runtime_error("创建凭证列表失败。");

    Label1 = new QLabel(QStringLiteral("凭证上传说明：\r\n1、免税所得金额大于0的人员，需上传免税凭证影像。\r\n"
                                       "2、单个文件大小不超过1M，文件格式为jpg或png。"),
                        pnlDlgClient);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setGeometry(16, 8, 528, 64);
    btnAdd = new viewfw::TITSSpeedButton(pnlDlgClient);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->SetCaption(QStringLiteral("添加"));
    btnAdd->setGeometry(16, 78, 80, 28);
    vstZJSC = new QTableWidget(0, 4, pnlDlgClient);
    vstZJSC->setObjectName(QStringLiteral("vstZJSC"));
    vstZJSC->setGeometry(16, 112, 528, 230);
    vstZJSC->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("文件名称"), QStringLiteral("大小"),
                                        QStringLiteral("操作")});
    vstZJSC->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The last column's width of 100 belongs to LinkAt, whose x ranges are fixed pixels for a
    // centred text in a cell this wide. Change one only together with the other.
    const int widths[] = {80, 215, 120, 100};
    for (int c = 0; c < 4; ++c) vstZJSC->setColumnWidth(c, widths[c]);
    vstZJSC->verticalHeader()->hide();
    // LinkAt's y range (5 to 29) is cut for this row height of 34.
    vstZJSC->verticalHeader()->setDefaultSectionSize(34);
    vstZJSC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstZJSC->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without tracking, moves arrive only while a button is held, and the hand cursor would not
    // follow the mouse over the links.
    vstZJSC->setMouseTracking(true);
    // Mouse events of an item view go to its viewport, so the filter sits there and not on the
    // table itself.
    vstZJSC->viewport()->installEventFilter(this);
    btnUpload = new viewfw::TITSSpeedButton(pnl_bottom);
    btnUpload->setObjectName(QStringLiteral("btnUpload"));
    btnUpload->SetCaption(QStringLiteral("开始上传"));
    btnUpload->setGeometry(450, 11, 90, 30);
    btnAdd->OnClick = [this](QObject*) { btnAddClick(); };
    btnUpload->OnClick = [this](QObject*) { btnUploadClick(); };
}

// The vouchers go into pending_ when the dialog is shown, not in the constructor. A null vouchers_
// just leaves the list empty.
void TfrmAddMsPzxx::FormShow() {
    viewfw::Tfrm_DKDJCustomDlg::FormShow();
    for (int i = 0; vouchers_ && i < vouchers_->GetCount(); ++i) pending_->AddPzxx(vouchers_->GetPzxx(i).get());
    RefreshList();
    btnAdd->setFocus();
}

void TfrmAddMsPzxx::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnUploadClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// A cancelled file dialog ends here with nothing changed. Exceptions stop in this handler, because
// they must not run on into Qt's event loop.
void TfrmAddMsPzxx::btnAddClick() {
    svcbase::MethodTrace trace("TfrmAddMsPzxx.btnAddClick");
    try {
        std::string path;
        if (!UI()->OpenFileDialog("文件选择", "所有支持的类型（*.jpg;*.png）|*.jpg;*.png", path)) return;
        AddFile(path);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

// Duplicates are judged by the file name alone, so a/1.png and b/1.png count as the same file. A
// file over the size limit is still accepted here; the limit is tested in btnUploadClick.
void TfrmAddMsPzxx::AddFile(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    if (pending_->IndexOfFileName(name) >= 0) {
        UI()->ShowMessage(name + " 已添加，请勿重复添加。");
        return;
    }
    // After FormShow the stored names are in pending_ too and meet the check above. This one
    // answers when the list lacks a stored name, for instance before the dialog is shown.
    if (vouchers_ && vouchers_->IndexOfFileName(name) >= 0) {
        UI()->ShowMessage(name + " 已上传，请勿重复上传。");
        return;
    }
    std::error_code ec;
    // With the error_code form a failure does not throw; whatever the reason, it is reported as a
    // missing file.
    const auto bytes = fs::file_size(path, ec);
    if (ec) {
        UI()->ShowMessage("文件不存在。");
        return;
    }
    auto voucher = manager_->NewItem();
    voucher->SetFilePath(path);
    voucher->SetFileName(name);
    // The exact byte count is kept for the limit test at upload; the size text is for the table.
    voucher->SetByteCount(static_cast<int64_t>(bytes));
    voucher->SetFileSize(PzxxSizeText(static_cast<int64_t>(bytes)));
    pending_->AddPzxx(voucher.get());
    RefreshList();
}

// Rebuilds the whole table so that row i shows entry i of pending_ again; the clicks rely on this
// match. The table owns the cells given to setItem and deletes them in clearContents.
void TfrmAddMsPzxx::RefreshList() {
    vstZJSC->clearContents();
    vstZJSC->setRowCount(pending_->GetCount());
    for (int i = 0; i < pending_->GetCount(); ++i) {
        auto v = pending_->GetPzxx(i);
        // The wording and the two blanks between the links decide where the words fall in the
        // cell, which LinkAt answers for.
        const QString texts[] = {QString::number(i + 1), Q(v->GetFileName()), Q(v->GetFileSize()),
                                 v->GetState() != 0 ? QStringLiteral("查看") : QStringLiteral("查看  删除")};
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QTableWidgetItem(texts[c]);
            cell->setTextAlignment(Qt::AlignCenter);
            if (c == 3) {
                QFont f = cell->font();
                f.setUnderline(true);
                cell->setFont(f);
                cell->setForeground(QColor(32, 132, 183));
            }
            vstZJSC->setItem(i, c, cell);
        }
    }
}

// The bounds themselves are outside the links. With state 0, x = 25 gives 1, x = 65 gives 2 and x
// = 50 gives 0; with another state the single link is centred, so x = 50 gives 1.
int TfrmAddMsPzxx::LinkAt(int state, int x, int y) {
    if (y <= 4 || y >= 30) return 0;
    if (state != 0) return x > 30 && x < 70 ? 1 : 0;
    if (x > 20 && x < 50) return 1;
    if (x > 50 && x < 80) return 2;
    return 0;
}

// Sets the cursor on each move and opens or deletes on release. The event is passed on to the base
// class in both cases.
bool TfrmAddMsPzxx::eventFilter(QObject* o, QEvent* e) {
    if (o == vstZJSC->viewport() && (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease)) {
        const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
        const QModelIndex at = vstZJSC->indexAt(pos);
        int link = 0;
        QRect cell;
        if (at.isValid() && at.column() == 3) {
            cell = vstZJSC->visualRect(at);
            // LinkAt wants a position inside the cell. Unscrolled, the last column starts at 80 +
            // 215 + 120 = 415, so a mouse at x = 440 is 25 pixels into the cell.
            if (auto v = pending_->GetPzxx(at.row())) link = LinkAt(v->GetState(), pos.x() - cell.left(), pos.y() - cell.top());
        }
        vstZJSC->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (e->type() == QEvent::MouseButtonRelease && link)
            vstZJSCClick(at.row(), pos.x() - cell.left(), pos.y() - cell.top());
    }
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

// Asks LinkAt again with the voucher's present state, so it can also be called directly with a
// position and needs no event.
void TfrmAddMsPzxx::vstZJSCClick(int row, int x, int y) {
    svcbase::MethodTrace trace("TfrmAddMsPzxx.vstZJSCClick");
    try {
        auto voucher = pending_->GetPzxx(row);
        if (!voucher) return;
        switch (LinkAt(voucher->GetState(), x, y)) {
        case 1: {
            std::error_code ec;
            // The preview reads the file from its path, so a voucher whose file has since gone
            // gives the message instead. The error_code form answers false on errors and does not
            // throw.
            if (fs::is_regular_file(voucher->GetFilePath(), ec)) ShowPzxxImage(voucher->GetFilePath());
            else UI()->ShowMessage("文件不存在。");
            break;
        }
        case 2:
            if (!Yes(UI()->ShowQuestion("确认删除？", svc::kQuestionYesNo))) return;
            pending_->Delete(row);
            RefreshList();
            break;
        default: break;
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmAddMsPzxx::btnUploadClick() {
    svcbase::MethodTrace trace("TfrmAddMsPzxx.btnUploadClick");
    // Declared outside the try so that the handler can still close the progress window.
    svc::Ref<svc::IProgressView> progress;
    try {
        auto sb = globalvars::GetSBInfo();
        if (!sb) throw std::runtime_error("申报信息接口不可用。");
        // The declaration lock is asked at each upload, before anything is sent, and a locked
        // month leaves both lists as they were.
        if (sb->SBLock("SB0603", "")) {
            UI()->ShowMessage(svcbase::Format("您本月【%s】数据已经申报，不能修改明细数据。", sb->GetSDYF().c_str()));
            return;
        }
        auto waiting = manager_->NewItems();
        for (int i = 0; i < pending_->GetCount(); ++i)
            if (auto v = pending_->GetPzxx(i); v && v->GetState() == 0) waiting->AddPzxx(v.get());
        const int count = waiting->GetCount();
        if (count == 0) {
            UI()->ShowMessage("请先选择需上传的证件图片。");
            return;
        }
        progress = UI()->GetProgressView();
        progress->Show("", count, "进度");
        int failures = 0;
        std::string details;
        // k counts from 1 for the caption and the progress bar, hence k - 1 as the index.
        for (int k = 1; k <= count; ++k) {
            auto voucher = waiting->GetPzxx(k - 1);
            progress->SetCaption(svcbase::Format("正在上传[%d/%d]", k, count));
            progress->SetPosition(k);
            // The limit holds for the file's bytes: the rounded size text
            // would let a file a few bytes over 1M through.
            if (voucher->GetByteCount() > kPzxxMaxBytes) {
                details += "文件名[" + voucher->GetFileName() + "]：图片大小超过1M\r\n";
                ++failures;
                continue;
            }
            // Only -1 means failure. A failed file is noted and the run goes on, so one bad
            // picture does not hold up the rest.
            if (manager_->UploadFile(item_.get(), voucher.get()) != -1) {
                vouchers_->AddPzxx(voucher.get());
                continue;
            }
            details += "文件名[" + voucher->GetFileName() + "]：" + manager_->GetLastError()->GetErrorMsg() + "\r\n";
            ++failures;
        }
        const int uploaded = count - failures;
        const std::string total = std::to_string(count), ok = std::to_string(uploaded);
        const std::string text =
            failures == 0 ? "本次共选择了[" + total + "]个文件，成功上传[" + ok + "]个。"
                          : "本次共选择了[" + total + "]个文件，成功上传[" + ok + "]个，失败[" + std::to_string(failures) +
                                "]个，失败详情如下：\r\n" + details;
        UI()->ShowResult(text, false, "关闭", "结果");
        // With no success there is nothing to store, and the dialog still closes as accepted. If
        // storing fails, the dialog stays open after the message.
        if (uploaded > 0 && manager_->SaveObjects(vouchers_.get()) == -1) {
            UI()->ShowMessage(manager_->GetLastError()->GetErrorMsg());
            progress->Close();
            RefreshList();
            return;
        }
        progress->Close();
        closing_ = true;
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        if (progress) progress->Close();
        trace.Fail(e.what());
    }
}

int TfrmAddMsPzxx::WaitingCount() const {
    int n = 0;
    for (int i = 0; i < pending_->GetCount(); ++i)
        if (auto v = pending_->GetPzxx(i); v && v->GetState() == 0) ++n;
    return n;
}

void TfrmAddMsPzxx::CloseAsked() {
    if (WaitingCount() > 0 && !Yes(UI()->ShowQuestion("您添加的附件尚未上传，是否继续退出?", svc::kQuestionYesNo)))
        return;
    closing_ = true;
    done(QDialog::Rejected);
}

// Once closing_ is set the base class closes without a question. Otherwise CloseAsked decides, and
// an exception there is logged and leaves the dialog open.
void TfrmAddMsPzxx::reject() {
    if (closing_) {
        viewfw::Tfrm_DKDJCustomDlg::reject();
        return;
    }
    try {
        CloseAsked();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmAddMsPzxx.sbtn_CloseClick]") + e.what());
    }
}

TfrmPzxx::TfrmPzxx(const std::string& path) : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frmPzxx"));
    setWindowTitle(QStringLiteral("图片预览"));
    SetSysTitle(QStringLiteral("图片预览"));
    imgPzxx = new QLabel(pnlDlgClient);
    imgPzxx->setObjectName(QStringLiteral("imgPzxx"));
    imgPzxx->setScaledContents(true);
    QPixmap picture(QString::fromStdString(path));
    if (picture.isNull()) {
        imgPzxx->setText(QStringLiteral("无法显示该图片。"));
        imgPzxx->adjustSize();
    } else {
        // A picture larger than the screen is shown scaled, so that the
        // window and its close button stay on the screen.
        if (auto* screen = QGuiApplication::primaryScreen()) {
            // Room is what the screen leaves after the margins and both bars. With 1920 x 1040
            // available and bars of 90 together it is 1856 x 886, so a 4000 x 3000 picture comes
            // out about 1181 x 886.
            const QSize room = screen->availableGeometry().size() -
                               QSize(64, 64 + pnl_Titile->height() + pnl_bottom->height());
            if (room.isValid() && (picture.width() > room.width() || picture.height() > room.height()))
                picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        imgPzxx->setPixmap(picture);
        imgPzxx->resize(picture.size());
    }
    imgPzxx->move(32, 32);
    // The label must have its final size by now, since the window is measured from it: 64 is the
    // 32-pixel margin on both sides.
    resize(imgPzxx->width() + 64, imgPzxx->height() + pnl_Titile->height() + pnl_bottom->height() + 64);
    RealignBody();
}

int ShowAddMsPzxx(svc::ICqwjrPzxxItems* vouchers, svc::ITaxItem* item) {
    svcbase::MethodTrace trace("ShowAddMsPzxx");
    try {
        TfrmAddMsPzxx dialog(vouchers, item);
        return dialog.ShowModal() == QDialog::Accepted ? 1 : 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return 0;
    }
}

void ShowPzxxImage(const std::string& path) {
    svcbase::MethodTrace trace("ShowPzxxImage");
    try {
        TfrmPzxx viewer(path);
        viewer.ShowModal();
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace sheafview::incomeframes
