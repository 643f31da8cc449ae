// The item interfaces of regular wages (0101) and foreign employees' wages
// (0102): the readers and writers of their columns beyond ITaxItem.
// Implemented by the tax item framework's module.
#pragma once
#include <cstdint>

#include "contracts/services/tax_item.h"
#include "platform/winsys/money.h"

namespace svc {

// Inherits ITaxItem virtually, so an object that implements several item interfaces still holds a
// single ITaxItem part. The language forbids a static_cast down from a virtual base, so code
// holding an ITaxItem must reach these columns by an interface query or dynamic_cast.
class ITaxItemZCGZXJ : public virtual ITaxItem {
public:
    static constexpr const char* kIID = "{B245BFDD-C552-4E48-BC8E-1A9E2323B888}";
    // The getters are not const, so even a caller that only reads needs a non-const item.
    virtual winsys::Currency GetQT() = 0;
    virtual winsys::Currency GetSYBX() = 0;
    virtual winsys::Currency GetYLBX() = 0;
    // One letter apart from GetYLBX and of the same type: a mix-up of the two compiles silently.
    virtual winsys::Currency GetYLOBX() = 0;
    virtual winsys::Currency GetZFGJJ() = 0;
    virtual winsys::Currency GetZYKCZFGJJ() = 0;
    virtual winsys::Currency GetNJGRBF() = 0;
    virtual winsys::Currency GetYXKCSF() = 0;
    // The setters return nothing, so a caller gets no result code telling it whether the value was
    // taken.
    virtual void SetQT(winsys::Currency v) = 0;
    virtual void SetSYBX(winsys::Currency v) = 0;
    virtual void SetYLBX(winsys::Currency v) = 0;
    virtual void SetYLOBX(winsys::Currency v) = 0;
    virtual void SetZFGJJ(winsys::Currency v) = 0;
    virtual void SetZYKCZFGJJ(winsys::Currency v) = 0;
    virtual void SetNJGRBF(winsys::Currency v) = 0;
    virtual void SetYXKCSF(winsys::Currency v) = 0;
    // The stock-option and annuity-receipt interfaces declare these three getters with the same
    // signatures, so one override serves a class that implements more than one of them.
    virtual winsys::Currency GetQTSYJKBX() = 0;
    virtual winsys::Currency GetQTTXF() = 0;
    virtual winsys::Currency GetQTQTFY() = 0;
    virtual void SetQTSYJKBX(winsys::Currency v) = 0;
    virtual void SetQTTXF(winsys::Currency v) = 0;
    virtual void SetQTQTFY(winsys::Currency v) = 0;
    virtual winsys::Currency GetQTNJ() = 0;
    virtual void SetQTNJ(winsys::Currency v) = 0;
    virtual winsys::Currency GetQTSYYLBX() = 0;
    virtual void SetQTSYYLBX(winsys::Currency v) = 0;
    virtual winsys::Currency GetKJRYXJJLMSBF() = 0;
    virtual void SetKJRYXJJLMSBF(winsys::Currency v) = 0;
};

// Extends the regular-wage interface, so code written against ITaxItemZCGZXJ accepts these items
// too, and an implementer must supply both sets of columns.
class ITaxItemWJRYGZXJ : public virtual ITaxItemZCGZXJ {
public:
    // Hides the inherited kIID. Without this line ITaxItemWJRYGZXJ::kIID would still compile but
    // name the base interface's GUID.
    static constexpr const char* kIID = "{A1A6A40D-5BF5-4B73-B486-595477FE40B5}";
    virtual winsys::Currency GetBQF() = 0;
    virtual winsys::Currency GetCCBT() = 0;
    virtual int32_t GetDYTS() = 0;
    virtual winsys::Currency GetHSBT() = 0;
    virtual double GetJNTS() = 0;
    virtual double GetJWTS() = 0;
    virtual winsys::Currency GetQTFY() = 0;
    // The four JN/JW combinations share one type, so the compiler cannot catch a swapped pair.
    virtual winsys::Currency GetJNSDJNZF() = 0;
    virtual winsys::Currency GetJWSDJNZF() = 0;
    virtual winsys::Currency GetJNSDJWZF() = 0;
    virtual winsys::Currency GetJWSDJWZF() = 0;
    virtual int32_t GetSYGS() = 0;
    virtual winsys::Currency GetTQF() = 0;
    virtual winsys::Currency GetXYF() = 0;
    virtual winsys::Currency GetYYPXF() = 0;
    virtual winsys::Currency GetZFBT() = 0;
    virtual winsys::Currency GetZNJYF() = 0;
    virtual winsys::Currency GetYGYNSE() = 0;
    virtual winsys::Currency GetSRE_JN() = 0;
    virtual winsys::Currency GetSRE_JW() = 0;
    virtual int32_t GetSFYZS() = 0;
    virtual double GetZHJZNS() = 0;
    virtual double GetBNYJZHTS() = 0;
    virtual double GetBNLJJZTS() = 0;
    virtual double GetBNZHGZTS() = 0;
    virtual double GetYCLJZCTS() = 0;
    virtual void SetBQF(winsys::Currency v) = 0;
    virtual void SetCCBT(winsys::Currency v) = 0;
    // Takes a whole number, unlike SetJNTS and SetJWTS: 15.5 passed here is cut to 15, while those
    // two receive 15.5.
    virtual void SetDYTS(int32_t v) = 0;
    virtual void SetHSBT(winsys::Currency v) = 0;
    virtual void SetJNTS(double v) = 0;
    virtual void SetJWTS(double v) = 0;
    virtual void SetQTFY(winsys::Currency v) = 0;
    virtual void SetJNSDJNZF(winsys::Currency v) = 0;
    virtual void SetJWSDJNZF(winsys::Currency v) = 0;
    virtual void SetJNSDJWZF(winsys::Currency v) = 0;
    virtual void SetJWSDJWZF(winsys::Currency v) = 0;
    virtual void SetSYGS(int32_t v) = 0;
    virtual void SetTQF(winsys::Currency v) = 0;
    virtual void SetXYF(winsys::Currency v) = 0;
    virtual void SetYYPXF(winsys::Currency v) = 0;
    virtual void SetZFBT(winsys::Currency v) = 0;
    virtual void SetZNJYF(winsys::Currency v) = 0;
    virtual void SetYGYNSE(winsys::Currency v) = 0;
    virtual void SetSRE_JN(winsys::Currency v) = 0;
    virtual void SetSRE_JW(winsys::Currency v) = 0;
    // An int32_t rather than a bool, so values other than 0 and 1 pass through unchanged.
    virtual void SetSFYZS(int32_t v) = 0;
    virtual void SetZHJZNS(double v) = 0;
    virtual void SetBNYJZHTS(double v) = 0;
    virtual void SetBNLJJZTS(double v) = 0;
    virtual void SetBNZHGZTS(double v) = 0;
    virtual void SetYCLJZCTS(double v) = 0;
};

}  // namespace svc
