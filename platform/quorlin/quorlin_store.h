// The account component's store: accounts, persons, companies, posts,
// organisations and their links in the enciphered account database, each
// operation taking a parameter string and answering in it.
#pragma once
#include <memory>
#include <string>

namespace quorlin {

class StoreDb;

// Result codes of the store (0 success).
inline constexpr int kNoDatabase = 41;
inline constexpr int kWrongPassword = 15;
inline constexpr int kNoAccount = 38;
inline constexpr int kAccountDisabled = 39;
inline constexpr int kAlreadyExists = 42;
inline constexpr int kNotFound = 43;
inline constexpr int kStoreFailed = 44;

class AccountStore {
public:
    AccountStore();
    ~AccountStore();
    // Opens "<folder>/Data/OrvixAccount.db", or, when params names a
    // connection ("DBConnection", a server database Basalt holds), the
    // store's tables there; the tables and the system account "admin" with
    // the empty password are made when missing.
    int Open(const std::string& folder, std::string& params);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    int CheckUser(const std::string& account, const std::string& digest, std::string& params);
    int GenerateToken(std::string& params);

    int GetAccount(std::string& params);
    int GetAccountList(std::string& list, std::string& params);
    int AddAccount(std::string& params);
    int ChangeAccountInfo(std::string& params);
    int ChangeAccountPassword(std::string& params);
    int ChangSysUserPassword(std::string& params);
    int LogOutAccount(std::string& params);
    int GetUserInfoEx(std::string& params);

    int AddUser(std::string& params);
    int GetUser(std::string& params);
    int GetUserList(const std::string& mainID, std::string& list, std::string& params);
    int ChangeUserInfo(std::string& params);
    int DelUser(std::string& params, bool clear);
    int GetAccountingList(std::string& list, std::string& params);
    int SetZTPassword(std::string& params);

    int AddPost(std::string& params);
    int GetPost(std::string& params);
    int GetPostList(std::string& list, std::string& params);
    int ChangePost(std::string& params);
    int DelPost(std::string& params);

    int AddOrganization(std::string& params);
    int GetOrganization(std::string& params);
    int GetOrganizationlist(const std::string& qyid, std::string& list, std::string& params);
    int ChangeOrganization(std::string& params);
    int DelOrganization(std::string& params);

    // qyType "10" companies, "20" agents, "30" accounting companies.
    int AddCompany(std::string& params, const std::string& linkUser, const std::string& agentID);
    int GetCompany(std::string& params);
    int GetCompanyList(std::string& list, std::string& params);
    int GetAccountCompanyList(const std::string& mainID, std::string& list, std::string& params);
    int GetAgentCompanyList(const std::string& agentID, std::string& list, std::string& params);
    int GetCompanyQYID(const std::string& nsrsbh, std::string& list, std::string& params);
    int ChangeCompany(std::string& params);
    int DelCompany(std::string& params, bool clear);
    int GetCompanyNum(std::string& params);

    int AddUserGX(std::string& params);
    int DelUserGX(std::string& params);
    int GetUserGXList(std::string& list, std::string& params);
    int GetAccountAppList(std::string& list, std::string& params);
    int BatchAccountAppUpdate(std::string& params);

private:
    std::unique_ptr<StoreDb> db_;
};

AccountStore& Store();

}  // namespace quorlin
