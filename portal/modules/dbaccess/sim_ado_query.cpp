// ExecSimAdoQuery and its result objects over Basalt's named connections.
// Failed commands go to the database debug log; failed queries do not,
// since their callers report them.
#include "portal/modules/dbaccess/sim_ado_query.h"

#include <exception>

#include "platform/winsys/text.h"

namespace keelhub {

std::string Utf8XmlText(std::string_view text) {
    static constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"";
    std::string head = winsys::AsciiLower(winsys::Trim(text).substr(0, kDeclaration.size()));
    if (head != kDeclaration) return std::string(text);
    // Inside the system text is UTF-8 already; only bytes stored in the
    // system code page need converting.
    if (winsys::IsValidUtf8(text)) return std::string(text);
    return winsys::GbkToUtf8(text);
}

std::string TSimField::AsString() const {
    std::string s = field_ ? field_->AsString() : std::string();
    return owner_ && owner_->ConvertUtf8Xml() ? Utf8XmlText(s) : s;
}

int TSimField::AsInteger() const { return field_ ? field_->AsInteger() : 0; }
double TSimField::AsFloat() const { return field_ ? field_->AsFloat() : 0.0; }
winsys::Currency TSimField::AsCurrency() const { return field_ ? field_->AsCurrency() : winsys::Currency(); }

TSimAdoQuery::TSimAdoQuery(void* /*owner*/, bool convertUtf8Xml) : convertUtf8Xml_(convertUtf8Xml) {}

TSimAdoQuery::~TSimAdoQuery() = default;

bool TSimAdoQuery::Eof() const { return recordset_ ? recordset_->Eof() : false; }

int TSimAdoQuery::RecordCount() const { return recordset_ ? recordset_->RecordCount() : 0; }

void TSimAdoQuery::Next() {
    if (recordset_) recordset_->Next();
}

TSimField* TSimAdoQuery::Current(std::shared_ptr<basalt::IDBField> field) {
    if (!field_) field_ = std::make_unique<TSimField>(this);
    field_->field_ = std::move(field);
    return field_.get();
}

void TSimAdoQuery::ResetField() {
    if (field_) field_->field_.reset();
}

TSimField* TSimAdoQuery::FieldByName(std::string_view columnName) {
    if (!recordset_) return nullptr;
    return Current(recordset_->FieldByName(columnName));
}

TSimField* TSimAdoQuery::Fields(int columnIndex) {
    if (!recordset_) return nullptr;
    return Current(recordset_->Field(columnIndex));
}

bool ExecSimAdoQuery(const std::string& connectionName, const std::string& sql, TSimAdoQuery& query,
                     std::string& errorText, bool asQuery, const std::vector<sqldb::Value>& params) {
    std::string reason;
    auto con = basalt::GetDBConnection(connectionName, reason);
    if (!con) {
        errorText = "[" + connectionName + "]数据库连接未初始化！";
        return false;
    }
    query.isQuery_ = asQuery;
    try {
        if (asQuery) {
            query.command_.reset();
            query.recordset_ = con->CreateQuery();
            query.ResetField();
            if (!query.recordset_->Open(sql, params)) {
                errorText = query.recordset_->LastError();
                return false;
            }
            return true;
        }
        query.recordset_.reset();
        query.ResetField();
        query.command_ = con->CreateCommand();
        if (!query.command_->Execute(sql, params)) {
            errorText = query.command_->LastError();
            basalt::WriteDBDebugLog(con->DescriptiveName(), "[eror]SQL:" + sql + "\r\n" + "原因：" + errorText);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        errorText = "未知错误：执行sql[" + sql + "]失败";
        basalt::WriteDBDebugLog(con->DescriptiveName(), "[eror]SQL:" + sql + "\r\n" + "原因：" + e.what());
        return false;
    }
}

}  // namespace keelhub
