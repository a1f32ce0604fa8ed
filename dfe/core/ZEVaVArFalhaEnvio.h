#pragma once
// Where a failed SOAP call stopped: before anything left (the request certainly never reached
// the authority) or after the request may have reached it (a time-out, a dropped connection, an
// HTTP error or an unreadable reply). A document whose request may have left is "in doubt" until
// a consultation settles it; one that never left may be sent again.
//
// TComFalhaEnvio<TBase> adds that record to any service class derived from TDFeWebService:
// FalhaEnvio() is ffNenhuma after a call that returned, else the kind of the failure.

#include <exception>
#include <string>

#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/ZEVaVArWebService.h"

enum class TFalhaEnvio { ffNenhuma, ffNaoSaiu, ffPodeTerSaido };

// Whether a transmission that raised `Erro` ended before any byte of the request can have left:
// an expired certificate, a protocol below TLS 1.2, or a transport failure without HTTP answer
// that the HTTP engine reports as a bad address, an unresolved name, a refused connection, a
// refused TLS handshake or server certificate, or a client certificate it could not use. Every
// engine the configuration offers is read by its own codes: libcurl's (the OpenSSL and SOAP
// transport engines) and the certificate-store engine's 12xxx.
bool FalhaAntesDoEnvio(const std::exception& Erro, const TDFeSSL& SSL);

// Why the last call of `SSL` got no answer, in the operator's words, when the network is the
// reason ("o endereço do serviço não pôde ser resolvido (sem rede?)", a connection not made, a
// time-out); "" for any other outcome.
std::string MotivoDaFalhaDeRede(const TDFeSSL& SSL);

template <class TBase>
class TComFalhaEnvio : public TBase {
 public:
  using TBase::TBase;

  bool Executar() override {
    FFalha = TFalhaEnvio::ffNenhuma;
    FPodeTerSaido = false;
    try {
      return TBase::Executar();
    } catch (...) {
      FFalha = FPodeTerSaido ? TFalhaEnvio::ffPodeTerSaido : TFalhaEnvio::ffNaoSaiu;
      throw;
    }
  }
  TFalhaEnvio FalhaEnvio() const { return FFalha; }

 protected:
  void TransmitirEnvelope() override {
    FPodeTerSaido = true;
    try {
      TBase::TransmitirEnvelope();
    } catch (const std::exception& e) {
      if (FalhaAntesDoEnvio(e, this->FPDFeOwner->SSL())) FPodeTerSaido = false;
      throw;
    }
  }

 private:
  TFalhaEnvio FFalha = TFalhaEnvio::ffNenhuma;
  bool FPodeTerSaido = false;
};
