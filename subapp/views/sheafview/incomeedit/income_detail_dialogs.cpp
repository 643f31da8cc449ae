// The detail dialogs of the income edit frames: other deductions and the
// tax-free income of a wage row.
#include "subapp/views/sheafview/incomeedit/income_detail_dialogs.h"

#include <QKeyEvent>
#include <array>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "contracts/services/tax_item_wage.h"

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/field_hint.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/incomeedit/frm_sdxm_zcgzxj.h"
#include "subapp/views/sheafview/incomeframes/frm_add_ms_pzxx.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_support.h"

namespace sheafview {

namespace {

using winsys::Currency;

// Inclusive upper bound that TDetailAmounts::Exit applies. It is also the largest two-decimal
// figure that fits the 12 characters DetailEdit allows; a longer run of digits without decimals,
// such as 1000000000, still fits the edit but is refused.
constexpr double kDetailRangeLimit = 999999999.99;
constexpr char kDetailRangeMessage[] = "您输入的数值超出范围，请重新输入！";

// Without a UI service the text is dropped silently. Callers don't depend on it being shown: they
// refuse the input either way.
void DetailMessage(const std::string& text) {
    if (auto ui = viewfw::UIServiceOrNull()) ui->ShowMessage(text);
}

// The amount an edit shows, to four decimals.
Currency EditAmount(viewfw::TITSEdit* e) {
    // Grouping commas and outer blanks are removed before parsing. Empty or unreadable text counts
    // as zero, so sums and checks can call this at any moment while the clerk is still typing.
    auto c = Currency::Parse(e->text().trimmed().remove(QChar(',')).toStdString());
    return c ? *c : Currency();
}

// Shows two decimals. Since amounts are later read back from the text through EditAmount, whatever
// a row holds beyond the second decimal doesn't survive a pass through an edit.
void SetEditAmount(viewfw::TITSEdit* e, Currency c) { e->setText(QString::fromStdString(c.ToString(2))); }

// An edit the clerk emptied counts as 0: the 0 shows selected, so that the
// figure typed next replaces it rather than following it.
void ShowEmptiedAsZero(viewfw::TITSEdit* e, const QString& zero) {
    // setText emits textChanged again, so callers raise their loading flag around this function.
    // The selection has to come after it, because setting the text clears any selection.
    e->setText(zero);
    e->selectAll();
}

// Reads by property name, and text that doesn't parse counts as zero. The row's amounts therefore
// start from the same rule as the edits' amounts in EditAmount.
Currency RowAmount(svc::ITaxItem* row, const char* prop) {
    auto c = Currency::Parse(row->GetPropTextByName(prop));
    return c ? *c : Currency();
}

// Falls back to the bare code when the dictionary service isn't there, so the header still shows
// something.
std::string DetailZZLXName(const std::string& code) {
    auto dict = svcbase::GetZZLXCodeDict();
    return dict ? dict->CodeToName(code) : code;
}

// Common setup of the amount edits, which the parent widget owns. Tab-on-Enter is switched off
// here; the dialogs treat Enter as a save in their own keyPressEvent.
viewfw::TITSEdit* DetailEdit(QWidget* parent, const char* name, int x, int y) {
    auto* e = new viewfw::TITSEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetInputStyle(viewfw::ISNumber);
    e->SetDecimalLength(2);
    // Exactly long enough for 999999999.99: nine digits, the point and two decimals.
    e->setMaxLength(12);
    e->SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetTabOnEnter(false);
    e->setGeometry(x, y, 150, 26);
    return e;
}

// The height matches DetailEdit's 26 so that a caption lines up with its edit at the same y. The
// object name is optional because plain captions aren't looked up; callers that show a value
// left-align the returned label.
QLabel* DetailLabel(QWidget* parent, const QString& text, int x, int y, int w, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, 26);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The header of a detail dialog: job number, name, document type, number.
void DetailHeader(QWidget* parent, svc::ITaxItem* row, int y) {
    // Makes one value label next to its caption; the parent owns it, so no pointer is kept. The
    // header takes two lines, at y and y + 28, and the dialogs start their own rows below that.
    auto value = [parent](const std::string& text, const char* name, int x, int yy) {
        auto* l = new QLabel(QString::fromStdString(text), parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, yy, 170, 26);
    };
    DetailLabel(parent, QStringLiteral("工号："), 10, y, 90);
    value(row->GetGH(), "lblGH", 104, y);
    DetailLabel(parent, QStringLiteral("姓名："), 270, y, 90);
    value(row->GetXM(), "lblXM", 364, y);
    DetailLabel(parent, QStringLiteral("证照类型："), 10, y + 28, 90);
    value(DetailZZLXName(row->GetZZLX()), "lblZZLX", 104, y + 28);
    DetailLabel(parent, QStringLiteral("证照号码："), 270, y + 28, 90);
    value(row->GetZZHM(), "lblZZHM", 364, y + 28);
}

// The "确定" and "关闭" buttons of a detail dialog's bottom bar, right-aligned
// from x; the close button cancels.
void DetailButtons(QDialog* dialog, QWidget* bar, int x, const char* closeName, viewfw::TITSSpeedButton*& save,
                   viewfw::TITSSpeedButton*& close) {
    // Both buttons come back through the reference parameters, and the save button has no handler
    // yet: each dialog sets its own OnClick afterwards.
    save = new viewfw::TITSSpeedButton(bar);
    save->setObjectName(QStringLiteral("btnSave"));
    save->SetCaption(QStringLiteral("确定"));
    save->setGeometry(x, 11, 80, 30);
    close = new viewfw::TITSSpeedButton(bar);
    close->setObjectName(QString::fromLatin1(closeName));
    close->SetCaption(QStringLiteral("关闭"));
    close->SetButtonKind(viewfw::mbkCancel);
    close->setGeometry(x + 90, 11, 80, 30);
    // reject is virtual, so a dialog that overrides it, as Tfrm_income_zcgzxj_msmx does, gets its
    // own closing step from this button too.
    close->OnClick = [dialog](QObject*) { dialog->reject(); };
}

// ---- other deductions ------------------------------------------------------------

struct TQTPart {
    // The row property that holds the part; it is also the key for Edit() and for the hint lookup.
    const char* prop;
    // Object name given to the part's edit.
    const char* name;
    const char* caption;
    int tag;
};
// In tag order: the places the visible rows fill from the first on.
constexpr TQTPart kQTParts[] = {
    {"QTNJ", "edtEdtNJ", "年金：", 11},
    {"QTSYJKBX", "edtEdtSYJKBX", "商业健康保险费：", 12},
    {"QTTXF", "edtEdtTXF", "通讯费：", 13},
    {"QTSYYLBX", "edtEdtSYYLBX", "税延养老保险费：", 14},
    {"QTQTFY", "edtEdtQTFY", "其他扣除：", 15},
};

// Edits the parts on a copy held in the edits' text. The row is read once on construction and
// stays unchanged until ShowQTDetail calls WriteBack after acceptance, so cancelling needs no
// undo.
class Tfrm_income_QTDetail : public viewfw::Tfrm_DKDJCustomDlg {
public:
    Tfrm_income_QTDetail(const std::string& titlePrefix, svc::ITaxItem* row) : row_(row) {
        setObjectName(QStringLiteral("frm_income_QTDetail"));
        setWindowTitle(QStringLiteral("其他收入明细表"));
        SetSysTitle(QString::fromStdString(titlePrefix + "其他收入明细表"));
        SetClientSize(500, 330);
        RealignBody();
        DetailHeader(pnlDlgClient, row, 10);
        for (size_t i = 0; i < std::size(kQTParts); ++i) {
            // Rows are 36 apart: the five edits sit at y 76, 112, 148, 184 and 220, and the total
            // follows at 76 + 5 * 36 = 256. Layout later reuses these positions as slots.
            const int y = 76 + int(i) * 36;
            labels_[i] = DetailLabel(pnlDlgClient, QString::fromUtf8(kQTParts[i].caption), 60, y, 150);
            edits_[i] = DetailEdit(pnlDlgClient, kQTParts[i].name, 214, y);
            // From here on a text change calls ShowSum, which writes to lblQTSum. That label is
            // created only after the loop, so no edit may be given text before then.
            connect(edits_[i], &QLineEdit::textChanged, this, [this] { ShowSum(); });
        }
        DetailLabel(pnlDlgClient, QStringLiteral("合计："), 60, 76 + 5 * 36, 150);
        lblQTSum = new QLabel(pnlDlgClient);
        lblQTSum->setObjectName(QStringLiteral("lblQTSum"));
        lblQTSum->setGeometry(218, 76 + 5 * 36, 150, 26);
        DetailButtons(this, pnl_bottom, 300, "ITSSpeedButton2", btnSave, btnClose);
        btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
        Layout();
        // Has to come last: filling the edits fires textChanged, and the handler needs the total
        // label.
        WriteData();
    }

