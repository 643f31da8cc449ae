// The grid's column list and footer settings.
#include "subapp/views/framework/grid_columns.h"

#include "portal/kit/kit_skin.h"

namespace viewfw {

void TVSTFooterColumn::Assign(const TVSTFooterColumn& source) {
    DisplayFormat = source.DisplayFormat;
    Column = source.Column;
    SummaryType = source.SummaryType;
    Alignment = source.Alignment;
}

TVSTColumn::TVSTColumn() : Footer(std::make_unique<TVSTFooterColumn>()) { Footer->Column = this; }
TVSTColumn::~TVSTColumn() = default;

QFont& TVSTColumn::Font() {
    if (!font_) font_ = std::make_unique<QFont>(kit::MakeFont("微软雅黑", 9));
    return *font_;
}

void TVSTColumn::Assign(TVSTColumn& source) {
    Fixed = source.Fixed;
    ReadOnly = source.ReadOnly;
    Tag = source.Tag;
    Width = source.Width;
    PropName = source.PropName;
    Caption = source.Caption;
    Alignment = source.Alignment;
    Color = source.Color;
    Visible = source.Visible;
    SortType = source.SortType;
    DataType = source.DataType;
    Cursor = source.Cursor;
    Editable = source.Editable;
    Data = source.Data;
    Footer->Assign(*source.Footer);
    // The footer keeps pointing at its own column.
    Footer->Column = this;
    Font() = source.Font();
}

TVSTColumn* TVSTColumns::Add() {
    items_.push_back(std::make_unique<TVSTColumn>());
    return items_.back().get();
}

void TVSTColumns::Clear() { items_.clear(); }

TVSTFooterColumns TVSTColumns::FooterColumns() const {
    TVSTFooterColumns out;
    out.reserve(items_.size());
    for (const auto& c : items_) out.push_back(c->Footer.get());
    return out;
}

TVSTColumn* TVSTColumns::GetColumn(int index) const {
    return index >= 0 && index < int(items_.size()) ? items_[size_t(index)].get() : nullptr;
}

int TVSTColumns::IndexOfCaption(const std::string& caption) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Caption == caption) return int(i);
    return -1;
}

int TVSTColumns::IndexOf(const TVSTColumn* column) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == column) return int(i);
    return -1;
}

}  // namespace viewfw
