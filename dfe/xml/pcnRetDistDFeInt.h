#pragma once
// TRetDistDFeInt: reader of the DF-e distribution reply ("retDistDFeInt"). Each docZip is decoded
// (Base64, then gzip, zlib or zip recognised by their first bytes) and the fields of the document
// it carries are taken: a summary (resNFe/resCTe), a full document (nfeProc, cteProc, cteOSProc,
// GTVeProc), an event summary (resEvento) or a full event (procEventoNFe/procEventoCTe). NSUs
// stay the texts the service sent, so no number is ever cut to 32 bits.
//
// LerXml gives false when the reply group is missing (nothing is read then). A payload that is
// not Base64, data that does not decompress or decompresses beyond LimiteDescompactacao, a reply
// or document that libxml2 would refuse (a NUL byte, an unknown encoding: ConferirBytesXml) and
// an unknown schema name raise ERetDistDFeIntException with the cause's message; the items read
// before the failing one keep their contents, and the failing one keeps what was read of it.
// An absent or unknown environment or situation code keeps the default (production,
// authorised) that callers rely on, with the matching ...Informado flag false.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"
#include "platform/ZUDEdAzuvavEzez.h"
#include "platform/ZUZaCompress.h"

// The largest document the distribution hands over: an NF-e or CT-e is at most the 500 KB of
// the message SEFAZ accepts, its protocol or an event adds little; eight times that is no
// document, however well it compresses.
inline constexpr std::size_t kLimiteDocumentoDFe = 4u * 1024u * 1024u;

class ERetDistDFeIntException : public std::runtime_error {
 public:
  explicit ERetDistDFeIntException(const std::string& msg) : std::runtime_error(msg) {}
};

class TresDFe {
 public:
  std::string chDFe;
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  TDateTime dhEmi;
  TpcnTipoNFe tpNF = TpcnTipoNFe::tnEntrada;
  TDecimal vNF;
  std::string digVal;
  TDateTime dhRecbto;
  std::string nProt;
  TSituacaoDFe cSitDFe = TSituacaoDFe::snAutorizado;
  bool cSitDFeInformado = false;  // a known situation code (or protocol status) was read
};

class TresEvento {
 public:
  int cOrgao = 0;
  std::string CNPJCPF;
  std::string chDFe;
  TDateTime dhEvento;
  TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
  int nSeqEvento = 0;
  std::string xEvento;
  TDateTime dhRecbto;
  std::string nProt;
};

class TDetEventoCTe {
 public:
  std::string chCTe;
  TpcteModal modal = TpcteModal::mdRodoviario;
  TDateTime dhEmi;
  std::string nProt;
  TDateTime dhRecbto;
};

class TDetEventoEmit {
 public:
  std::string CNPJ;
  std::string IE;
  std::string xNome;
};

class TitensAverbadosCollectionItem {
 public:
  TDateTime dhEmbarque;
  TDateTime dhAverbacao;
  std::string nDue;
  int nItem = 0;
  int nItemDue = 0;
  int qItem = 0;
  int motAlteracao = 0;
};

class TitensAverbadosCollection : public ZUDEdAzuvavEzez<TitensAverbadosCollectionItem> {
 public:
  TitensAverbadosCollectionItem& GetItem(int Index) { return Items(Index); }
  const TitensAverbadosCollectionItem& GetItem(int Index) const { return Items(Index); }
};

class TprocEvento_DetEvento {
 public:
  std::string versao;
  std::string descEvento;
  std::string nProt;
  std::string xJust;
  std::string xCorrecao;
  int tpAutor = 0;
  std::string verAplic;
  TDetEventoCTe CTe;
  TDetEventoEmit emit;
  TitensAverbadosCollection itensAverbados;
};

class TprocEvento_RetInfEvento {
 public:
  std::string Id;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chDFe;
  TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;  // not in the distributed documents: never filled
  int cOrgaoAutor = 0;    // likewise
  TDateTime dhRegEvento;
  std::string nProt;
};

class TprocEvento {
 public:
  std::string Id;
  int cOrgao = 0;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  std::string CNPJ;
  std::string chDFe;
  TDateTime dhEvento;
  TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
  int nSeqEvento = 0;
  std::string verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetinfEvento;
};

class TdocZipCollectionItem {
 public:
  std::string NSU;  // as delivered
  TSchemaDFe schema = TSchemaDFe::schresNFe;
  std::string InfZip;  // the Base64 payload as delivered
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  std::string XML;      // the document's group, with an XML declaration in front
  std::string NomeArq;  // free for the caller
};

class TdocZipCollection : public ZUDEdAzuvavEzez<TdocZipCollectionItem> {
 public:
  TdocZipCollectionItem& GetItem(int Index) { return Items(Index); }
  const TdocZipCollectionItem& GetItem(int Index) const { return Items(Index); }
};

class TRetDistDFeInt {
 public:
  // AtpDFe: the document family, "NFe" or "CTe"; it names resNFe, chNFe, procEventoNFe ...
  explicit TRetDistDFeInt(const std::string& AtpDFe) : FtpDFe(AtpDFe) {}

  TLeitor Leitor;
  // Largest decompressed size of one document, in bytes.
  std::size_t LimiteDescompactacao = kLimiteDocumentoDFe;

  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  TDateTime dhResp;
  std::string ultNSU;
  std::string maxNSU;
  std::string XML;  // the whole reply text

  TdocZipCollection& docZip() { return FdocZip; }
  const TdocZipCollection& docZip() const { return FdocZip; }

  bool LerXml();
  // Loads the file (its byte-order mark, or UTF-8, or Windows-1252 deciding) and reads it; a file
  // that cannot be read raises ERetDistDFeIntException.
  bool LerXMLFromFile(const std::string& CaminhoArquivo);

 private:
  void LerDocumento(TdocZipCollectionItem& Item, const std::string& Documento);

  std::string FtpDFe;
  TdocZipCollection FdocZip;
};