    void SetEditable(bool editable) {
        for (auto* e : edits_) e->setReadOnly(!editable);
    }
    // Writes the parts and their total back to the row (after OK).
    void WriteBack() {
        // Sums all five edits, hidden ones included. A part that Layout hides keeps the amount
        // loaded from the row and still counts in QT.
        const Currency sum = Sum();
        auto put = [this](const char* prop, Currency c) {
            // Row kinds that lack a property are skipped, matching the same test in WriteData when
            // the edits are filled.
            if (row_->HasProp(prop)) row_->SetPropTextByName(prop, c.ToString(2));
        };
        put("QTSYJKBX", EditAmount(Edit("QTSYJKBX")));
        put("QTTXF", EditAmount(Edit("QTTXF")));
        put("QTQTFY", EditAmount(Edit("QTQTFY")));
        put("QT", sum);
        put("QTNJ", EditAmount(Edit("QTNJ")));
        put("QTSYYLBX", EditAmount(Edit("QTSYYLBX")));
    }

    std::array<viewfw::TITSEdit*, 5> edits_{};
    std::array<QLabel*, 5> labels_{};
    QLabel* lblQTSum;
    viewfw::TITSSpeedButton *btnSave, *btnClose;

protected:
    // Runs after Layout has set its hints, so the text for region codes beginning with "52"
    // replaces the hint on the QTTXF label. Without running services the region stays empty and
    // the hint is left as it was.
    void showEvent(QShowEvent* e) override {
        viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
        std::string region;
        if (viewfw::ServicesRunning())
            if (auto platform = globalvars::GetPlatformManager()) region = platform->GetCurrentXZQHDM();
        if (region.rfind("52", 0) == 0)
            labels_[2]->setToolTip(QStringLiteral(
                "在我省取得工资、薪金所得的纳税人，每月从任职单位取得的通讯补贴收入，可在300元以内据实扣除。"));
        // Focuses the first edit that can be typed in. This can't be done in the constructor,
        // since children of a dialog not yet shown report themselves as not visible.
        for (auto* e2 : edits_)
            if (e2->isVisible() && !e2->isReadOnly()) {
                // Deferred to the event loop so that the focus is set once showing has finished.
                // The edit is the timer's context, so the call is dropped if the edit is destroyed
                // first.
                QTimer::singleShot(0, e2, [e2] { e2->setFocus(Qt::OtherFocusReason); });
                break;
            }
    }
    // Enter saves from whichever edit has the focus and isn't passed on, so QDialog's own
    // default-button handling doesn't act on the same key press.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btnSaveClick();
            return;
        }
        viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
    }

private:
    // Looks an edit up by row property. An unknown name gives null, and the callers use the result
    // directly, so names passed here must be present in kQTParts.
    viewfw::TITSEdit* Edit(const char* prop) {
        for (size_t i = 0; i < std::size(kQTParts); ++i)
            if (std::string(kQTParts[i].prop) == prop) return edits_[i];
        return nullptr;
    }
    Currency Sum() {
        Currency sum;
        for (auto* e : edits_) sum = sum + EditAmount(e);
        return sum;
    }
    void ShowSum() { lblQTSum->setText(QString::fromStdString(Sum().ToString(2))); }

