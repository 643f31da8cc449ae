// The managers of the withholding income tax report (SB0603): the
// aggregated manager over several income-item managers, the report-row
// manager with its two Excel exports, and the residents' and foreigners'
// halves. Implemented by the tax item module (Tallyforge).
#pragma once
#include <string>

#include "contracts/services/interface.h"
#include "contracts/services/tax_service.h"
#include "contracts/services/ui_service.h"

namespace svc {

// An income-item manager that stands for an ordered list of item managers.
class ITaxAggregatedManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{CBC320E4-C610-40AF-9F3A-4043DE816974}";
    // The managed managers themselves (not a copy), in the order added.
    virtual Ref<ITaxItemManagers> GetManagers() = 0;
};

// The residents' half of the report.
class ITaxKJSBManager_China : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{BADD8AAA-872C-41C6-A0AD-41AFDA0B69AF}";
    virtual Ref<ITaxItemManagers> GetManagers() = 0;
};

// The foreigners' half of the report.
class ITaxKJSBManager_Foreign : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{C94BDAAE-D90E-4680-8FC3-FBC00090DB88}";
    virtual Ref<ITaxItemManagers> GetManagers() = 0;
};

// The manager of the report rows (table KJSDSBGB).
class ITaxKJSBManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{282A4366-077C-4D1B-A293-05E6367069DB}";
    // Writes the rows the manager holds now into a copy of the full
    // template ("扣缴所得税报告表_导出模板"); 0 or -1 with the reason.
    virtual int ExportKJBGBToExcel(const std::string& fileName, const std::string& sdyf, IProgressView* progress) = 0;
    // Loads the rows of month sdyf and writes them in the simplified
    // style ("扣缴所得税报告表_精简样式"); 0 or -1.
    virtual int ExportKJBGBToExcel_JJYS(const std::string& fileName, const std::string& sdyf,
                                        IProgressView* progress) = 0;
};

}  // namespace svc
