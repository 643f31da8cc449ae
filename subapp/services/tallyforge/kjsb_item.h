// TTaxItemKJSB: one row of the withholding income tax report (SB0603), a
// tax item with the report's extra columns that computes nothing itself:
// the report managers fill it or it copies the income item it is made from.
#pragma once
#include "subapp/services/tallyforge/tax_item.h"

namespace tallyforge {

class TTaxItemKJSB : public TTaxItem, public virtual svc::ITaxItemKJSB {
    SVC_CLASS(TTaxItemKJSB, TTaxItem)
    SVC_INTERFACES(svc::ITaxItemKJSB)
public:
    TTaxItemKJSB() = default;

    // The tax item's copy; from a restricted-share item also CCYZ, YXKCSF
    // and SQKCXMHJ, from a specific-industry item YNSSDE.
    void AssignFrom(svc::IBusinessObject* source) override;
    std::string GetUniqueKey() override;
    // Report rows are checked by nobody: 0.
    int Verify(std::string& field, const std::string& params) override;
    int CalcTax_HS(const std::string& calcParam) override;
    // An empty list and -1 as the selected index; 0.
    int GetSLList(std::string& list, int& selected) override;

    // The row's own SQKCXMHJ and BZ (published under the same names).
    std::string GetBZ() override { return rowBZ; }
    void SetBZ(const std::string& v) override { rowBZ = v; }
    winsys::Currency GetSQKCXMHJ() override { return rowSQKCXMHJ; }
    void SetSQKCXMHJ(winsys::Currency v) override { rowSQKCXMHJ = v; }

    winsys::Currency GetQT() override { return QT; }
    void SetQT(winsys::Currency v) override { QT = v; }
    winsys::Currency GetSYBX() override { return SYBX; }
    void SetSYBX(winsys::Currency v) override { SYBX = v; }
    winsys::Currency GetYLBX() override { return YLBX; }
    void SetYLBX(winsys::Currency v) override { YLBX = v; }
    winsys::Currency GetYLOBX() override { return YLOBX; }
    void SetYLOBX(winsys::Currency v) override { YLOBX = v; }
    winsys::Currency GetZFGJJ() override { return ZFGJJ; }
    void SetZFGJJ(winsys::Currency v) override { ZFGJJ = v; }
    winsys::Currency GetZYKCZFGJJ() override { return ZYKCZFGJJ; }
    void SetZYKCZFGJJ(winsys::Currency v) override { ZYKCZFGJJ = v; }
    winsys::Currency GetYXKCSF() override { return YXKCSF; }
    void SetYXKCSF(winsys::Currency v) override { YXKCSF = v; }
    winsys::Currency GetCCYZ() override { return CCYZ; }
    void SetCCYZ(winsys::Currency v) override { CCYZ = v; }
    int GetSFDY() override { return SFDY; }
    void SetSFDY(int v) override { SFDY = v; }

    winsys::Currency YLBX, YLOBX, SYBX, ZFGJJ, ZYKCZFGJJ, QT, rowSQKCXMHJ, YXKCSF, CCYZ;
    std::string rowBZ;
    int SFDY = 0;
    winsys::Currency QTNJ, QTSYJKBX, QTTXF, QTTZDK, QTQTFY, QTSYYLBX;
};

}  // namespace tallyforge
