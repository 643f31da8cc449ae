// IErrorInfo: the error information that every service object owns: the
// last error number and text set, not a list. Numbers from 1,000,000 on are
// system errors, shown to the user only by number.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/winsys/money.h"
#include "contracts/services/interface.h"

namespace svcbase {
class TBusinessObject;
}

namespace svc {

// Values for SetErrorFmt (the same type as svcbase::FmtArg).
using ErrorArg = std::variant<int64_t, double, winsys::Currency, std::string>;

class IErrorInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{47E59546-745A-4695-BB19-1B2166794D00}";
    virtual int GetErrorCode() = 0;
    virtual std::string GetErrorMsg() = 0;
    virtual void SetErrorCode(int code) = 0;
    virtual void SetErrorMsg(const std::string& msg) = 0;
    virtual svcbase::TBusinessObject* GetObject() = 0;
    // Copies number and text of the source (nothing when it is null).
    virtual void Assign(IErrorInfo* source) = 0;
    // Number 1 and an empty text.
    virtual void Clear() = 0;
    // Stores both; a non-empty text goes to the debug log.
    virtual void SetError(int code, const std::string& msg) = 0;
    // Formats (%s, %d, %.2f …) and stores; a format that does not fit its
    // values raises std::invalid_argument and stores nothing.
    virtual void SetErrorFmt(int code, std::string_view format, const std::vector<ErrorArg>& args) = 0;
    // The text for the user: the message below 1,000,000 when there is one,
    // else "系统处理失败，请联系服务商。错误代码[<number>]".
    virtual std::string GetErrorText() = 0;
};

// Error numbers and the fixed texts of the global services.
namespace err {
inline constexpr int kMessage = 1;            // an ordinary message for the user
inline constexpr int kReportFile = 2;         // the text is the path of a report file
inline constexpr int kUnexpected = 1000001;   // unexpected exception
inline constexpr int kDatabase = 1000002;     // a query or command failed
inline constexpr int kPrecondition = 1000003; // something needed is missing
inline constexpr int kDKDJConnect = 2000001;
inline constexpr int kCompanyQuery = 2000002;
inline constexpr int kNotRegistered = 2000003;
inline constexpr int kKjywrSave = 2000024;
inline constexpr const char* kDKDJConnectText = "连接代扣代缴数据库失败！";
inline constexpr const char* kCompanyQueryText = "查询当前企业信息出错，请检查代扣代缴安装是否正确！";
inline constexpr const char* kNotRegisteredText = "代扣代缴尚未注册，请先注册代扣代缴系统。";
inline constexpr const char* kKjywrSaveText = "处理扣缴义务人信息出错：保存扣缴义务人信息表数据出错！";
inline constexpr const char* kDatabaseText = "执行数据库操作失败，请联系服务商。";
inline constexpr const char* kSystemErrorFormat = "系统处理失败，请联系服务商。错误代码[%d]";
}  // namespace err

}  // namespace svc
