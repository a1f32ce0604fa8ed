#pragma once
// TRAVeZAZaProviderISSBarueri: Barueri's services over SOAP 1.2. Emission and cancellation send
// remittance files (ISSBarueri.Arquivo.h), Base64-encoded in NFeLoteEnviarArquivo; the file is
// processed later: its status (NFeLoteStatusArquivo) names a return file, which the batch query
// downloads (NFeLoteBaixarArquivo) and reads: the error codes of its records, or the issued
// note. Notes received come from NFeRecebidaPeriodo. Nothing is signed or validated.
//
// A cancellation changes the note only when the municipality's reply has no error; a
// cancellation of a note the component does not hold is refused ("X108").

#include <optional>
#include <string>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/issbarueri/ISSBarueri.Arquivo.h"
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

namespace issbarueri {
// The messages' namespace when the services table names none.
inline constexpr const char* kNameSpace = "http://www.barueri.sp.gov.br/nfe";
// The description and correction of a return-file error code ("Desconhecido" for both when
// the code is not known).
struct TErroArquivo {
  const char* Descricao;
  const char* Correcao;
};
TErroArquivo ErroArquivo(const std::string& ACodigo);
std::string DescricaoSituacaoArquivo(const std::string& ACodigo);
}  // namespace issbarueri

class TRAZeROVaZWebserviceISSBarueri
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap12> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  // the provider's batch namespace in the action and the declarations
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
};

class TRAVeZAZaProviderISSBarueri
    : public TFabricasPadrao<TRAVeZAZaProviderProprio, TNFSeW_ISSBarueri, TNFSeR_ISSBarueri,
                             TRAZeROVaZWebserviceISSBarueri> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The remittance text goes as it is: UTF-8, its CR LF line ends kept, no declaration.
  std::string ConverterXmlParaUtf8(const std::string& AXml) override { return AXml; }
  std::string AjustarQuebraDeLinha(const std::string& AXml, const std::string&) override {
    return AXml;
  }

 protected:
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
  void MontarPedidoEmite(TNFSeEmiteResponse& R) override;
  void AnalisarRetornoEmite(TNFSeEmiteResponse& R) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override;
  void MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R) override;
  void AnalisarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;
  void AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override;

 private:
  std::string Raiz(const std::string& ANome, const std::string& ACorpo);
  std::string Contribuinte();
  std::string EnvioArquivo(const std::string& ANome, const std::string& ATexto);
  // The common start of every analysis, then APasso on the reply element.
  template <class F>
  void Analisar(TNFSeWebserviceResponse& R, F APasso);
  // The cancellation waiting for the reply: the note and what it gets when accepted.
  TNotaFiscal* FCancelando = nullptr;
  std::string FMotivo, FCodigo;
};

// Registers proISSBarueri (every version) with the provider manager.
void RegistrarProvedorISSBarueri();
