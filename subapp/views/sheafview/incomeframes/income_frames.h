// The edit frames of the non-wage incomes and of the wage-family items
// that are no monthly wage: each a TTaxEditFrame over one income row, made
// from a table of its fields (TFieldSheet) and registered for its
// income-item code. The row computes every figure; a frame decides what may
// be edited, fills its lists and opens its detail sheets.
#pragma once
#include <QLabel>
#include <QRadioButton>
#include <functional>
#include <string>

#include "subapp/views/sheafview/incomeedit/income_edit_frame.h"
#include "subapp/views/sheafview/incomeframes/field_sheet.h"

namespace sheafview {

// A frame whose fields come from a table. Lists of YXLZJZBL follow the
// donation-ratio rule when the frame says so; SKFDFS, when the frame says
// so, locks the ratio on "混合" while the employer bears the whole tax.
class TSheetFrame : public TTaxEditFrame {
    Q_OBJECT
public:
    incomeframes::TFieldSheet Sheet;

    void BindControls() override { Sheet.Bind(this); }
    void Init(int editMode, const std::string& itemCaption) override;
    bool ProcessDataOnChange() override;
    void ReadDataFromITSComboBox(QWidget* control) override;
    void WriteDataToITSComboBox(QWidget* control) override;
    // The detail sheet of the other deductions (QT): refused for a row
    // without document type, else opened; on OK the change cycle runs for
    // the QT edit and the focus moves to focusProp.
    void OpenQTDetail(const std::string& titlePrefix, const std::string& focusProp);
    // The class name the logs give (Tfrm_xxx).
    std::string LogName() const;

protected:
    struct Rules {
        bool donationRule = true;          // the ratio list follows the rule
        bool burdenLocksRatio = false;     // SKFDFS "雇主全额负担" locks "混合"
        bool ysbseReadOnly = true;         // YSBSE read-only after Init
        // The row offers the frame's item interface (the rule does nothing
        // for a row that does not).
        std::function<bool(svc::ITaxItem*)> offersItem;
        // Routines (kChange, kRead, kWrite) that log their entry and exit,
        // and those whose failure line goes without "异常：".
        unsigned traced = 0;
        unsigned plainFailure = 0;
        // The class a failing list write is logged under (the frame's own
        // when empty).
        std::string writeFailureClass;
    };
    static constexpr unsigned kChange = 1, kRead = 2, kWrite = 4;
    TSheetFrame(QWidget* owner, const char* name, const incomeframes::FieldTable& fields, Rules rules);
    // The row when it offers the frame's item interface.
    svc::Ref<svc::ITaxItem> RuleRow() const;
    // Writes a list the frame fills from the row (YXLZJZBL by the rule):
    // true when handled.
    virtual bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list);
    // Reads such a list: true when handled.
    virtual bool ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list);
    // Shows text in the tips line at the bottom.
    void ShowTips(const QString& text);
    // The items of a list made from the row's rate list (GetSLList): its
    // default position, then the entry equal to selectText (first when
    // absent); nothing when the row gives no list.
    void FillRateList(viewfw::TITSComboBox* list, const std::string& selectText);
    void LogFailure(const char* routine, const std::exception& e, bool withWord = true) const;
    // The failure line of one of the three traced routines, as the frame's
    // rules word it.
    void LogRoutineFailure(unsigned routine, const std::exception& e) const;
    // Shows or hides a field with its caption; a hidden edit shows "0.00".
    void ShowField(const std::string& prop, bool shown);

    Rules rules_;
};

