#pragma once
// AssessorPublico: its own upper-case dialect without namespace, nothing signed, no client
// certificate. Every request goes to one SOAP operation, "nfse:Nfse.Execute", carrying the
// operation's number, the user, the MD5 digest of the password and the message escaped.
// Emission by batch, batch query, note query and cancellation.

#include <optional>
#include <string>
#include <vector>

#include "nfse/providers/assessorpublico/AssessorPublico.GravarXml.h"
#include "nfse/providers/assessorpublico/AssessorPublico.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace assessorpublico {
// The password as the service takes it: its Windows-1252 bytes (no case change) through MD5,
// as 32 lower-case hexadecimal digits.
std::string DigestSenha(TRAZeROVaZ& AComp, const std::string& ASenha);
}  // namespace assessorpublico

class TRAZeROVaZWebserviceAssessorPublico : public proprio::TCliente<TRAZeROVaZWebserviceSoap11> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
  std::string Recepcionar(const std::string& ACab, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACab, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACab, const std::string& AMSG) override;

 private:
  // nfse:Usuario and nfse:Senha (the digest).
  std::string MontarCredenciais();
  // The operation numbered AOperacao through the row of AMetodo.
  std::string Executar(TMetodo AMetodo, int AOperacao, const std::string& AMSG);
};

class TRAVeZAZaProviderAssessorPublico
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_AssessorPublico,
                             TNFSeR_AssessorPublico, TRAZeROVaZWebserviceAssessorPublico> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // "<NOTA>" + the content of the RPS's NOTA element + "</NOTA>".
  std::string AjustarTagRps(const std::string& AXml) override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  // One error line, without code, per AItem of the node's AGrupo child (or of the node),
  // its description the item's ERRO.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& AGrupo, const std::string& AItem) override;

 private:
  // "<NFSE><IDENTIFICACAO>" + AIdentificacao + "</IDENTIFICACAO>" + AResto + "</NFSE>".
  static std::string Documento(const std::string& AIdentificacao, const std::string& AResto = "");
  std::string Inscricao();
  // The notes of a query reply loaded and saved; false when it has none.
  bool CarregarNotas(TNFSeWebserviceResponse& R, proprio::No ARaiz);
};

// Registers proAssessorPublico: TRAVeZAZaProviderAssessorPublico whatever the version.
void RegistrarProvedorAssessorPublico();
