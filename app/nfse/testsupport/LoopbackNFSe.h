#pragma once
// Test fixture of the NFS-e screens against the loopback municipal service: one service per test
// suite, the provider of the tests registered for it, and the database of TNFSeBanco (embedded or
// on the run's server, by the test's parameter: the kind of database, or a struct with it as
// Base), pointed at the service, with the emission run on it and the notes' cells. Plus a reader
// of the requests' XML by element path. Header-only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/testsupport/NFSeBanco.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"

namespace teste_nfse_telas {

// The content of the element at that path of local names (any namespace, the first of each
// name, searched anywhere below the root for the first name); "@attr" as the last step reads an
// attribute. Empty when absent.
inline std::string NoXml(const std::string& xml, const std::vector<std::string>& caminho) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(xml);
  std::function<const TZUZaXmlNode*(const TZUZaXmlNode*, const std::string&)> busca =
      [&](const TZUZaXmlNode* n, const std::string& nome) -> const TZUZaXmlNode* {
    if (n->LocalName() == nome) return n;
    for (const auto& f : n->Childrens())
      if (const TZUZaXmlNode* r = busca(&f, nome)) return r;
    return nullptr;
  };
  const TZUZaXmlNode* n = busca(doc.Root(), caminho.at(0));
  for (size_t i = 1; n && i < caminho.size(); ++i) {
    if (caminho[i][0] == '@') {
      const TZUZaXmlAttribute* a = n->Attributes().Items(caminho[i].substr(1));
      return a ? a->Content() : "";
    }
    n = n->Childrens().FindAnyNs(caminho[i]);
  }
  return n ? n->Content() : "";
}

// The kind of database of a test's parameter: the parameter itself, or its Base member.
inline TTipoBase TipoDaBase(TTipoBase t) { return t; }
template <class P>
TTipoBase TipoDaBase(const P& p) {
  return p.Base;
}

template <class P = TTipoBase>
class TLoopbackNFSeDe : public ::testing::TestWithParam<P> {
 protected:
  static void SetUpTestSuite() { servidor_ = new teste_nfse::TNFSeServidorTeste(); }
  static void TearDownTestSuite() {
    delete servidor_;
    servidor_ = nullptr;
  }
  void SetUp() override {
    const TTipoBase tipo = TipoDaBase(this->GetParam());
    if (tipo == TTipoBase::Servidor && !servidor_teste::Disponivel())
      GTEST_SKIP() << servidor_teste::kSemServidor;
    servidor_->Limpar();
    TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
    RegistraProviderTeste(servidor_->Base());
    banco = std::make_unique<TNFSeBanco>(tipo);
    banco->ApontaServico(servidor_->Base());
  }
  void TearDown() override {
    banco.reset();
    RemoveProviderTeste();
    TDFeSSLHttpClass::DefinirArquivoCA("");
  }
  static teste_nfse::TNFSeServidorTeste& Servidor() { return *servidor_; }

  // A cell of note `id`: the column (or an expression of its columns) as text.
  std::string Nota(int64_t id, const std::string& coluna) {
    return banco->Valor("select " + coluna + " from nfs where nfs_id = ?", {TDBValue::Integer(id)});
  }
  // The notes emitted by a run of their own; `tempoMs`, when given, the component's time-out.
  std::vector<TErroNFSe> Emite(const std::vector<int64_t>& ids, int tempoMs = 0) {
    TEmissaoNFSe run(banco->dm->caminhoBaseDados, "1");
    if (tempoMs)
      run.AposConfigurar = [tempoMs](TRAZeROVaZ& c) {
        c.Configuracoes().WebServices().SetTimeOut(tempoMs);
      };
    return run.Executa(ids);
  }
  // A run's problems as "id: reason|" each.
  static std::string Motivos(const std::vector<TErroNFSe>& erros) {
    std::string s;
    for (const auto& e : erros) s += std::to_string(e.idNFS) + ": " + e.Motivo + "|";
    return s;
  }

  std::unique_ptr<TNFSeBanco> banco;
  static inline teste_nfse::TNFSeServidorTeste* servidor_ = nullptr;
};
using TLoopbackNFSe = TLoopbackNFSeDe<>;

}  // namespace teste_nfse_telas
