// Texts of the network managers' failures that callers recognise.
#pragma once

namespace svc::err {

// No address of the tax authority's acceptance server is set: the cause
// and where the clerk sets it.
inline constexpr const char* kNoAcceptServerText =
    "未设置税务局受理服务器地址，无法与税务局通信。请在“系统服务”→“网络参数设置”→“业务服务器”中填写税务局受理服务器的地址和端口，保存后重试。";

// The clerk cancelled the exchange, or the wait for the server's result.
inline constexpr const char* kCancelledExchangeText = "已取消与税务局受理服务器的通信。";
inline constexpr const char* kCancelledWaitText = "已取消等待税务局受理服务器的处理结果。";

}  // namespace svc::err
