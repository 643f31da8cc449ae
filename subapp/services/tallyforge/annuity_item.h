// The annuity income rows: TTaxItemQYNJ, the employer's contribution to an
// enterprise annuity declared late for a period up to 2013 (code "0110"),
// and TTaxItemQYNJLQ / TTaxItemZYNJLQ, receipts from an enterprise or an
// occupational annuity (codes "0112", "0113").
#pragma once
#include <string>

#include "contracts/services/tax_item_stock_annuity.h"
#include "subapp/services/tallyforge/wage_item.h"

namespace tallyforge {

class TTaxItemQYNJ : public TTaxItemGZXJ, public virtual svc::ITaxItemQYNJ {
    SVC_CLASS(TTaxItemQYNJ, TTaxItemGZXJ)
    SVC_INTERFACES(svc::ITaxItemQYNJ)
public:
    TTaxItemQYNJ() = default;

    winsys::Currency GetDYGZJCFY() override { return DYGZJCFY; }
    winsys::Currency GetDYGZ() override { return DYGZ; }
    void SetDYGZJCFY(winsys::Currency v) override { DYGZJCFY = v; }
    // A negative wage is stored as 0.
    void SetDYGZ(winsys::Currency v) override { DYGZ = winsys::Currency::Max(winsys::Currency(), v); }
    winsys::Currency GetDNPJYNSSDE() override { return DNPJYNSSDE; }
    void SetDNPJYNSSDE(winsys::Currency v) override { DNPJYNSSDE = v; }

    std::string GetSRECaption() override { return "企业缴费额"; }
    int CalcTax_HS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;
    // The regular-wage rates of the month in which the period begins.
    int GetSLList(std::string& list, int& selected) override;
    // DYGZ, DYGZJCFY, FYKCBZ and YJSE from the person's wage rows of the month.
    int UpdateBasicData(svc::ITaxItems* items, const std::string& itemName) override;
    // The nine-bracket table's quick deduction of an exact rate in percent.
    static winsys::Currency GetSSKCSBySL(winsys::Currency ratePercent);

    winsys::Currency DYGZ, DYGZJCFY, DNPJYNSSDE;

private:
    int DoCalcTax_HS();
    int DoVerify(std::string& field, const std::string& params);
};

class TTaxItemQYNJLQ : public TTaxItemGZXJ, public virtual svc::ITaxItemQYNJLQ {
    SVC_CLASS(TTaxItemQYNJLQ, TTaxItemGZXJ)
    SVC_INTERFACES(svc::ITaxItemQYNJLQ)
public:
    TTaxItemQYNJLQ() = default;

    bool GetSFYCXLQ() override { return SFYCXLQ; }
    winsys::Currency GetYWSJFE() override { return YWSJFE; }
    winsys::Currency GetQBJFE() override { return QBJFE; }
    int GetFTYFS() override { return FTYFS; }
    void SetSFYCXLQ(bool v) override { SFYCXLQ = v; }
    void SetYWSJFE(winsys::Currency v) override { YWSJFE = v; }
    void SetQBJFE(winsys::Currency v) override { QBJFE = v; }
    void SetFTYFS(int v) override { FTYFS = v; }
    winsys::Currency GetQT() override { return QT; }
    void SetQT(winsys::Currency v) override { QT = v; }
    winsys::Currency GetQTSYJKBX() override { return QTSYJKBX; }
    winsys::Currency GetQTTXF() override { return QTTXF; }
    winsys::Currency GetQTQTFY() override { return QTQTFY; }
    void SetQTSYJKBX(winsys::Currency v) override { QTSYJKBX = v; }
    void SetQTTXF(winsys::Currency v) override { QTTXF = v; }
    void SetQTQTFY(winsys::Currency v) override { QTQTFY = v; }
    winsys::Currency GetQTSYYLBX() override { return QTSYYLBX; }
    void SetQTSYYLBX(winsys::Currency v) override { QTSYYLBX = v; }

    std::string GetSRECaption() override { return "年金领取收入额"; }
    void ClearData(bool clearTag) override;
    int CalcTax_HS(const std::string& calcParam) override;
    int Verify(std::string& field, const std::string& params) override;

    bool SFYCXLQ = false;
    winsys::Currency YWSJFE, QBJFE;
    int FTYFS = 0;
    winsys::Currency QT;

private:
    int DoCalcTax_HS();
    int DoVerify(std::string& field, const std::string& params);
};

// Receipts from an occupational annuity: the same row under code "0113".
class TTaxItemZYNJLQ : public TTaxItemQYNJLQ {
    SVC_CLASS(TTaxItemZYNJLQ, TTaxItemQYNJLQ)
public:
    TTaxItemZYNJLQ() = default;
};

}  // namespace tallyforge
