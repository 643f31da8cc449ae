// The bulletin module's list of notices (see bulletin_list.h).
#include "portal/modules/bulletin/bulletin_list.h"

#include <QVBoxLayout>

#include "contracts/values/func_params.h"
#include "portal/kit/kit_skin.h"
#include "portal/kit/plain_text.h"

namespace keelhub {

namespace {

constexpr char kNoticeProcessType[] = "10";
constexpr int kNoticesShown = 50;

}  // namespace

TfrmBulletinList::TfrmBulletinList(std::shared_ptr<basalt::IMessageCenter> center, QWidget* parent)
    : QWidget(parent), center_(std::move(center)) {
    setObjectName("frmBulletinList");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    lstBulletin = new QListWidget(this);
    lstBulletin->setObjectName("lstBulletin");
    lstBulletin->setFont(kit::MakeFont("微软雅黑", 9));
    lstBulletin->setStyleSheet("QListWidget { border: none; } QListWidget::item { padding: 6px; }");
    layout->addWidget(lstBulletin);
    connect(lstBulletin, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OpenRow(lstBulletin->row(item)); });
}

bool TfrmBulletinList::Reload(bool onlyNew, std::string& error) {
    lstBulletin->clear();
    notices_ = {};
    if (!center_) {
        error = "消息中心未提供";
        return false;
    }
    std::string query = portal::SetFuncParamsValue({}, "processType", kNoticeProcessType);
    if (onlyNew) query = portal::SetFuncParamsValue(query, "readState", "0");
    query = portal::SetFuncParamsValue(query, "pageNo", "1");
    query = portal::SetFuncParamsValue(query, "pageSize", std::to_string(kNoticesShown));
    if (center_->QueryMessages(query, notices_) != 0) {
        error = center_->GetLastErrorMsg();
        return false;
    }
    for (const basalt::TMessageInfo& n : notices_.items) {
        auto* item = new QListWidgetItem(QString::fromStdString(n.title + "    " + n.sendTime.substr(0, 10)), lstBulletin);
        QFont f = lstBulletin->font();
        f.setBold(!n.isRead);
        item->setFont(f);
        item->setToolTip(kit::PlainHint(QString::fromStdString(n.title)));
    }
    if (notices_.items.empty()) {
        auto* none = new QListWidgetItem(QString::fromUtf8(onlyNew ? "暂无新的公告" : "暂无公告"), lstBulletin);
        none->setFlags(Qt::NoItemFlags);
    }
    return true;
}

void TfrmBulletinList::OpenRow(int row) {
    if (row < 0 || row >= static_cast<int>(notices_.items.size()) || !center_) return;
    basalt::TMessageInfo& n = notices_.items[static_cast<size_t>(row)];
    std::string params = portal::SetFuncParamsValue({}, "msgID", n.msgID);
    params = portal::SetFuncParamsValue(params, "bizCode", n.bizCode);
    if (center_->OpenMessage(params) != 0) return;
    n.isRead = true;
    if (QListWidgetItem* item = lstBulletin->item(row)) {
        QFont f = item->font();
        f.setBold(false);
        item->setFont(f);
    }
}

bool PutBulletinsOnForm(void* bulletinForm, bool onlyNew, std::string& error) {
    auto* form = static_cast<QWidget*>(bulletinForm);
    QWidget* page = form ? form->findChild<QWidget*>("LumaskinTabSheet1") : nullptr;
    if (!page) {
        error = "公告窗口不完整";
        return false;
    }
    auto* list = page->findChild<TfrmBulletinList*>("frmBulletinList", Qt::FindDirectChildrenOnly);
    if (!list) {
        list = new TfrmBulletinList(basalt::GetMessageCenter(), page);
        auto* layout = page->layout() ? page->layout() : new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
    }
    return list->Reload(onlyNew, error);
}

}  // namespace keelhub