    // Decides which parts are shown and closes the gaps. The income code decides on QTNJ and the
    // system configuration on the next three; QTQTFY is always shown. Without services the
    // configured parts stay visible.
    void Layout() {
        bool visible[5] = {true, true, true, true, true};
        const std::string code = row_->GetSDXM();
        visible[0] = code == "0101" || code == "0102" || code == "0106" || code == "0107";
        if (viewfw::ServicesRunning())
            if (auto config = globalvars::GetSysConfig()) {
                visible[1] = !config->GetHideSYJKBX();
                visible[2] = config->GetShowQTTXF();
                visible[3] = config->GetCanSyylbxUse();
            }
        // All original positions are noted before anything moves; reading them inside the loop
        // would pick up edits already shifted.
        QPoint places[5];
        for (size_t i = 0; i < 5; ++i) places[i] = edits_[i]->pos();
        size_t next = 0;
        for (size_t i = 0; i < 5; ++i) {
            edits_[i]->setVisible(visible[i]);
            labels_[i]->setVisible(visible[i]);
            if (!visible[i]) continue;
            // Each visible row takes the next free slot. With only QTNJ hidden, QTSYJKBX moves
            // from y 112 to 76 and QTTXF from 148 to 112. The caption then ends 10 pixels left of
            // its edit: 214 - 150 - 10 puts it at x 54.
            edits_[i]->move(places[next++]);
            labels_[i]->move(edits_[i]->x() - labels_[i]->width() - 10, edits_[i]->y());
        }
        viewfw::TGSDKDJHintMgr hints(true);
        for (size_t i = 0; i < 5; ++i) {
            const std::string text = hints.GetHintText(kQTParts[i].prop, "");
            if (!text.empty()) labels_[i]->setToolTip(QString::fromStdString(text));
        }
    }

    void WriteData() {
        svcbase::MethodTrace trace("Tfrm_income_QTDetail.WriteData");
        // A row that fails to read is logged and the dialog still opens with whatever was filled
        // up to that point.
        try {
            for (size_t i = 0; i < std::size(kQTParts); ++i)
                if (row_->HasProp(kQTParts[i].prop)) SetEditAmount(edits_[i], RowAmount(row_, kQTParts[i].prop));
            // Needed even though the edits report their changes: when the row has none of the
            // properties no text changes, and the total would stay blank instead of showing zero.
            ShowSum();
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[Tfrm_income_QTDetail.WriteData]异常：") + e.what());
        }
    }

    // Puts the focus on the offending edit before the message and always returns false, so Valid
    // can refuse and leave in one statement.
    bool Refuse(viewfw::TITSEdit* e, const std::string& text) {
        e->setFocus();
        DetailMessage(text);
        return false;
    }

    // Checks run in a fixed order and stop at the first refusal, so the clerk sees one message at
    // a time. Bounds are inclusive: only an amount above the limit is refused.
    bool Valid() {
        const Currency top = *Currency::Parse("9999999999999.9999");
        auto* jk = Edit("QTSYJKBX");
        auto* txf = Edit("QTTXF");
        auto* yl = Edit("QTSYYLBX");
        auto* qt = Edit("QTQTFY");
        if (EditAmount(jk).raw() < 0) return Refuse(jk, "[商业健康保险费]不能小于0");
        if (EditAmount(jk) > top) return Refuse(jk, "[商业健康保险费]数值超出范围");
        if (EditAmount(txf).raw() < 0) return Refuse(txf, "[通讯费]不能小于0");
        if (EditAmount(yl).raw() < 0) return Refuse(yl, "[商业养老保险费]不能小于0");
        if (EditAmount(yl) > top) return Refuse(yl, "[商业养老保险费]数值超出范围");
        // Stays zero when the configuration can't be read; any positive QTTXF amount is then over
        // the cap.
        Currency cap;
        if (viewfw::ServicesRunning())
            if (auto config = globalvars::GetSysConfig()) cap = config->GetZcgzxjTxfSx();
        char buf[256];
        // For income code 0106 the cap is monthly and is multiplied by the row's number of months;
        // for other codes it applies as it is.
        if (row_->GetSDXM() != "0106") {
            if (EditAmount(txf) > cap) {
                std::snprintf(buf, sizeof buf, "[通讯费]超出本地缴存上限[%.2f]，请修改", cap.ToDouble());
                return Refuse(txf, buf);
            }
        } else {
            int months = 12;
            const std::string ftyfs = row_->GetPropTextByName("FTYFS");
            char* end = nullptr;
            const long v = std::strtol(ftyfs.c_str(), &end, 10);
            // The count is taken only if the whole text is a number; empty or mixed text keeps 12.
            // With a cap of 300.00, "6" allows 1800.00, while "" or "6x" allows 3600.00.
            if (!ftyfs.empty() && end && *end == '\0') months = int(v);
            // Multiplies the raw integer rather than a double, so the limit is exact and an amount
            // equal to it passes.
            if (EditAmount(txf) > Currency::FromRaw(cap.raw() * months)) {
                std::snprintf(buf, sizeof buf, "[通讯费]超出本地缴存上限[%.2f * 分摊月份数]，请修改", cap.ToDouble());
                return Refuse(txf, buf);
            }
        }
        if (EditAmount(qt).raw() < 0) return Refuse(qt, "[其他费用]不能小于0");
        if (EditAmount(qt) > top) return Refuse(qt, "[其他费用]数值超出范围");
        return true;
    }

    // Only closes the dialog as accepted. The row is written afterwards by WriteBack, while the
    // edits still exist.
    void btnSaveClick() {
        if (!Valid()) return;
        ShowSum();
        accept();
    }

    // Not owned; the caller keeps the row alive while the dialog runs.
    svc::ITaxItem* row_;
};

// The amount edits of a tax-free detail: a change marks the dialog, an
// emptied edit reads 0.00, and the edit's check runs at once and again on
// leaving: a value above the range is refused (message, the value it had
// on entering, the focus kept) and the next save click is swallowed;
// otherwise the total is shown again.
class TDetailAmounts {
public:
    // The callback is stored and not called here. Both dialogs build this member before their
    // edits and labels exist, and the callback uses them.
    explicit TDetailAmounts(std::function<void()> showTotal) : showTotal_(std::move(showTotal)) {}
    // Hooks one edit. The handlers keep a plain pointer to this object, so it has to live as long
    // as the edits can report events; the dialogs hold it as a member.
    void Watch(QObject* owner, viewfw::TITSEdit* e) {
        e->OnEnter = [this, e](QObject*) { entered_ = e->text(); };
        e->OnExit = [this, e](QObject*) { Exit(e); };
        QObject::connect(e, &QLineEdit::textChanged, owner, [this, e] { Change(e); });
    }
    // Fills the edits without counting as a change.
    template <class F>
    void Load(F fill) {
        // textChanged is delivered during the fill, and this flag makes Change ignore it. Clearing
        // modified_ afterwards means that leaving an edit checks nothing until the clerk has
        // typed.
        loading_ = true;
        fill();
        loading_ = false;
        modified_ = false;
    }
    bool Modified() const { return modified_; }
    // False once after a refusal: that save click only left the edit.
    bool TakeSaveClick() {
        // Reading the flag also clears it. After 1000000000 is refused, the first save click
        // returns false here, and a second click goes through with the restored value.
        const bool go = !blocked_;
        blocked_ = false;
        return go;
    }

private:
    // Runs on each keystroke. An emptied edit is set to zero first, under the loading flag so that
    // the new text doesn't come back in here; the check then sees the final text.
    void Change(viewfw::TITSEdit* e) {
        if (loading_) return;
        modified_ = true;
        if (e->text().trimmed().isEmpty()) {
            loading_ = true;
            ShowEmptiedAsZero(e, QStringLiteral("0.00"));
            loading_ = false;
        }
        Exit(e);
    }
    void Exit(viewfw::TITSEdit* e) {
        // Nothing is checked in a dialog that was only looked at, so a stored amount above the
        // limit doesn't block closing it.
        if (!modified_) return;
        // Cleared at the start of each check, so an earlier refusal stops counting once an
        // accepted value follows.
        blocked_ = false;
        if (EditAmount(e).ToDouble() > kDetailRangeLimit) {
            DetailMessage(kDetailRangeMessage);
            // Keeps the restored text from being taken as another change, which would run this
            // check a second time from within itself.
            loading_ = true;
            e->setText(entered_);
            loading_ = false;
            e->setFocus();
            blocked_ = true;
            return;
        }
        showTotal_();
    }
    std::function<void()> showTotal_;
    // Text of the edit entered last. One value serves all watched edits, since only one of them
    // has the focus at a time.
    QString entered_;
    bool loading_ = false, modified_ = false, blocked_ = false;
};

