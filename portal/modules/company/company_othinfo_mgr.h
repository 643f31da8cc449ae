// Extra columns of the company lists: sub-applications that take part (their
// [logininfo] settings) add up to five columns, whose values their libraries
// supply for each listed company.
#pragma once
#include <string>
#include <vector>

namespace keelhub {

struct TBusinessInfo {
    int qysbhWidth = 120;
    int qymcWidth = 250;
    std::string libraryPath;
    std::string funcName;
    int firstIndex = 0;
    int columnCount = 0;
};

struct TBlzdInfo {
    std::string caption;
    int width = 0;
    std::string defaultValue;
};

// The value record exchanged with the libraries, one per company.
struct TLoginOtherInfo {
    std::string nsrsbh;
    std::string unused;
    std::string values[5];
};
using TLoginOtherInfoList = std::vector<TLoginOtherInfo>;

// The export a taking-part library offers under its "funcname": it writes
// its columns' values (from firstIndex on) into the records. The buffer is
// kLoginOtherInfoBufferSize bytes, zeroed before each call.
inline constexpr size_t kLoginOtherInfoBufferSize = 50024;
using TGetLoginOtherInfoFn = void (*)(int firstIndex, int columnCount, TLoginOtherInfoList* list, char* buffer);

// A column of a company list, as the forms add it.
struct TCompanyListColumn {
    std::string caption;
    int width = 0;
};

class TCompanyOthinfoMgr {
public:
    // Reads the sub-applications' settings for the current edition.
    TCompanyOthinfoMgr();

    const std::vector<TBusinessInfo>& BusinessArr() const { return business_; }
    const std::vector<TBlzdInfo>& Columns() const { return columns_; }

    // The columns a list gets: empty when there are no extra columns (the
    // form keeps its own); else optionally "序号" (40), "纳税人识别号",
    // "纳税人名称" and the extra columns.
    std::vector<TCompanyListColumn> ApplyColumns(bool withIndexColumn) const;
    // Appends a record with the columns' default values (nothing without
    // extra columns).
    void AddLoginOtherInfo(const std::string& nsrsbh, TLoginOtherInfoList& list) const;
    // Asks every taking-part library for its values; a library or export
    // that is missing is skipped.
    void FillLoginOtherInfos(TLoginOtherInfoList& list) const;

private:
    std::vector<TBusinessInfo> business_;
    std::vector<TBlzdInfo> columns_;
};

}  // namespace keelhub
