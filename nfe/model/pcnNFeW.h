#pragma once
// TNFeW: writes one NF-e of the document model (TNFe) as the XML of the national layout 4.00
// (the branches of 2.00, 3.00 and 3.10 are chosen by the version the model holds). It computes the
// access key and the Id, writes every group in layout order through its own TGerador, adds the
// NFC-e supplement, the signature group and, when the document carries its protocol, the nfeProc
// wrapper.
//
// Bad field content never stops the document: every problem becomes an alert line in
// Gerador.ListaDeAlertas and GerarXml returns false when there is any; a list longer than its
// layout limit is written whole, with an alert. An ICMS situation that has no group of its own
// (45, none, other state's, the simplified regime's under a normal-regime issuer) gives an alert
// and no ICMS group, never an ICMS nested in another. An access-key field that does not fit its
// place is refused, never cut: its message is the one alert, GerarXml returns false, and neither
// the model nor any text is written (the output is left empty). A failing municipality table
// while NormatizarMunicipios is set raises. The technical responsible's code (CSRT) only ever
// leaves the writer as its hash; it is written to no XML, alert or log.

#include <string>
#include <string_view>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"
#include "nfe/model/pcnNFe.h"

namespace pcnNFeW {

// The NF-e writer's own options (distinct from the generator's options of the same name).
class TGeradorOpcoes {
 public:
  // The IPI writer also writes the IPI group of items whose IPI is not taxed.
  bool GerarTagIPIparaNaoTributado() const { return true; }
  bool GerarTXTSimultaneamente = false;
  // Complete municipality codes and names from the municipality table before writing addresses.
  bool NormatizarMunicipios = false;
  TpcnTagAssinatura GerarTagAssinatura = TpcnTagAssinatura::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  // The writers validate no state or SUFRAMA registration and no service-list code.
  bool ValidarInscricoes() const { return false; }
  bool ValidarListaServicos() const { return false; }
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
};

}  // namespace pcnNFeW

class TNFeW {
 public:
  // Binds the document (not owned) and sets the generator up for the NF-e.
  explicit TNFeW(TNFe& AOwner);
  TNFeW(const TNFeW&) = delete;
  TNFeW& operator=(const TNFeW&) = delete;
  ~TNFeW() = default;

  TGerador Gerador;
  TNFe& NFe;
  pcnNFeW::TGeradorOpcoes Opcoes;
  int IdCSRT = 0;
  std::string CSRT;

  // Writes the document into Gerador.ArquivoFormatoXML (and the TXT twin when loaded); writes
  // infNFe.ID, Ide.cDV and Ide.cNF back into the model, and what it fills in for the items: "SEM
  // GTIN" for blank barcodes (from 4.00) and "999" for a missing IPI code of enquadramento. True
  // when no alert was raised.
  bool GerarXml();
  // The digits of infNFe.ID followed by "-nfe.xml".
  std::string ObterNomeArquivo() const;

  // State of the last GerarXml, read by the group writers.
  bool Usar_tcDe4() const { return FUsar_tcDe4; }
  const std::string& Versao() const { return FVersao; }
  const std::string& ChaveNFe() const { return FChaveNFe; }

 private:
  // The version of the model compared as the decimal number it names.
  bool VersaoMaiorIgual(double Limite) const;
  bool VersaoMenor(double Limite) const { return !VersaoMaiorIgual(Limite); }

  void GerarInfNFe();
  void GerarInfNFeSupl();
  void GerarSignature();
  void GerarProtNFe();

  // Identification.
  void GerarIde();
  void GerarIdeNFref();
  void GerarRefNFe(int i);
  void GerarRefNF(int i);
  void GerarRefNFP(int i);
  void GerarRefCTe(int i);
  void GerarRefECF(int i);

  // Parties and places.
  void GerarEmit();
  void GerarEnderEmit();
  void GerarAvulsa();
  void GerarDest();
  void GerarEnderDest();
  void GerarRetirada();
  void GerarEntrega();
  void GerarAutXML();

  // Items and their product groups (pcnNFeWItens.cpp). Each takes the zero-based item index.
  void GerarDet();
  void GerarDetProd(int i);
  void GerarDetImposto(int i);
  void GerarDetProdNVE(int i);
  void GerarDetProdDI(int i);
  void GerarDetProdDIadi(int i, int j);
  void GerarDetProdDetExport(int i);
  void GerarDetProdRastro(int i);
  void GerarDetProdVeicProd(int i);
  void GerarDetProdMed(int i);
  void GerarDetProdArma(int i);
  void GerarDetProdComb(int i);
  void GerarDetProdCombCIDE(int i);
  void GerarDetProdCombEncerrante(int i);
  void GerarDetProdCombOrigComb(int i);
  void GerarDetProdCombICMS(int i);
  void GerarDetProdCombICMSInter(int i);
  void GerarDetProdCombICMSCons(int i);
  // A 6-character ANVISA code must be the word "ISENTO"; other lengths are left to the size check.
  static bool CodigoANVISAValido(const std::string& Codigo);

  // Item taxes (pcnNFeWImpostos.cpp).
  void GerarICMS(int i);
  void GerarIPI(int i);
  void GerarII(int i);
  void GerarPIS(int i);
  void GerarPISST(int i);
  void GerarCOFINS(int i);
  void GerarCOFINSST(int i);
  void GerarISSQN(int i);
  void GerarICMSUFDest(int i);
  void GerarImpostoDevol(int i);
  void GerarObsItem(int i);
  // The forcing options of the retained-ST (938) and effective-taxation (906) fields, judged on
  // the environment and the final-consumer flag of the document.
  bool ForcarTagRejeicao938() const;
  bool ForcarTagRejeicao906() const;
  // A rate field: four decimals (size up to 7) from layout 3.10 on, else two (up to 5).
  void wPercentual(std::string_view ID, std::string_view TAG, int ocorrencias,
                   const TDecimal& valor, std::string_view Descricao);

  // Totals, transport, billing and payments (pcnNFeWTotais.cpp).
  void GerarTotal();
  void GerarICMSTot();
  void GerarISSQNtot();
  void GerarRetTrib();
  void GerarTransp();
  void GerarTransporta();
  void GerarRetTransp();
  void GerarVeicTransp();
  void GerarReboque();
  void GerarVol();
  void GerarLacres(int i);
  void GerarCobr();
  void GerarFat();
  void GerarDup();
  void GerarPag();

  // Closing groups.
  void GerarInfIntermed();
  void GerarInfAdic();
  void GerarObsCont();
  void GerarObsFisco();
  void GerarProcRef();
  void GerarExporta();
  void GerarCompra();
  void GerarCana();
  void GerarForDia();
  void GerarDeduc();
  void GerarInfRespTec();

  // The UF, name and code to write for an address: a foreign one (country other than 1058)
  // becomes "EX", "EXTERIOR", 9999999; with NormatizarMunicipios a missing code or name comes from
  // the municipality table.
  void AjustarMunicipioUF(std::string& xUF, std::string& xMun, int& cMun, int cPais,
                          const std::string& vxUF, const std::string& vxMun, int vcMun);

  bool FUsar_tcDe4 = false;
  std::string FVersao;
  std::string FChaveNFe;
};