// ---- the wage row's tax-free income ------------------------------------------------

class Tfrm_income_zcgzxj_msmx : public viewfw::Tfrm_CustomDlgNew {
public:
    // The callback totals the two typed edits into edtHJ, which is read-only and not watched. The
    // edits are read when the callback runs, so creating them later in the constructor body is
    // enough.
    explicit Tfrm_income_zcgzxj_msmx(svc::ITaxItem* row)
        : row_(row), amounts_([this] { SetEditAmount(edtHJ, EditAmount(edtKJRYXJJLMSBF) + EditAmount(edtQTMSSR)); }) {
        setObjectName(QStringLiteral("frm_income_zcgzxj_msmx"));
        setWindowTitle(QStringLiteral("正常工资薪金免税收入明细表"));
        SetSysTitle(QStringLiteral("正常工资薪金免税收入明细表"));
        SetClientSize(500, 240);
        RealignBody();
        QWidget* c = pnl_client;
        DetailHeader(c, row, 10);
        DetailLabel(c, QStringLiteral("科技人员现金奖励免税部分："), 20, 76, 190);
        edtKJRYXJJLMSBF = DetailEdit(c, "edtKJRYXJJLMSBF", 214, 76);
        DetailLabel(c, QStringLiteral("其他免税收入："), 20, 112, 190);
        edtQTMSSR = DetailEdit(c, "edtQTMSSR", 214, 112);
        DetailLabel(c, QStringLiteral("合计："), 20, 148, 190);
        edtHJ = DetailEdit(c, "edtHJ", 214, 148);
        edtHJ->setReadOnly(true);
        DetailButtons(this, pnl_bottom, 300, "btnClose", btnSave, btnClose);
        btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
        for (auto* e : {edtKJRYXJJLMSBF, edtQTMSSR}) amounts_.Watch(this, e);
        LoadMsmxData();
    }

    void SetEditable(bool editable) {
        edtKJRYXJJLMSBF->setReadOnly(!editable);
        edtQTMSSR->setReadOnly(!editable);
    }

    viewfw::TITSEdit *edtKJRYXJJLMSBF, *edtQTMSSR, *edtHJ;
    viewfw::TITSSpeedButton *btnSave, *btnClose;

protected:
    void showEvent(QShowEvent* e) override {
        viewfw::Tfrm_CustomDlgNew::showEvent(e);
        QTimer::singleShot(0, edtKJRYXJJLMSBF, [this] { edtKJRYXJJLMSBF->setFocus(Qt::OtherFocusReason); });
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btnSaveClick();
            return;
        }
        viewfw::Tfrm_CustomDlgNew::keyPressEvent(e);
    }
    void reject() override {
        // Leaving the focused edit runs its check first.
        if (amounts_.Modified()) focusNextChild();
        // Closes whatever the check found. The row is unchanged at this point, because
        // btnSaveClick is the only place that writes it.
        viewfw::Tfrm_CustomDlgNew::reject();
    }

private:
    // MSSD is the stored total and KJRYXJJLMSBF a part of it, so the other income is the
    // difference. With MSSD 1000 and a part of 300, the second edit shows 700; saving adds the two
    // again to 1000.
    void LoadMsmxData() {
        amounts_.Load([this] {
            const Currency award = RowAmount(row_, "KJRYXJJLMSBF"), mssd = RowAmount(row_, "MSSD");
            SetEditAmount(edtKJRYXJJLMSBF, award);
            SetEditAmount(edtQTMSSR, mssd - award);
            SetEditAmount(edtHJ, mssd);
        });
    }
    void btnSaveClick() {
        // Comes first, so a click that follows a refused amount neither checks nor writes
        // anything.
        if (!amounts_.TakeSaveClick()) return;
        const Currency award = EditAmount(edtKJRYXJJLMSBF);
        // Doubling the award instead of halving the income keeps the test in whole raw units. With
        // SRE_CJ at 10000, an award of 5000.00 passes and 5000.01 is refused. A row without
        // readable income allows no positive award.
        if (award.raw() * 2 > RowAmount(row_, "SRE_CJ").raw()) {
            DetailMessage("科技人员现金奖励免税部分不能超过收入额50%。");
            return;
        }
        // Both properties go straight to the row before accept, which is why ShowZCGZXJMsmx has no
        // write-back step. The checks come earlier, so a refusal leaves the row untouched.
        row_->SetPropTextByName("KJRYXJJLMSBF", award.ToString(4));
        row_->SetPropTextByName("MSSD", (award + EditAmount(edtQTMSSR)).ToString(4));
        accept();
    }

    svc::ITaxItem* row_;
    TDetailAmounts amounts_;
};

// ---- a foreigner's wages by source and payer -----------------------------------------

constexpr char kDaysOverMonthSplit[] = "项目[境内、境外工作天数]之和不能大于当月天数，请检查！";
constexpr char kDaysOverMonth[] = "项目[境内、境外工作天数]不能大于当月天数，请检查！";
constexpr char kHalfDayMessage[] = "当月境内（外）工作天数必须为0.5的倍数！请检查！";
constexpr char kGZXJRangeMessage[] = "您输入的数值超出范围，请重新输入！";

