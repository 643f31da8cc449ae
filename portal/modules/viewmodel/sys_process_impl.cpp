// Reading the start-up process file's XML: the root "sysprcoess" (spelled
// so), one child element per step, values as child elements.
#include "portal/modules/viewmodel/sys_process_impl.h"

#include <exception>

#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "portal/modules/viewmodel/polymer_xml_utils.h"

namespace keelhub {
namespace {

// True exactly when the text equals "true" ignoring case.
bool IsTrueText(const std::string& text) { return winsys::SameText(text, "true"); }

}  // namespace

bool TSysProcNodePro::LoadFromXml(const pugi::xml_node& node) {
    if (!node) return false;
    std::string mode = ChildText(node, "excmode", "");
    excMode_ = winsys::SameText(mode, "Single") ? 1 : 0;
    funcCode_ = ChildText(node, "funccode", "");
    params_ = ChildText(node, "params", "");
    waitForSingle_ = IsTrueText(ChildText(node, "waitforSingle", "true"));
    return true;
}

TSysProcNode::TSysProcNode() : procProp_(svc::Ref<portal::ISysProcNodePro>(new TSysProcNodePro)) {}

bool TSysProcNode::LoadFromXml(const pugi::xml_node& node) {
    if (!node) return false;
    comment_ = ChildText(node, "comment", "");
    id_ = ChildText(node, "id", "");
    visible_ = IsTrueText(ChildText(node, "visible", "true"));
    enable_ = IsTrueText(ChildText(node, "enable", "true"));
    std::string type = ChildText(node, "type", "Orvix");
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
