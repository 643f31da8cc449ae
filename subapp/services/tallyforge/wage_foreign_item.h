// TTaxItemWJRYGZXJ: the foreign employees' wage row (0102): the pay split
// by where it was earned and paid, working days, residence data and the
// tax-exempt allowances; its tax is apportioned to the part taxable here.
#pragma once
#include <string>

#include "subapp/services/tallyforge/wage_regular_item.h"

namespace tallyforge {

// A row works on copies: ToForeign fills a figures structure, the plain functions compute on it,
// and FromForeign brings the results back. The manager reaches the foreign fields through
// ITaxItemWJRYGZXJ, so its QueryIntf fails for rows without that interface.
class TTaxItemWJRYGZXJ : public TTaxItemZCGZXJ, public virtual svc::ITaxItemWJRYGZXJ {
    SVC_CLASS(TTaxItemWJRYGZXJ, TTaxItemZCGZXJ)
    SVC_INTERFACES(svc::ITaxItemWJRYGZXJ)
public:
    TTaxItemWJRYGZXJ();

    std::string GetSRECaption() override { return "工资薪金所得总额"; }
    int Verify(std::string& field, const std::string& params) override;
    void ClearData(bool clearTag) override;
    // The string argument is ignored; the fixed mode given to Compute is what sets this entry
    // point apart, and the name serves error messages only.
    int CalcTax_FDCGYJZGSK(const std::string&) override { return Compute(kSkfdfsFDCGYJZGSK, "CalcTax_FDCGYJZGSK"); }

    // The share of the tax payable here; false with the reason recorded.
    bool CalcYNSE_BL(double& ratio);
    // Uses the row's own month, so call it again after SDYF changes.
    void CalcDYTS() { DYTS = WageDaysOfMonth(SDYF); }
    void CalcMSSD();
    // false (parts unchanged) for a formula outside the dictionary's codes.
    bool CalcSREParts();

    // ITaxItemWJRYGZXJ
    winsys::Currency GetBQF() override { return BQF; }
    winsys::Currency GetCCBT() override { return CCBT; }
    int32_t GetDYTS() override { return DYTS; }
    winsys::Currency GetHSBT() override { return HSBT; }
    double GetJNTS() override { return JNTS; }
    double GetJWTS() override { return JWTS; }
    winsys::Currency GetQTFY() override { return QTFY; }
    winsys::Currency GetJNSDJNZF() override { return JNSDJNZF; }
    winsys::Currency GetJWSDJNZF() override { return JWSDJNZF; }
    winsys::Currency GetJNSDJWZF() override { return JNSDJWZF; }
    winsys::Currency GetJWSDJWZF() override { return JWSDJWZF; }
    int32_t GetSYGS() override { return SYGS; }
    winsys::Currency GetTQF() override { return TQF; }
    winsys::Currency GetXYF() override { return XYF; }
    winsys::Currency GetYYPXF() override { return YYPXF; }
    winsys::Currency GetZFBT() override { return ZFBT; }
    winsys::Currency GetZNJYF() override { return ZNJYF; }
    winsys::Currency GetYGYNSE() override { return YGYNSE; }
    winsys::Currency GetSRE_JN() override { return SRE_JN; }
    winsys::Currency GetSRE_JW() override { return SRE_JW; }
    int32_t GetSFYZS() override { return SFYZS; }
    double GetZHJZNS() override { return ZHJZNS; }
    double GetBNYJZHTS() override { return BNYJZHTS; }
    double GetBNLJJZTS() override { return BNLJJZTS; }
    double GetBNZHGZTS() override { return BNZHGZTS; }
    double GetYCLJZCTS() override { return YCLJZCTS; }
    // The setters only store: they check no range and recompute nothing. After changing an input,
    // run the tax calculation again, as the manager's DoCalcPreMonthItem does after SetJNTS.
    void SetBQF(winsys::Currency v) override { BQF = v; }
    void SetCCBT(winsys::Currency v) override { CCBT = v; }
    void SetDYTS(int32_t v) override { DYTS = v; }
    void SetHSBT(winsys::Currency v) override { HSBT = v; }
    void SetJNTS(double v) override { JNTS = v; }
    void SetJWTS(double v) override { JWTS = v; }
    void SetQTFY(winsys::Currency v) override { QTFY = v; }
    void SetJNSDJNZF(winsys::Currency v) override { JNSDJNZF = v; }
    void SetJWSDJNZF(winsys::Currency v) override { JWSDJNZF = v; }
    void SetJNSDJWZF(winsys::Currency v) override { JNSDJWZF = v; }
    void SetJWSDJWZF(winsys::Currency v) override { JWSDJWZF = v; }
    void SetSYGS(int32_t v) override { SYGS = v; }
    void SetTQF(winsys::Currency v) override { TQF = v; }
    void SetXYF(winsys::Currency v) override { XYF = v; }
    void SetYYPXF(winsys::Currency v) override { YYPXF = v; }
    void SetZFBT(winsys::Currency v) override { ZFBT = v; }
    void SetZNJYF(winsys::Currency v) override { ZNJYF = v; }
    void SetYGYNSE(winsys::Currency v) override { YGYNSE = v; }
    void SetSRE_JN(winsys::Currency v) override { SRE_JN = v; }
    void SetSRE_JW(winsys::Currency v) override { SRE_JW = v; }
    void SetSFYZS(int32_t v) override { SFYZS = v; }
    void SetZHJZNS(double v) override { ZHJZNS = v; }
    void SetBNYJZHTS(double v) override { BNYJZHTS = v; }
    void SetBNLJJZTS(double v) override { BNLJJZTS = v; }
    void SetBNZHGZTS(double v) override { BNZHGZTS = v; }
    void SetYCLJZCTS(double v) override { YCLJZCTS = v; }

