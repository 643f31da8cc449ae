// The start-up process: the ordered steps the shell runs between its fixed
// start-up steps, as the module library reads them from the enciphered
// start-up process file. Shared by Keelhub and Harrowport; texts are UTF-8.
#pragma once
#include <cstdint>
#include <string>

#include "contracts/services/interface.h"

namespace portal {

// How a step runs. ExcMode: 0 at every start ("Always"), 1 once ("Single").
class ISysProcNodePro : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{9209074B-E150-4B6F-B49A-7A4306B6EE53}";
    virtual uint8_t GetExcMode() = 0;
    virtual std::string GetFuncCode() = 0;
    virtual std::string GetParams() = 0;
    virtual bool GetWaitForSingle() = 0;
    virtual void SetExcMode(uint8_t value) = 0;
    virtual void SetFuncCode(const std::string& value) = 0;
    virtual void SetParams(const std::string& value) = 0;
    virtual void SetWaitForSingle(bool value) = 0;

protected:
    ~ISysProcNodePro() = default;
};

// One step. NodeType: 0 a step of the portal ("Orvix"), 1 of a
// sub-application ("SubApp").
class ISysProcNode : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{616C4561-5A1E-4A29-B6C7-4BB8B5B750D6}";
    virtual std::string GetComment() = 0;
    virtual std::string GetID() = 0;
    virtual uint8_t GetNodeType() = 0;
    virtual svc::Ref<ISysProcNodePro> GetProcProp() = 0;
    virtual bool GetEnable() = 0;
    virtual bool GetVisible() = 0;
    virtual void SetComment(const std::string& value) = 0;
    virtual void SetID(const std::string& value) = 0;
    virtual void SetEnable(bool value) = 0;
    virtual void SetVisible(bool value) = 0;
    virtual void SetNodeType(uint8_t value) = 0;
    virtual void SetProcProp(const svc::Ref<ISysProcNodePro>& value) = 0;

protected:
    ~ISysProcNode() = default;
};

class ISysProcess : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{361809C0-82A3-47DB-AE3D-757A1171BF85}";
    // The step at 0..Count-1; empty outside that range.
    virtual svc::Ref<ISysProcNode> GetNode(int32_t index) = 0;
    virtual int32_t GetCount() = 0;
    virtual std::string GetErrMsg() = 0;
    virtual void SetErrMsg(const std::string& value) = 0;
    // Index of the last step whose ID equals id ignoring case, with that
    // step in node; -1 (node untouched) when none.
    virtual int32_t FindNode(const std::string& id, svc::Ref<ISysProcNode>& node) = 0;

protected:
    ~ISysProcess() = default;
};

}  // namespace portal
