#pragma once
// TNFSeR_ISSCambe: ISSCambe's RPS (document element "declaracaoPrestacaoServico") or the
// mirror of an issued note (a reply holding ListaDadosNFSeInfo > DadosNFSe > EspelhoXML > NFSe,
// or the NFSe element itself) into a TNFSe. The mirror's rate is a fraction; the RPS's, percent.

#include <string>

#include "nfse/core/TNFSeRClass.h"

namespace isscambe {
// The mirror's NFSe element of a reply root (or the root itself); none when the path breaks.
const TZUZaXmlNode* Espelho(const TZUZaXmlNode* ARaiz);
}  // namespace isscambe

class TNFSeR_ISSCambe : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_ISSCambe"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  bool LerXmlRps(No ARaiz);
  bool LerXmlNfse(No ARaiz);
  void LerIdentificacao(No AGrupo);
  void LerPrestador(No AGrupo);
  void LerTomador(No AGrupo);
  void LerDemaisDados(No AGrupo, bool AEspelho);
  void LerCompetencia(const std::string& AAno, const std::string& AMes);
  // "NN.SS" from the code's digits (below 100 a sub-item 01 is added); an empty code stays empty.
  void AjustarItemListaServico(const std::string& ATexto);
  void BuscarCidade(TEndereco& AEndereco);
};
