// Caption markup parsing: tags recognised in any letter case, their
// parameters read from the upper-case copy.
#include "portal/shell/agent/str_parse.h"

#include "contracts/values/func_params.h"
#include "platform/winsys/text.h"

namespace harrowport::agent {

TStrParse::TStrParse(std::string text) : text_(std::move(text)), upper_(winsys::AsciiUpper(text_)) {
    size_t pos = 0;
    while (pos < text_.size()) {
        const size_t open = upper_.find("[COLOR", pos);
        if (open == std::string::npos) {
            plain_ += text_.substr(pos);
            break;
        }
        plain_ += text_.substr(pos, open - pos);
        const size_t close = upper_.find(']', open);
        const size_t end = close == std::string::npos ? std::string::npos : upper_.find("[/COLOR]", close);
        if (close == std::string::npos || end == std::string::npos) {
            error_ = "未找到结束标记，开始位置" + std::to_string(open + 1);
            break;
        }
        std::string tag = upper_.substr(open + 6, close - open - 6);  // "=n;URL=..."
        if (!tag.empty() && tag[0] == '=') tag.erase(0, 1);
        auto child = std::make_unique<TStrParse>(text_.substr(close + 1, end - close - 1));
        const auto semi = tag.find(';');
        child->color_ = winsys::StrToIntDef(winsys::Trim(tag.substr(0, semi)), 0);
        if (semi != std::string::npos) {
            std::string rest = tag.substr(semi + 1);
            if (winsys::StartsText("URL=", rest)) rest.erase(0, 4);
            child->url_ = portal::GetFuncParamsValue(rest, "URL");
            if (child->url_.empty()) child->url_ = rest.substr(0, rest.find(';'));
            child->useDefaultBrowser_ = portal::GetFuncParamsValue(rest, "USEDEFAULTBROWSER") != "0";
            const std::string type = portal::GetFuncParamsValue(rest, "QOXBROWSERTYPE");
            if (!type.empty()) child->browserType_ = type;
        }
        plain_ += child->plain_;
        children_.push_back(std::move(child));
        pos = end + 8;
    }
}

}  // namespace harrowport::agent
