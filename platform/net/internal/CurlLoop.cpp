/*
 * Alternates curl_multi_perform with short waits; OnProgresso marks activity as bytes move, and
 * Rodar measures the idle time from that mark before each wait.
 */
#include "platform/net/internal/CurlLoop.h"

#include <cstdio>

namespace net_internal {

int OnProgresso(void* ud, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* a = static_cast<Atividade*>(ud);
  // libcurl also calls this while nothing moves, so only a changed byte count restarts the idle
  // clock.
  if (dlnow != a->dl || ulnow != a->ul) {
    a->dl = dlnow;
    a->ul = ulnow;
    a->Marcar();
  }
  return 0;
}

CURLcode Rodar(CURLM* m, CURL* h, int timeOutMs, Atividade& a, const std::atomic<bool>& abortar,
               char* errbuf) {
  using Clock = std::chrono::steady_clock;
  a.Marcar();
  curl_multi_add_handle(m, h);
  CURLcode resultado = CURLE_OK;
  for (;;) {
    if (abortar) {
      resultado = CURLE_ABORTED_BY_CALLBACK;
      snprintf(errbuf, CURL_ERROR_SIZE, "Conexão foi abortada");
      break;
    }
    int rodando = 0;
    if (curl_multi_perform(m, &rodando) != CURLM_OK) {
      resultado = CURLE_OUT_OF_MEMORY;
      break;
    }
    bool terminou = false;
    int msgs = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &msgs)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) {
        resultado = msg->data.result;
        terminou = true;
      }
    }
    if (terminou || rodando == 0) break;
    // A wait lasts at most 200 ms before the abort flag is read again; with a limit of 60000 ms
    // and 59900 ms idle, resta is 100 and the wait shrinks to 100.
    int espera = 200;
    if (timeOutMs > 0) {
      long ocioso = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - a.ultima).count());
      long resta = timeOutMs - ocioso;
      if (resta <= 0) {
        // No byte moved for a whole time-out: the same failure as a connect time-out.
        resultado = CURLE_OPERATION_TIMEDOUT;
        snprintf(errbuf, CURL_ERROR_SIZE, "Operation timed out after %d milliseconds", timeOutMs);
        break;
      }
      if (resta < espera) espera = static_cast<int>(resta);
    }
    curl_multi_poll(m, nullptr, 0, espera, nullptr);
  }
  // Every way out of the loop passes here, so the caller can reconfigure, add or clean up the
  // handle afterwards.
  curl_multi_remove_handle(m, h);
  return resultado;
}

}  // namespace net_internal
