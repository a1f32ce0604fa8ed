#pragma once
// RLZ in its 1.00 layout, on the own-layout base: one note ("nota", its own document) per call
// of "gravaNotaXML" and the notes of a month by "listarNotasXML", each message escaped in
// "params" (the header is never sent). Every reply "nota" carries the server's verdict:
// "codigo" 1 is accepted, any other an error line with its "mensagem". The issuer's key goes in
// the note and the query: masked in every copy kept.

#include <optional>
#include <string>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"
#include "nfse/providers/rlz/RLZ.GravarXml.h"
#include "nfse/providers/rlz/RLZ.LerXml.h"

class TRAZeROVaZWebserviceRLZ : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override {
    return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
  }
};

class TRAVeZAZaProviderRLZ : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_RLZ,
                                                    TNFSeR_RLZ, TRAZeROVaZWebserviceRLZ> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  // Every child named AListas whose "codigo" is not "1": an error line (the item is unused).
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
};

// Registers proRLZ for the 1.00 layout.
void RegistrarProvedorRLZ();
