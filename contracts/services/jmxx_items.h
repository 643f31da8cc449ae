// The reduction information of one income row: reduction detail items,
// records (one income row with its details), tax-treaty items, their lists
// and the query condition of the reduction lists. Implemented by the tax
// item module (Tallyforge) and handed out by its reduction manager.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/interface.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/money.h"

namespace svc {

// One reduction item of one income row (detail row of KJSDSJMSXB/TSHYJMSXB).
class IJMSXItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{5C2CEB57-4A34-46BA-8403-02CBDDC4A59D}";
    virtual int GetKJYWRID() = 0;
    virtual Ref<INsrItem> GetNsrItem() = 0;
    virtual std::string GetFGZXJID() = 0;
    virtual std::string GetSDXM() = 0;
    virtual std::string GetSDYF() = 0;
    virtual std::string GetJMSX() = 0;
    virtual std::string GetJMXZ() = 0;
    virtual winsys::Currency GetJMSE() = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetNsrItem(INsrItem* v) = 0;
    virtual void SetFGZXJID(const std::string& v) = 0;
    virtual void SetSDXM(const std::string& v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetJMSX(const std::string& v) = 0;
    virtual void SetJMXZ(const std::string& v) = 0;
    virtual void SetJMSE(winsys::Currency v) = 0;
    // The whole income row's reduction amount.
    virtual winsys::Currency GetReportJMSE() = 0;
    virtual void SetReportJMSE(winsys::Currency v) = 0;
    virtual int GetSJLY() = 0;
    virtual void SetSJLY(int v) = 0;
};

class IJMSXItems : public virtual IInterface {
public:
    static constexpr const char* kIID = "{A0C6349A-BB42-4162-8C3D-30B151C4EA4D}";
    virtual Ref<IJMSXItem> GetItem(int index) = 0;   // empty outside the list
    virtual void SetItem(int index, IJMSXItem* item) = 0;
    virtual int Add(IJMSXItem* item) = 0;
    virtual void AddItems(IJMSXItems* other) = 0;
    virtual void Insert(IJMSXItem* item, int index) = 0;
    // The first entry of the same income row (NSRID, KJYWRID, SDXM, SDYF,
    // FGZXJID); -1 when none.
    virtual int IndexOf(IJMSXItem* item) = 0;
    virtual void Delete(int index) = 0;
    virtual void DeleteItem(IJMSXItem* item) = 0;
    virtual void Clear() = 0;
    virtual int Count() = 0;
    // Count and sum of JMSE over the entries whose JMSX and JMXZ equal the
    // filters (an empty filter lets every entry pass).
    virtual void SumJMSE(const std::string& jmsx, const std::string& jmxz, int& count, winsys::Currency& sum) = 0;
};

// One income row with a reduction and its detail items.
class IJMRecord : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{C46CF4A6-5992-453E-9D35-94C850858BD9}";
    virtual int GetKJYWRID() = 0;
    virtual Ref<INsrItem> GetNsrItem() = 0;
    virtual std::string GetFGZXJID() = 0;
    virtual std::string GetSDXM() = 0;
    virtual std::string GetSDYF() = 0;
    virtual winsys::Currency GetJMSE() = 0;
    // The details, made empty on first read; the same list afterwards.
    virtual Ref<IJMSXItems> GetJMSXItems() = 0;
    // Sum of the details' JMSE.
    virtual winsys::Currency JMSEHJ() = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetNsrItem(INsrItem* v) = 0;
    virtual void SetFGZXJID(const std::string& v) = 0;
    virtual void SetSDXM(const std::string& v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetJMSE(winsys::Currency v) = 0;
    virtual void SetJMSXItems(IJMSXItems* items) = 0;
    // A new detail of this income row (not added to the details).
    virtual Ref<IJMSXItem> NewJMSXItem() = 0;
};

class IJMRecords : public virtual IInterface {
public:
    static constexpr const char* kIID = "{BF515C19-A505-4B77-860E-194068A615E9}";
    virtual Ref<IJMRecord> GetItem(int index) = 0;
    virtual void SetItem(int index, IJMRecord* item) = 0;
    virtual int Add(IJMRecord* item) = 0;
    virtual void Insert(IJMRecord* item, int index) = 0;
    virtual int IndexOf(IJMRecord* item) = 0;
    virtual void Delete(int index) = 0;
    virtual void DeleteItem(IJMRecord* item) = 0;
    virtual void Clear() = 0;
    virtual int Count() = 0;
};

// The treaty clause of one treaty income row (SSXDSXB).
class ISSXDItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{EB945471-CB3F-41CC-86CC-5E0F5824C50F}";
    virtual int GetKJYWRID() = 0;
    virtual Ref<INsrItem> GetNsrItem() = 0;
    virtual std::string GetFGZXJID() = 0;
    virtual std::string GetSDXM() = 0;
    virtual std::string GetSDYF() = 0;
    virtual std::string GetXDNR() = 0;
    virtual std::string GetSSXDMCJTK() = 0;
    virtual winsys::Currency GetJMSE() = 0;
    virtual void SetKJYWRID(int v) = 0;
    virtual void SetNsrItem(INsrItem* v) = 0;
    virtual void SetFGZXJID(const std::string& v) = 0;
    virtual void SetSDXM(const std::string& v) = 0;
    virtual void SetSDYF(const std::string& v) = 0;
    virtual void SetXDNR(const std::string& v) = 0;
    virtual void SetSSXDMCJTK(const std::string& v) = 0;
    virtual void SetJMSE(winsys::Currency v) = 0;
    virtual std::string GetSSXDDM() = 0;
    virtual std::string GetSSXDTK() = 0;
    virtual std::string GetSSXDJMSXDM() = 0;
    virtual std::string GetSSXDJMXZDM() = 0;
    virtual void SetSSXDDM(const std::string& v) = 0;
    virtual void SetSSXDTK(const std::string& v) = 0;
    virtual void SetSSXDJMSXDM(const std::string& v) = 0;
    virtual void SetSSXDJMXZDM(const std::string& v) = 0;
};

