// TTaxItemZCGZXJ: the regular wage row (0101): insurance, housing fund,
// annuity and fee columns, the deduction-standard list, its verification
// and its tax by burden mode (the plain computations of wage_calc.h).
#pragma once
#include <string>

#include "contracts/services/tax_item_wage.h"
#include "subapp/services/tallyforge/wage_item.h"

namespace tallyforge {

// Gives the wage row its own columns and joins three views of them: the public fields used by the
// property list, the accessors of the service interface, and the figures passed to the plain
// computations. Each tax override picks a burden mode and ends in the one virtual Compute, so the
// modes differ only in the constant and the name used in messages. ToFigures and FromFigures carry
// the values into a computation and back, and a derived row can extend them.
class TTaxItemZCGZXJ : public TTaxItemGZXJ, public virtual svc::ITaxItemZCGZXJ {
    SVC_CLASS(TTaxItemZCGZXJ, TTaxItemGZXJ)
    SVC_INTERFACES(svc::ITaxItemZCGZXJ)
public:
    TTaxItemZCGZXJ();

    std::string GetSRECaption() override { return "收入额"; }
    int GetFYKCBZList(std::string& list, int& selected) override;
    int Verify(std::string& field, const std::string& params) override;
    // The second argument is the method name that Compute puts into its error text, as in
    // "[TTaxItemZCGZXJ.CalcTax_HS]", so it has to match the override it stands in.
    int CalcTax_HS(const std::string& calcParam) override { return Compute(kSkfdfsHS, "CalcTax_HS"); }
    int CalcTax_BHS(const std::string& calcParam) override { return Compute(kSkfdfsBHS, "CalcTax_BHS"); }
    int CalcTax_SFSR(const std::string& calcParam) override { return Compute(kSkfdfsSFSR, "CalcTax_SFSR"); }
    int CalcTax_YNSE(const std::string& calcParam) override { return Compute(kSkfdfsYNSE, "CalcTax_YNSE"); }
    int CalcTax_DEFD(const std::string& calcParam) override { return Compute(kSkfdfsDEFD, "CalcTax_DEFD"); }
    int CalcTax_BLFD(const std::string& calcParam) override { return Compute(kSkfdfsBLFD, "CalcTax_BLFD"); }

    // ITaxItemZCGZXJ
    winsys::Currency GetQT() override { return QT; }
    winsys::Currency GetSYBX() override { return SYBX; }
    winsys::Currency GetYLBX() override { return YLBX; }
    winsys::Currency GetYLOBX() override { return YLOBX; }
    winsys::Currency GetZFGJJ() override { return ZFGJJ; }
    winsys::Currency GetZYKCZFGJJ() override { return ZYKCZFGJJ; }
    winsys::Currency GetNJGRBF() override { return NJGRBF; }
    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetQT(winsys::Currency v) override { QT = v; }
    void SetSYBX(winsys::Currency v) override { SYBX = v; }
    void SetYLBX(winsys::Currency v) override { YLBX = v; }
    void SetYLOBX(winsys::Currency v) override { YLOBX = v; }
    void SetZFGJJ(winsys::Currency v) override { ZFGJJ = v; }
    void SetZYKCZFGJJ(winsys::Currency v) override { ZYKCZFGJJ = v; }
    void SetNJGRBF(winsys::Currency v) override { NJGRBF = v; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }
    // This field and the others without a declaration in this class live in TTaxItemGZXJ; the
    // accessors only open them to users of the interface.
    winsys::Currency GetQTSYJKBX() override { return QTSYJKBX; }
    winsys::Currency GetQTTXF() override { return QTTXF; }
    winsys::Currency GetQTQTFY() override { return QTQTFY; }
    void SetQTSYJKBX(winsys::Currency v) override { QTSYJKBX = v; }
    void SetQTTXF(winsys::Currency v) override { QTTXF = v; }
    void SetQTQTFY(winsys::Currency v) override { QTQTFY = v; }
    winsys::Currency GetQTNJ() override { return QTNJ; }
    void SetQTNJ(winsys::Currency v) override { QTNJ = v; }
    winsys::Currency GetQTSYYLBX() override { return QTSYYLBX; }
    void SetQTSYYLBX(winsys::Currency v) override { QTSYYLBX = v; }
    winsys::Currency GetKJRYXJJLMSBF() override { return KJRYXJJLMSBF; }
    void SetKJRYXJJLMSBF(winsys::Currency v) override { KJRYXJJLMSBF = v; }

    // StaticProps binds these by member pointer. A new column also needs its line in ToFigures,
    // and in FromFigures if a computation may change it.
    winsys::Currency YLBX, YLOBX, SYBX, ZFGJJ, ZYKCZFGJJ, QT, NJGRBF, YXKCSF, QTNJ;

protected:
    void ToFigures(TWageFigures& f) override;
    void FromFigures(const TWageFigures& f) override;
    // Computes the row in the mode; -1 with the reason recorded.
    virtual int Compute(int32_t mode, const char* hook);
    // Virtual so that a derived row reports computation errors under its own class name while
    // sharing Compute.
    virtual const char* ClassTag() const { return "TTaxItemZCGZXJ"; }
};

}  // namespace tallyforge
