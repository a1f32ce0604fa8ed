#pragma once
// SmarAPD (own layout 1.00): a batch "tbnfd" of nfd RPS, signed, sent escaped inside
// nfdEntrada; the batch query by the receipt code (nfdSaida) returns the issued notes (nfdok);
// the cancellation (nfdEntradaCancelar) names the note and the reason, signed too. Every call
// carries the user and the SHA-1 of the password (hashSenha); the digest is a credential: no
// saved file shows it. The other services are not offered.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"
#include "nfse/providers/smarapd/SmarAPD.GravarXml.h"
#include "nfse/providers/smarapd/SmarAPD.LerXml.h"

namespace smarapd {
// hashSenha: the password with a-z in upper case (nothing else changed), in Windows-1252, its
// SHA-1 in Base64 (28 characters).
std::string HashSenha(const std::string& ASenha);
// The emission reply's receipt with Sucesso "N" and no message of the server.
inline const proprio::TFalta kLoteRecusado{"X222", "Lote não aceito pelo WebService (Sucesso N)."};
}  // namespace smarapd

class TRAZeROVaZWebserviceSmarAPD : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;
  // Code, not rows: each call puts the credentials before its message (so only over https, and
  // the request saved is the message alone).
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // no rows: its three operations are the code above
  std::span<const TLinhaOperacao> Tabela() const override { return {}; }
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
  // cpfUsuario and hashSenha.
  std::string MontarCredenciais() const;

 private:
  // "<sil:AOperacao xmlns:sil=...>" + credentials + AConteudo + "</sil:AOperacao>", sent.
  std::string Chamar(const std::string& AOperacao, const std::string& AConteudo,
                     const std::string& AMSG);
};

class TRAVeZAZaProviderSmarAPD
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_SmarAPD, TNFSeR_SmarAPD,
                             TRAZeROVaZWebserviceSmarAPD> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<nfd>" + the content of the RPS's nfd element + "</nfd>": no namespace of its own.
  std::string AjustarTagRps(const std::string& AXml) override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // Every child "return" of the node: a text with "Erro:" is an error without code (the text of
  // its own return child, else its whole text); otherwise its Codigo and Descricao, when both
  // are filled, are an error.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
};

// ABRASF 2.03: each operation's message in CDATA inside "xml" of a "nfse:" operation element,
// no header, no SOAP action; the reply under "return".
class TRAZeROVaZWebserviceSmarAPD203 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

// ABRASF 2.04: "nfse:" + operation + "Request" with the escaped header and message; the reply
// under "outputXML".
class TRAZeROVaZWebserviceSmarAPD204 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderSmarAPD203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SmarAPD203, TNFSeR_SmarAPD203,
                             TRAZeROVaZWebserviceSmarAPD203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF package of its version: its messages are ABRASF's.
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderSmarAPD204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SmarAPD204, TNFSeR_SmarAPD204,
                             TRAZeROVaZWebserviceSmarAPD204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF package of its version: its messages are ABRASF's.
  std::string GetSchemaPath() override;
};

// Registers proSmarAPD: TRAVeZAZaProviderSmarAPD (1.00), TRAVeZAZaProviderSmarAPD203 (2.03),
// TRAVeZAZaProviderSmarAPD204 (2.04); no other version.
void RegistrarProvedoresSmarAPD();
