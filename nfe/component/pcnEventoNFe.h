#pragma once
// The model of one NF-e event as sent and as stored: TInfEvento (the infEvento group), its
// type-dependent detail TDetEvento, and TRetInfEvento, the authority's result for one event.
// Shared by the event request (pcnEnvEventoNFe), the event reply (pcnRetEnvEventoNFe) and the
// event list of the consultation reply (pcnRetConsSitNFe).
//
// Plain data with the layout's names; every copy is deep. Nothing here raises.

#include <string>

#include "dfe/xml/pcnConversao.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "nfe/model/pcnNFe.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"

// A plain deep copy of all fields, as the layouts' Assign.
#define PCN_EVENTO_ASSIGN(Class)         \
  void Assign(const Class& Source) {     \
    if (this != &Source) *this = Source; \
  }

// The fixed conditions of use of the correction letter and of the actor registration.
extern const char* const kCondUsoCCe;
extern const char* const kCondUsoAtorInteressado;

// The recipient of an EPEC.
class TDestinatario {
 public:
  std::string UF;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string IE;
  PCN_EVENTO_ASSIGN(TDestinatario)
};

class TitemPedidoCollectionItem {
 public:
  int numItem = 0;
  TDecimal qtdeItem;
  PCN_EVENTO_ASSIGN(TitemPedidoCollectionItem)
};
class TitemPedidoCollection : public TNFeCollection<TitemPedidoCollectionItem> {};

// The event's own list of authorised downloaders; kept in a namespace of its own because the
// NF-e document has a list of the same name.
namespace pcnEventoNFe {
class TautXMLCollectionItem {
 public:
  std::string CNPJCPF;
  void Assign(const TautXMLCollectionItem& Source) { CNPJCPF = Source.CNPJCPF; }
};
class TautXMLCollection : public TNFeCollection<TautXMLCollectionItem> {};
}  // namespace pcnEventoNFe

class TDetEvento {
 public:
  std::string versao;      // kept, not written
  std::string descEvento;  // as read; the writer writes TInfEvento::DescEvento instead
  std::string xCorrecao;
  std::string nProt;
  std::string xJust;
  int cOrgaoAutor = 0;
  TpcnTipoAutor tpAutor = TpcnTipoAutor::taEmpresaEmitente;
  std::string verAplic;
  TDateTime dhEmi;
  TpcnTipoNFe tpNF = TpcnTipoNFe::tnEntrada;
  std::string IE;
  TDestinatario dest;
  TDecimal vNF;
  TDecimal vICMS;
  TDecimal vST;
  TitemPedidoCollection itemPedido;
  std::string idPedidoCancelado;
  std::string chNFeRef;
  TDateTime dhEntrega;
  std::string nDoc;
  std::string xNome;
  double latGPS = 0;
  double longGPS = 0;
  std::string hashComprovante;
  TDateTime dhHashComprovante;
  std::string nProtEvento;
  pcnEventoNFe::TautXMLCollection autXML;
  TAutorizacao tpAutorizacao = TAutorizacao::taNaoPermite;

  // Empty until something is assigned; assigning an empty text stores the correction letter's
  // fixed conditions of use.
  const std::string& xCondUso() const { return FCondUso; }
  void xCondUso(const std::string& Value) { FCondUso = Value.empty() ? kCondUsoCCe : Value; }

  PCN_EVENTO_ASSIGN(TDetEvento)

 private:
  std::string FCondUso;
};

class TInfEvento {
 public:
  std::string id;  // GerarXML of the request overwrites it
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  std::string CNPJ;  // the author's CNPJ or CPF
  std::string chNFe;
  TDateTime dhEvento;  // local time
  TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
  int nSeqEvento = 0;
  std::string versaoEvento;  // as read or configured; the writer writes the message's version
  TDetEvento detEvento;

  // The stored organ, or when it is 0 the state code in the key's first two digits (0 when
  // those are not digits).
  int cOrgao() const;
  void cOrgao(int Value) { FcOrgao = Value; }

  // The text written into descEvento; empty for the types without one.
  std::string DescEvento() const;
  // The six-digit code of tpEvento; empty when the NF-e table has none for it.
  std::string TipoEvento() const;
  // The upper-case description printed on events; "Não Definido" for the types without one.
  static std::string DescricaoTipoEvento(TpcnTpEvento TipoEvento);

  PCN_EVENTO_ASSIGN(TInfEvento)

 private:
  int FcOrgao = 0;
};

class TRetchNFePendCollectionItem {
 public:
  std::string ChavePend;
  PCN_EVENTO_ASSIGN(TRetchNFePendCollectionItem)
};
class TRetchNFePendCollection : public TNFeCollection<TRetchNFePendCollectionItem> {};

// The authority's result for one event.
class TRetInfEvento {
 public:
  std::string Id;
  std::string NomeArquivo;  // free for the caller
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;  // the result carried a known environment code
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chNFe;
  TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;  // CNPJDest, or CPFDest when that is empty
  std::string emailDest;
  int cOrgaoAutor = 0;
  TDateTime dhRegEvento;
  std::string nProt;
  TRetchNFePendCollection chNFePend;
  std::string XML;  // the result's infEvento in UTF-8 with the XML declaration in front

  PCN_EVENTO_ASSIGN(TRetInfEvento)
};

#undef PCN_EVENTO_ASSIGN
