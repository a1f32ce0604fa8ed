#pragma once
// What the REST providers with a login token share: the token holder and the client base.
//
// TTokenAcesso: the access token a login hands out. One per provider object, so one per
// component: two components log in apart. Guarded, since the calls of one component may come
// from several threads. Only a login the service accepted sets it: a refused login leaves the
// token in force as it was, and a service call without a token is not sent (ExigirToken).
//
// TClienteRest: a REST client whose every operation sends its message as the whole body and
// takes the reply whole (or along a response path), a SOAP fault in it raised either way, and
// for which a 2xx reply of no bytes is an empty reply (the analysis's "X201"), not a transport
// failure.

#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TNFSeWebserviceResponse.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/core/TRAZeROVaZWebservice.h"
#include "platform/ZUZaUtil.h"

namespace proprio {

inline constexpr const char* X121 =
    "Token de acesso não obtido: execute GerarToken antes deste serviço.";

// Every byte outside the unreserved characters of a URL (letters, digits, "-", "_", ".", "~")
// as "%XX"; with AEspacoMais a blank is "+", as an application/x-www-form-urlencoded value has it.
inline std::string CodificarUrl(const std::string& ATexto, bool AEspacoMais = false) {
  static const char* const kHexa = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : ATexto) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      r += static_cast<char>(c);
    } else if (c == ' ' && AEspacoMais) {
      r += '+';
    } else {
      r += '%';
      r += kHexa[c >> 4];
      r += kHexa[c & 15];
    }
  }
  return r;
}

class TTokenAcesso {
 public:
  std::string Valor() const {
    std::lock_guard<std::mutex> trava(FTrava);
    return FValor;
  }
  // A blank token is no token: the one in force stays.
  void Definir(const std::string& AToken) {
    if (Trim(AToken).empty()) return;
    std::lock_guard<std::mutex> trava(FTrava);
    FValor = AToken;
  }
  // False, with "X121" in the reply, when no login gave a token yet.
  bool ExigirToken(TNFSeWebserviceResponse& R) const {
    if (!Trim(Valor()).empty()) return true;
    R.Erros.Adicionar("X121", X121);
    return false;
  }

 private:
  mutable std::mutex FTrava;
  std::string FValor;
};

class TClienteRest : public TRAZeROVaZWebserviceRest {
 public:
  using TRAZeROVaZWebserviceRest::TRAZeROVaZWebserviceRest;

 protected:
  // The message as the body; ACaminho and ANameSpaces as Executar takes them.
  std::string Chamar(const std::string& AMSG, const std::vector<std::string>& ACaminho = {},
                     const std::vector<std::string>& ANameSpaces = {}) {
    FPMsgOrig = AMSG;
    return Executar("", AMSG, ACaminho, ANameSpaces);
  }
  // A SOAP fault is a fault also where the whole reply is the result (no response path).
  std::string ObterConteudoRetorno(const std::string& ARetorno,
                                   const std::vector<std::string>& ATag) override {
    std::string r = TRAZeROVaZWebserviceRest::ObterConteudoRetorno(ARetorno, ATag);
    if (!ATag.empty() || r.find('<') == std::string::npos) return r;
    TZUZaXmlDocument doc;
    try {
      doc.LoadFromXml(r);
    } catch (const std::exception&) {
      return r;  // what does not parse the analysis reports
    }
    VerificarFalhaSoap(doc);
    // a fault inside an envelope's Body counts too
    if (TZUZaXmlNode* raiz = doc.Root())
      if (TZUZaXmlNode* body = raiz->Childrens().FindAnyNs("Body"))
        if (TZUZaXmlNode* falha = body->Childrens().FindAnyNs(FPFaultNode)) {
          TZUZaXmlDocument interno;
          interno.LoadFromXml(falha->OuterXml());
          VerificarFalhaSoap(interno);
        }
    return r;
  }
  void RealizarRequisicaoHttp(int& AHttpResultCode, int& AInternalErrorCode) override {
    try {
      TRAZeROVaZWebserviceRest::RealizarRequisicaoHttp(AHttpResultCode, AInternalErrorCode);
    } catch (const EZEVaVArException& e) {
      // only the base's own "no bytes" verdict: a refused or cut reply stays a failure
      const bool vazia = std::string(e.what()).find(nfse_erros::X201) != std::string::npos;
      if (vazia && AInternalErrorCode == 0 && FPRetorno.empty() && AHttpResultCode >= 200 &&
          AHttpResultCode <= 299)
        return;
      throw;
    }
  }
};

}  // namespace proprio