    // SYGS starts at -1, the value ClearData gives it too, so a new row and a cleared one look the
    // same to the checks.
    int SFYZS = 0, SYGS = -1, DYTS = 0;
    // JNTS, JWTS, ZHJZNS and BNLJJZTS go into the computation; the other three are stored and
    // published but not passed to it.
    double JNTS = 0, JWTS = 0, ZHJZNS = 0, BNYJZHTS = 0, BNLJJZTS = 0, BNZHGZTS = 0, YCLJZCTS = 0;
    // The first four are inputs. SRE_JN and SRE_JW go in as well, but are overwritten with the
    // computed values after each Compute that gets as far as FromForeign.
    winsys::Currency JNSDJNZF, JWSDJNZF, JNSDJWZF, JWSDJWZF, SRE_JN, SRE_JW;
    // Inputs only: the computation reads these amounts and does not write them back. The manager
    // also tests TQF against the other months of the year when a row is saved.
    winsys::Currency ZFBT, HSBT, XYF, BQF, CCBT, TQF, YYPXF, ZNJYF, QTFY, YGYNSE;

protected:
    // Returns 0 on success and -1 on failure, with the error recorded on the row. Exceptions
    // derived from std::exception are turned into -1 as well.
    int Compute(int32_t mode, const char* hook) override;
    const char* ClassTag() const override { return "TTaxItemWJRYGZXJ"; }

private:
    // Not a mirror of FromForeign: more goes in than comes back. A new input belongs in ToForeign
    // alone, a new result in both. Not const, because ToFigures is not.
    void ToForeign(TForeignWageFigures& f);
    void FromForeign(const TForeignWageFigures& f);
    // Adds to a context and leaves the rates and ceilings alone, so Compute can call it after
    // FillCalcContext.
    void FillForeignContext(TWageCalcContext& ctx);
    // The entered pay the computation takes in (unpublished).
    winsys::Currency SRE_JN_CJ, SRE_JW_CJ;
};

}  // namespace tallyforge
