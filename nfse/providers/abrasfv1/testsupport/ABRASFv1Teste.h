#pragma once
// Test pieces of the ABRASF 1.00 layout: a provider of the tests on the ABRASF 1.x base whose
// client speaks SOAP 1.1 to a given address (the loopback NFS-e service), and a returned note.
// Header-only.

#include <memory>
#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"
#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"

namespace teste_abrasf {

class TProviderABRASFv1Teste : public TRAVeZAZaProviderABRASFv1 {
 public:
  using TRAVeZAZaProviderABRASFv1::TRAVeZAZaProviderABRASFv1;
  std::string Url;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeW_ABRASFv1>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeR_ABRASFv1>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    return std::make_unique<teste_abrasf::TClienteABRASFv2>(&RAVeZAZa(), AMetodo, Url);
  }
};

// A 1.00 note of that number (services of 100.00) for that RPS; without an RPS, none named.
inline std::string CompNfseV1(const std::string& nfse, const std::string& rps,
                              const std::string& serie = "A") {
  std::string id = rps.empty() ? ""
                               : "<IdentificacaoRps><Numero>" + rps + "</Numero><Serie>" + serie +
                                     "</Serie><Tipo>1</Tipo></IdentificacaoRps>";
  return "<CompNfse><Nfse><InfNfse Id=\"n" + nfse + "\"><Numero>" + nfse +
         "</Numero><CodigoVerificacao>CV" + nfse +
         "</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00</DataEmissao>" + id +
         "<Servico><Valores><ValorServicos>100.00</ValorServicos><IssRetido>2</IssRetido>"
         "<Aliquota>0.05</Aliquota><ValorLiquidoNfse>99.99</ValorLiquidoNfse></Valores>"
         "<ItemListaServico>1.05</ItemListaServico><Discriminacao>x</Discriminacao>"
         "<CodigoMunicipio>4205407</CodigoMunicipio></Servico></InfNfse></Nfse></CompNfse>";
}

}  // namespace teste_abrasf
