#pragma once
// The registry's table tests over the conformance rows of Conformidade.h: the source tree's rows,
// the component of a row in a box of its own and a section run that fails the test when its
// service is unknown.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/registro/testsupport/Conformidade.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace teste_registro {

namespace fs = std::filesystem;
using conformidade::kCredenciais;
using conformidade::kUsuario;
using conformidade::Mensagens;
using conformidade::Preencher;
using conformidade::Secoes;
using conformidade::TCredencial;
using conformidade::TLinha;

inline const std::string kFonte = TESSALY_SOURCE_DIR;

inline std::vector<TLinha> Linhas() { return conformidade::Linhas(kFonte); }

// The test PKI's client certificate, copies under ASalvar, replies from AURL; ASem: a credential
// left empty before the provider is made (a provider may read one then).
inline conformidade::TAmbiente Ambiente(const std::string& ASalvar, const std::string& AURL,
                                        std::optional<TCredencialWS> ASem = std::nullopt) {
  return {
      kFonte, teste_rede::Pki().PfxBytes("cliente"), teste_rede::Pki().SenhaPfx, ASalvar, AURL, {},
      ASem};
}

// Runs the service of a section (a query by number asks APedido); its reply object.
inline TNFSeWebserviceResponse& Rodar(TRAZeROVaZ& comp, const TLinha& l, const std::string& s,
                                      const std::string& APedido = "") {
  TNFSeWebserviceResponse* r = conformidade::Rodar(comp, l, s, APedido, {});
  if (r) return *r;
  ADD_FAILURE() << l.Arquivo << " [" << s << "]: serviço desconhecido \""
                << l.Ini.ReadString(s, "Servico", "") << "\"";
  return comp.WebService().Emite;
}

// A component on the row's provider in a box of its own, saving under ASub of the box. Without
// an address it answers every call with Resposta; with one, the server there answers.
struct TCaixa {
  TCaixa(const TLinha& l, const std::string& ASub = "", const std::string& AURL = "",
         std::optional<TCredencialWS> ASem = std::nullopt) {
    Salvar = Pasta.Pasta() / ASub;
    EXPECT_TRUE(conformidade::Configurar(
        Comp, l,
        Ambiente(Salvar.string() + "/", AURL.empty() ? "https://127.0.0.1:9/nfse" : AURL, ASem)));
    if (AURL.empty())
      Comp.OnTransmit = [this](const std::string&, const std::string&, const std::string&,
                               const std::string&, std::string& ARetorno, int& AHttp, int&) {
        ARetorno = Resposta;
        AHttp = 200;
      };
  }
  teste::TPastaTemporaria Pasta;
  fs::path Salvar;
  TRAZeROVaZ Comp;
  std::string Resposta;
};

}  // namespace teste_registro
