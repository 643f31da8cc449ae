// The grid's footer row: its viewer on the footer tree, and the summaries
// (sum, minimum, maximum, record count, average, or the owner's own value)
// computed over the rows and formatted per column. Amounts are summed in
// the fixed-point money type.
#pragma once
#include <QString>
#include <string>

#include "subapp/views/framework/display_format.h"
#include "subapp/views/framework/grid_columns.h"
#include "subapp/views/framework/grid_viewer.h"

namespace viewfw {

class TVSTFooterViewer {
public:
    TVSTFooterViewer(TVSTGridViewer* grid, int style);
    int Style;
    void BuildColumns();
    void UpdateColumns();
    void Refresh();

    void GetText(TVSTNode* node, int column, QString& text);
    void BeforeCellPaint(QPainter& p, int column, const QRect& cell);
    void PaintText(TVSTStringTree* tree, TVSTTextStyle& style, TVSTNode* node, int column);

private:
    void ApplyFixedRunAndCount();
    TVSTGridViewer* grid_;
};

class TVSTDataSummary {
public:
    explicit TVSTDataSummary(TVSTGridViewer* grid) : grid_(grid) {}

    void CalcSummaries();
    // The sum of the property over the rows; a row whose value cannot be
    // read or added is logged and skipped.
    winsys::Currency DoSum(const std::string& propName);
    TSummaryValue Minimum(const std::string& propName);
    TSummaryValue Maximum(const std::string& propName);
    TSummaryValue Average(const std::string& propName);
    std::string FormatValue(const TVSTFooterColumn& column, const TSummaryValue& value);

    // The locale's currency settings of the default formats.
    TCurrencyFormatSettings CurrencySettings;

private:
    void Refresh();
    TSummaryValue ValueOf(svc::IBusinessObject* row, const std::string& propName);
    TSummaryValue Extreme(const std::string& propName, bool maximum);

    TVSTGridViewer* grid_;
    const TVSTDataList* dataList_ = nullptr;
    const TVSTColumns* columns_ = nullptr;
    IPropValueObject* valueObject_ = nullptr;
};

// A row's value as a summary value: amounts stay amounts, a date property
// (by the row's property kind) a date, texts that read as numbers numbers.
TSummaryValue SummaryValueOf(const TPropVariant& value, int propKind);
// Orders two summary values: numbers by value, dates by day, else texts;
// negative when a comes first.
int CompareSummaryValues(const TSummaryValue& a, const TSummaryValue& b);

}  // namespace viewfw
