#pragma once
// Adm: ABRASF 2.01, ten services, asynchronous batch by default, an empty SOAPAction, the
// operations' namespace from the services table (its cities give none: then ABRASF 2's published
// service namespace, never an empty declaration). The issuer's access key, authorisation and
// user go into the messages (Key, Auth, RequestId: before QuantidadeRps of a batch, with
// Resposta 1 before ListaRps; before </Prestador> of a query; before CodigoMunicipio of a
// cancellation) when they are built, so the signatures cover them; without one of the three
// nothing is sent ("X119", "X124", "X125"). The package's schema (Adm/2.01, whatever the city's
// version) declares the ABRASF namespace for the types of Adm's own: a message is validated as it
// is built, before the credentials, in that namespace.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/Adm.GravarXml.h"
#include "nfse/providers/abrasf2x/Adm.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace adm {
// The schema namespace of the messages (a configuration value of the provider).
inline constexpr const char* kEsquema = "http://www.admnotafiscal.com.br/manual/nfse_v201.xsd";
// The operations' namespace of the layout (ABRASF 2's web service).
inline constexpr const char* kServico = "http://nfse.abrasf.org.br";
}  // namespace adm

class TRAZeROVaZWebserviceAdm201 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderAdm201 : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Adm201,
                                                       TNFSeR_Adm201, TRAZeROVaZWebserviceAdm201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                     TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                        TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                          TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& R,
                                                 TNFSeParamsResponse& P) override;
  void MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R,
                                               TNFSeParamsResponse& P) override;
  void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R, TNFSeParamsResponse& P) override;

 private:
  // K = Key, Auth and RequestId, escaped; empty while one of the three is missing.
  std::string Credenciais();
  void InserirCredenciais(std::string& AMensagem, TMetodo AMetodo);
};

void RegistrarProvedorAdm();
