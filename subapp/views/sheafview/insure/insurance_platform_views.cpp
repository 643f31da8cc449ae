// The insurance platform health and pension views and their Show exports.
#include "subapp/views/sheafview/insure/insurance_platform_views.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/insure/insurance_support.h"
#include "subapp/views/sheafview/jmxx/jmxx_support.h"
#include "subapp/views/sheafview/show_routine.h"

namespace sheafview::insure {

namespace {

// Used both for the picture's fixed size and in LayoutTabNote's arithmetic, so the gap before the
// note follows any change here.
constexpr int kNotePicture = 16;   // the side of the tab note's picture

// Guarded pointers: Qt nulls them when the view is destroyed, so the accessors at the end of the
// file never hand out a dangling view. A later Show overwrites the pointer, leaving an earlier
// view that is still open untracked.
QPointer<TfrmZBXSYJKBX> g_zbxHealth;
QPointer<TfrmZBXSYYLBX> g_zbxPension;

std::string ZbxTrimmed(const viewfw::TITSEdit* e) { return winsys::Trim(e->text().toStdString()); }

// The two platform managers answer in the same shapes over their own
// policy types: one set of steps serves both views.
template <class TItem, class TManager>
auto ZbxListOf(TManager* manager, const std::vector<svc::IBusinessObject*>& rows) {
    // Rows are cast one by one, and a null row or one of another policy type is skipped without an
    // error. The list keeps the order of the rows but can be shorter than them.
    auto list = manager->NewItems();
    for (svc::IBusinessObject* row : rows)
        if (auto* p = dynamic_cast<TItem*>(row)) list->AddPolicy(p);
    return list;
}

// Appends to rows and never clears them, so the caller decides what they start with. On failure
// nothing has been appended. A successful call that leaves the list null counts as an empty
// result, not as an error.
template <class TManager, class TCondition>
int ZbxLoad(TManager* manager, TCondition* condition, std::vector<svc::Ref<svc::IBusinessObject>>& rows,
            std::string& error) {
    // Takes its type from NewItems(), so the template need not name either manager's list type.
    // The reference starts empty and LoadObjects fills it.
    decltype(manager->NewItems()) items;
    if (manager->LoadObjects(items, condition, HostProgress()) != 0) {
        error = manager->GetLastError()->GetErrorMsg();
        return -1;
    }
    // The null test sits in the loop condition, so a null list ends the loop at once. Null entries
    // are passed over, which means rows can grow by less than GetCount().
    for (int i = 0; items && i < items->GetCount(); ++i)
        if (auto p = items->GetPolicy(i)) rows.emplace_back(p.get());
    return 0;
}

// A manager's call and the text of its last error (the deduction's report
// on success); the call's result, -1 for any failure.
template <class TManager, class TCall>
int ZbxRun(TManager* manager, std::string& text, TCall call) {
    // The call has to run before the error text is read, otherwise the text would belong to an
    // earlier operation. The text is overwritten on success too.
    const int result = call();
    text = manager->GetLastError()->GetErrorMsg();
    // Flattens the manager's codes to the two values the base view expects: 0 stays 0, while 5 or
    // -3 both become -1.
    return result == 0 ? 0 : -1;
}

viewfw::TITSEdit* ZbxEdit(const char* name, int maxLength) {
    auto* e = new viewfw::TITSEdit();
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

}  // namespace

// ---- health ----------------------------------------------------------------------

TfrmZBXSYJKBX::TfrmZBXSYJKBX(QWidget* owner) : TZbxInsuranceBase(owner) {
    // The order of the steps matters: the edit must exist before ClearConditions() touches it, and
    // manager_ must be set before anything asks for DKZTName(), which uses it unchecked.
    setObjectName(QStringLiteral("frmZBXSYJKBX"));
    setWindowTitle(QStringLiteral("中保信商业健康保险"));
    lblBBInfo->setText(QStringLiteral("商业健康保险扣除"));
    edtSYSBM = ZbxEdit("edtSYSBM", 18);
    AddSearchEdit(edtSYSBM, "lblSYSBM3", "税优识别码：");
    manager_ = svcbase::GetZBXSYJKBXManager();
    // Called from this constructor because virtual calls made here reach this class's overrides,
    // such as Columns(). During the base constructor they would still be pure.
    InitGrid();
    ClearConditions();
}

TfrmZBXSYJKBX::~TfrmZBXSYJKBX() = default;

// The position in this list is tied to the case numbers in CellText(), which count from 1: "GH" is
// column 1 and "SJXGSJ" column 13. Inserting or moving an entry means renumbering the cases there.
// The two flags are frozen and amount, so the first three columns are the frozen ones.
std::vector<TZbxInsuranceBase::TColumnDef> TfrmZBXSYJKBX::Columns() const {
    return {{"工号", "GH", 80, true, false},          {"姓名", "XM", 100, true, false},
            {"国籍", "GJ", 100, true, false},          {"证照类型", "ZZLX", 130, false, false},
            {"证照号码", "ZZHM", 145, false, false},   {"税优识别码", "SYSBM", 145, false, false},
            {"年度保费", "NDBF", 103, false, true},    {"年度可抵扣保费", "NDKDKBF", 103, false, true},
            {"月度保费", "YDBF", 100, false, true},    {"月度可抵扣保费", "YDKDKBF", 100, false, true},
            {"保单生效日期", "BDSXRQ", 100, false, false}, {"抵扣状态", "DKZT", 100, false, false},
            {"更新时间", "SJXGSJ", 100, false, false}};
}

// Empties the edits only. condition_ keeps the values of the last search until LoadRows() writes
// it again.
void TfrmZBXSYJKBX::ClearConditions() {
    edtXM->clear();
    edtSYSBM->clear();
}

int TfrmZBXSYJKBX::LoadRows(std::vector<svc::Ref<svc::IBusinessObject>>& rows, std::string& error) {
    // Created on the first load and reused afterwards. Every field is therefore set on each load,
    // blanks included, or a value from the previous search would go on filtering.
    if (!condition_) condition_ = manager_->NewQueryCondition();
    condition_->SetXM(ZbxTrimmed(edtXM));
    // Fixed for this view and not taken from the search panel; the pension view sets no such
    // field.
    condition_->SetBDZT("00");
    condition_->SetSYSBM(ZbxTrimmed(edtSYSBM));
    return ZbxLoad(manager_.get(), condition_.get(), rows, error);
}

// A null list is treated as a failure even when the call returned 0, because the count is read
// from it. A return of 0 means success with no policies. The list is dropped on return, so showing
// the new policies takes a separate load.
int TfrmZBXSYJKBX::DownloadPolicies(std::string& error) {
    svc::Ref<svc::IZBXSYJKBXItems> items;
    if (manager_->DownLoadSYJKBXXX(items, HostProgress()) != 0 || !items) {
        error = manager_->GetLastError()->GetErrorMsg();
        return -1;
    }
    return items->GetCount();
}

svc::Ref<svc::IZBXSYJKBXItems> TfrmZBXSYJKBX::ListOf(const std::vector<svc::IBusinessObject*>& rows) {
    return ZbxListOf<svc::IZBXSYJKBXItem>(manager_.get(), rows);
}

int TfrmZBXSYJKBX::Deduct(const std::vector<svc::IBusinessObject*>& rows, const std::string& sdxm,
                          std::string& report) {
    // The list made by ListOf() is a temporary that lives until the end of the full expression, so
    // the raw pointer from get() stays valid for the whole ImportToDKDJ call. Export and Print
    // rely on the same rule.
    return ZbxRun(manager_.get(), report,
                  [&] { return manager_->ImportToDKDJ(ListOf(rows).get(), sdxm, HostProgress()); });
}

int TfrmZBXSYJKBX::Export(const std::vector<svc::IBusinessObject*>& rows, const std::string& file,
                          std::string& error) {
    return ZbxRun(manager_.get(), error, [&] { return manager_->ExportObjects(ListOf(rows).get(), file, nullptr); });
}

int TfrmZBXSYJKBX::Print(const std::vector<svc::IBusinessObject*>& rows, std::string& error) {
    return ZbxRun(manager_.get(), error, [&] { return manager_->PrintObjects(ListOf(rows).get()); });
}

std::string TfrmZBXSYJKBX::CellText(svc::IBusinessObject* row, int column) {
    // A null row or a row of another type yields a blank cell.
    auto* p = dynamic_cast<svc::IZBXSYJKBXItem*>(row);
    if (!p) return {};
    switch (column) {
        case 1: return p->GetGH();
        case 2: return p->GetXM();
        case 3: return CountryName(p->GetGJ());
        case 4: return DocumentTypeName(p->GetZZLX());
        case 5: return p->GetZZHM();
        case 6: return p->GetSYSBM();
        case 7: return p->GetNDBF().ToString(2);
        case 8: return p->GetNDKDKBF().ToString(2);
        case 9: return p->GetYDBF().ToString(2);
        case 10: return p->GetYDKDKBF().ToString(2);
        case 11: return p->GetBDSXRQ();
        case 12: return DKZTName(p->GetDKZT());
        case 13: return p->GetSJXGSJ();
        // Column 0 and anything above 13 has no text from here.
        default: return {};
    }
}

// ---- pension ---------------------------------------------------------------------

TfrmZBXSYYLBX::TfrmZBXSYYLBX(QWidget* owner) : TZbxInsuranceBase(owner) {
    setObjectName(QStringLiteral("frmZBXSYYLBX"));
    setWindowTitle(QStringLiteral("中保信税延养老保险"));
    lblBBInfo->setText(QStringLiteral("税延养老保险扣除"));
    btnDownload->SetCaption(QStringLiteral("下载凭证信息"));
    edtSYYLZHBH = ZbxEdit("edtSYYLZHBH", 18);
    AddSearchEdit(edtSYYLZHBH, "lblSYSBM3", "税延养老账户编号：");
    edtBSJYM = ZbxEdit("edtBSJYM", 18);
    AddSearchEdit(edtBSJYM, "Label1", "报税校验码：");
    // Made a child of the bar that holds btnUnDone, so LayoutTabNote() can place it from that
    // button's coordinates without converting them.
    Label2 = NewLabel(btnUnDone->parentWidget(), "Label2",
                      "“月度平均保费”仅出现于年度凭证下每月抵扣参考，默认为年度保费/（交费止期-交费起期+1），"
                      "如需调整，可在自动扣除后进入税延养老保险附表页面自行修改“月度保费”。");
    Label2->setStyleSheet(QStringLiteral("color: #808080;"));
    // Must be set before LayoutTabNote() runs: heightForWidth() gives a usable height only for a
    // wrapping label.
    Label2->setWordWrap(true);
    // The note's picture stands before its first line.
    Image1 = new QLabel(Label2->parentWidget());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kNotePicture, kNotePicture);
    const QPixmap tip(QString::fromStdString(winsys::ToNativePath(viewfw::ImagesPath() + "Insure/imgTip.png")));
    // If the picture cannot be loaded the label stays blank but keeps its size, and the note does
    // not shift.
    if (!tip.isNull()) Image1->setPixmap(tip);
    // Installed once the note and its picture both exist, since the filter leads to
    // LayoutTabNote(), which moves both. The filter sees later resizes only, hence the direct call
    // that follows.
    Label2->parentWidget()->installEventFilter(this);
    LayoutTabNote();
    manager_ = svcbase::GetZBXSYYLBXManager();
    InitGrid();
    ClearConditions();
}

TfrmZBXSYYLBX::~TfrmZBXSYYLBX() = default;

// Reacts to changes of width only. LayoutTabNote() changes the bar's height itself, and that
// resize comes back through here with an equal width, so it does not start another layout. The
// event is always passed on to the base.
bool TfrmZBXSYYLBX::eventFilter(QObject* o, QEvent* e) {
    if (Label2 && o == Label2->parentWidget() && e->type() == QEvent::Resize &&
        static_cast<QResizeEvent*>(e)->size().width() != static_cast<QResizeEvent*>(e)->oldSize().width())
        LayoutTabNote();
    return TZbxInsuranceBase::eventFilter(o, e);
}

// With btnUnDone at x 200 and 80 wide, the picture goes to 296 and the note to 316. A bar 900 wide
// leaves the note 572. A bar 400 wide would leave 72, so the minimum of 120 applies and the note
// runs past the bar's right edge.
void TfrmZBXSYYLBX::LayoutTabNote() {
    QWidget* bar = Label2->parentWidget();
    const int pictureLeft = btnUnDone->x() + btnUnDone->width() + 16;
    const int left = pictureLeft + kNotePicture + 4;
    const int width = std::max(bar->width() - left - 12, 120);
    const int height = std::max(28, Label2->heightForWidth(width));
    Label2->setGeometry(left, 4, width, height);
    // Level with the note's first line (a single line sits in the middle of
    // its 28 pixels).
    const int firstLine = height > 28 ? Label2->fontMetrics().height() : 28;
    // A single line gives (28 - 16) / 2 = 6, so the picture sits at y 10. In a wrapped note with
    // an 18 pixel font height it sits at y 5. A font lower than the picture would give a negative
    // offset, which is held at 0.
    Image1->move(pictureLeft, 4 + std::max(0, (firstLine - kNotePicture) / 2));
    // Leaves 4 pixels above and below the note. The minimum of 36 equals a single line's 28 plus
    // 8, and the bar shrinks back to it when a wider window needs fewer lines.
    const int barHeight = std::max(36, height + 8);
    if (bar->height() != barHeight) {
        bar->resize(bar->width(), barHeight);
        // The panels aligned under it move with it.
        if (bar->parentWidget()) QCoreApplication::postEvent(bar->parentWidget(), new QEvent(QEvent::LayoutRequest));
    }
}

// Numbered from 1 in CellText(), as in the health view, but the premiums stand in another order:
// monthly is 8 and annual 9 here, against annual 7 and monthly 9 there. Cases cannot be copied
// across unchanged.
std::vector<TZbxInsuranceBase::TColumnDef> TfrmZBXSYYLBX::Columns() const {
    return {{"工号", "GH", 100, true, false},           {"姓名", "XM", 100, true, false},
            {"国籍", "GJ", 100, true, false},           {"证照类型", "ZZLX", 130, false, false},
            {"证照号码", "ZZHM", 145, false, false},    {"税延养老账户编号", "SYYLZHBH", 145, false, false},
            {"报税校验码", "BSJYM", 100, false, false}, {"月度保费", "YDBF", 100, false, true},
            {"年度保费", "NDBF", 100, false, true},     {"月度平均保费", "YDPJBF", 100, false, true},
            {"交费起期", "JFQQ", 100, false, false},    {"交费止期", "JFQZ", 100, false, false},
            {"申报扣除月份", "SBKCYF", 100, false, false}, {"抵扣状态", "DKZT", 100, false, false},
            {"更新时间", "SJXGSJ", 100, false, false}};
}

void TfrmZBXSYYLBX::ClearConditions() {
    edtXM->clear();
    edtSYYLZHBH->clear();
    edtBSJYM->clear();
}

int TfrmZBXSYYLBX::LoadRows(std::vector<svc::Ref<svc::IBusinessObject>>& rows, std::string& error) {
    // Kept between searches like the health view's condition, so all three edits are written into
    // it each time, empty ones too.
    if (!condition_) condition_ = manager_->NewQueryCondition();
    condition_->SetXM(ZbxTrimmed(edtXM));
    condition_->SetSYYLZHBH(ZbxTrimmed(edtSYYLZHBH));
    condition_->SetBSJYM(ZbxTrimmed(edtBSJYM));
    return ZbxLoad(manager_.get(), condition_.get(), rows, error);
}

int TfrmZBXSYYLBX::DownloadPolicies(std::string& error) {
    svc::Ref<svc::IZBXSYYLBXItems> items;
    // The same contract as the health download: a missing list is a failure, and an empty one
    // returns 0.
    if (manager_->DownLoadSYYLBXXX(items, HostProgress()) != 0 || !items) {
        error = manager_->GetLastError()->GetErrorMsg();
        return -1;
    }
    return items->GetCount();
}

svc::Ref<svc::IZBXSYYLBXItems> TfrmZBXSYYLBX::ListOf(const std::vector<svc::IBusinessObject*>& rows) {
    return ZbxListOf<svc::IZBXSYYLBXItem>(manager_.get(), rows);
}

int TfrmZBXSYYLBX::Deduct(const std::vector<svc::IBusinessObject*>& rows, const std::string& sdxm,
                          std::string& report) {
    return ZbxRun(manager_.get(), report,
                  [&] { return manager_->ImportToDKDJ(ListOf(rows).get(), sdxm, HostProgress()); });
}

int TfrmZBXSYYLBX::Export(const std::vector<svc::IBusinessObject*>& rows, const std::string& file,
                          std::string& error) {
    return ZbxRun(manager_.get(), error, [&] { return manager_->ExportObjects(ListOf(rows).get(), file, nullptr); });
}

int TfrmZBXSYYLBX::Print(const std::vector<svc::IBusinessObject*>& rows, std::string& error) {
    // This manager's PrintObjects takes a second argument that the health one lacks. Passing the
    // call as a lambda lets ZbxRun serve both.
    return ZbxRun(manager_.get(), error, [&] { return manager_->PrintObjects(ListOf(rows).get(), nullptr); });
}

std::string TfrmZBXSYYLBX::CellText(svc::IBusinessObject* row, int column) {
    auto* p = dynamic_cast<svc::IZBXSYYLBXItem*>(row);
    if (!p) return {};
    switch (column) {
        case 1: return p->GetGH();
        case 2: return p->GetXM();
        case 3: return CountryName(p->GetGJ());
        case 4: return DocumentTypeName(p->GetZZLX());
        case 5: return p->GetZZHM();
        case 6: return p->GetSYYLZHBH();
        case 7: return p->GetBSJYM();
        case 8: return p->GetYDBF().ToString(2);
        case 9: return p->GetNDBF().ToString(2);
        case 10: return p->GetYDPJBF().ToString(2);
        case 11: return p->GetJFQQ();
        case 12: return p->GetJFQZ();
        case 13: return p->GetSBKCYF();
        case 14: return DKZTName(p->GetDKZT());
        case 15: return p->GetSJXGSJ();
        // Reached by column 0 and by anything above 15.
        default: return {};
    }
}

// ---- the Show exports --------------------------------------------------------------

TfrmZBXSYJKBX* ZbxHealthView() { return g_zbxHealth.data(); }
TfrmZBXSYYLBX* ZbxPensionView() { return g_zbxPension.data(); }

void ShowZBXSYJKBXView(winsys::HWND appHandle, int32_t, char** params) {
    // The factory builds the view without a parent and RunShowRoutine returns the view made, or
    // null, in which case there is no code to rewrite. FuncCode is changed only after the routine
    // has returned, so whatever runs inside it still sees the code as it came.
    viewfw::Tfrm_DKDJCustomForm* made = RunShowRoutine("ShowZBXSYJKBX", appHandle, params, [](const TShowContext&) {
        auto* view = new TfrmZBXSYJKBX(nullptr);
        // Recorded inside the factory, so ZbxHealthView() already finds the view while
        // RunShowRoutine is still working.
        g_zbxHealth = view;
        return view;
    });
    // A code that came with the tax-management sub-application's prefix
    // runs under the running sub-application's own.
    if (made) made->FuncCode = jmxx::OwnPrefixedFuncCode(made->FuncCode);
}

void ShowZBXSYYLBXView(winsys::HWND appHandle, int32_t, char** params) {
    // Takes the same path as the health export, with its own routine name and its own tracked
    // pointer, so showing one view does not disturb the other's accessor.
    viewfw::Tfrm_DKDJCustomForm* made = RunShowRoutine("ShowZBXSYYLBX", appHandle, params, [](const TShowContext&) {
        auto* view = new TfrmZBXSYYLBX(nullptr);
        g_zbxPension = view;
        return view;
    });
    // A code that came with the tax-management sub-application's prefix
    // runs under the running sub-application's own.
    if (made) made->FuncCode = jmxx::OwnPrefixedFuncCode(made->FuncCode);
}

}  // namespace sheafview::insure
