#pragma once
// TNFSeWClass: the base of every NFS-e writer (one TNFSe into the provider's RPS or DPS XML, or
// a text layout's lines), and TXmlWriterOptions, its options. The provider makes a writer for
// one note through its factory, hands it its settings (environment, municipality, credentials,
// provider, version) and calls GerarXml once. The writer keeps its provider alive (a shared
// reference) and reaches the provider's configuration and code converters through it.
//
// A writer class that does not override GerarXml raises EZEVaVArException "<class>.GerarXml,
// não implementado". Bad field content becomes alerts (ListaDeAlertas), never an exception.

#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlWriter.h"
#include "nfse/core/IRAZeROVaZProvider.h"
#include "nfse/core/TNFSe.h"
#include "nfse/tables/ConversaoNFSe.h"
#include "nfse/tables/TnfseProvedor.h"

enum class TZUZaTagAssinatura : std::uint8_t {
  taSempre,
  taNunca,
  taSomenteSeAssinada,
  taSomenteParaNaoAssinada
};

class TXmlWriterOptions : public TZUZaXmlWriterOptions {
 public:
  bool AjustarTagNro = true;
  bool NormatizarMunicipios = false;
  TZUZaTagAssinatura GerarTagAssinatura = TZUZaTagAssinatura::taSempre;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
};

class TNFSeWClass : public TZUZaXmlWriter {
 public:
  TNFSeWClass(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe);

  // The class name the "não implementado" texts start with.
  virtual std::string NomeClasse() const { return "TNFSeWClass"; }
  bool GerarXml() override;
  // The digits of NFSe.InfID.ID + ".xml".
  std::string ObterNomeArquivo() override;
  // The lines of a text layout, each ended by CR LF; empty for XML writers.
  std::string ConteudoTxt() const;

  // The service-item code in the layout's form (PadronizarItemServico first, except for
  // filsNaoSeAplica): "01.05", "0105", "1.05", "105" or unchanged.
  static std::string FormatarItemServico(const std::string& ACodigo,
                                         TFormatoItemListaServico AFormato);
  // "NN.SS" from a code of up to 5 characters (7 -> "00.07", 101 -> "01.01"); longer codes
  // ("14.01.01") unchanged.
  static std::string PadronizarItemServico(const std::string& ACodigo);
  // The note keeps rates in percent; a rate below 1 is a fraction read from a layout that writes
  // one (an ISS rate is never below 1 %) and is taken as its percentage first. The result is
  // that percentage, or the fraction (divided by 100) when the layout wants one: 0.05 and 5
  // both give 5, or 0.05.
  static TDecimal AjustarAliquota(const TDecimal& AAliquota, bool ADividir100);
  // The field type the rate is written with: FormatoAliq, but a fraction (DivAliq100) never with
  // fewer than four decimals, which would write 2.5 % as 0.03.
  TZUZaTipoCampo TipoAliquota() const {
    return DivAliq100 &&
                   (FormatoAliq == TZUZaTipoCampo::tcDe2 || FormatoAliq == TZUZaTipoCampo::tcDe3)
               ? TZUZaTipoCampo::tcDe4
               : FormatoAliq;
  }

  TXmlWriterOptions& Opcoes() { return static_cast<TXmlWriterOptions&>(TZUZaXmlWriter::Opcoes()); }
  TNFSe& NFSe() { return *FNFSe; }

  TVersaoNFSe VersaoNFSe = TVersaoNFSe::ve100;
  TZUZaTipoAmbiente Ambiente = TZUZaTipoAmbiente::taProducao;
  int CodMunEmit = 0;
  std::string Usuario;
  std::string Senha;
  std::string ChaveAcesso;
  std::string ChaveAutoriz;
  std::string FraseSecreta;
  std::string CNPJPrefeitura;
  TnfseProvedor Provedor = TnfseProvedor::proNenhum;

  // Writing rules (DefinirRegrasEscrita).
  TZUZaTipoCampo FormatoEmissao = TZUZaTipoCampo::tcDatHor;
  TZUZaTipoCampo FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  TFormatoItemListaServico FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacao;
  TZUZaTipoCampo FormatoAliq = TZUZaTipoCampo::tcDe4;
  bool DivAliq100 = false;
  int NrMinExigISS = 1;
  int NrMaxExigISS = 1;
  int NrOcorrItemListaServico = 1;
  bool GerarIDRps = false;
  bool GerarNSRps = true;

 protected:
  std::unique_ptr<TZUZaXmlWriterOptions> CriarOpcoes() override {
    return std::make_unique<TXmlWriterOptions>();
  }
  // Sets the writing rules above to their defaults; a writer's override calls it first.
  virtual void DefinirRegrasEscrita();
  // NFSe.InfID.ID := "Rps_" (or "Dec_") + the digits of the RPS number + its series as it is.
  virtual void DefinirIdRps();
  virtual void DefinirIdDeclaracao();
  // <Cnpj> with the digits (14 to 14); <CpfCnpj> holding <Cnpj> for more than 11 digits, else
  // <Cpf> (11 to 11). Wrong sizes and empty values become alerts.
  virtual std::unique_ptr<TZUZaXmlNode> EscreverCnpj(const std::string& ANumero);
  virtual std::unique_ptr<TZUZaXmlNode> EscreverCpfCnpj(const std::string& ANumero);
  // Appends the node when there is one (a group or field that is not written is nullptr).
  static void Anexar(TZUZaXmlNode& APai, std::unique_ptr<TZUZaXmlNode> AFilho) {
    if (AFilho) APai.AppendChild(std::move(AFilho));
  }
  static void Anexar(TZUZaXmlNoTexto& APai, std::unique_ptr<TZUZaXmlNoTexto> AFilho) {
    APai.AppendChild(std::move(AFilho));
  }

  std::shared_ptr<IRAZeROVaZProvider> FpAOwner;
  std::vector<std::string> FConteudoTxt;

 private:
  TNFSe* FNFSe;
};
