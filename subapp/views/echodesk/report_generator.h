// The report data generator of the declaration views: the declaration
// records of the current income month whose income data changed are checked
// and built by the data-access service's report-data part, and the outcome
// is told as one text. The lists the views work in come from the view
// framework's TSBListProvider.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/data_access.h"
#include "contracts/services/declare_info.h"
#include "subapp/views/framework/sb_list_provider.h"

namespace echodesk {

using viewfw::TSBListProvider;

// The check log of a failed generation.
std::string FormatCheckLog(const std::string& sdyf, const std::string& serviceMessage,
                           const std::vector<std::string>& withoutIncome, const std::vector<std::string>& erroneous);

class TTaxReportDataGenerator {
public:
    TTaxReportDataGenerator();

    // The pending records: those of the provider that need generation, of
    // the current income month and with at least one taxpayer in their
    // detail rows. False only on an exception.
    bool LoadData();
    // Generates every pending record (last first) and shows the outcome in
    // the result viewer; the succeeded ones leave the pending list. False
    // only on an exception.
    bool BuildTaxData();
    bool GenerateReportData(svc::IDeclareInfo* record, svc::IProgressView* progress);

    svc::IDeclareInfos* Pending() const { return pending_.get(); }
    // The text BuildTaxData showed last (empty when it showed none).
    const std::string& ResultText() const { return resultText_; }
    // The check log of the last failed record.
    const std::string& CheckLog(svc::IDeclareInfo* record) const;

private:
    bool DoGenerateReportData(svc::IDeclareInfo* record, svc::IProgressView* progress);
    bool DoBIMSGenerateReportData(svc::IDeclareInfo* record, svc::IProgressView* progress);
    bool GenerateKind(svc::IDeclareInfo* record, const std::string& kind, svc::IProgressView* progress, int upTo);
    void Failed(svc::IDeclareInfo* record, const std::string& log);

    svc::Ref<svc::IDeclareInfos> pending_;
    svc::Ref<svc::IGenerateReportData> service_;
    std::string resultText_;
    std::vector<std::pair<svc::IDeclareInfo*, std::string>> logs_;
};

}  // namespace echodesk
