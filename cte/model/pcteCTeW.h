#pragma once
// TCTeW: writes one transport document of the model (TCTe) as the XML of the national CT-e
// layouts 2.00, 3.00 and 4.00, for the CT-e (model 57, every modal), the CT-e OS (67) and the
// GTV-e (64). It computes the access key and the Id, writes the root of the model, every group in
// layout order through its own TGerador, the QR-code supplement, the signature group and, when
// the document carries its protocol, the processed-document envelope with protCTe. Date-times
// with a zone take their offset from the calling thread's time-zone settings
// (InstanciaTimeZoneConf), which the caller sets before writing; nothing process-wide is read.
//
// Bad content never stops the document: every problem becomes an alert line in
// Gerador.ListaDeAlertas and GerarXml returns false when there is any; a list longer than its
// layout limit is written whole, with an alert. A document written without alerts (and then
// signed) is valid against the official 4.00 schemas. An access-key field that does not fit its
// place is refused, never cut: its message is the one alert and neither the model nor any text is
// written. Texts, attribute values and the protocol's fields are escaped. With
// NormatizarMunicipios a failing municipality table raises (EZEVaVArException). The
// technical-responsible code (CSRT) leaves the writer only as its hash.
//
// Also here: the contingency key the DACTE prints for a document issued in contingency.

#include <string>
#include <string_view>

#include "cte/model/pcteCTe.h"
#include "cte/model/pcteConversaoCTe.h"
#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"

namespace cte {

namespace pcteCTeW {
struct TIDsUnidades;  // the field IDs of the units under one kind of carried document
}  // namespace pcteCTeW

// The CT-e writer's own options (the generator's options are Gerador.Opcoes).
class TGeradorOpcoes {
 public:
  // Complete missing municipality codes and names from the municipality table.
  bool NormatizarMunicipios = false;
  TpcnTagAssinatura GerarTagAssinatura = TpcnTagAssinatura::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  // Check the state registrations of the parties and the SUFRAMA registrations.
  bool ValidarInscricoes = false;
};

class TCTeW {
 public:
  // Binds the document (not owned) and sets the generator up for the CT-e.
  explicit TCTeW(TCTe& AOwner);
  TCTeW(const TCTeW&) = delete;
  TCTeW& operator=(const TCTeW&) = delete;

  TGerador Gerador;
  TCTe& CTe;
  TGeradorOpcoes Opcoes;
  TVersaoCTe VersaoDF = TVersaoCTe::ve200;  // the layout of the last GerarXml
  int IdCSRT = 0;
  std::string CSRT;

  // Writes the document into Gerador.ArquivoFormatoXML; writes infCTe.Id, ide.cDV and ide.cCT
  // back (cCT 0 or -1 draws a code, kept for the next call), sets the country code 0 of the
  // parties' addresses to 1058 and drops the autXML entries that repeat a party. True when no
  // alert was raised.
  bool GerarXml();

  // The 44-digit key of the last GerarXml.
  const std::string& ChaveCTe() const { return FChaveCTe; }

 private:
  bool De300() const { return VersaoDF != TVersaoCTe::ve200; }
  bool Em400() const { return VersaoDF == TVersaoCTe::ve400; }
  int Modelo() const { return CTe.ide.modelo; }

  // Frame.
  bool GerarChave();
  void GerarInfCTe();
  void GerarInfCTeSupl();
  void GerarSignature();
  void GerarProtCTe();

  // Identification and complement (pcteCTeW.cpp).
  void GerarIde();
  void ConferirCodigosIde();
  void GerarToma3();
  void GerarToma4();
  void GerarEnderToma4();
  void GerarInfPercurso();
  void GerarCompl();
  void GerarFluxo();
  void GerarEntrega();
  void GerarObsCont();
  void GerarObsFisco();

  // Parties.
  void GerarEmit();
  void GerarEnderEmit();
  void GerarToma();
  void GerarEnderToma();
  void GerarRem();
  void GerarEnderReme();
  void GerarExped();
  void GerarEnderExped();
  void GerarReceb();
  void GerarEnderReceb();
  void GerarDest();
  void GerarEnderDest();

  // Values and taxes.
  void GerarVPrest();
  void GerarComp();
  void GerarImp();
  void GerarICMS();
  void GerarCST00();
  void GerarCST20();
  void GerarCST45();
  void GerarCST60();
  void GerarCST90();
  void GerarICMSOutraUF();
  void GerarICMSSN();
  void GerarICMSUFFim();
  void GerarInfTribFed();

