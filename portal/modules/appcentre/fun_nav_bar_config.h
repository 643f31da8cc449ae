// TFunNavBarConfig: the function bar configuration of the portable device's
// applications ("AppComs/YYZX/OtherFunCfgr.xml"): one item per child element
// of the document element, in document order, from its attributes.
#pragma once
#include <string>
#include <vector>

namespace keelhub {

struct TFunNavBarItemData {
    int funType = 0;
    std::string name, code, param;
    std::string normalImage, focusedImage, selectedImage;  // picture folder + value
};

class TFunNavBarConfig {
public:
    // A missing or unreadable file gives no items.
    TFunNavBarConfig(const std::string& xmlFile, const std::string& pictureFolder);
    int Count() const { return static_cast<int>(items_.size()); }
    const TFunNavBarItemData& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
    // The first item of function type 0 whose code equals `code` ignoring
    // letter case; null when none.
    const TFunNavBarItemData* ItemByCode(const std::string& code) const;

private:
    std::vector<TFunNavBarItemData> items_;
};

}  // namespace keelhub