// Splits a month's wages by place of work and by paying employer. As in the other-deductions
// dialog, the row is only read here and is written by WriteBack after acceptance.
class Tfrm_income_foreign_gzxj : public viewfw::Tfrm_DKDJCustomDlg {
public:
    Tfrm_income_foreign_gzxj(const std::string& title, svc::ITaxItemWJRYGZXJ* row) : row_(row), hints_(true) {
        setObjectName(QStringLiteral("frm_income_foreign_gzxj"));
        setWindowTitle(QString::fromStdString(title));
        SetSysTitle(QString::fromStdString(title));
        SetClientSize(620, 420);
        RealignBody();
        QWidget* c = pnlDlgClient;
        DetailHeader(c, row, 10);
        DetailLabel(c, QStringLiteral("收入所属期起："), 10, 66, 110);
        DetailLabel(c, DateText(row->GetQSRQ()), 124, 66, 120, "lbQSRQ")->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        DetailLabel(c, QStringLiteral("收入所属期止："), 250, 66, 110);
        DetailLabel(c, DateText(row->GetZZRQ()), 364, 66, 120, "lbZZRQ")->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        DetailLabel(c, QStringLiteral("当月天数："), 10, 96, 110);
        edDYTS = DayEdit(c, "edDYTS", 124, 96);
        edDYTS->setReadOnly(true);
        auto* jn = new QLabel(QStringLiteral("来源于中国境内所得"), c);
        jn->setGeometry(20, 128, 300, 22);
        DetailLabel(c, QStringLiteral("当月境内工作天数："), 10, 152, 150);
        edJNTS = DayEdit(c, "edJNTS", 164, 152);
        // The four captions are stored in the order of the keys in ShowHints; changing one order
        // without the other would put hints on the wrong amounts.
        groupCaptions_[0] = DetailLabel(c, QStringLiteral("境内雇主支付  人民币："), 10, 184, 150);
        edtEdtJNSDJNZF = DetailEdit(c, "edtEdtJNSDJNZF", 164, 184);
        groupCaptions_[1] = DetailLabel(c, QStringLiteral("境外雇主支付  人民币："), 320, 184, 140);
        edtEdtJNSDJWZF = DetailEdit(c, "edtEdtJNSDJWZF", 464, 184);
        // The foreign-source controls share one panel, so the whole group can be hidden and its
        // space taken back in one step.
        pnlJWSD = new QWidget(c);
        pnlJWSD->setObjectName(QStringLiteral("pnlJWSD"));
        pnlJWSD->setGeometry(0, 216, 620, 96);
        auto* jw = new QLabel(QStringLiteral("来源于中国境外所得"), pnlJWSD);
        jw->setGeometry(20, 4, 300, 22);
        jwtsCaption_ = DetailLabel(pnlJWSD, QStringLiteral("当月境外工作天数："), 10, 28, 150);
        edJWTS = DayEdit(pnlJWSD, "edJWTS", 164, 28);
        groupCaptions_[2] = DetailLabel(pnlJWSD, QStringLiteral("境内雇主支付  人民币："), 10, 60, 150);
        edtEdtJWSDJNZF = DetailEdit(pnlJWSD, "edtEdtJWSDJNZF", 164, 60);
        groupCaptions_[3] = DetailLabel(pnlJWSD, QStringLiteral("境外雇主支付  人民币："), 320, 60, 140);
        edtEdtJWSDJWZF = DetailEdit(pnlJWSD, "edtEdtJWSDJWZF", 464, 60);
        totalLabel_ = DetailLabel(c, QStringLiteral("工资薪金所得总额："), 10, 320, 150);
        lbGZXJZE = new QLabel(c);
        lbGZXJZE->setObjectName(QStringLiteral("lbGZXJZE"));
        lbGZXJZE->setGeometry(168, 320, 150, 26);
        DetailButtons(this, pnl_bottom, 420, "ITSSpeedButton2", btnSave, btnClose);
        btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
        for (auto* e : Edits()) {
            e->OnEnter = [this, e](QObject*) { entered_ = e->text(); };
            e->OnExit = [this, e](QObject*) { RecDataExit(e); };
            connect(e, &QLineEdit::textChanged, this, [this, e] { RecDataChange(e); });
        }
        for (auto* d : {edJNTS, edJWTS})
            d->OnKeyPress = [](QObject*, QChar& key) {
                // Replaces a typed character with the null character unless it is a digit or a
                // point. Characters up to the blank pass, which keeps control keys such as
                // Backspace working. A minus sign can't be typed.
                if (key > QChar(' ') && key != QChar('.') && !key.isDigit()) key = QChar();
            };
        // Formulas 0 and 1 have no foreign-source part; its figures count
        // as 0 (written on confirm, so that cancelling changes nothing).
        foreignPart_ = row->GetSYGS() >= 2;
        if (!foreignPart_) {
            // Taken before the panel is collapsed, since its height is 0 afterwards. With 96, the
            // total moves from y 320 to 224 and the dialog shrinks from 420 to 324.
            const int h = pnlJWSD->height();
            pnlJWSD->setFixedHeight(0);
            pnlJWSD->setVisible(false);
            totalLabel_->move(totalLabel_->x(), totalLabel_->y() - h);
            lbGZXJZE->move(lbGZXJZE->x(), lbGZXJZE->y() - h);
            SetClientSize(620, 420 - h);
        }
        // Comes after foreignPart_ is known, because the figures shown depend on it.
        ShowRow();
    }

    void SetEditable(bool editable) {
        for (auto* e : Edits()) e->setReadOnly(!editable);
    }

    void WriteBack() {
        row_->SetJNTS(edJNTS->text().toDouble());
        row_->SetJWTS(foreignPart_ ? edJWTS->text().toDouble() : 0.0);
        // Counts both end dates: from the 1st to the 31st the difference is 30, stored as 31. The
        // value comes from the row's own dates, not from the month length shown in edDYTS.
        row_->SetDYTS(int(row_->GetZZRQ() - row_->GetQSRQ()) + 1);
        row_->SetJNSDJNZF(EditAmount(edtEdtJNSDJNZF));
        row_->SetJNSDJWZF(EditAmount(edtEdtJNSDJWZF));
        row_->SetJWSDJNZF(foreignPart_ ? EditAmount(edtEdtJWSDJNZF) : Currency());
        row_->SetJWSDJWZF(foreignPart_ ? EditAmount(edtEdtJWSDJWZF) : Currency());
        // The income is derived again from the same edits, so it always equals the sum of the
        // amounts written above it.
        row_->SetSRE(Total());
    }

