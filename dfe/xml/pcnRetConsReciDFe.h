#pragma once
// TRetConsReciDFe: reader of the batch-receipt reply ("retConsReci" + suffix) with one protocol
// item per document of the batch, in document order. Protocols are taken only from a reply whose
// status is 104 (batch processed); a batch still in process (105) gives none.
//
// LerXML never raises: false when the reply group is missing (nothing is changed then) or a
// field cannot be read (the fields and items read before it keep their values). An absent or
// unknown environment code leaves tpAmb at production with tpAmbInformado false.

#include <memory>
#include <string>

#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnLeitor.h"
#include "platform/DateTime.h"
#include "platform/ZUDEdAzuvavEzez.h"

// The reason the tax authority's status 302 stands for, whatever text the reply carries.
inline constexpr const char* kMotivoUsoDenegado302 =
    "Uso Denegado: Irregularidade fiscal do destinatario";

class TProtDFeCollectionItem {
 public:
  std::string Id;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  std::string verAplic;
  std::string chDFe;
  TDateTime dhRecbto;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string XMLprotDFe;  // the whole protocol group as received
  int cMSg = 0;
  std::string xMsg;

  void Assign(const TProtDFeCollectionItem& Source) { *this = Source; }
};

class TProtDFeCollection : public ZUDEdAzuvavEzez<TProtDFeCollectionItem> {
 public:
  TProtDFeCollectionItem& GetItem(int Index) { return Items(Index); }
  const TProtDFeCollectionItem& GetItem(int Index) const { return Items(Index); }
  // Replaces the item at Index by a copy of Value.
  void SetItem(int Index, const TProtDFeCollectionItem& Value) {
    Set(Index, std::make_unique<TProtDFeCollectionItem>(Value));
  }
  // Clears the list and refills it with copies of the source's items.
  void Assign(const TProtDFeCollection& Source) {
    if (this == &Source) return;
    Clear();
    for (const auto& item : Source) New().Assign(item);
  }
};

class TRetConsReciDFe {
 public:
  // ATagGrupoMsg: "NFe" reads retConsReciNFe with protNFe and chNFe.
  explicit TRetConsReciDFe(const std::string& ATagGrupoMsg) : FtagGrupoMsg(ATagGrupoMsg) {}

  TLeitor Leitor;
  // Keep every xMotivo as received, 302 included (set before LerXML).
  bool MotivoComoRecebido = false;
  std::string versao;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;
  std::string verAplic;
  std::string nRec;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  int cMsg = 0;
  std::string xMsg;

  TProtDFeCollection& ProtDFe() { return FProtDFe; }
  const TProtDFeCollection& ProtDFe() const { return FProtDFe; }
  void SetProtDFe(const TProtDFeCollection& Value) { FProtDFe.Assign(Value); }

  bool LerXML();

 private:
  std::string FtagGrupoMsg;
  TProtDFeCollection FProtDFe;
};
