// The export settings of the per-taxpayer income export.
#include "subapp/views/sheafview/stats/srtj_export_set.h"

#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <exception>

#include "contracts/services/user_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/sheafview/query/query_support.h"

namespace sheafview::stats {

using query::Q;
using query::S;

namespace {

// Lets the user choose and order the columns of the per-taxpayer export and its two sort keys, and
// keeps that choice in the user configuration. Saved text is read into savedColumns_ and the key
// strings, turned into entries_, and from there drawn as the check list and the key boxes. Ticks
// and moves change entries_ first; the widgets are then rebuilt from it, so list row i stands for
// entries_[i]. Saving reads the ticks from entries_ but the keys from the boxes and radio buttons.
// Prepare has to run before the dialog has anything to show.
constexpr char kSection[] = "COLUMN";
// Item 0 of both key boxes, which is why an index above 0 means "a key is chosen" throughout.
constexpr char kPrompt[] = "－请选择－";

// {"所得月份", "所得项目"} becomes "所得月份|所得项目". There is no escaping, so a caption that itself holds "|"
// would be read back as two.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "|" : "") + parts[i];
    return out;
}

}  // namespace

// `list` is emptied before `columns` is read, so the two must be different vectors.
bool LoadExportColumns(std::vector<std::string>& list, const std::vector<std::string>& columns) {
    auto config = globalvars::GetUserConfig();
    std::string text = config->ReadUserValue(kSection, "Export", "");
    // Captions of earlier versions, in this order.
    static const std::pair<const char*, const char*> renames[] = {
        {"|其它免税所得|", "|其它|免税所得|"}, {"|其它|免税所得|", "|其他|免税所得|"},
        {"|基本养老保险|", "|基本养老保险费|"}, {"|基本医疗保险|", "|基本医疗保险费|"},
        {"|失业保险|", "|失业保险费|"},         {"|费用扣除标准|", "|减除费用|"},
        {"|准允扣除的捐赠额|", "|准予扣除的捐赠额|"}, {"实际应纳税额", "应补（退）税额"},
        {"|其他|", "|"},                        {"|其它|", "|"}};
    // Each pair works on the result of the one before. "|其它免税所得|" becomes "|其它|免税所得|", then
    // "|其他|免税所得|", and the late "|其他|" pair leaves "|免税所得|". The bars in a pattern restrict it to
    // a whole caption standing between two others.
    for (const auto& [from, to] : renames) text = winsys::ReplaceAll(text, from, to);
    list.clear();
    auto add = [&list](const std::string& part) {
        const std::string t = winsys::Trim(part);
        // Renaming can produce a caption that is already in the list, so repeats are dropped here;
        // the first position wins.
        if (!t.empty() && std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
    };
    if (!text.empty()) {
        for (const std::string& part : winsys::Split(text, '|', true)) add(part);
        return true;
    }
    for (const std::string& c : columns) add(c);
    if (list.empty()) list = {"所得月份", "所得项目"};
    // Once written back, the defaults are what the next call reads, and `columns` no longer
    // decides the result.
    config->WriteUserValue(kSection, "Export", Joined(list));
    return true;
}

// Cuts at the first "|": "所得月份|desc" gives "所得月份" and "desc". "A|B|asc" gives the order "B|asc",
// which is refused, and both outputs are emptied.
bool SplitSortKey(const std::string& text, std::string& caption, std::string& order) {
    const size_t bar = text.find('|');
    if (bar == std::string::npos) return false;
    caption = text.substr(0, bar);
    order = text.substr(bar + 1);
    if (order == "asc" || order == "desc") return true;
    caption.clear();
    order.clear();
    return false;
}

bool LoadExportKeys(std::string& mainCaption, std::string& mainOrder, std::string& petitCaption,
                    std::string& petitOrder) {
    auto config = globalvars::GetUserConfig();
    // Emptied up front because SplitSortKey leaves its outputs untouched when the text has no "|";
    // otherwise a previous load's key would survive.
    mainCaption.clear();
    mainOrder.clear();
    const std::string mainKey = winsys::Trim(config->ReadUserValue(kSection, "MainKey", ""));
    if (!mainKey.empty()) SplitSortKey(mainKey, mainCaption, mainOrder);
    petitCaption.clear();
    petitOrder.clear();
    const std::string petitKey = winsys::Trim(config->ReadUserValue(kSection, "PetitKey", ""));
    if (!petitKey.empty()) SplitSortKey(petitKey, petitCaption, petitOrder);
    return true;
}

TfrmSRTJExportSet::TfrmSRTJExportSet() : viewfw::Tfrm_DKDJCustomDlg(nullptr) {
    setObjectName(QStringLiteral("frmSRTJExportSet"));
    setWindowTitle(QStringLiteral("设置"));
    SetSysTitle(QStringLiteral("导出前设置"));
    SetClientSize(560, 500);
    RealignBody();
    QWidget* client = pnlDlgClient;
    auto text = [client](const char* t, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(t), client);
        l->setGeometry(x, y, w, 24);
        l->setWordWrap(true);
        return l;
    };
    text("收入纳税明细将被导出成每人一个文件，放置在目录。您可预先设定导出的数据格式。", 20, 10, 520)->resize(520, 40);
    text("①请勾选下表中哪些列需要导出，移动▲▼可排定列的顺序", 20, 52, 520);
    vstColums = new QListWidget(client);
    vstColums->setObjectName(QStringLiteral("vstColums"));
    vstColums->setGeometry(20, 80, 440, 230);
    tbtnUp = new viewfw::TITSSpeedButton(client);
    tbtnUp->setObjectName(QStringLiteral("tbtnUp"));
    tbtnUp->SetCaption(QStringLiteral("▲"));
    tbtnUp->setGeometry(470, 140, 60, 30);
    tbtnUp->OnClick = [this](QObject*) { MoveUp(); };
    tbtnDown = new viewfw::TITSSpeedButton(client);
    tbtnDown->setObjectName(QStringLiteral("tbtnDown"));
    tbtnDown->SetCaption(QStringLiteral("▼"));
    tbtnDown->setGeometry(470, 180, 60, 30);
    tbtnDown->OnClick = [this](QObject*) { MoveDown(); };
    text("②请定义每个工作表内的记录顺序", 20, 318, 520);
    text("主要关键字", 20, 350, 80);
    cbxZykey = new QComboBox(client);
    cbxZykey->setObjectName(QStringLiteral("cbxZykey"));
    cbxZykey->setGeometry(104, 348, 200, 28);
    rdbZyAsc = new QRadioButton(QStringLiteral("升序"), client);
    rdbZyAsc->setObjectName(QStringLiteral("rdbZyAsc"));
    rdbZyAsc->setGeometry(320, 350, 70, 24);
    rdbZydesc = new QRadioButton(QStringLiteral("降序"), client);
    rdbZydesc->setObjectName(QStringLiteral("rdbZydesc"));
    rdbZydesc->setGeometry(396, 350, 70, 24);
    text("次要关键字", 20, 390, 80);
    cbxCykey = new QComboBox(client);
    cbxCykey->setObjectName(QStringLiteral("cbxCykey"));
    cbxCykey->setGeometry(104, 388, 200, 28);
    rdbCyAsc = new QRadioButton(QStringLiteral("升序"), client);
    rdbCyAsc->setObjectName(QStringLiteral("rdbCyAsc"));
    rdbCyAsc->setGeometry(320, 390, 70, 24);
    rdbCydesc = new QRadioButton(QStringLiteral("降序"), client);
    rdbCydesc->setObjectName(QStringLiteral("rdbCydesc"));
    rdbCydesc->setGeometry(396, 390, 70, 24);
    // Each key's pair of directions is its own group.
    for (QRadioButton* r : {rdbZyAsc, rdbZydesc}) r->setAutoExclusive(false);
    // All four buttons share one parent, so Qt's automatic exclusivity would treat them as a
    // single group. It would also refuse to uncheck the checked button, which MainKeyChanged and
    // PetitKeyChanged rely on.
    for (QRadioButton* r : {rdbCyAsc, rdbCydesc}) r->setAutoExclusive(false);
    // With exclusivity off, clicking a checked button would toggle it off, so the handler sets it
    // again and clears its partner by hand. clicked comes from a user's click and not from
    // setChecked, so the handlers do not set each other off.
    connect(rdbZyAsc, &QRadioButton::clicked, this, [this] { rdbZyAsc->setChecked(true), rdbZydesc->setChecked(false); });
    connect(rdbZydesc, &QRadioButton::clicked, this, [this] { rdbZydesc->setChecked(true), rdbZyAsc->setChecked(false); });
    connect(rdbCyAsc, &QRadioButton::clicked, this, [this] { rdbCyAsc->setChecked(true), rdbCydesc->setChecked(false); });
    connect(rdbCydesc, &QRadioButton::clicked, this, [this] { rdbCydesc->setChecked(true), rdbCyAsc->setChecked(false); });
    auto button = [client](const char* name, const char* caption, int x, int w) {
        auto* b = new viewfw::TITSSpeedButton(client);
        b->setObjectName(QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf8(caption));
        b->setGeometry(x, 440, w, 32);
        return b;
    };
    btnSearch = button("btnSearch", "保存设定", 130, 100);
    btn1 = button("btn1", "保存设定,开始导出", 240, 160);
    btn2 = button("btn2", "返回", 410, 100);
    btn2->SetButtonKind(viewfw::mbkCancel);
    btnSearch->OnClick = [this](QObject*) {
        if (SaveSettings()) query::QueryUI()->ShowMessage("设置保存成功！");
    };
    btn1->OnClick = [this](QObject*) {
        if (SaveSettings()) {
            // Set before the dialog closes, because Execute reads it as soon as ShowModal returns.
            startExport_ = true;
            accept();
        } else {
            query::QueryUI()->ShowMessage("设置保存失败！");
        }
    };
    btn2->OnClick = [this](QObject*) { reject(); };
    connect(vstColums, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // RefreshList sets flags and check states, which also raises itemChanged. Without this
        // guard, filling rows 0 and 1 would go through SetTicked back into RefreshList.
        if (filling_) return;
        SetTicked(vstColums->row(item), item->checkState() == Qt::Checked);
    });
    // activated reports a user's choice and not setCurrentIndex, so code that changes a box itself
    // has to call MainKeyChanged or PetitKeyChanged, or set the buttons directly.
    connect(cbxZykey, qOverload<int>(&QComboBox::activated), this, [this](int) { MainKeyChanged(); });
    connect(cbxCykey, qOverload<int>(&QComboBox::activated), this, [this](int) { PetitKeyChanged(); });
}

