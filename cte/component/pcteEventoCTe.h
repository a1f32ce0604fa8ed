#pragma once
// The CT-e event batch: TEventoCTe with its events (TInfEvento and the detail TDetEvento, which
// holds the fields of every event type), the result record of each event (TRetInfEvento), the
// writer of the "eventoCTe" message of one event, and the loading of a batch from an event XML
// (LerXML, LerXMLFromString) or from an INI text or file (LerFromIni).
//
// GerarXML writes the first event only (one event per message); it never raises for the values:
// every problem becomes an alert of Gerador (cleared at the start of each call) and the result is
// false while there is any. An author CNPJ/CPF that is neither 11 nor 14 digits is written as
// neither and is an alert too. LerXMLFromString appends one event only when it read an event or a
// reply. LerFromIni raises EventoCTeException for a text that is neither INI nor the name of an
// existing file, and for a malformed date.
//
// These classes live in namespace cte, apart from the NF-e namesakes.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "cte/model/pcteConversaoCTe.h"
#include "dfe/xml/TNFeCollection.h"
#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnGerador.h"
#include "dfe/xml/pcnSignature.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"

namespace cte {

class EventoCTeException : public std::runtime_error {
 public:
  explicit EventoCTeException(const std::string& msg) : std::runtime_error(msg) {}
};

// The legal text a correction letter always carries.
extern const char* const kCondUsoCCeCTe;

namespace pcteEventoCTe {
// The event writer's options (only ValidarInscricoes changes the output).
class TGeradorOpcoes {
 public:
  bool AjustarTagNro = true;
  bool NormatizarMunicipios = false;
  TpcnTagAssinatura GerarTagAssinatura = TpcnTagAssinatura::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
};
}  // namespace pcteEventoCTe

// A list of the event model: New/Add, GetItem, SetItem, and a deep copy (copying the list copies
// its items, so every group of the model copies itself by value).
template <typename T>
using TListaEventoCTe = TNFeCollection<T>;

class TInfCorrecaoCollectionItem {
 public:
  std::string grupoAlterado;
  std::string campoAlterado;
  std::string valorAlterado;
  int nroItemAlterado = 0;
  void Assign(const TInfCorrecaoCollectionItem& s) { *this = s; }
};
using TInfCorrecaoCollection = TListaEventoCTe<TInfCorrecaoCollectionItem>;

class TInfEspecieCollectionItem {
 public:
  TEspecie tpEspecie = TEspecie::teNumerario;
  TDecimal vEspecie;
  void Assign(const TInfEspecieCollectionItem& s) { *this = s; }
};
using TInfEspecieCollection = TListaEventoCTe<TInfEspecieCollectionItem>;

class TInfRemDest {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
};

class TInfGTVCollectionItem {
 public:
  std::string nDoc;
  std::string id;
  std::string serie;
  std::string subserie;
  TDateTime dEmi;
  int nDV = 0;
  TDecimal qCarga;
  TInfEspecieCollection infEspecie;
  TInfRemDest rem;
  TInfRemDest dest;
  std::string placa;
  std::string UF;
  std::string RNTRC;
  void Assign(const TInfGTVCollectionItem& s) { *this = s; }
};
using TInfGTVCollection = TListaEventoCTe<TInfGTVCollectionItem>;

class TInfEntregaCollectionItem {
 public:
  std::string chNFe;
  void Assign(const TInfEntregaCollectionItem& s) { *this = s; }
};
using TInfEntregaCollection = TListaEventoCTe<TInfEntregaCollectionItem>;

class TDetEvento {
 public:
  TDetEvento() : FxCondUso(kCondUsoCCeCTe) {}

