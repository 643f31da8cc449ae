// TTaxEditFrame: the base of every edit frame that shows one income row
// (ITaxItem) of one income-item code inside the income edit dialog. A
// concrete frame binds its controls to the row's properties (BindControls)
// and is registered for its code (income_frame_registry.h). The frame never
// computes a figure: every user change is copied into the row, the row is
// told which property changed (COL_USERCHANGE), it recomputes (CalcTax) and
// the frame shows it again. Tax-rate (SL) and burden-mode (SKFDFS) combo
// boxes are filled from the row and from the burden-mode dictionary.
#pragma once
#include <QLabel>
#include <QMetaObject>
#include <QWidget>
#include <string>
#include <vector>

#include "contracts/services/tax_item.h"
#include "subapp/views/framework/frame_base.h"

namespace viewfw {
class TITSComboBox;
class TITSEdit;
}  // namespace viewfw

namespace kit {
class TPlovaPanel;
class TPNGImageButton;
}  // namespace kit

namespace sheafview {

// The item-kind captions of the withholding-report managers, against which
// the burden-mode list of a frame is cut down.
inline constexpr char kKJSBChineseCaption[] = "扣缴所得税报告表国内人员";
inline constexpr char kKJSBForeignerCaption[] = "扣缴所得税报告表外籍人员";

class TTaxEditFrame : public viewfw::TFrameBase {
    Q_OBJECT
public:
    ~TTaxEditFrame() override;

    kit::TPNGImageButton* btn_1YMZ = nullptr;
    kit::TPlovaPanel* pnlTips = nullptr;
    QLabel* lblTips = nullptr;

    // The row the frame shows (empty when the data object is no tax item).
    svc::Ref<svc::ITaxItem> TaxItem() const;

    // ---- overrides of the edit-frame base ----
    void DoShowData(QWidget* exceptControl) override;
    // Marks the property the user changed in the row's COL_USERCHANGE; in
    // edit mode any property but SJJZE also names ZYKCJZE ("SRE|ZYKCJZE").
    void SetChangedPropName(const std::string& propName) override;
    // The row recomputes; false (nothing refreshed) when it fails, after
    // its error text was shown.
    bool ProcessDataOnChange() override;
    void AfterShowData() override {}
    void ReadDataFromITSComboBox(QWidget* control) override;
    void WriteDataToITSComboBox(QWidget* control) override;
    // The row's Verify with its own tag text; the error text from its list.
    int DoVerify(std::string& propName, std::string& errorText) override;
    // Stores mode and caption, computes a new row, hooks the change events
    // of the bound controls and hides the tips line.
    void Init(int editMode, const std::string& itemCaption) override;

    // Points the change events of the bound edits that are not read-only,
    // the enabled combo boxes and the enabled date pickers at the change
    // cycle (a second call replaces the first hooks).
    void HookChangeEvents();
    // How many controls the last HookChangeEvents hooked (test seam).
    int HookedControlCount() const { return static_cast<int>(hooks_.size()); }

    // The text of the row's last error, for the message boxes.
    std::string RowErrorText();

    // The donation-ratio rule of the frames with a YXLZJZBL list: the list
    // shows the dictionary's captions ("0.3", "1.0", "混合") with the row's
    // position selected (0 when unknown); reading it stores the position;
    // the ZYKCJZE edit is editable only under the mixed ratio (position 2).
    void WriteDonationRatioList(viewfw::TITSComboBox* combo, viewfw::TITSEdit* zykcjze);
    void ReadDonationRatioList(viewfw::TITSComboBox* combo);
    void FollowDonationRatio(viewfw::TITSEdit* zykcjze);
    // The "其他" detail button of a frame: refuses a row without document
    // type, opens the other-deduction detail (titlePrefix + "其他收入明细表")
    // and, when confirmed, runs the change cycle for the QT edit and shows
    // the row's QT in it; true then.
    bool OpenQTDetail(const std::string& titlePrefix, viewfw::TITSEdit* qtEdit);
    // Read-only without side lines, or editable with all four.
    static void SetEditLocked(viewfw::TITSEdit* edit, bool locked);

protected:
    explicit TTaxEditFrame(QWidget* owner);
    // Shows text in a message box of the user-interface service.
    void ShowFrameMessage(const std::string& text);
    // The tips line with the local average wage and housing-fund cap of the
    // income month (and the annuity cap when CheckNJSX is on); nothing when
    // both are zero.
    void ShowLocalCapsTip();

private:
    void btn_1YMZClick() {}
    std::vector<QMetaObject::Connection> hooks_;
};

}  // namespace sheafview
