// The grid's footer viewer and summaries.
#include "subapp/views/framework/grid_footer.h"

#include <QPainter>
#include <optional>
#include <stdexcept>

#include "platform/vcl/qt_color.h"
#include "platform/winsys/text.h"
#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/service_module.h"

namespace viewfw {

// ---- TVSTFooterViewer ----

TVSTFooterViewer::TVSTFooterViewer(TVSTGridViewer* grid, int style) : Style(style), grid_(grid) {
    TVSTStringTree* footer = grid_->vstFooter();
    footer->PaintOptions |= poHideSelection;
    footer->OnGetText = [this](TVSTStringTree*, TVSTNode* n, int c, QString& t) { GetText(n, c, t); };
    footer->OnBeforeCellPaint = [this](TVSTStringTree*, QPainter& p, TVSTNode*, int c, const QRect& r) {
        BeforeCellPaint(p, c, r);
    };
    footer->OnPaintText = [this](TVSTStringTree* t, TVSTTextStyle& s, TVSTNode* n, int c) { PaintText(t, s, n, c); };
}

void TVSTFooterViewer::ApplyFixedRunAndCount() {
    TVSTItemModel* model = grid_->vstFooter()->Model();
    bool fixedRun = true, anyVisible = false;
    for (int i = 0; i < model->ColumnCount(); ++i) {
        TVSTColumn* col = grid_->Columns.GetColumn(i);
        if (!col) break;
        model->Column(i).Visible = col->Visible;
        anyVisible |= col->Visible;
        fixedRun = fixedRun && col->Fixed;
        model->Column(i).Fixed = fixedRun;
    }
    model->ColumnsChanged();
    grid_->vstFooter()->SetRootNodeCount(anyVisible ? 1 : 0);
}

void TVSTFooterViewer::BuildColumns() {
    TVSTItemModel* model = grid_->vstFooter()->Model();
    try {
        model->ClearColumns();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TVSTFooterViewer.BuildColumns]") + e.what());
    }
    for (TVSTFooterColumn* footer : grid_->Columns.FooterColumns()) {
        TVSTHeaderColumn& h = model->AddColumn();
        h.GlyphBottom = true;
        h.Text = QString::fromStdString(footer->Column->Caption);
        h.Width = footer->Column->Width;
        h.Alignment = footer->Alignment;
        h.Clickable = false;
        h.Enabled = false;
    }
    ApplyFixedRunAndCount();
}

void TVSTFooterViewer::UpdateColumns() { ApplyFixedRunAndCount(); }

void TVSTFooterViewer::Refresh() { grid_->vstFooter()->update(); }

void TVSTFooterViewer::GetText(TVSTNode*, int column, QString& text) {
    const auto& values = grid_->SummaryValues;
    text = column >= 0 && column < int(values.size()) ? QString::fromStdString(values[size_t(column)]) : QString();
}

void TVSTFooterViewer::BeforeCellPaint(QPainter& p, int column, const QRect& cell) {
    TVSTColumn* col = grid_->Columns.GetColumn(column);
    if (!col || col->Footer->SummaryType == 0) return;
    p.setPen(vcl::ToQColor(vcl::clBtnShadow));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell.adjusted(2, 2, -3, -3));
}

void TVSTFooterViewer::PaintText(TVSTStringTree* tree, TVSTTextStyle& style, TVSTNode* node, int column) {
    if (grid_->Events.OnPaintText) {
        grid_->Events.OnPaintText(tree, style, node, column);
        return;
    }
    style.Font = kit::MakeFont("微软雅黑", Style == 3 ? 12 : 13, true);
    style.Color = Style == 3 ? QColor(85, 85, 85) : QColor(Qt::black);
}

// ---- summary values ----

TSummaryValue SummaryValueOf(const TPropVariant& value, int propKind) {
    TSummaryValue v;
    if (auto c = std::get_if<winsys::Currency>(&value)) {
        v = TSummaryValue::Of(TSummaryValue::Amount, *c);
    } else if (auto i = std::get_if<int64_t>(&value)) {
        v = TSummaryValue::Of(TSummaryValue::Integer, winsys::Currency::FromInt(*i));
    } else if (auto d = std::get_if<double>(&value)) {
        // Kinds 4 to 6: date, time, date-time.
        if (propKind >= 4 && propKind <= 6) {
            v.kind = TSummaryValue::Date;
            v.date = *d;
        } else if (auto m = winsys::Currency::TryFromDouble(*d)) {
            v = TSummaryValue::Of(TSummaryValue::Number, *m);
        }
    } else if (auto s = std::get_if<std::string>(&value)) {
        std::string t = winsys::Trim(*s);
        if (t.empty()) return v;
        if (auto m = winsys::Currency::Parse(t)) {
            v = TSummaryValue::Of(TSummaryValue::Number, *m);
        } else {
            v.kind = TSummaryValue::Text;
            v.text = *s;
        }
    }
    return v;
}