  std::string descEvento;
  std::string nProt;
  std::string xJust;
  std::string xOBS;
  TDecimal vICMS;
  TDecimal vICMSST;
  TDecimal vTPrest;
  TDecimal vCarga;
  TpcteTomador toma = TpcteTomador::tmRemetente;
  std::string UF;
  std::string CNPJCPF;
  std::string IE;
  TpcteModal modal = TpcteModal::mdRodoviario;
  std::string UFIni;
  std::string UFFim;
  TpcteTipoCTe tpCTe = TpcteTipoCTe::tcNormal;
  TDateTime dhEmi;
  std::string xRegistro;
  std::string nDoc;
  TInfCorrecaoCollection infCorrecao;
  TInfGTVCollection infGTV;
  TDateTime dhEntrega;
  std::string xNome;
  double latitude = 0;
  double longitude = 0;
  std::string hashEntrega;
  TDateTime dhHashEntrega;
  TInfEntregaCollection infEntrega;
  std::string nProtCE;
  TDateTime dhTentativaEntrega;
  int nTentativa = 0;
  TtpMotivo tpMotivo = TtpMotivo::tmNaoEncontrado;
  std::string xJustMotivo;
  std::string hashTentativaEntrega;
  TDateTime dhHashTentativaEntrega;
  std::string nProtIE;

  // Whatever is given, the correction letter's legal text.
  const std::string& xCondUso() const { return FxCondUso; }
  void xCondUso(const std::string& /*AValue*/) { FxCondUso = kCondUsoCCeCTe; }

  void Assign(const TDetEvento& s) { *this = s; }

 private:
  std::string FxCondUso;
};

class TInfEvento {
 public:
  std::string Id;  // written by GerarXML
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string CNPJ;  // the author's CNPJ or CPF
  std::string chCTe;
  TDateTime dhEvento;
  TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
  int nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;

  // EPEC: 43 or 35 by the key's state (SVC-RS / SVC-SP), 0 for another; any other type: the
  // stored value, or the key's state code when none was stored.
  int cOrgao() const;
  void cOrgao(int AValue) { FcOrgao = AValue; }
  std::string DescEvento() const;
  // The six-digit event code; empty for a type without one.
  std::string TipoEvento() const;
  static std::string DescricaoTipoEvento(TpcnTpEvento TipoEvento);

  void Assign(const TInfEvento& s) { *this = s; }

 private:
  int FcOrgao = 0;
};

// The authority's result for one event.
class TRetInfEvento {
 public:
  std::string Id;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chCTe;
  TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;
  TDateTime dhRegEvento;
  std::string nProt;
  std::string XML;
  std::string NomeArquivo;
  void Assign(const TRetInfEvento& s) { *this = s; }
};

class TRetInfEventoCollectionItem {
 public:
  TRetInfEvento RetInfEvento;
  void Assign(const TRetInfEventoCollectionItem& s) { RetInfEvento.Assign(s.RetInfEvento); }
};
using TRetInfEventoCollection = TListaEventoCTe<TRetInfEventoCollectionItem>;

class TInfEventoCollectionItem {
 public:
  TInfEvento InfEvento;
  TSignature signature;
  TRetInfEvento RetInfEvento;
  void Assign(const TInfEventoCollectionItem& s) {
    InfEvento.Assign(s.InfEvento);
    signature.Assign(s.signature);
    RetInfEvento.Assign(s.RetInfEvento);
  }
};
using TInfEventoCollection = TListaEventoCTe<TInfEventoCollectionItem>;

class TEventoCTe {
 public:
  TGerador Gerador;
  pcteEventoCTe::TGeradorOpcoes Opcoes;
  int64_t idLote = 0;
  TInfEventoCollection Evento;
  std::string Versao;
  std::string XML;
  TVersaoCTe VersaoDF = TVersaoCTe::ve200;

  bool GerarXML();
  bool LerXML(const std::string& CaminhoArquivo);
  bool LerXMLFromString(const std::string& AXML);
  // INI text (it holds "[", "]" and "=") or the name of an INI file; CCe has no effect.
  bool LerFromIni(const std::string& AIniString, bool CCe = false);
  std::string ObterNomeArquivo(TpcnTpEvento tpEvento) const;

  // The detail group an event type writes ("evPrestDesacordo"); empty for a type without one.
  static std::string GrupoDetalhe(TpcnTpEvento tpEvento);
  // Its schema; schErro for a type without detail group.
  static TSchemaCTe SchemaDetalhe(TpcnTpEvento tpEvento);
};

}  // namespace cte
