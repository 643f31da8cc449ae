// The query-condition frames above the income lists: work number, name, ID
// type and number and, by kind, country, income item or securities account.
// They hold no search logic: the list's controller reads their controls into
// its manager's query condition when "查询" is pressed. Every combo box list
// begins with "－请选择－", which stands for no condition. A control that a
// frame does not have stays null, so a reader can treat all frames alike.
#pragma once
#include <QPoint>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/search_frame.h"

class QLabel;
class QListWidget;

namespace sheafview::incomemodes {

class TIncomeSearchFrame : public viewfw::TSearchFrame {
    Q_OBJECT
public:
    TIncomeSearchFrame(QWidget* owner, svc::IInterface* manager);

    viewfw::TITSEdit* edtEdtGH = nullptr;
    viewfw::TITSEdit* edtEdtXM = nullptr;
    viewfw::TITSComboBox* cbbEdtZZLX = nullptr;
    viewfw::TITSEdit* edtEdtZZHM = nullptr;
    viewfw::TITSComboBox* cbbEdtGJ = nullptr;
    viewfw::TITSComboBox* cbbEdtSDXM = nullptr;
    viewfw::TITSEdit* edtEdtZQZHH = nullptr;

    // The base placement, then every combo box's drop-down fitted to its
    // longest line.
    void AttachTo(QWidget* container) override;

    // The conditions stand in rows left of the buttons, as many to a row as
    // the width leaves room for: a narrow list wraps them onto more rows
    // (the frame is then taller) rather than hiding them under "查询" and
    // "重置" or past the window's edge.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // The next condition: its label and control.
    viewfw::TITSEdit* AddEdit(const char* name, const char* caption);
    viewfw::TITSComboBox* AddCombo(const char* name, const char* caption);
    // A control that stands in the last condition's place, moved along
    // with its control.
    void KeepWithLastCondition(QWidget* w);
    // Fills a combo box: the prompt line, then the lines of the list text.
    static void FillCombo(viewfw::TITSComboBox* combo, const std::string& lines);
    void resizeEvent(QResizeEvent* e) override;
    int nextX_ = 10;

private:
    struct TCondition {
        QWidget* label;
        QWidget* control;
        std::vector<std::pair<QWidget*, QPoint>> with;  // offsets from the control
    };
    QLabel* AddLabel(const char* caption);
    static int LabelWidth(const QWidget* label);
    void AddCondition(QLabel* label, QWidget* control);
    // Where each condition's label stands at a width.
    std::vector<QPoint> Places(int width) const;
    void LayoutConditions();
    std::vector<TCondition> conditions_;
};

// Most wage lists. The lists of the early-retirement and the
// contract-termination compensation take the residents' ID types.
class TFrmBZCX : public TIncomeSearchFrame {
    Q_OBJECT
public:
    TFrmBZCX(QWidget* owner, svc::IInterface* manager);
    void InitConditions() override;
};

// Normal wages: the residents' ID types.
class TFrmZCGZCX : public TFrmBZCX {
    Q_OBJECT
public:
    using TFrmBZCX::TFrmBZCX;
    void InitConditions() override;
};

// Restricted-share transfer.
class TFrmXSGCX : public TIncomeSearchFrame {
    Q_OBJECT
public:
    TFrmXSGCX(QWidget* owner, svc::IInterface* manager);
    void InitConditions() override;
};

// Non-wage lists.
class TFrmFGZCX : public TIncomeSearchFrame {
    Q_OBJECT
public:
    TFrmFGZCX(QWidget* owner, svc::IInterface* manager);
    void InitConditions() override;
};

// Foreigners' wages and the several-month bonus: the foreigners' ID types
// and the country search box in place of the country combo box.
class TFrmWJCX : public TIncomeSearchFrame {
    Q_OBJECT
public:
    TFrmWJCX(QWidget* owner, svc::IInterface* manager);
    ~TFrmWJCX() override;

    QLabel* lblGJ;
    viewfw::TITSEdit* edtGJ;
    QWidget* pnlSearch;
    QLabel* img3;
    QWidget* pnlListBox;
    QListWidget* lstNsr;

    static constexpr const char* kCountryPrompt = "请输入国籍(地区)名称";

    void InitConditions() override;
    // True while the edit shows the grey prompt rather than a typed text.
    bool ShowsPrompt() const;
    void edtGJChange();
    void FillCountryList();
    void TakeSelection();
    // The list hidden; an empty edit gets its prompt back; the focus moves
    // to "查询" when the edit had it.
    void LeaveCountry();
    void SearchClick();
    void ClearClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowPrompt();
    QStringList countries_;
    bool changing_ = false;
};

// The withholding report's residents: the income items of its manager.
class TFrmBZCX2 : public TIncomeSearchFrame {
    Q_OBJECT
public:
    TFrmBZCX2(QWidget* owner, svc::IInterface* manager);
    void InitConditions() override;
};

// The withholding report's foreigners: countries as a plain combo box.
class TFrmWJCX2 : public TIncomeSearchFrame {
    Q_OBJECT
public:
    TFrmWJCX2(QWidget* owner, svc::IInterface* manager);
    void InitConditions() override;
};

// The names of the manager's income-item codes, each once, in the
// manager's code order, one a line.
std::string ManagerSDXMNames(svc::IInterface* manager);

}  // namespace sheafview::incomemodes