int CompareSummaryValues(const TSummaryValue& a, const TSummaryValue& b) {
    auto numeric = [](const TSummaryValue& v) {
        return v.kind == TSummaryValue::Integer || v.kind == TSummaryValue::Number || v.kind == TSummaryValue::Amount;
    };
    if (numeric(a) && numeric(b)) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    if (a.kind == TSummaryValue::Date && b.kind == TSummaryValue::Date) return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
    std::string x = PlainSummaryText(a), y = PlainSummaryText(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// ---- TVSTDataSummary ----

void TVSTDataSummary::Refresh() {
    dataList_ = &grid_->DataList;
    columns_ = &grid_->Columns;
    valueObject_ = grid_->ValueObject();
}

void TVSTDataSummary::CalcSummaries() {
    Refresh();
    grid_->SummaryValues.assign(size_t(columns_->Count()), std::string());
    if (dataList_->empty()) return;
    for (int i = 0; i < columns_->Count(); ++i) {
        TVSTColumn* col = columns_->GetColumn(i);
        TVSTFooterColumn& footer = *col->Footer;
        if (footer.SummaryType == 0) continue;
        if (grid_->Events.OnFooterSum) {
            TSummaryValue value;
            bool handled = false;
            grid_->Events.OnFooterSum(&footer, value, handled);
            if (handled) {
                grid_->SummaryValues[size_t(i)] = FormatValue(footer, value);
                continue;
            }
        }
        TSummaryValue value;
        switch (footer.SummaryType) {
            case 1:
                value = TSummaryValue::Of(TSummaryValue::Number, DoSum(col->PropName));
                break;
            case 4:
                value = TSummaryValue::Of(TSummaryValue::Integer, winsys::Currency::FromInt(int64_t(dataList_->size())));
                break;
            case 5:
                value = Average(col->PropName);
                break;
            case 2:
                value = Minimum(col->PropName);
                break;
            case 3:
                value = Maximum(col->PropName);
                break;
            default:
                break;
        }
        grid_->SummaryValues[size_t(i)] = FormatValue(footer, value);
    }
}

winsys::Currency TVSTDataSummary::DoSum(const std::string& propName) {
    Refresh();
    winsys::Currency sum;
    for (svc::IBusinessObject* row : *dataList_) {
        try {
            TPropVariant v = valueObject_ ? valueObject_->GetPropValue(row, propName) : TPropVariant();
            std::optional<winsys::Currency> amount;
            if (IsNull(v)) {
                // No value through the value object: the row's own text.
                std::string text = row ? row->GetPropTextByName(propName) : std::string();
                amount = winsys::Currency::Parse(text);
                if (!amount) throw std::invalid_argument("\"" + text + "\"不是有效的数值");
            } else if (auto c = std::get_if<winsys::Currency>(&v)) {
                amount = *c;
            } else if (auto i = std::get_if<int64_t>(&v)) {
                amount = winsys::Currency::FromInt(*i);
            } else if (auto d = std::get_if<double>(&v)) {
                amount = winsys::Currency::TryFromDouble(*d);
                if (!amount) throw std::invalid_argument("数值超出范围");
            } else if (auto s = std::get_if<std::string>(&v)) {
                amount = winsys::Currency::Parse(*s);
                if (!amount) throw std::invalid_argument("\"" + *s + "\"不是有效的数值");
            }
            sum += *amount;
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TVSTDataSummary.DoSum]") + e.what());
        }
    }
    return sum;
}

TSummaryValue TVSTDataSummary::ValueOf(svc::IBusinessObject* row, const std::string& propName) {
    if (!row || !valueObject_) return {};
    try {
        return SummaryValueOf(valueObject_->GetPropValue(row, propName), row->GetPropKindByName(propName));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TVSTDataSummary.ValueOf]") + e.what());
        return {};
    }
}

TSummaryValue TVSTDataSummary::Extreme(const std::string& propName, bool maximum) {
    Refresh();
    TSummaryValue best;
    for (svc::IBusinessObject* row : *dataList_) {
        TSummaryValue v = ValueOf(row, propName);
        if (v.kind == TSummaryValue::Null) continue;
        int order = best.kind == TSummaryValue::Null ? 0 : CompareSummaryValues(v, best);
        if (best.kind == TSummaryValue::Null || (maximum ? order > 0 : order < 0)) best = v;
    }
    return best;
}

TSummaryValue TVSTDataSummary::Minimum(const std::string& propName) { return Extreme(propName, false); }
TSummaryValue TVSTDataSummary::Maximum(const std::string& propName) { return Extreme(propName, true); }

TSummaryValue TVSTDataSummary::Average(const std::string& propName) {
    Refresh();
    if (dataList_->empty()) return {};
    winsys::Currency sum = DoSum(propName);
    return TSummaryValue::Of(TSummaryValue::Number, sum.Div(int64_t(dataList_->size()), winsys::Rounding::HalfUp));
}

std::string TVSTDataSummary::FormatValue(const TVSTFooterColumn& column, const TSummaryValue& value) {
    return FormatSummaryValue(value, column.SummaryType, column.DisplayFormat, CurrencySettings);
}

}  // namespace viewfw
