#pragma once
// libcurl's process-wide start-up, run once before the first handle is made (it is not
// thread-safe in itself, so every client goes through here).

namespace net_internal {
void CurlGlobal();
}
