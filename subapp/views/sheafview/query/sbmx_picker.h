// The report and income-item choice of the declaration detail query: the
// report box ("申报表") and, for the withholding report and the
// special-industry wage report, a drop-down check tree under the edit
// "所得项目". TSBMXReportChoice holds the choice (a private copy of the
// report fill mode's categories with their own ticks, so the agent's stored
// report list is never touched) and turns it into the query condition's
// income-item and overseas-person filters; TSBMXPicker is the drop-down.
#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/tax_service.h"
#include "portal/kit/plova_panel.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace sheafview::query {

inline constexpr char kReportKJSDS[] = "扣缴所得税报告表";
inline constexpr char kReportXSG[] = "限售股转让所得报告表";
inline constexpr char kReportTDHY[] = "特定行业工资薪金报告表";
// The income-item filter that matches no income item.
inline constexpr char kNoIncomeItem[] = "0000";

class TSBMXReportChoice {
public:
    struct Item {
        std::string name;
        svc::Ref<svc::ITaxItemManager> manager;
        bool enable = true;
    };
    struct Category {
        std::string name;
        std::vector<Item> items;
    };
    // The overseas-person filter's values (the condition's SFJWRY).
    static constexpr uint8_t kAllPersons = 255, kResidents = 0, kOverseas = 1;

    // Copies the categories of the fill mode in force; every item enabled.
    void LoadCategories();
    // Takes the given categories (tests).
    void SetCategories(std::vector<Category> categories) { categories_ = std::move(categories); }
    std::vector<Category>& Categories() { return categories_; }
    void CheckAllReportItems();

    // The report box's text: the prompt or one of the three reports.
    void SetReport(const std::string& report);
    const std::string& Report() const { return report_; }
    // The drop-down has been opened for the current report (its ticks count).
    bool TreeBuilt() const { return treeBuilt_; }
    void SetTreeBuilt(bool built) { treeBuilt_ = built; }
    // The two ticks of the special-industry tree: normal wages, foreigners.
    bool tdhyNormal = true, tdhyForeign = true;

    // The names the edit shows, or "－请选择－" when nothing is chosen.
    std::string ChosenNames() const;
    // The income-item filter and the overseas-person filter of the choice.
    std::string IncomeItemFilter(uint8_t& sfjwry) const;

private:
    std::vector<Category> categories_;
    std::string report_;
    bool treeBuilt_ = false;
};

// The drop-down (owned by the controller): a panel on the host form, with a title strip holding a
// close mark and the check tree, placed under the edit it serves.
class TSBMXPicker : public QObject {
    Q_OBJECT
public:
    TSBMXPicker(QWidget* host, TSBMXReportChoice& choice);
    ~TSBMXPicker() override;

    kit::TPlovaPanel* Panel() const { return panel_.data(); }
    QTreeWidget* Tree() const { return tree_; }
    // The edit whose click toggles the panel; a click outside both hides it.
    void SetAnchor(QWidget* edit) { anchor_ = edit; }
    // Rebuilds the nodes for the choice's report (none for the prompt and
    // the restricted shares) and sizes the panel by its rows.
    void Rebuild();
    // Shows or hides the panel; the first showing for a report builds the
    // tree from the choice.
    void Toggle();
    void Hide();
    // Run after every tick change (the edit shows the new names).
    std::function<void()> OnChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void TakeTicks();

    TSBMXReportChoice& choice_;
    QPointer<kit::TPlovaPanel> panel_;
    QTreeWidget* tree_ = nullptr;
    QWidget* anchor_ = nullptr;
    int rows_ = 0;
    bool filling_ = false;
};

}  // namespace sheafview::query