    viewfw::TITSEdit *edDYTS, *edJNTS, *edJWTS, *edtEdtJNSDJNZF, *edtEdtJNSDJWZF, *edtEdtJWSDJNZF, *edtEdtJWSDJWZF;
    QWidget* pnlJWSD;
    QLabel* lbGZXJZE;
    viewfw::TITSSpeedButton *btnSave, *btnClose;

protected:
    void showEvent(QShowEvent* e) override {
        viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
        ShowHints();
        QTimer::singleShot(0, edJNTS, [this] { edJNTS->setFocus(Qt::OtherFocusReason); });
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btnSaveClick();
            return;
        }
        viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
    }

private:
    static QString DateText(double day) { return nsredit::ToQDate(day).toString(QStringLiteral("yyyy-MM-dd")); }
    // The labels explain themselves; each payer's caption and the days
    // abroad carry the help of the amount or field behind them.
    void ShowHints() {
        hints_.ExchangeControls("0102", pnlDlgClient, false);
        const char* keys[] = {"JNSDJNZF", "JNSDJWZF", "JWSDJNZF", "JWSDJWZF"};
        // A label keeps the tooltip it has when no hint text is found for the key.
        auto give = [this](QLabel* label, const char* key) {
            const std::string text = hints_.GetHintText(key, "0102");
            if (!text.empty()) label->setToolTip(QString::fromStdString(text));
        };
        for (size_t i = 0; i < std::size(keys); ++i) give(groupCaptions_[i], keys[i]);
        give(jwtsCaption_, "JWTS");
    }
    static viewfw::TITSEdit* DayEdit(QWidget* parent, const char* name, int x, int y) {
        auto* e = DetailEdit(parent, name, x, y);
        e->SetDecimalLength(1);
        // Four characters hold two digits, the point and one decimal, as in 15.5.
        e->setMaxLength(4);
        e->resize(80, e->height());
        return e;
    }
    // The edits the clerk may change; edDYTS is left out and so stays read-only whatever
    // SetEditable is given. The list is built from the members on each call, so it can be used
    // only after the constructor has created them.
    std::vector<viewfw::TITSEdit*> Edits() const {
        return {edJNTS, edtEdtJNSDJNZF, edtEdtJNSDJWZF, edJWTS, edtEdtJWSDJNZF, edtEdtJWSDJWZF};
    }
    Currency Total() const {
        Currency sum = EditAmount(edtEdtJNSDJNZF) + EditAmount(edtEdtJNSDJWZF);
        // The foreign amounts count only when the row's formula has that part.
        if (foreignPart_) sum += EditAmount(edtEdtJWSDJNZF) + EditAmount(edtEdtJWSDJWZF);
        return sum;
    }
    void ShowTotal() { lbGZXJZE->setText(QString::fromStdString(Total().ToString(2))); }
    // Fills the edits under the loading flag, so nothing counts as typed. ShowTotal is called by
    // hand because the change handler is muted meanwhile.
    void ShowRow() {
        loading_ = true;
        int days = 30;
        if (viewfw::ServicesRunning()) {
            const std::string month = globalvars::GetSBInfo()->GetSDYF();
            // The month is completed to its first day to get its length: "202402" becomes 20240201
            // and gives 29 days. An unreadable month, or no running services, leaves 30.
            const QDate first = QDate::fromString(QString::fromStdString(month + "01"), QStringLiteral("yyyyMMdd"));
            if (first.isValid()) days = first.daysInMonth();
        }
        edDYTS->setText(QString::number(days));
        edJNTS->setText(QString::number(row_->GetJNTS()));
        edJWTS->setText(QString::number(foreignPart_ ? row_->GetJWTS() : 0.0));
        SetEditAmount(edtEdtJNSDJNZF, row_->GetJNSDJNZF());
        SetEditAmount(edtEdtJNSDJWZF, row_->GetJNSDJWZF());
        SetEditAmount(edtEdtJWSDJNZF, foreignPart_ ? row_->GetJWSDJNZF() : Currency());
        SetEditAmount(edtEdtJWSDJWZF, foreignPart_ ? row_->GetJWSDJWZF() : Currency());
        ShowTotal();
        loading_ = false;
        dirty_ = false;
    }
    bool IsDayEdit(viewfw::TITSEdit* e) const { return e == edJNTS || e == edJWTS; }
    // Updates only the total while typing. The range and half-day checks wait for RecDataExit,
    // since a day count is often incomplete until the edit is left.
    void RecDataChange(viewfw::TITSEdit* e) {
        if (loading_) return;
        dirty_ = true;
        if (e->text().isEmpty()) {
            loading_ = true;
            ShowEmptiedAsZero(e, IsDayEdit(e) ? QStringLiteral("0") : QStringLiteral("0.00"));
            loading_ = false;
        }
        ShowTotal();
    }
    // Restores the text the edit had on entering, muted so that it doesn't count as typing, and
    // sets the flag that holds back saving.
    void Refuse(viewfw::TITSEdit* e, const char* text) {
        DetailMessage(text);
        loading_ = true;
        e->setText(entered_);
        loading_ = false;
        e->setFocus();
        rejected_ = true;
    }
    void RecDataExit(viewfw::TITSEdit* e) {
        rejected_ = false;
        if (!dirty_) return;
        const double value = e->text().toDouble();
        if (value > 9999999999999.9999) return Refuse(e, kGZXJRangeMessage);
        // Whole tenths must divide by 5: 21.5 gives 215 and passes, 21.3 gives 213 and is refused.
        // Halves are exact in a double, so a valid value isn't lost to rounding.
        if (IsDayEdit(e) && static_cast<long long>(value * 10) % 5 != 0) return Refuse(e, kHalfDayMessage);
        ShowTotal();
    }
    void btnSaveClick() {
        // Unlike TakeSaveClick, reading the flag doesn't clear it; RecDataExit does so the next
        // time an edit is left.
        if (rejected_) return;
        const double jnts = edJNTS->text().toDouble(), jwts = foreignPart_ ? edJWTS->text().toDouble() : 0.0,
                     dyts = edDYTS->text().toDouble();
        // In a 31-day month 20 and 11 days pass, 20 and 12 don't. Without a foreign part jwts is
        // 0, so the domestic days alone are compared, and the message is chosen to match.
        if (jnts >= 0 && jwts >= 0 && jnts + jwts > dyts) {
            DetailMessage(row_->GetSYGS() > 1 ? kDaysOverMonthSplit : kDaysOverMonth);
            edJNTS->setFocus();
            return;
        }
        // Zero domestic days under formulas 0 and 1 needs a confirmation. When there is no UI
        // service to ask, that counts as a no and the dialog stays open.
        if (row_->GetSYGS() <= 1 && edJNTS->text().toDouble() == 0) {
            auto ui = viewfw::UIServiceOrNull();
            if (!ui || ui->ShowQuestion("当月境内工作天数为0，则纳税人无需纳税！请确定。", svc::kQuestionYesNo) !=
                           svc::kAnswerYes)
                return;
        }
        accept();
    }

    svc::ITaxItemWJRYGZXJ* row_;
    viewfw::TGSDKDJHintMgr hints_;
    std::array<QLabel*, 4> groupCaptions_{};
    QLabel* jwtsCaption_ = nullptr;
    QLabel* totalLabel_;
    QString entered_;
    // loading_ marks text set by the dialog itself, dirty_ stays set from the first typed change
    // on, and rejected_ holds back saving after a refusal.
    bool foreignPart_ = true, loading_ = false, dirty_ = false, rejected_ = false;
};

