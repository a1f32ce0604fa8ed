#pragma once
// TNFSeW_Infisc (layout 1.00) and TNFSeW_Infisc101 (1.01): one TNFSe as Infisc's note "NFS-e":
// identification with the note key refNF, issuer, taker, construction, carrier, one det per
// service item, expenses (1.01), totals with the ISS the items add up to, instalments and
// remarks. Writing sets NFSe.InfID.ID to the note number and NFSe.refNF to the key; an issuer
// whose UF is not one of the 27 states gets no key (refNF empty) and an alert, never a key
// made up. Bad values become alerts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nfse/core/TNFSeWClass.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace infisc {
// The issuer's state code of the key, from its acronym; none for any text but the 27 acronyms.
std::optional<int> CodigoUF(const std::string& AUF);
// The note key: state code (2), the CNPJ's digits (14, zeros on the left, first 14 kept), the
// model as held, the series in upper case (3), the number (9) and cNFSe (9), each padded with
// zeros on the left and cut to its first characters. None for an unknown UF.
std::optional<std::string> ChaveNota(const std::string& AUF, const std::string& ACnpj,
                                     const std::string& AModelo, const std::string& ASerie,
                                     const std::string& ANumero, int AcNFSe);
// The first ATamanho characters (not bytes) of a text, and the text in pieces of ATamanho.
std::string Inicio(const std::string& ATexto, std::size_t ATamanho);
std::vector<std::string> Pedacos(const std::string& ATexto, std::size_t ATamanho);
}  // namespace infisc

class TNFSeW_Infisc : public TNFSeWClass {
 public:
  TNFSeW_Infisc(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_Infisc"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
  TVersaoNFSe FPVersao = TVersaoNFSe::ve100;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  bool V101() const { return FPVersao == TVersaoNFSe::ve101; }
  No Campo(const std::string& ATag, int AMax, int AOcorr, const std::string& AValor);
  No Valor(const std::string& ATag, int AOcorr, const TDecimal& AValor,
           TZUZaTipoCampo ATipo = TZUZaTipoCampo::tcDe2);
  // occurrence 1 for a note under Simples Nacional, else 0
  int OcorrSimples();
  No EscreverIdentificacao();
  No EscreverPrestador();
  No EscreverEndereco(const char* AGrupo, const TEndereco& AEndereco, bool ATomador);
  No EscreverTomador();
  No EscreverObra();
  No EscreverTransportadora();
  No EscreverDetalhe(const TItemServicoCollectionItem& AItem, int AIndice);
  void EscreverRetencoesItem(TZUZaXmlNode& AServ, const TItemServicoCollectionItem& AItem);
  No EscreverDespesas();
  No EscreverTotal();
  No EscreverParcelas();
  void AlertarLista(std::size_t AQuantidade, const std::string& ATag);
  // the ISS base and value of the items written so far: the ISS group of the totals
  TDecimal FPdTotBCISS, FPdTotISS;
};

class TNFSeW_Infisc101 : public TNFSeW_Infisc {
 public:
  using TNFSeW_Infisc::TNFSeW_Infisc;
  std::string NomeClasse() const override { return "TNFSeW_Infisc101"; }

 protected:
  void DefinirRegrasEscrita() override;
};

// ABRASF 2.01: the Rps declares no namespace and its Id is "rps" + number + series, as held.
class TNFSeW_Infisc201 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Infisc201(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Infisc201::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Infisc201"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    GerarNSRps = false;
  }
  void DefinirIdRps() override {
    NFSe().InfID.ID = "rps" + NFSe().IdentificacaoRps.Numero + NFSe().IdentificacaoRps.Serie;
  }
};

// ABRASF 2.03: the Rps declares the message namespace.
namespace infisc {
inline void Regras203(TNFSeW_ABRASFv2& w) { w.GerarNSRps = true; }
}  // namespace infisc
class TNFSeW_Infisc203 final
    : public TEscritorRegras<TNFSeW_Infisc203, TNFSeW_ABRASFv2, infisc::Regras203> {
 public:
  using TEscritorRegras::TEscritorRegras;
};
