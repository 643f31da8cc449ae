// The residence-address dictionary: provinces, cities, counties and streets
// as a tree built from the rule lists "jzdzGz" and "jdxzGz". UpdateDict
// starts the build on a worker thread and does not wait for it; the tree is
// built aside and published whole, so a lookup sees nothing or all of it.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "subapp/services/codedict/extended_dicts.h"

namespace codedict {

class TJZDZCodeDict : public TBaseCodeDictEx, public virtual svc::IJZDZCodeDict {
    SVC_CLASS(TJZDZCodeDict, TBaseCodeDictEx)
    SVC_INTERFACES(svc::IJZDZCodeDict)

public:
    // One node: a region (JC its level) or a street (no children).
    struct Record {
        std::string XYBZ, SJDM, DM, MC, JC;
        bool Street = false;
        TextList ChildCodes, ChildNames;
        std::vector<std::unique_ptr<Record>> Children;
        Record* AddChild(std::unique_ptr<Record> r);
    };
    struct Tree {
        std::vector<std::unique_ptr<Record>> Provinces;
        TextList ProvinceCodes, ProvinceNames;
    };

    TJZDZCodeDict();
    ~TJZDZCodeDict() override;
    void Clear() override;
    // The reasons a background load left are handed over here, on the
    // caller's thread.
    svc::Ref<svc::IErrorInfo> GetLastError() override;
    // Waits until a running load has published its tree: the tests' seam
    // (the program never waits; its lookups answer empty until then).
    void WaitForLoad();
    // The tree of a region list and a street list (rule-list texts), as the
    // worker builds it; never raises.
    static std::shared_ptr<const Tree> BuildTree(const std::string& regions, const std::string& streets);

    std::string GetProvinceCodeList() override;
    std::string GetProvinceNameList() override;
    svc::OptText GetProvinceNameByCode(const std::string& p) override;
    svc::OptText GetProvinceCodeByName(const std::string& p) override;
    svc::OptText GetCityCodeByName(const std::string& p, const std::string& c) override;
    svc::OptText GetCityCodeList(const std::string& p) override;
    svc::OptText GetCityNameByCode(const std::string& p, const std::string& c) override;
    svc::OptText GetCityNameList(const std::string& p) override;
    svc::OptText GetCountyCodeByName(const std::string& p, const std::string& c, const std::string& d) override;
    svc::OptText GetCountyCodeList(const std::string& p, const std::string& c) override;
    svc::OptText GetCountyNameByCode(const std::string& p, const std::string& c, const std::string& d) override;
    svc::OptText GetCountyNameList(const std::string& p, const std::string& c) override;
    svc::OptText GetStreetCodeByName(const std::string& p, const std::string& c, const std::string& d,
                                     const std::string& s) override;
    svc::OptText GetStreetCodeList(const std::string& p, const std::string& c, const std::string& d) override;
    svc::OptText GetStreetNameByCode(const std::string& p, const std::string& c, const std::string& d,
                                     const std::string& s) override;
    svc::OptText GetStreetNameList(const std::string& p, const std::string& c, const std::string& d) override;

protected:
    int DoUpdateDict(int32_t flag) override;

private:
    // Worker side: builds a tree from the two texts and publishes it.
    void DoUpdateJZDZ(const std::string& regions, const std::string& streets);
    static int DoUpdateMainDict(const std::string& text, Tree& tree);
    static int DoUpdateStreetsDict(const std::string& text, Tree& tree);
    void Publish(std::shared_ptr<const Tree> tree);
    std::shared_ptr<const Tree> Snapshot() const;
    // The node reached by the path (names or codes), or nullptr.
    const Record* Descend(const Tree& t, const std::vector<std::string>& path, bool byName) const;
    svc::OptText Lookup(const std::vector<std::string>& path, const std::string& last, bool byName);
    svc::OptText List(const std::vector<std::string>& path, bool byName, bool codes);
    void JoinWorker();

    std::string StreetLXID = "jdxzGz";
    mutable std::mutex mutex_;
    std::shared_ptr<const Tree> tree_;                       // guarded by mutex_
    std::optional<std::pair<int, std::string>> loadError_;   // guarded by mutex_
    std::mutex workerMutex_;                                 // one load at a time
    std::thread worker_;
};

}  // namespace codedict