// The order matters: BuildColumnList and FillKeyBoxes both need savedColumns_, and RefreshList
// draws what BuildColumnList made. An exception on the way is logged and turned into false.
bool TfrmSRTJExportSet::Prepare(const std::vector<std::string>& columns) {
    try {
        columns_ = columns;
        startExport_ = false;
        if (!LoadExportColumns(savedColumns_, columns_)) return false;
        if (!LoadExportKeys(mainCaption_, mainOrder_, petitCaption_, petitOrder_)) return false;
        BuildColumnList();
        FillKeyBoxes();
        RefreshList();
        return true;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSRTJExportSet.Execute]") + e.what());
        return false;
    }
}

// The result says whether the dialog could be shown, not how it was left: going back with "返回"
// still gives true, with startExport false.
bool TfrmSRTJExportSet::Execute(const std::vector<std::string>& columns, bool& startExport) {
    startExport = false;
    if (!Prepare(columns)) return false;
    vstColums->setFocus(Qt::OtherFocusReason);
    ShowModal();
    startExport = startExport_;
    return true;
}

// Saved captions come first, ticked and in their saved order; the caller's remaining ones follow
// unticked. Saved A, C with the caller's A, B, C, D gives A and C ticked, then B and D unticked.
void TfrmSRTJExportSet::BuildColumnList() {
    entries_.clear();
    for (const std::string& c : savedColumns_) entries_.push_back({c, true});
    for (const std::string& c : columns_) {
        const std::string t = winsys::Trim(c);
        if (t.empty() || std::find(savedColumns_.begin(), savedColumns_.end(), t) != savedColumns_.end()) continue;
        entries_.push_back({t, false});
    }
}