// The frames of the donation-ratio rule.
class Tfrm_gcsd : public TSheetFrame {  // 0501 author's remuneration
    Q_OBJECT
public:
    explicit Tfrm_gcsd(QWidget* owner);
};
class Tfrm_txqsyfsd : public TSheetFrame {  // 0601 royalties
    Q_OBJECT
public:
    explicit Tfrm_txqsyfsd(QWidget* owner);

protected:
    bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
};
class Tfrm_grfwczsd : public TSheetFrame {  // 0802 renting out a dwelling
    Q_OBJECT
public:
    explicit Tfrm_grfwczsd(QWidget* owner);
    void Init(int editMode, const std::string& itemCaption) override;
};
class Tfrm_qtcczlsd : public TSheetFrame {  // 0803 other property lease
    Q_OBJECT
public:
    explicit Tfrm_qtcczlsd(QWidget* owner);
    void Init(int editMode, const std::string& itemCaption) override;
    void AfterShowData() override;
};
class Tfrm_gqzrsd : public TSheetFrame {  // 0906 equity transfer
    Q_OBJECT
public:
    explicit Tfrm_gqzrsd(QWidget* owner);
};
class Tfrm_qtcczrsd : public TSheetFrame {  // 0999 other property transfer
    Q_OBJECT
public:
    explicit Tfrm_qtcczrsd(QWidget* owner);
};
class Tfrm_orsd : public TSheetFrame {  // 1001 incidental income
    Q_OBJECT
public:
    explicit Tfrm_orsd(QWidget* owner);
};
class Tfrm_qtsd : public TSheetFrame {  // 9901 other income
    Q_OBJECT
public:
    explicit Tfrm_qtsd(QWidget* owner);
};
class Tfrm_syylj : public TSheetFrame {  // 9999 tax-deferred pension payout
    Q_OBJECT
public:
    explicit Tfrm_syylj(QWidget* owner);
    // A changed income makes a quarter of it tax-free.
    void SetChangedPropName(const std::string& propName) override;
};

// 0401 labour remuneration.
class Tfrm_lwbc : public TSheetFrame {
    Q_OBJECT
public:
    explicit Tfrm_lwbc(QWidget* owner);
    viewfw::TITSSpeedButton* btnQT;
    void Init(int editMode, const std::string& itemCaption) override;
    void btnQTClick() { OpenQTDetail("劳务报酬", "SJJZE"); }
};

// 0701 interest, dividends and bonuses.
class Tfrm_lxgxhlsd : public TSheetFrame {
    Q_OBJECT
public:
    explicit Tfrm_lxgxhlsd(QWidget* owner);
    void Init(int editMode, const std::string& itemCaption) override;
    void SetDataToView() override;
    // The income limit on a key release in the income edit.
    void edtEdtSREKeyUp();

protected:
    bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
    bool ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
};

// 0112 and 0113 annuity receipts.
class Tfrm_njlq : public TSheetFrame {
    Q_OBJECT
public:
    explicit Tfrm_njlq(QWidget* owner);
    viewfw::TITSSpeedButton* btnQT;
    void btnQTClick() { OpenQTDetail("年金领取", "JMSE"); }

protected:
    bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
    bool ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
};

// 0905 property auction.
class Tfrm_pmsd : public TSheetFrame {
    Q_OBJECT
public:
    explicit Tfrm_pmsd(QWidget* owner);
    QRadioButton* rbYES;
    QRadioButton* rbNO;
    void Init(int editMode, const std::string& itemCaption) override;
    void AfterShowData() override;
    void rbYESClick();
    void rbNOClick();

protected:
    bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
};

// The frames without behaviour of their own (no donation ratio).
class Tfrm_cczlsd : public TSheetFrame {  // 0801 property lease
    Q_OBJECT
public:
    explicit Tfrm_cczlsd(QWidget* owner);
};
class Tfrm_cczrsd : public TSheetFrame {  // 0901 property transfer
    Q_OBJECT
public:
    explicit Tfrm_cczrsd(QWidget* owner);
};
class Tfrm_grfwzrsd : public TSheetFrame {  // 0902 transfer of a dwelling
    Q_OBJECT
public:
    explicit Tfrm_grfwzrsd(QWidget* owner);
};
class Tfrm_gpzrsd : public TSheetFrame {  // 0907 share transfer
    Q_OBJECT
public:
    explicit Tfrm_gpzrsd(QWidget* owner);
};
class Tfrm_xsgzr : public TSheetFrame {  // 0904 restricted shares
    Q_OBJECT
public:
    explicit Tfrm_xsgzr(QWidget* owner);
    // The share-count limit on a key release in the ZRGS edit.
    void edtEdtZRGSKeyUp();
};