// ---- a foreigner's tax-free allowances -----------------------------------------------

struct TMsxmPart {
    const char* name;
    const char* caption;
    const char* prop;
};
// The order fixes the places on screen and the index into edits_. btnSaveClick reads the last
// entry, index 9, as the award, so a new part must not shift it without changing that index and
// the array size.
constexpr TMsxmPart kMsxmParts[] = {
    {"edZFBT", "住房补贴：", "ZFBT"},     {"edHSBT", "伙食补贴：", "HSBT"},
    {"edXYF", "洗衣费：", "XYF"},         {"edBQF", "搬迁费：", "BQF"},
    {"edCCBT", "出差补贴：", "CCBT"},     {"edTQF", "探亲费：", "TQF"},
    {"edYYPXF", "语言培训费：", "YYPXF"}, {"edZNJYF", "子女教育经费：", "ZNJYF"},
    {"edQTFY", "其他费用：", "QTFY"},     {"edKJRYXJJLMSBF", "科技人员现金奖励免税部分", "KJRYXJJLMSBF"},
};

// Edits the ten allowances and their total. Unlike the wages dialog above, it writes the row
// itself when saving, after its checks and questions have passed.
class Tfrm_income_foreign_msxm : public viewfw::Tfrm_DKDJCustomDlg {
public:
    Tfrm_income_foreign_msxm(const std::string& title, svc::ITaxItemWJRYGZXJ* row)
        : row_(row), hints_(true),
          amounts_([this] { lbMSXMHJ->setText(QString::fromStdString(Total().ToString(2))); }) {
        setObjectName(QStringLiteral("frm_income_foreign_msxm"));
        setWindowTitle(QString::fromStdString(title));
        SetSysTitle(QString::fromStdString(title));
        SetClientSize(620, 360);
        RealignBody();
        QWidget* c = pnlDlgClient;
        DetailHeader(c, row, 10);
        for (size_t i = 0; i < std::size(kMsxmParts); ++i) {
            // Two columns filled row by row: entry 3 goes to the right column of the second line,
            // x 310 and y 70 + 34 = 104.
            const int x = i % 2 == 0 ? 10 : 310, y = 70 + int(i / 2) * 34;
            DetailLabel(c, QString::fromUtf8(kMsxmParts[i].caption), x, y, 150);
            edits_[i] = DetailEdit(c, kMsxmParts[i].name, x + 154, y);
            edits_[i]->resize(130, edits_[i]->height());
            amounts_.Watch(this, edits_[i]);
        }
        DetailLabel(c, QStringLiteral("免税所得："), 10, 244, 150);
        lbMSXMHJ = new QLabel(c);
        lbMSXMHJ->setObjectName(QStringLiteral("lbMSXMHJ"));
        lbMSXMHJ->setGeometry(168, 244, 150, 26);
        lbl_PZSL = DetailLabel(c, QStringLiteral("凭证数量："), 310, 244, 150, "lbl_PZSL");
        lblPzsl = new QLabel(QStringLiteral("0"), c);
        lblPzsl->setObjectName(QStringLiteral("lblPzsl"));
        lblPzsl->setGeometry(468, 244, 40, 26);
        btnEnter = new viewfw::TITSSpeedButton(c);
        btnEnter->setObjectName(QStringLiteral("btnEnter"));
        btnEnter->SetCaption(QStringLiteral("进入"));
        btnEnter->setGeometry(510, 244, 70, 26);
        DetailButtons(this, pnl_bottom, 420, "ITSSpeedButton1", btnSave, btnClose);
        btnSave->OnClick = [this](QObject*) { btnSaveClick(); };
        btnEnter->OnClick = [this](QObject*) { btnEnterClick(); };
        // Vouchers are handled only if the configuration says so. Otherwise their controls are
        // hidden, none are loaded, and saving doesn't ask about them.
        keepsVouchers_ = false;
        if (viewfw::ServicesRunning())
            if (auto config = globalvars::GetSysConfig()) keepsVouchers_ = config->GetIsCqwjr();
        for (QWidget* w : std::initializer_list<QWidget*>{lbl_PZSL, lblPzsl, btnEnter}) w->setVisible(keepsVouchers_);
        ShowRow();
    }

    void SetEditable(bool editable) {
        for (auto* e : edits_) e->setReadOnly(!editable);
    }

    std::array<viewfw::TITSEdit*, 10> edits_{};
    QLabel *lbMSXMHJ, *lbl_PZSL, *lblPzsl;
    viewfw::TITSSpeedButton *btnEnter, *btnSave, *btnClose;

protected:
    void showEvent(QShowEvent* e) override {
        viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
        hints_.ExchangeControls("0102", pnlDlgClient, false);
        QTimer::singleShot(0, edits_[0], [this] { edits_[0]->setFocus(Qt::OtherFocusReason); });
        if (keepsVouchers_) LoadVouchers();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btnSaveClick();
            return;
        }
        viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
    }

