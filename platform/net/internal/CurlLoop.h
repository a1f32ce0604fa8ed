#pragma once
// The wait loop shared by the HTTP and SMTP clients: runs one easy handle on a handle set until it
// ends, with a time-out on inactivity (no byte moved for that many milliseconds) and a flag that
// another thread may raise (then wakes the set) to abandon the transfer.

#include <curl/curl.h>

#include <atomic>
#include <chrono>

namespace net_internal {

struct Atividade {
  std::chrono::steady_clock::time_point ultima = std::chrono::steady_clock::now();
  curl_off_t dl = 0, ul = 0;
  void Marcar() { ultima = std::chrono::steady_clock::now(); }
};

// CURLOPT_XFERINFOFUNCTION for a handle whose XFERINFODATA is an Atividade.
int OnProgresso(void* ud, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow);

// errbuf is CURL_ERROR_SIZE long and also holds our own texts for time-out and abort.
CURLcode Rodar(CURLM* m, CURL* h, int timeOutMs, Atividade& a, const std::atomic<bool>& abortar,
               char* errbuf);

}  // namespace net_internal
