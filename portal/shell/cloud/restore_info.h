// The period row that the cloud runs and the period selection dialog
// exchange: a tax period, when the cloud backed it up, how it relates to the
// other side, and whether the user ticked it.
#pragma once
#include <string>
#include <vector>

namespace harrowport::cloud {

enum TRestoreRelation : int {
    kRelSameAsLocal = 0,      // restore view: cloud and local agree
    kRelDiffersFromLocal = 1, // restore view: local data differs from the cloud
    kRelNoLocalData = 2,      // restore view: only in the cloud
    kRelSameAsCloud = 3,      // backup view: local and cloud agree
    kRelDiffersFromCloud = 4, // backup view: local data differs from the cloud
    kRelNoCloudData = 5,      // backup view: only local
};

struct TRestoreInfo {
    std::string period;
    std::string backupTime;
    int relation = 0;
    bool checked = false;
};
using TRestoreInfoList = std::vector<TRestoreInfo>;

// The relation's display text; empty for an unknown value.
inline const char* RelationText(int relation) {
    static const char* const kTexts[] = {"与本地一致", "与本地不一致", "本地无数据", "与云端一致", "与云端不一致", "云端无数据"};
    return relation >= 0 && relation < 6 ? kTexts[relation] : "";
}

}  // namespace harrowport::cloud