private:
    Currency Total() const {
        Currency sum;
        for (auto* e : edits_) sum += EditAmount(e);
        return sum;
    }
    void ShowRow() {
        amounts_.Load([this] {
            for (size_t i = 0; i < std::size(kMsxmParts); ++i)
                SetEditAmount(edits_[i], RowAmount(row_, kMsxmParts[i].prop));
            // Shows the stored total, not the sum of the parts. The two can differ until the first
            // change, when the callback replaces it with the sum.
            lbMSXMHJ->setText(QString::fromStdString(RowAmount(row_, "MSSD").ToString(2)));
        });
    }
    // The row's stored vouchers, counted beside "凭证数量："; a set the
    // manager cannot load counts none, so saving still asks.
    void LoadVouchers() {
        auto manager = svcbase::GetCqwjrPzxxManager();
        if (!manager) {
            svcbase::LogMessage("[Tfrm_income_foreign_msxm.LoadVouchers]凭证信息管理服务不可用");
            return;
        }
        // Each load starts with a new set, so loading again after an upload doesn't count earlier
        // vouchers twice.
        vouchers_ = manager->NewItems();
        // Any result other than 0 counts as a failure. The new set is kept even so, and
        // btnEnterClick can then still open the upload dialog with it.
        if (!vouchers_ || manager->LoadObjects(row_, vouchers_.get()) != 0) {
            auto error = manager->GetLastError();
            svcbase::LogMessage("[Tfrm_income_foreign_msxm.LoadVouchers]" + (error ? error->GetErrorMsg() : std::string()));
            lblPzsl->setText(QStringLiteral("0"));
            return;
        }
        lblPzsl->setText(QString::number(vouchers_->GetCount()));
    }
    void btnEnterClick() {
        // Gives loading another try if no set was obtained when the dialog was shown, for instance
        // because the manager wasn't available then.
        if (!vouchers_) LoadVouchers();
        if (!vouchers_) {
            DetailMessage("凭证信息管理服务不可用。");
            return;
        }
        // The upload dialog stores what it uploads itself, whatever this
        // dialog's answer is.
        if (incomeframes::ShowAddMsPzxx(vouchers_.get(), row_) == 1) LoadVouchers();
    }
    // The swallowed click, the award limit and the voucher question all come before the first
    // write, so leaving at any of them keeps the row as it was.
    void btnSaveClick() {
        if (!amounts_.TakeSaveClick()) return;
        const Currency award = EditAmount(edits_[9]);
        if (award.raw() * 2 > RowAmount(row_, "SRE_CJ").raw()) {
            DetailMessage("科技人员现金奖励免税部分不能超过收入额50%。");
            return;
        }
        const Currency total = Total();
        // Asks only when there is tax-free income without a counted voucher. The count is read
        // from the label, which LoadVouchers keeps up to date.
        if (keepsVouchers_ && total.raw() > 0 && lblPzsl->text().toInt() <= 0) {
            auto ui = viewfw::UIServiceOrNull();
            if (!ui || ui->ShowQuestion("存在免税所得的时，必须上传相关凭证信息，是否继续保存？", svc::kQuestionYesNo) !=
                           svc::kAnswerYes)
                return;
        }
        // Writes the parts and then MSSD from the same edits, so the stored total matches the
        // stored parts.
        for (size_t i = 0; i < std::size(kMsxmParts); ++i)
            row_->SetPropTextByName(kMsxmParts[i].prop, EditAmount(edits_[i]).ToString(4));
        row_->SetPropTextByName("MSSD", total.ToString(4));
        accept();
    }

    svc::ITaxItemWJRYGZXJ* row_;
    // A counted reference that stays empty until LoadVouchers has run; the upload dialog works on
    // this same set.
    svc::Ref<svc::ICqwjrPzxxItems> vouchers_;
    viewfw::TGSDKDJHintMgr hints_;
    TDetailAmounts amounts_;
    bool keepsVouchers_ = false;
};

}  // namespace

// True means the row has been changed; cancelling, a null row and an exception all give false. The
// row is written here, after the modal loop, while the dialog still holds the typed figures.
bool ShowQTDetail(const std::string& titlePrefix, svc::ITaxItem* row, bool editable, int) {
    svcbase::MethodTrace trace("ShowQTDetail");
    if (!row) return false;
    try {
        std::unique_ptr<Tfrm_income_QTDetail> dialog(viewfw::Tfrm_DKDJCustomDlg::Create<Tfrm_income_QTDetail>(titlePrefix, row));
        dialog->SetEditable(editable);
        if (dialog->ShowModal() != QDialog::Accepted) return false;
        dialog->WriteBack();
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// Returns the dialog's answer directly, because btnSaveClick has already written the row by the
// time it accepts.
bool ShowZCGZXJMsmx(svc::ITaxItem* row, bool editable) {
    svcbase::MethodTrace trace("ShowZCGZXJMsmx");
    if (!row) return false;
    try {
        std::unique_ptr<Tfrm_income_zcgzxj_msmx> dialog(
            viewfw::Tfrm_CustomDlgNew::Create<Tfrm_income_zcgzxj_msmx>(row));
        dialog->SetEditable(editable);
        return dialog->ShowModal() == QDialog::Accepted;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

bool ShowForeignGZXJDetail(const std::string& title, svc::ITaxItem* row, bool editable, int) {
    svcbase::MethodTrace trace("ShowForeignGZXJDetail");
    // Rows that don't offer this interface get no dialog. The reference is declared outside the
    // try block and so outlives the dialog, which keeps only a plain pointer to the item.
    auto item = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(row);
    if (!item) return false;
    try {
        std::unique_ptr<Tfrm_income_foreign_gzxj> dialog(
            viewfw::Tfrm_DKDJCustomDlg::Create<Tfrm_income_foreign_gzxj>(title, item.get()));
        dialog->SetEditable(editable);
        if (dialog->ShowModal() != QDialog::Accepted) return false;
        // Comes after the Accepted test, so a closed or cancelled dialog leaves the foreign-source
        // figures in the row even when they weren't shown.
        dialog->WriteBack();
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

// Needs the same interface as ShowForeignGZXJDetail but has no write-back, since the dialog stores
// the parts and MSSD when saving. An exception is recorded in the trace and reported as false.
bool ShowForeignMSXMDetail(const std::string& title, svc::ITaxItem* row, bool editable) {
    svcbase::MethodTrace trace("ShowForeignMSXMDetail");
    auto item = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(row);
    if (!item) return false;
    try {
        std::unique_ptr<Tfrm_income_foreign_msxm> dialog(
            viewfw::Tfrm_DKDJCustomDlg::Create<Tfrm_income_foreign_msxm>(title, item.get()));
        dialog->SetEditable(editable);
        return dialog->ShowModal() == QDialog::Accepted;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

}  // namespace sheafview
