// Caption markup of the agent's entries: plain text with segments wrapped
// in "[COLOR=n;URL=...]" ... "[/COLOR]" (tags in any letter case).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace harrowport::agent {

class TStrParse {
public:
    explicit TStrParse(std::string text);
    const std::string& Text() const { return text_; }
    const std::string& PlainText() const { return plain_; }
    int Color() const { return color_; }
    const std::string& URL() const { return url_; }
    bool UseDefaultBrowser() const { return useDefaultBrowser_; }
    const std::string& BrowserType() const { return browserType_; }
    const std::string& Error() const { return error_; }
    const std::vector<std::unique_ptr<TStrParse>>& Children() const { return children_; }

private:
    std::string text_, upper_, plain_;
    std::vector<std::unique_ptr<TStrParse>> children_;
    int color_ = 0;
    std::string url_;
    bool useDefaultBrowser_ = true;
    std::string browserType_ = "webkit";
    std::string error_;
};

}  // namespace harrowport::agent
