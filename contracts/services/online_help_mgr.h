// IOnlineHelpMgr: the online help catalogue in memory; turns a function code
// or key into help pages of the classroom program or entries of the
// portal's online help display.
#pragma once
#include <string>

#include "contracts/services/business_object.h"
#include "contracts/services/items.h"

namespace svc {

class IHelpItem : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{000F9D5C-CDDA-4B97-BD7D-A08C4B5BCA6F}";
    virtual std::string GetDisplay() = 0;
    virtual std::string GetKey() = 0;
    virtual std::string GetValue() = 0;
    virtual std::string GetRemark() = 0;
    virtual void SetRemark(const std::string& v) = 0;
    virtual void SetKey(const std::string& v) = 0;
    // Stores the text with every "|" replaced by "&".
    virtual void SetValue(const std::string& v) = 0;
    virtual void SetDisplay(const std::string& v) = 0;
};

class IOLHelpList : public virtual IItems {
public:
    static constexpr const char* kIID = "{F3492685-3945-4F68-BD95-EBD29A1C0776}";
    virtual Ref<IHelpItem> GetHelpItem(int index) = 0;   // empty outside the list
    virtual void SetHelpItem(int index, IHelpItem* item) = 0;
    // A new empty item, not appended.
    virtual Ref<IHelpItem> NewItem() = 0;
    // The first item whose key equals the key exactly, else empty.
    virtual Ref<IHelpItem> FindByKey(const std::string& key) = 0;
};

class IOnlineHelpMgr : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B6A053DA-C682-4D17-BBC0-621E985E25E6}";
    virtual void ShowYWZY(const std::string& key) = 0;
    virtual void ShowCJWT(const std::string& key) = 0;
    virtual void ShowOnlineHelps(const std::string& funcCode, std::string& message) = 0;
    virtual void CloseOnlineHelps(std::string& message) = 0;
    virtual void OpenCenterStudy(const std::string& key) = 0;
    // True when the classroom program was started.
    virtual bool OpenCenterStudyByParams(const std::string& params) = 0;
    virtual void OpenCenterStudyContent(const std::string& key) = 0;
};

}  // namespace svc
