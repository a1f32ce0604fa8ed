#pragma once
// TRAVeZAZaProviderABRASFv2: the provider base of every municipal web service of the ABRASF
// layouts 2.00 to 2.04. It builds the ABRASF 2 messages (batch emission, synchronous batch and
// unit emission, batch query, query by RPS, the three note queries, cancellation,
// substitution), leaves signing, validation and sending to the provider base, and reads the
// replies into the service replies and the component's notes. A municipal provider derives from
// it, supplies the writer, reader and web-service client factories and changes configuration.
//
// Errors are reply data ("X..." codes, server messages; "L000" messages are alerts), and every
// analysis ends with Sucesso = no errors. Returned notes are matched to the caller's notes by
// RPS number, series and type (else by NFS-e number) and never replace another note; notes not
// in the list are added, and the caller's unsent RPS stay. The services ABRASF 2 lacks raise
// EZEVaVArException "Serviço não implementado para este provedor.".

#include <string>

#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/providers/frame/ABRASF.Comum.h"

class TZUZaXmlNode;

class TRAVeZAZaProviderABRASFv2 : public TRAZeROVaZProvider {
 public:
  using TRAZeROVaZProvider::TRAZeROVaZProvider;
  void DefinirConfiguracao() override;

 protected:
  // The prefixes and namespace declarations of a message element.
  using TPrefixos = abrasf::TPrefixos;
  TPrefixos Prefixos(const TDocElement& E, const std::string& ANameSpaceRps = "");
  // <Prestador> (in APrefixo) with the issuer's CpfCnpj and InscricaoMunicipal (in AP2).
  std::string MontarPrestador(const std::string& AGrupo, const std::string& AP1,
                              const std::string& AP2);
  std::string MontarIdentificacao(const std::string& ACnpj, const std::string& AIM,
                                  const std::string& AP2);
  // The note's RPS ready for a message: generated, UTF-8 declared, on one line, signed when
  // asked, saved, without declaration and with its root renamed (AjustarTagRps).
  std::string PrepararRps(TNotaFiscal& ANota, bool AAssinar, const std::string& AP2);

  // Server messages of the node into Erros and Alertas ("L000" codes are alerts).
  virtual void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                                       const std::string& ALista = "ListaMensagemRetorno",
                                       const std::string& AItem = "MensagemRetorno");
  // One returned CompNfse: a Resumos item, the reply's numbers, the note loaded and saved.
  // False, with nothing changed, when it lacks Nfse/InfNfse/declaration.
  bool LerNfseRetorno(const TZUZaXmlNode* ANfse, const TZUZaXmlNode* ACompNfse,
                      TNFSeWebserviceResponse& R, std::string& ACodigoVerificacao);
  // Loads the returned note into the caller's note of that RPS (or NFS-e number), else a new
  // one, and saves its XML.
  void CarregarNotaRetornada(TNFSeWebserviceResponse& R, const TZUZaXmlNode* ACompNfse,
                             const std::string& ANumRps, const std::string& ASerie,
                             const std::string& ATipo, const std::string& ANumNfse);

  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarMensagemConsultaSituacao(TNFSeConsultaSituacaoResponse& R,
                                      TNFSeParamsResponse& P) override;
  void AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                     TNFSeParamsResponse& P) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                        TNFSeParamsResponse& P) override;
  void AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override;
  void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R, TNFSeParamsResponse& P) override;
  void AnalisarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override;
  void MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) override;
  void MontarPedidoEnviarEvento(TNFSeEnviarEventoResponse& R) override;
  void MontarPedidoConsultarEvento(TNFSeConsultarEventoResponse& R) override;
  void MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& R) override;
  void MontarPedidoConsultarParam(TNFSeConsultarParamResponse& R) override;

  // The three forms of the note query.
  virtual void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R);
  virtual void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                                  TNFSeParamsResponse& P);
  virtual void AssinarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R);
  virtual void AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R);
  virtual void MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R);
  virtual void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R,
                                                         TNFSeParamsResponse& P);
  virtual void AssinarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R);
  virtual void AnalisarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R);
  virtual void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R);
  virtual void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R,
                                                       TNFSeParamsResponse& P);
  virtual void AssinarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R);
  virtual void AnalisarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R);

  TZUZaTipoCampo FpFormatoDataRecebimento = TZUZaTipoCampo::tcDatHor;
  TZUZaTipoCampo FpFormatoDataEmissao = TZUZaTipoCampo::tcDatHor;
  TZUZaTipoCampo FpFormatoDataHora = TZUZaTipoCampo::tcDatHor;

 private:
  // The reply's notes of a note query (list under ListaNfse, or under the root when AraizServe).
  void LerListaNfse(TNFSeConsultaNFSeResponse& R, bool ARaizServe);
  // The note query's form for the reply's tpConsulta; X001 for the forms ABRASF 2 lacks.
  enum class TForma { Faixa, Prestado, Tomado, Nenhuma };
  static TForma FormaDaConsulta(const TNFSeConsultaNFSeResponse& R);
  void AssinarForma(TNFSeConsultaNFSeResponse& R, bool AAssinar, const TDocElement& E);
  void MontarConsultaServico(TNFSeConsultaNFSeResponse& R, const TDocElement& E, bool ATomado);
};

// The ABRASF 2 schema namespace.
inline constexpr const char* kNameSpaceABRASFv2 = "http://www.abrasf.org.br/nfse.xsd";