class ISSXDItems : public virtual IInterface {
public:
    static constexpr const char* kIID = "{D09EF705-B0DC-43D1-B5D1-2D17C7E081B2}";
    virtual Ref<ISSXDItem> GetItem(int index) = 0;
    virtual void SetItem(int index, ISSXDItem* item) = 0;
    virtual int Add(ISSXDItem* item) = 0;
    virtual void AddItems(ISSXDItems* other) = 0;
    virtual void Insert(ISSXDItem* item, int index) = 0;
    virtual int IndexOf(ISSXDItem* item) = 0;
    virtual void Delete(int index) = 0;
    virtual void DeleteItem(ISSXDItem* item) = 0;
    virtual void Clear() = 0;
    virtual int Count() = 0;
    // Filters XDNR, the taxpayer's nationality GJ, SSXDMCJTK.
    virtual void SumJMSE(const std::string& xdnr, const std::string& gj, const std::string& ssxdmcjtk, int& count,
                         winsys::Currency& sum) = 0;
    // Filters XDNR, SSXDDM, SSXDTK, SSXDJMSXDM, SSXDJMXZDM.
    virtual void SumJMSEByClause(const std::string& xdnr, const std::string& ssxddm, const std::string& ssxdtk,
                                 const std::string& ssxdjmsxdm, const std::string& ssxdjmxzdm, int& count,
                                 winsys::Currency& sum) = 0;
};

// The query condition of the reduction lists: the income-item criteria plus
// the reduction item code JMDM (empty: any).
class IJMSXQueryCondition : public virtual ITaxQueryCondition {
public:
    static constexpr const char* kIID = "{84EEEA92-A05E-4375-AC37-586C96B00B40}";
    virtual std::string GetJMDM() = 0;
    virtual void SetJMDM(const std::string& v) = 0;
};

}  // namespace svc
