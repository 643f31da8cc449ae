// IQueryCondition: the criteria of a person (taxpayer) query that the
// taxpayer and income-item managers turn into SQL. A criterion at its
// cleared value is not applied.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/business_object.h"

namespace svc {

class IQueryCondition : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{A60B6756-25DD-4012-8658-1EE92A04E926}";
    virtual std::string GetGH() = 0;
    virtual std::string GetXM() = 0;
    virtual std::string GetZZLX() = 0;
    virtual std::string GetZZHM() = 0;
    virtual std::string GetGJ() = 0;
    virtual std::string GetTag() = 0;
    virtual bool GetPreciseQuery() = 0;
    virtual int GetNSRZT() = 0;
    virtual uint8_t GetSFCJLSGL() = 0;
    virtual uint8_t GetSFGD() = 0;
    virtual uint8_t GetSFGY() = 0;
    virtual uint8_t GetSFTDHY() = 0;
    virtual uint8_t GetSFJWRY() = 0;
    virtual std::string GetBMID() = 0;
    virtual int GetXB() = 0;
    virtual int GetAGE_Q() = 0;
    virtual int GetAGE_Z() = 0;
    virtual std::string GetGH_Q() = 0;
    virtual std::string GetGH_Z() = 0;
    virtual void SetGH(const std::string& v) = 0;
    virtual void SetXM(const std::string& v) = 0;
    virtual void SetZZLX(const std::string& v) = 0;
    virtual void SetZZHM(const std::string& v) = 0;
    virtual void SetGJ(const std::string& v) = 0;
    virtual void SetTag(const std::string& v) = 0;
    virtual void SetPreciseQuery(bool v) = 0;
    virtual void SetNSRZT(int v) = 0;
    virtual void SetSFCJLSGL(uint8_t v) = 0;
    virtual void SetSFGD(uint8_t v) = 0;
    virtual void SetSFGY(uint8_t v) = 0;
    virtual void SetSFTDHY(uint8_t v) = 0;
    virtual void SetSFJWRY(uint8_t v) = 0;
    virtual void SetBMID(const std::string& v) = 0;
    virtual void SetXB(int v) = 0;
    virtual void SetAGE_Q(int v) = 0;
    virtual void SetAGE_Z(int v) = 0;
    virtual void SetGH_Q(const std::string& v) = 0;
    virtual void SetGH_Z(const std::string& v) = 0;
    virtual void Clear() = 0;
    virtual std::string GetLBBH() = 0;
    virtual void SetLBBH(const std::string& v) = 0;
    virtual std::string GetGXSJ_Q() = 0;
    virtual void SetGXSJ_Q(const std::string& v) = 0;
    virtual std::string GetGXSJ_Z() = 0;
    virtual void SetGXSJ_Z(const std::string& v) = 0;
};

}  // namespace svc
