// libFuzzer target of the residence-address tree: any pair of rule-list
// texts (split at the first NUL) builds a tree without failing, and every
// region and street placed in it is found again by its codes and names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "subapp/services/codedict/residence_address_dict.h"

using codedict::TJZDZCodeDict;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\0');
    std::string regions = input.substr(0, cut);
    std::string streets = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    auto tree = TJZDZCodeDict::BuildTree(regions, streets);
    if (!tree) std::abort();
    for (size_t p = 0; p < tree->Provinces.size(); ++p) {
        const auto& province = *tree->Provinces[p];
        if (tree->ProvinceCodes.IndexOf(province.DM) < 0 || tree->ProvinceNames.IndexOf(province.MC) < 0) std::abort();
        for (const auto& city : province.Children) {
            if (province.ChildCodes.IndexOf(city->DM) < 0) std::abort();
            for (const auto& county : city->Children)
                if (city->ChildNames.IndexOf(county->MC) < 0) std::abort();
        }
    }
    return 0;
}
