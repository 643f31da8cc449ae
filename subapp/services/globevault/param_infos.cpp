// Import, export and print descriptions: plain holders of what the views
// pass to the managers.
#include "subapp/services/globevault/param_infos.h"

#include <stdexcept>

namespace globevault {

const svcbase::PropList& TImportInfo::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TExportInfo::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TPrintInfo::StaticProps() { return Inherited::StaticProps(); }

void TImportInfo::Clear() {
    fileName_.clear();
    fileType_ = 0;
    importColumns_.clear();
    extraText_.clear();
}

void TExportInfo::Clear() {
    // The list stays the caller's: it is emptied, not replaced.
    if (!items_) throw std::logic_error("导出信息的数据列表尚未设置。");
    fileName_.clear();
    fileType_ = 0;
    intParam_ = -1;
    extraText_.clear();
    items_->Clear();
}

void TPrintInfo::Clear() {
    intParam_ = -1;
    items_.reset();
    extraText_.clear();
}

}  // namespace globevault
