// The start-up process model: a process is the ordered list of steps of the
// start-up process file, each with how it runs, read from the file's XML.
// Unlike the view models, these objects are freed by their last release.
#pragma once
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "contracts/portal/sys_process_intf.h"
#include "portal/common/view_model_define.h"

namespace keelhub {

// Reading one object of the start-up process from its XML node; used only
// inside the module library.
class ISysXmlLoadable : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{FDA15A75-972E-4BBA-9701-2E0807036DA7}";
    virtual bool LoadFromXml(const pugi::xml_node& node) = 0;

protected:
    ~ISysXmlLoadable() = default;
};

class TSysProcNodePro : public portal::TCustomInfExObject, public portal::ISysProcNodePro, public ISysXmlLoadable {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::ISysProcNodePro, ISysXmlLoadable>(this, iid, out);
    }
    uint8_t GetExcMode() override { return excMode_; }
    std::string GetFuncCode() override { return funcCode_; }
    std::string GetParams() override { return params_; }
    bool GetWaitForSingle() override { return waitForSingle_; }
    void SetExcMode(uint8_t v) override { excMode_ = v; }
    void SetFuncCode(const std::string& v) override { funcCode_ = v; }
    void SetParams(const std::string& v) override { params_ = v; }
    void SetWaitForSingle(bool v) override { waitForSingle_ = v; }
    // The procprop element; an empty node gives False and changes nothing.
    bool LoadFromXml(const pugi::xml_node& node) override;

private:
    uint8_t excMode_ = 0;
    std::string funcCode_, params_;
    bool waitForSingle_ = false;
};

class TSysProcNode : public portal::TCustomInfExObject, public portal::ISysProcNode, public ISysXmlLoadable {
public:
    TSysProcNode();
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::ISysProcNode, ISysXmlLoadable>(this, iid, out);
    }
    std::string GetComment() override { return comment_; }
    std::string GetID() override { return id_; }
    uint8_t GetNodeType() override { return nodeType_; }
    svc::Ref<portal::ISysProcNodePro> GetProcProp() override { return procProp_; }
    bool GetEnable() override { return enable_; }
    bool GetVisible() override { return visible_; }
    void SetComment(const std::string& v) override { comment_ = v; }
    void SetID(const std::string& v) override { id_ = v; }
    void SetEnable(bool v) override { enable_ = v; }
    void SetVisible(bool v) override { visible_ = v; }
    void SetNodeType(uint8_t v) override { nodeType_ = v; }
    void SetProcProp(const svc::Ref<portal::ISysProcNodePro>& v) override { procProp_ = v; }
    // One step element; an empty node gives False.
    bool LoadFromXml(const pugi::xml_node& node) override;

private:
    std::string comment_, id_;
    uint8_t nodeType_ = 0;
    bool enable_ = false, visible_ = false;
    svc::Ref<portal::ISysProcNodePro> procProp_;
};

class TSysProcess : public portal::TCustomInfExObject, public portal::ISysProcess, public ISysXmlLoadable {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        return portal::QueryIntfOf<portal::ISysProcess, ISysXmlLoadable>(this, iid, out);
    }
    svc::Ref<portal::ISysProcNode> GetNode(int32_t index) override;
    int32_t GetCount() override { return static_cast<int32_t>(nodes_.size()); }
    std::string GetErrMsg() override { return errMsg_; }
    void SetErrMsg(const std::string& v) override { errMsg_ = v; }
    int32_t FindNode(const std::string& id, svc::Ref<portal::ISysProcNode>& node) override;
    // The document (or any node whose child is the sysprcoess element).
    // Without that element the process is empty and the load succeeds.
    bool LoadFromXml(const pugi::xml_node& node) override;

private:
    std::vector<svc::Ref<TSysProcNode>> nodes_;
    std::string errMsg_;
};

}  // namespace keelhub
