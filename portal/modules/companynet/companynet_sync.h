// Company synchronisation at login: the portal's companies against the
// portable device's taxpayers and against an outside program's
// registration. Companies are matched by taxpayer number (letter case
// ignored); those only the other side holds are created there. Nothing is
// updated or deleted. Any failed direction of an enabled kind is a failure.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keelhub {

struct TCompanyEntity {
    std::string zonecode;
    std::string nsrsbh;
    std::string nsrmc;
    std::string qytype;
    std::string officePhone;
};

class TCompanyList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TCompanyEntity* Items(int index);
    const TCompanyEntity* Items(int index) const;
    bool Exists(const std::string& nsrsbh) const;
    TCompanyEntity& Add(const std::string& nsrsbh);

private:
    std::vector<std::unique_ptr<TCompanyEntity>> items_;
};

class TCompanySyncBase {
public:
    virtual ~TCompanySyncBase() = default;
    virtual bool ReadData() { return true; }
    virtual bool writeData(const TCompanyEntity&) { return true; }
    // Writes every company of other that this side lacks; false at the first
    // failure.
    bool Sync(const TCompanyList& other);
    TCompanyList& List() { return list_; }
    const std::string& Message() const { return message_; }

protected:
    TCompanyList list_;
    std::string message_;
};

// How the portal creates a company the other side holds ("50": an agent
// company of the tax person; "10": a unit). Installed by the company
// service; without one creation fails with a message.
struct TLocalCompanyCreator {
    std::function<bool(const TCompanyEntity&, std::string& message)> createAgentCompany;
    std::function<bool(const TCompanyEntity&, std::string& message)> createUnit;
};
void SetLocalCompanyCreator(TLocalCompanyCreator creator);

class TLocalCompanySync : public TCompanySyncBase {
public:
    bool ReadData() override;
    bool writeData(const TCompanyEntity& entity) override;
};

class TTavrinCompanySync : public TCompanySyncBase {
public:
    // An unreadable or malformed taxpayer file is an error (the list would
    // otherwise look empty and every company be written again).
    bool ReadData() override;
    bool writeData(const TCompanyEntity& entity) override;
};

class T3trdCompanySync : public TCompanySyncBase {
public:
    bool ReadData() override;
};

class TSyncCompanyDataHelper {
public:
    TSyncCompanyDataHelper(std::unique_ptr<TCompanySyncBase> local, std::unique_ptr<TCompanySyncBase> other);
    // 0 when both sides read and both directions wrote; -1 otherwise.
    int DoSyncCompanyData();
    const std::string& Message() const { return message_; }

private:
    std::unique_ptr<TCompanySyncBase> local_, other_;
    std::string message_;
};

class TSyncCompanyBusiness {
public:
    virtual ~TSyncCompanyBusiness() = default;
    virtual const char* ClassName() const = 0;
    virtual bool Enabled() = 0;
    virtual std::unique_ptr<TSyncCompanyDataHelper> MakeHelper() = 0;
    // True when not enabled or when its helper succeeded.
    bool Run();
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

class TTavrinSyncCompanyBusiness : public TSyncCompanyBusiness {
public:
    const char* ClassName() const override { return "TTavrinSyncCompanyBusiness"; }
    bool Enabled() override;
    std::unique_ptr<TSyncCompanyDataHelper> MakeHelper() override;
};

class T3rdSyncCompanyBusiness : public TSyncCompanyBusiness {
public:
    const char* ClassName() const override { return "T3rdSyncCompanyBusiness"; }
    bool Enabled() override;
    std::unique_ptr<TSyncCompanyDataHelper> MakeHelper() override;
};

class TSyncCompanyBusinessMgr {
public:
    TSyncCompanyBusinessMgr();  // the device kind, then the outside program's
    explicit TSyncCompanyBusinessMgr(std::vector<std::unique_ptr<TSyncCompanyBusiness>> kinds);
    // Runs every kind; true only when every kind succeeded.
    bool DoSyncCompanyData();
    const std::string& Message() const { return message_; }

private:
    std::vector<std::unique_ptr<TSyncCompanyBusiness>> kinds_;
    std::string message_;
};

bool DoSyncCompanyData();

}  // namespace keelhub