void TfrmSRTJExportSet::RefreshList() {
    filling_ = true;
    // clear() drops the current row, so it is remembered here and restored if that row still
    // exists.
    const int focused = vstColums->currentRow();
    vstColums->clear();
    for (const TColumnInfo& e : entries_) {
        auto* item = new QListWidgetItem(Q(e.Caption), vstColums);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(e.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    if (focused >= 0 && focused < vstColums->count()) vstColums->setCurrentRow(focused);
    filling_ = false;
}

void TfrmSRTJExportSet::SetTicked(int index, bool ticked) {
    if (index < 0 || index >= int(entries_.size())) return;
    // The month and the income item are always exported.
    entries_[size_t(index)].Ticked = index < 2 ? true : ticked;
    // The row on screen already shows the user's cleared box, so it is redrawn from entries_,
    // where the tick was kept.
    if (index < 2) RefreshList();
    RebuildKeyBoxes();
}

void TfrmSRTJExportSet::Focus(int index) { vstColums->setCurrentRow(index); }

void TfrmSRTJExportSet::MoveUp() {
    const int at = vstColums->currentRow();
    // Rows 0 and 1 are fixed by position, since SetTicked forces their ticks by index. The lowest
    // swap allowed is row 3 with row 2, so neither can be displaced.
    if (at < 3 || at >= int(entries_.size())) return;
    // Each entry keeps its own tick as it moves.
    std::swap(entries_[size_t(at)], entries_[size_t(at - 1)]);
    RefreshList();
    // RefreshList put the selection back on the old row; this makes it follow the moved entry, so
    // repeated clicks carry the same entry further.
    vstColums->setCurrentRow(at - 1);
    RebuildKeyBoxes();
}

void TfrmSRTJExportSet::MoveDown() {
    const int at = vstColums->currentRow();
    // With five entries, row 3 can swap with row 4, while row 4 has nothing below it and stays.
    if (at < 3 || at + 1 >= int(entries_.size())) return;
    std::swap(entries_[size_t(at)], entries_[size_t(at + 1)]);
    RefreshList();
    vstColums->setCurrentRow(at + 1);
    RebuildKeyBoxes();
}

// Applies the loaded keys to the boxes. With saved columns "所得月份", "所得项目" and the key "所得项目|desc",
// the caption is found at index 2 and the descending button is checked. A key whose caption is not
// among the saved columns falls back to the prompt with both directions disabled.
void TfrmSRTJExportSet::FillKeyBoxes() {
    for (QComboBox* box : {cbxZykey, cbxCykey}) {
        box->clear();
        box->addItem(Q(kPrompt));
        for (const std::string& c : savedColumns_) box->addItem(Q(c));
    }
    auto place = [this](QComboBox* box, QRadioButton* asc, QRadioButton* desc, const std::string& caption,
                        const std::string& order) {
        const int at = caption.empty() ? -1 : box->findText(Q(caption));
        const bool ok = at > 0 && (order == "asc" || order == "desc");
        box->setCurrentIndex(ok ? at : 0);
        asc->setEnabled(ok);
        desc->setEnabled(ok);
        asc->setChecked(ok && order == "asc");
        desc->setChecked(ok && order == "desc");
        return ok;
    };
    const bool main = place(cbxZykey, rdbZyAsc, rdbZydesc, mainCaption_, mainOrder_);
    const bool petit = place(cbxCykey, rdbCyAsc, rdbCydesc, petitCaption_, petitOrder_);
    // A secondary key that was loaded keeps its box usable even when no main key was found.
    cbxCykey->setEnabled(main || petit);
}

void TfrmSRTJExportSet::RebuildKeyBoxes() {
    for (QComboBox* box : {cbxZykey, cbxCykey}) {
        // Kept by text, because ticking or moving a column shifts the indexes.
        const QString kept = box->currentText();
        box->clear();
        box->addItem(Q(kPrompt));
        for (const TColumnInfo& e : entries_)
            if (e.Ticked) box->addItem(Q(e.Caption));
        const int at = box->findText(kept);
        box->setCurrentIndex(at < 0 ? 0 : at);
    }
    // A key whose column was just unticked has dropped to the prompt, and setCurrentIndex raised
    // no activated. Resetting the main key clears the secondary one too, so this check runs first.
    if (cbxZykey->currentIndex() == 0) MainKeyChanged();
    if (cbxCykey->currentIndex() == 0) PetitKeyChanged();
}

void TfrmSRTJExportSet::MainKeyChanged() {
    const bool chosen = cbxZykey->currentIndex() > 0;
    rdbZyAsc->setEnabled(chosen);
    rdbZydesc->setEnabled(chosen);
    if (chosen) {
        // Ascending is the default; a descending choice survives a change of caption.
        if (!rdbZydesc->isChecked()) rdbZyAsc->setChecked(true);
        cbxCykey->setEnabled(true);
        return;
    }
    // Without a main key there is no secondary one, so both pairs of directions are cleared, and
    // the secondary box goes back to the prompt and is locked.
    for (QRadioButton* r : {rdbZyAsc, rdbZydesc, rdbCyAsc, rdbCydesc}) {
        r->setChecked(false);
        r->setEnabled(false);
    }
    cbxCykey->setCurrentIndex(0);
    cbxCykey->setEnabled(false);
}

void TfrmSRTJExportSet::PetitKeyChanged() {
    const bool chosen = cbxCykey->currentIndex() > 0;
    rdbCyAsc->setEnabled(chosen);
    rdbCydesc->setEnabled(chosen);
    if (chosen) {
        if (!rdbCydesc->isChecked()) rdbCyAsc->setChecked(true);
    } else {
        rdbCyAsc->setChecked(false);
        rdbCydesc->setChecked(false);
    }
}

bool TfrmSRTJExportSet::SaveSettings() {
    // The first test is needed because two boxes left on the prompt also have equal texts, and
    // that is allowed.
    if (cbxZykey->currentIndex() > 0 && cbxZykey->currentText() == cbxCykey->currentText()) {
        query::QueryUI()->ShowMessage("主要关键字和次要关键字不能相同，请重新指定！");
        return false;
    }
    std::vector<std::string> ticked;
    // Walking entries_ keeps the order on screen, which becomes the saved column order.
    for (const TColumnInfo& e : entries_)
        if (e.Ticked) ticked.push_back(e.Caption);
    try {
        globalvars::GetUserConfig()->WriteUserValue(kSection, "Export", Joined(ticked));
        savedColumns_ = ticked;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_ExportSetting.SaveExprotSetting]") + e.what());
    }
    if (!SaveKeySetting()) {
        query::QueryUI()->ShowMessage("保存关键字设置失败");
        return false;
    }
    return true;
}

bool TfrmSRTJExportSet::SaveKeySetting() {
    svcbase::MethodTrace trace("TfrmSRTJExportSet.SaveKeySetting");
    try {
        auto key = [](QComboBox* box, QRadioButton* asc, QRadioButton* desc) {
            // An empty string is stored for "no key", and LoadExportKeys reads it back as none. A
            // chosen key becomes, for example, "所得月份|asc".
            if (box->currentIndex() <= 0 || !asc->isEnabled() || !desc->isEnabled()) return std::string();
            return S(box->currentText()) + (asc->isChecked() ? "|asc" : "|desc");
        };
        auto config = globalvars::GetUserConfig();
        // The second key is not written if the first write fails. The throw takes a refused write
        // down the same path as an exception from the configuration: traced, then false.
        if (!config->WriteUserValue(kSection, "MainKey", key(cbxZykey, rdbZyAsc, rdbZydesc)) ||
            !config->WriteUserValue(kSection, "PetitKey", key(cbxCykey, rdbCyAsc, rdbCydesc)))
            throw std::runtime_error("用户配置文件写入失败。");
        return true;
    } catch (const std::exception& e) {
        trace.Fail(std::string("[TfrmSRTJExportSet.SaveKeySetting]") + e.what());
        return false;
    }
}

void TfrmSRTJExportSet::keyPressEvent(QKeyEvent* e) {
    // Return saves and starts the export, the dialog's main action.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btn1->Click();
        // Stops here so that the base dialog does not handle the same key press as well.
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

}  // namespace sheafview::stats
