// The certificate upload dialog and its entry ShowAddRyPzxx.
#include "subapp/views/sheafview/nsredit/frm_add_ry_pzxx.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdio>
#include <filesystem>

#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"
#include "subapp/views/sheafview/nsredit/pzxx_image.h"

namespace sheafview {

using namespace nsredit;

std::string PzxxSizeText(int64_t bytes) {
    char buf[48];
    std::snprintf(buf, sizeof(buf), "%.2fkb", static_cast<double>(bytes) / 1000.0);
    return buf;
}

TfrmAddRyPzxx::TfrmAddRyPzxx(svc::ICqwjrRyxxItem* record, svc::INsrItem* person)
    : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frmAddRyPzxx"));
    setWindowTitle(QStringLiteral("证件上传"));
    SetSysTitle(QStringLiteral("证件上传"));
    SetClientSize(560, 420);
    RealignBody();
    manager_ = svcbase::GetCqwjrPzxxManager();
    record_ = svc::Ref<svc::ICqwjrRyxxItem>(record);
    person_ = svc::Ref<svc::INsrItem>(person);
    pending_ = manager_->NewPzxxItems();

    Label1 = new QLabel(QStringLiteral("证件上传说明：\r\n1、单个文件大小不超过1M，文件格式为jpg或png\r\n"
                                       "2、身份影像信息包括护照、签证、合同、工作许可证等，要求上传的图片清晰可见"),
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
    const int widths[] = {80, 215, 120, 100};
    for (int c = 0; c < 4; ++c) vstZJSC->setColumnWidth(c, widths[c]);
    vstZJSC->verticalHeader()->hide();
    vstZJSC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstZJSC->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstZJSC->setMouseTracking(true);
    vstZJSC->viewport()->installEventFilter(this);
    btnUpload = new viewfw::TITSSpeedButton(pnl_bottom);
    btnUpload->setObjectName(QStringLiteral("btnUpload"));
    btnUpload->SetCaption(QStringLiteral("开始上传"));
    btnUpload->setGeometry(450, 11, 90, 30);
    btnAdd->OnClick = [this](QObject*) { btnAddClick(); };
    btnUpload->OnClick = [this](QObject*) { btnUploadClick(); };
}

void TfrmAddRyPzxx::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnUploadClick();
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

void TfrmAddRyPzxx::btnAddClick() {
    svcbase::MethodTrace trace("TfrmAddRyPzxx.btnAddClick");
    try {
        std::string path;
        if (!UI()->OpenFileDialog("文件选择", "所有支持的类型（*.jpg;*.png）|*.jpg;*.png", path)) return;
        AddFile(path);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmAddRyPzxx::AddFile(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string name = fs::path(path).filename().string();
    if (pending_->IndexOfFileName(name) >= 0) {
        UI()->ShowMessage(name + " 已添加，请勿重复添加。");
        return;
    }
    if (record_->GetPzxxItems()->IndexOfFileName(name) >= 0) {
        UI()->ShowMessage(name + " 已上传，请勿重复上传。");
        return;
    }
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    if (ec) {
        UI()->ShowMessage("文件不存在。");
        return;
    }
    auto picture = manager_->NewPzxxItem();
    picture->SetFilePath(path);
    picture->SetFileName(name);
    picture->SetByteCount(static_cast<int64_t>(bytes));
    picture->SetFileSize(PzxxSizeText(static_cast<int64_t>(bytes)));
    pending_->AddPzxx(picture.get());
    RefreshZJSCList();
}

void TfrmAddRyPzxx::RefreshZJSCList() {
    vstZJSC->clearContents();
    vstZJSC->setRowCount(pending_->GetCount());
    for (int i = 0; i < pending_->GetCount(); ++i) {
        auto p = pending_->GetPzxx(i);
        vstZJSC->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        vstZJSC->setItem(i, 1, new QTableWidgetItem(Q(p->GetFileName())));
        vstZJSC->setItem(i, 2, new QTableWidgetItem(Q(p->GetFileSize())));
        auto* ops = new QTableWidgetItem(QStringLiteral("查看  删除"));
        QFont f = ops->font();
        f.setUnderline(true);
        ops->setFont(f);
        ops->setForeground(QColor(32, 132, 183));
        vstZJSC->setItem(i, 3, ops);
    }
}

int TfrmAddRyPzxx::LinkAt(int x, int y) {
    if (y <= 4 || y >= 30) return 0;
    if (x > 20 && x < 50) return 1;
    if (x > 50 && x < 80) return 2;
    return 0;
}

bool TfrmAddRyPzxx::eventFilter(QObject* o, QEvent* e) {
    if (o == vstZJSC->viewport() && (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease)) {
        const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
        const QModelIndex at = vstZJSC->indexAt(pos);
        int link = 0;
        QRect cell;
        if (at.isValid() && at.column() == 3) {
            cell = vstZJSC->visualRect(at);
            link = LinkAt(pos.x() - cell.left(), pos.y() - cell.top());
        }
        vstZJSC->viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (e->type() == QEvent::MouseButtonRelease && link)
            vstZJSCClick(at.row(), pos.x() - cell.left(), pos.y() - cell.top());
    }
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

void TfrmAddRyPzxx::vstZJSCClick(int row, int x, int y) {
    svcbase::MethodTrace trace("TfrmAddRyPzxx.vstZJSCClick");
    try {
        auto picture = pending_->GetPzxx(row);
        if (!picture) return;
        switch (LinkAt(x, y)) {
        case 1:
            if (std::filesystem::exists(picture->GetFilePath())) ShowPzxxImage(picture->GetFilePath());
            else UI()->ShowMessage("文件不存在。");
            break;
        case 2: {
            const int reply = UI()->ShowQuestion("确认删除？", svc::kQuestionYesNo);
            if (reply != svc::kAnswerYes && reply != svc::kAnswerOK) return;
            pending_->Delete(row);
            RefreshZJSCList();
            break;
        }
        default: break;
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

void TfrmAddRyPzxx::btnUploadClick() {
    svcbase::MethodTrace trace("TfrmAddRyPzxx.btnUploadClick");
    svc::Ref<svc::IProgressView> progress;
    try {
        const int count = pending_->GetCount();
        if (count == 0) {
            UI()->ShowMessage("请先选择需上传的证件图片。");
            return;
        }
        progress = UI()->GetProgressView();
        progress->Show("", count, "进度");
        int failures = 0, uploaded = 0;
        std::string details;
        for (int i = 0; i < count; ++i) {
            auto picture = pending_->GetPzxx(i);
            progress->SetCaption(svcbase::Format("正在上传[%d/%d]", i + 1, count));
            progress->SetPosition(i + 1);
            // The limit holds for the file's bytes: a rounded size text lets
            // a few bytes over 1M through.
            if (picture->GetByteCount() > kPzxxMaxBytes) {
                details += "文件名[" + picture->GetFileName() + "]：图片大小超过1M\r\n";
                ++failures;
                continue;
            }
            if (manager_->UploadPzxx(person_.get(), picture.get()) != -1) {
                record_->GetPzxxItems()->AddPzxx(picture.get());
                ++uploaded;
                continue;
            }
            details += "文件名[" + picture->GetFileName() + "]：" + manager_->GetLastError()->GetErrorMsg() + "\r\n";
            ++failures;
        }
        const std::string total = std::to_string(count), ok = std::to_string(count - failures);
        const std::string text =
            failures == 0 ? "本次共选择了[" + total + "]个文件，成功上传[" + ok + "]个。"
                          : "本次共选择了[" + total + "]个文件，成功上传[" + ok + "]个，失败[" + std::to_string(failures) +
                                "]个，失败详情如下：\r\n" + details;
        UI()->ShowResult(text, false, "关闭", "结果");
        if (uploaded > 0 && manager_->SaveRyxx(record_.get()) == -1) {
            UI()->ShowMessage(manager_->GetLastError()->GetErrorMsg());
            progress->Close();
            return;
        }
        progress->Close();
        pending_->Clear();
        closing_ = true;
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        if (progress) progress->Close();
        trace.Fail(e.what());
    }
}

void TfrmAddRyPzxx::CloseAsked() {
    if (pending_->GetCount() > 0) {
        const int reply = UI()->ShowQuestion("您添加的附件尚未上传，是否继续退出?", svc::kQuestionYesNo);
        if (reply != svc::kAnswerYes && reply != svc::kAnswerOK) return;
    }
    closing_ = true;
    done(QDialog::Rejected);
}

void TfrmAddRyPzxx::reject() {
    if (closing_) {
        viewfw::Tfrm_DKDJCustomDlg::reject();
        return;
    }
    try {
        CloseAsked();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmAddRyPzxx.sbtn_CloseClick]") + e.what());
    }
}

int ShowAddRyPzxx(svc::ICqwjrRyxxItem* record, svc::INsrItem* person) {
    svcbase::MethodTrace trace("ShowAddRyPzxx");
    TfrmAddRyPzxx* dialog = nullptr;
    try {
        dialog = new TfrmAddRyPzxx(record, person);
        const int result = dialog->ShowModal();
        delete dialog;
        return result;
    } catch (const std::exception& e) {
        delete dialog;
        trace.Fail(e.what());
        return 0;
    }
}

}  // namespace sheafview