// The bonus frames 0103 and 0104: the rows of the employer's share, amount
// and the home-country tax follow the burden mode.
class TBonusFrame : public TSheetFrame {
    Q_OBJECT
public:
    viewfw::TITSSpeedButton* btnQT;
    void AfterShowData() override;
    void btnQTClick() { OpenQTDetail(qtTitle_, "ZYKCJZE"); }

protected:
    TBonusFrame(QWidget* owner, const char* name, const incomeframes::FieldTable& fields, std::function<bool(svc::ITaxItem*)> offers,
                std::string qtTitle);
    void HideBurdenRows();
    std::string qtTitle_;
};
class Tfrm_qnjj : public TBonusFrame {  // 0103 annual one-off bonus
    Q_OBJECT
public:
    explicit Tfrm_qnjj(QWidget* owner);
    void Init(int editMode, const std::string& itemCaption) override;
};
class Tfrm_wzssyjj : public TBonusFrame {  // 0104 foreigners' bonus of several months
    Q_OBJECT
public:
    explicit Tfrm_wzssyjj(QWidget* owner);
    void Init(int editMode, const std::string& itemCaption) override;
};
class Tfrm_qynj : public TSheetFrame {  // 0110 enterprise annuity
    Q_OBJECT
public:
    explicit Tfrm_qynj(QWidget* owner);
    void AfterShowData() override;
};

// 0107 internal-retirement compensation.
class Tfrm_nbty : public TSheetFrame {
    Q_OBJECT
public:
    explicit Tfrm_nbty(QWidget* owner);
    viewfw::TITSSpeedButton* btnQT;
    void BindControls() override;
    void btnQTClick() { OpenQTDetail("内退一次性补偿金", "ZYKCJZE"); }
    bool OceanShippingConfirmed() const { return oceanConfirmed_; }

protected:
    bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
    bool ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;

private:
    bool oceanConfirmed_ = false;
};

// 0111 early-retirement allowance.
class Tfrm_tqtx : public TSheetFrame {
    Q_OBJECT
public:
    explicit Tfrm_tqtx(QWidget* owner);
    viewfw::TITSSpeedButton* btnQT;
    void btnQTClick() { OpenQTDetail("提前退休一次性补贴", "JMSE"); }

protected:
    bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
};

// 0108 lump-sum compensation on termination of a labour contract.
class Tfrm_jcht : public TSheetFrame {
    Q_OBJECT
public:
    explicit Tfrm_jcht(QWidget* owner);
    viewfw::TITSSpeedButton* btnQT;
    QLabel* imgMSSD;
    void Init(int editMode, const std::string& itemCaption) override;
    // Caps the tax-free income at three annual average wages.
    void SetChangedPropName(const std::string& propName) override;
    void btnQTClick() { OpenQTDetail("解除劳动合同一次性补偿", "SJGZNXS"); }
    winsys::Currency ExemptionCap() const { return cap_; }

protected:
    bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
    bool ReadOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;

private:
    void RebuildDeductionList();
    winsys::Currency cap_;
    std::string province_;
};

// 0106 specific-industry annual wage settlement.
class Tfrm_tshynx : public TSheetFrame {
    Q_OBJECT
public:
    explicit Tfrm_tshynx(QWidget* owner);
    viewfw::TITSSpeedButton* btnQT;
    void Init(int editMode, const std::string& itemCaption) override;
    void SetDataToView() override;
    void AfterShowData() override;
    // The first month of the rate period (same rate formula of 0101) that
    // holds month, at most window months back.
    static std::string GetSlbhYf(const std::string& month, int window = 12);
    // The monthly deduction list from the row's period end and taxpayer.
    void BuildDeductionList();
    void cbbEdtFYKCBZEnter();
    void cbbEdtFYKCBZExit();
    void btnQTClick() { OpenQTDetail("特定行业工资薪金", "ZYKCJZE"); }

protected:
    bool WriteOwnList(const std::string& prop, viewfw::TITSComboBox* list) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace sheafview
