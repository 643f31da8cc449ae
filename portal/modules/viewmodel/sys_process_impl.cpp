// Reading the start-up process file's XML: the root "sysprcoess" (spelled
// so), one child element per step. A value is written either as a child
// element or as an attribute of the step (and of its "procprop"); files of
// both forms are in use, and the child element wins when both are there.
#include "portal/modules/viewmodel/sys_process_impl.h"

#include <exception>

#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "portal/modules/viewmodel/polymer_xml_utils.h"

namespace keelhub {
namespace {

// True exactly when the text equals "true" ignoring case.
bool IsTrueText(const std::string& text) { return winsys::SameText(text, "true"); }

// The value of the child element, else of the attribute (trimmed), else def.
std::string StepValue(const pugi::xml_node& node, const char* name, const std::string& def) {
    if (auto child = ChildValue(node, name)) return *child;
    if (pugi::xml_attribute attr = node.attribute(name)) return winsys::Trim(attr.value());
    return def;
}

}  // namespace

bool TSysProcNodePro::LoadFromXml(const pugi::xml_node& node) {
    if (!node) return false;
    std::string mode = StepValue(node, "excmode", "");
    excMode_ = winsys::SameText(mode, "Single") ? 1 : 0;
    funcCode_ = StepValue(node, "funccode", "");
    params_ = StepValue(node, "params", "");
    waitForSingle_ = IsTrueText(StepValue(node, "waitforSingle", "true"));
    return true;
}

TSysProcNode::TSysProcNode() : procProp_(svc::Ref<portal::ISysProcNodePro>(new TSysProcNodePro)) {}

bool TSysProcNode::LoadFromXml(const pugi::xml_node& node) {
    if (!node) return false;
    comment_ = StepValue(node, "comment", "");
    id_ = StepValue(node, "id", "");
    visible_ = IsTrueText(StepValue(node, "visible", "true"));
    enable_ = IsTrueText(StepValue(node, "enable", "true"));
    std::string type = StepValue(node, "type", "Orvix");
    nodeType_ = winsys::SameText(type, "SubApp") ? 1 : 0;
    if (auto loadable = svc::QueryIntf<ISysXmlLoadable>(procProp_)) loadable->LoadFromXml(FirstChild(node, "procprop"));
    return true;
}

svc::Ref<portal::ISysProcNode> TSysProcess::GetNode(int32_t index) {
    if (index < 0 || index >= GetCount()) return {};
    return svc::Ref<portal::ISysProcNode>(nodes_[static_cast<size_t>(index)].get());
}

int32_t TSysProcess::FindNode(const std::string& id, svc::Ref<portal::ISysProcNode>& node) {
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
        if (winsys::SameText(nodes_[static_cast<size_t>(i)]->GetID(), id)) {
            node = svc::Ref<portal::ISysProcNode>(nodes_[static_cast<size_t>(i)].get());
            return i;
        }
    }
    return -1;
}

bool TSysProcess::LoadFromXml(const pugi::xml_node& node) {
    nodes_.clear();
    if (!node) return false;
    std::string source = NodeText(node);
    try {
        pugi::xml_node root = FirstChild(node, "sysprcoess");
        if (!root) return true;
        int index = 0;
        for (pugi::xml_node step = root.first_child(); step; step = step.next_sibling()) {
            if (step.type() != pugi::node_element) continue;
            svc::Ref<TSysProcNode> n(new TSysProcNode);
            nodes_.push_back(n);
            if (!n->LoadFromXml(step)) {
                errMsg_ = "解析 XML 文件[" + source + "] 第 [" + std::to_string(index) + "]个节点 失败，请检查。";
                return false;
            }
            ++index;
        }
        return true;
    } catch (const std::exception& e) {
        errMsg_ = "解析 XML 文件失败，请检查[File:" + source + ",err:" + e.what() + "]。";
        basalt::Info("0", errMsg_);
        return false;
    }
}

}  // namespace keelhub
