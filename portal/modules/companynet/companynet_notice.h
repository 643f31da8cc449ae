// Feature pages (a local HTML page of a function with the company's links
// filled in) and the daily invoice-receipt notice of a taxpayer.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace keelhub {

// Replaces the placeholders of a feature page.
std::string FillAdvtPage(const std::string& page, const std::string& serviceUrl, const std::string& webUrl);
// Shows a page file (caption, file, width, height, code page through the
// stand-alone browser); the GUI installs it.
using AdvtPageShower =
    std::function<void(const std::string& caption, const std::string& file, int width, int height, bool codePage)>;
void SetAdvtPageShower(AdvtPageShower shower);
// The owning sub-application is the one whose module carries the function,
// else the current one; the temporary page is always deleted.
void DisplayAdvtPage(const std::string& funcCode, const std::string& params);

struct TInvoiceProduct {
    std::string qyid, nsrsbh, productCode;
};
std::vector<TInvoiceProduct> BuildInvoiceProductList(const std::string& nsrsbh);
// The notice request of the maker's service: (number, products, out notice
// text) -> true when it succeeded. None installed: the service component's
// request (RequestInvoiceNotice).
using InvoiceNoticeRequest =
    std::function<bool(const std::string& nsrsbh, const std::vector<TInvoiceProduct>&, std::string& notice)>;
// A seam only tests need: the program uses the service component's request.
void SetInvoiceNoticeRequest(InvoiceNoticeRequest request);
// The outside service component that makes the request (loaded by file name
// for each request; default Modules/OrvixNotice.so of the program folder).
std::string InvoiceNoticeComponentFile();
// A seam only tests need: the program keeps the default file.
void SetInvoiceNoticeComponentFile(const std::string& file);
// The request through that component: true when it answered 0. A missing
// component or entry fails with a log line naming it.
bool RequestInvoiceNotice(const std::string& nsrsbh, const std::vector<TInvoiceProduct>& products,
                          std::string& notice);
int doInvoiceInfoEx(const std::string& nsrsbh);

}  // namespace keelhub
