// Enters the classes of the countries, parameters, simple and built-in
// lists, extended dictionaries and addresses into the dictionary service's
// registry at start-up.
#include "subapp/services/codedict/builtin_code_lists.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/extended_dicts.h"
#include "subapp/services/codedict/limited_rate_dict.h"
#include "subapp/services/codedict/occupation_dict.h"
#include "subapp/services/codedict/payment_ratio_dict.h"
#include "subapp/services/codedict/residence_address_dict.h"
#include "subapp/services/codedict/simple_dicts.h"
#include "subapp/services/codedict/xml_dicts.h"
#include "subapp/services/codedict/zhcs_dict.h"

namespace codedict {
namespace {

// The payment ratios are no ICodeDict: they reload through their own UpdateDict.
void ReloadPaymentRatios(svc::IInterface* dict, int32_t flag) {
    // An object that does not offer the interface is passed over silently.
    if (auto d = svc::QueryIntf<svc::ISHGXHLJSBLCodeDict>(dict)) d->UpdateDict(flag);
}

// Each use defines a constant whose constructor enters the slot's factories during static
// initialisation: REG(HY, ...) becomes regHY(DictSlot::HY, ...). The slot name is part of the
// variable name, so listing a slot twice does not compile. Nothing refers to these constants by
// name, so a linker that takes this file from a static library may leave it out, and the
// registrations with it.
#define REG(Slot, ...) const DictClassRegistrar reg##Slot(DictSlot::Slot, __VA_ARGS__);
// After the slot come the factory of the main class, that of the _XML class and a reload function.
// Trailing ones may be omitted, but SHGXHLJSBL has to pass nullptr for the XML class so that its
// reload function lands in the last place.
REG(GJDQ, &MakeDict<TGJDQCodeDict>, &MakeDict<TGJDQCodeDict_XML>)
REG(BIZH, &MakeDict<TBIZHCodeDict>)
REG(SYGS, &MakeDict<TSYGSCodeDict>)
REG(ZIWU, &MakeDict<TZIWUCodeDict>)
REG(XELI, &MakeDict<TXELICodeDict>, &MakeDict<TXELICodeDict_XML>)
REG(ZIYE, &MakeDict<TZIYECodeDict>, &MakeDict<TZIYECodeDict_XML>)
REG(DJLX, &MakeDict<TDJLXCodeDict>)
REG(XDSL, &MakeDict<TXDSLCodeDict>, &MakeDict<TXDSLCodeDict_XML>)
REG(ZFJG, &MakeDict<TZFJGCodeDict>)
REG(ZSPM, &MakeDict<TZSPMCodeDict>)
REG(ZHCS, &MakeDict<TZHCSCodeDict>, &MakeDict<TZHCSCodeDict_XML>)
REG(NSRZT, &MakeDict<TNSRZTCodeDict>)
REG(NSRXB, &MakeDict<TNSRXBCodeDict>)
REG(ZIFD, &MakeDict<TZIFDCodeDict>)
REG(SIFU, &MakeDict<TSIFUCodeDict>)
REG(XZQHDM, &MakeDict<TXZQHDMCodeDict>)
REG(HY, &MakeDict<THYCodeDict>)
REG(SHGXHLJSBL, &MakeDict<TSHGXHLJSBLCodeDict>, nullptr, &ReloadPaymentRatios)
REG(ZDGXHLFJXX, &MakeDict<TZDGXHLFJXXCodeDict>, &MakeDict<TZDGXHLFJXXCodeDict_XML>)
REG(FQBALX, &MakeDict<TFQBALXCodeDict>)
REG(GPLX, &MakeDict<TGPLXCodeDict>)
REG(GQSR, &MakeDict<TGQSRCodeDict>)
REG(YXLZJZE, &MakeDict<TYXLZJZECodeDict>)
REG(JWRYNDSBBBLB, &MakeDict<TJWRYNDSBBBLBCodeDict>)
REG(DYBASBLB, &MakeDict<TDYBASBLBCodeDict>)
REG(DYBASJLB, &MakeDict<TDYBASJLBCodeDict>)
REG(DYBAJSCG, &MakeDict<TDYBAJSCGCodeDict>)
REG(TaxDeduct, &MakeDict<TTaxDeductCodeDict>)
REG(JZDZ, &MakeDict<TJZDZCodeDict>)
REG(Banks, &MakeDict<TBanksCodeDict>)
REG(DZTXFS, &MakeDict<TDZTXFSCodeDict>)
REG(EduPhase, &MakeDict<TEduPhaseCodeDict>)
REG(RelationShip, &MakeDict<TRelationShipCodeDict>)
REG(Pathogeny, &MakeDict<TPathogenyCodeDict>)
REG(XTCS, &MakeDict<TXTCSCodeDict>)
REG(JNYWZS, &MakeDict<TJNYWZSCodeDict>)
#undef REG

// The XML forms of dictionaries whose JSON form registers itself.
const DictXmlClassRegistrar regXmlZZLX(DictSlot::ZZLX, &MakeDict<TZZLXCodeDict_XML>);
// The language does not fix the order of static initialisation across source files, so the XML
// form of a slot may be entered before or after its main form.
const DictXmlClassRegistrar regXmlSDXM(DictSlot::SDXM, &MakeDict<TSDXMCodeDict_XML>);
const DictXmlClassRegistrar regXmlJMXX(DictSlot::JMXX, &MakeDict<TJMXXCodeDict_XML>);

}  // namespace
}  // namespace codedict
