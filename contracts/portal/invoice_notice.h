// The outside service component's invoice-receipt notice request (the
// maker's request 6001) as the module library calls it by name: the
// taxpayer number, the product list as a JSON array of objects with "qyid",
// "nsrsbh" and "cpbm", and two caller buffers for the result parameter
// string and the notice text. 0 is success.
#pragma once

namespace portal::invoice_notice {

inline constexpr const char* kRequestExport = "NbglReq6001";
inline constexpr int kResultBytes = 5120;
inline constexpr int kNoticeBytes = 20480;

using NbglReq6001Fn = int (*)(const char* nsrsbh, const char* products, char* result, int resultSize, char* notice,
                              int noticeSize);

}  // namespace portal::invoice_notice
