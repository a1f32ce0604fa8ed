/*
 * std::call_once makes concurrent first callers wait until curl_global_init has returned.
 */
#include "platform/net/internal/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace net_internal {
void CurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace net_internal