  // Normal content, documents and closing groups (pcteCTeWNormal.cpp).
  void GerarInfCTeNorm();
  void GerarInfServico();
  void GerarInfDocRef();
  void GerarInfCarga();
  void GerarInfQ();
  void GerarInfDoc();
  void GerarInfNF();
  void GerarInfNFe();
  void GerarInfOutros();
  void GerarDocAnt();
  void GerarSeg();
  void GerarPeri();
  void GerarVeicNovos();
  void GerarCobr();
  void GerarFat();
  void GerarDup();
  void GerarInfCteSub();
  void GerarInfGlobalizado();
  void GerarInfServVinc();
  void GerarInfGTVe();
  void GerarInfCteComp();
  void GerarInfCteAnu();
  void GerarAutXML();
  void GerarInfRespTec();
  void GerarOrigem();
  void GerarDestino();
  void GerarDetGTV();

  // Modal groups (pcteCTeWModal.cpp).
  void GerarInfModal();
  void GerarRodo();
  void GerarOcc();
  void GerarValePed();
  void GerarVeic();
  void GerarLacRodo();
  void GerarMoto();
  void GerarRodoOS();
  void GerarAereo();
  void GerarAquav();
  void GerarFerrov();
  void GerarFerroEnv();
  void GerarDetVag();
  void GerarDuto();
  void GerarMultimodal();

  // What an address group writes for the municipality and the state: a foreign address (country
  // neither 0 nor 1058) becomes 9999999, "EXTERIOR", "EX"; with NormatizarMunicipios a missing
  // code or name comes from the municipality table.
  void AjustarEndereco(int cMun, const std::string& xMun, const std::string& UF, int cPais,
                       int& cMunAjustado, std::string& xMunAjustado, std::string& UFAjustada);

  // Field helpers shared by the groups.
  // The CNPJ or CPF of a party: by its digits in Brazil, fourteen zeros for a foreign one.
  void GerarCNPJCPFParte(const std::string& IDCNPJ, const std::string& IDCPF,
                         const std::string& CNPJCPF, int cPais);
  // The IE of a party: "ISENTO" as such, otherwise its digits (left out when there are none).
  void GerarIEParte(const std::string& ID, const std::string& IE, const std::string& UF);
  // The address of a party (enderToma, enderReme, ...): IDs g+1 to g+10 after the group's g.
  void GerarEnderecoParte(const std::string& Tag, int IDGrupo, TEndereco& e);
  // The municipality and UF checks of an address: 9999999 and "EX" accepted only abroad.
  void ConferirMunicipioUF(const std::string& IDcMun, int cMun, const std::string& IDUF,
                           const std::string& UF, bool AceitaExterior);
  // "Conteúdo inválido" for a key whose digits are not empty and do not validate.
  void ConferirChave(const std::string& ID, const std::string& Tag, const std::string& Chave,
                     const std::string& Descricao);
  // "Conteúdo inválido" when ValidarInscricoes and the IE does not fit the state.
  void ConferirIE(const std::string& ID, const std::string& IE, const std::string& UF);
  // "Número de ocorrências maior que o máximo permitido - Máximo <Limite>" when above Limite.
  void ConferirOcorrencias(int Quantidade, int Limite, const std::string& TextoLimite,
                           const std::string& ID, const std::string& Tag,
                           const std::string& Descricao);
  // The units carried with a document (infUnidCarga, infUnidTransp) under their parent's IDs.
  template <typename TListaTransp>
  void GerarUnidades(const TinfUnidCargaCollection& Carga, const TListaTransp& Transp,
                     const pcteCTeW::TIDsUnidades& IDs);
  void GerarUnidadesCarga(const TinfUnidCargaCollection& Carga, const char* const* IDs);

  std::string FChaveCTe;
};

// The 36-digit contingency key of a document (the DACTE prints it while the document has no
// authorisation): the taker's state code (99 abroad), the emission form (2 contingency or EPEC,
// 5 FS-DA, 0 otherwise), the taker's CNPJ or CPF (zeros abroad), the service value in cents, two
// ICMS flags (1 when there is own or other-state ICMS, else 2), the day of emission and the
// modulus-11 digit of the 35 before it.
std::string GerarChaveContingencia(const TCTe& FCTe);
// The check digit of a 35-digit contingency body, weights 4 3 2 9 8 7 6 5 from the left; 0 for
// a body of another length or with a non-digit.
int CalcularDVChaveContingencia(std::string_view Corpo);

}  // namespace cte
