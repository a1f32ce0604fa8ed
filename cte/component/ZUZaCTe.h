#pragma once
// TZUZaCTe: the CT-e component, for the three models of the CT-e layout (57 CT-e, 67 CT-e OS,
// 64 GTV-e). On the DF-e base component it adds the CT-e settings (TConfiguracoesCTe), a status
// reported while a call runs, and the CT-e rules the services and documents ask for: the status
// codes that mean authorised, processed or cancelled, the schema of a service, document, modal or
// event, where the service-address table keeps a service for the configured state and emission
// form (SVC-RS / SVC-SP in contingency and EPEC), the consultation and QR-code addresses and the
// contingency key the DACTE prints.
//
// Failures: CT-e specific faults raise RORIvUDuRezuzavev (an EZEVaVArException); the address
// table's lookup raises the base's. One component serves one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cte/component/ZUZaCTeConfiguracoes.h"
#include "cte/component/ZUZaCTeImpressao.h"
#include "cte/model/pcteCTe.h"
#include "cte/model/pcteConversaoCTe.h"
#include "dfe/core/ZEVaVAr.h"

namespace cte {

class TWebServices;
class TConhecimentos;
class TEventoCTe;

// The CT-e component's error: an EZEVaVArException with nothing added.
class RORIvUDuRezuzavev : public EZEVaVArException {
 public:
  using EZEVaVArException::EZEVaVArException;
};

class TZUZaCTe : public TZEVaVAr {
 public:
  TZUZaCTe();
  ~TZUZaCTe() override;

  TConfiguracoesCTe& Configuracoes() const {
    return static_cast<TConfiguracoesCTe&>(TZEVaVAr::Configuracoes());
  }

  TWebServices& WebServices() const { return *FWebServices; }
  TConhecimentos& Conhecimentos() const { return *FConhecimentos; }

  TStatusZUZaCTe Status() const { return FStatus; }
  // Only a change is stored and announced through OnStatusChange.
  void SetStatus(TStatusZUZaCTe stNewStatus);

  // --- status codes (the same for the three models) ---
  bool cStatConfirmado(int AValue) const;  // 100, 150
  bool cStatProcessado(int AValue) const;  // 100, 110, 150, 301, 302
  bool cStatCancelado(int AValue) const;   // 101, 151, 155

  // --- schemas ---
  // The document's schema by the configured model for a text with infCte, the voiding's or the
  // event's (for the events the CT-e knows) by its group, else schErro.
  TSchemaCTe IdentificaSchema(const std::string& AXML) const;
  // The schema of the modal element inside infModal; schErro without one.
  TSchemaCTe IdentificaSchemaModal(const std::string& AXML) const;
  // Events are identified by IdentificaSchema: always schErro.
  TSchemaCTe IdentificaSchemaEvento(const std::string& AXML) const;
  // Full path of the layout's schema file for the version (empty when the service has none).
  std::string GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico);
  // The modal's (or the event's) schema file in Arquivos.PathSchemas; empty for version 0.
  std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) const;
  std::string GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico) const;

  // --- service-address table ---
  // The state part of the service's section for the configured emission form: the configured
  // state, "SVC-AN", "SVC-RS", "SVC-SP", or for EPEC the SVC of the configured state (PE, SP, MS
  // and MT: "SVC-RS"; the other states "SVC-SP"; an unknown state code: empty).
  std::string ObterSecaoUF() const;
  // Address (and namespace and action) of the layout's service for the configured model, section
  // state, environment and layout version; Versao becomes the version found.
  void LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL,
                          std::string& Servico, std::string& SoapAction);
  void LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL);
  using TZEVaVAr::LerServicoDeParams;
  // The service version of the configured state (not the contingency section) as "3.00".
  std::string LerVersaoDeParams(TLayOutCTe LayOutServico);
  using TZEVaVAr::LerVersaoDeParams;
  // The consultation page the DACTE prints, of the state of CUF.
  std::string GetURLConsulta(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao = 0);
  // The QR-code text of a document, as printed (the writer escapes it into the XML): the state's
  // QR page with chCTe and tpAmb; for EPEC and FS-DA also the key signed with the certificate.
  std::string GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, TpcnTipoEmissao TipoEmissao,
                           const std::string& AChaveCTe, double Versao = 0);

  // The 36-digit contingency key of a document (cte::GerarChaveContingencia). Raises
  // RORIvUDuRezuzavev for a taker outside the five the layout knows: a short key must never be
  // printed.
  std::string GerarChaveContingencia(const TCTe& FCTe) const;

  // --- sending and voiding ---
  // Signs and validates every loaded document, then sends them: synchronously (one document)
  // in layout 4.00 or when asked, else as a batch of at most 50 with receipt polling; a CT-e OS
  // by its own reception. Raises RORIvUDuRezuzavev-family errors through the error path before
  // anything leaves for no document or too many, and with the service's Msg when SEFAZ refused.
  // With Imprimir and a linked DACTE, each confirmed document is then printed; a printing
  // failure never turns an authorisation into an error: it is logged and kept in ErroImpressao.
  bool Enviar(const std::string& ALote, bool Imprimir = true, bool ASincrono = false);
  bool Enviar(int64_t ALote, bool Imprimir = true, bool ASincrono = false);
  // Why the printing that Enviar was asked for failed; empty when it printed (or was not asked).
  const std::string& ErroImpressao() const { return FErroImpressao; }
  // Voids the range of the configured model; refused in layout 4.00 before any call.
  bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                  int ANumInicial, int ANumFinal);

  // --- overrides of the base ---
  std::string GetNomeModeloDFe() const override;
  std::string GetNameSpaceURI() const override;
  std::string SchemaDoServico(const std::string& NomeServico) const override;

  static constexpr const char* kNameSpaceCTe = "http://www.portalfiscal.inf.br/cte";

  // --- DACTE link, printing and e-mail (ZUZaCTeImpressao.cpp) ---
  // The linked DACTE prints the loaded documents and what FonteDACTE holds of events and
  // voidings. Linking one DACTE unlinks the previous one from this component only.
  TZUZaCTeDACTEClass* DACTE() const { return FFonteDACTE.DACTE(); }
  void SetDACTE(TZUZaCTeDACTEClass* AValue);
  TZUZaCTeFonteDACTE& FonteDACTE() { return FFonteDACTE; }
  // The base's e-mail with Status stCTeEmail while it runs, stCTeIdle afterwards in every case.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::vector<std::string>* sMensagem = nullptr,
                   const std::vector<std::string>* sCC = nullptr,
                   const std::vector<std::string>* Anexos = nullptr,
                   const std::string* StreamCTe = nullptr, const std::string& NomeArq = "",
                   const std::vector<std::string>* sReplyTo = nullptr,
                   const std::vector<std::string>* sBCC = nullptr) override;
  // The first event's signed processed XML in UTF-8; false (stream emptied) without one.
  bool GravarStream(std::string& AStream) const;
  // The first event (its processed XML, named after the Id it declares) and its PDF, with the
  // caller's attachments; refusals as EnviarEmailEventoCTe says.
  void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                         const std::vector<std::string>* sMensagem = nullptr,
                         const std::vector<std::string>* sCC = nullptr,
                         const std::vector<std::string>* Anexos = nullptr,
                         const std::vector<std::string>* sReplyTo = nullptr);
  // Raise "Componente DACTE não associado." without a DACTE.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();

  // --- DF-e distribution, events and consultation (ZUZaCTeWSDistribuicao.cpp,
  // ZUZaCTeWSEventos.cpp, ZUZaCTeWSConsulta.cpp) ---
  // The national distribution after a last NSU or of one NSU: true for 137 and 138; any other
  // status raises its reason, the reply staying readable in WebServices().DistribuicaoDFe().
  // A key is not served yet: DistribuicaoDFe with one and DistribuicaoDFePorChaveCTe raise.
  bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                       const std::string& ANSU, const std::string& AchNFe = "");
  bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF,
                                const std::string& AultNSU);
  bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
  [[noreturn]] bool DistribuicaoDFePorChaveCTe(int AcUFAutor, const std::string& ACNPJCPF,
                                               const std::string& AchCTe);
  // The event batch EnviarEvento sends (one event per message).
  TEventoCTe& EventoCTe() const { return *FEventoCTe; }
  // Sends the batch's event: raises for an empty batch, more than one event, a key that is not
  // loaded (when documents are loaded) and a refusal (its reason).
  bool EnviarEvento(int64_t idLote);
  // Queries each loaded document and sends its cancellation; raises the real error of the step
  // that failed. The loaded documents stay.
  bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
  // Queries the key (the loaded documents stay; the one of that key takes the answer) or, without
  // a key, every loaded document; true when every answer was a processed or cancelled status.
  bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);

 protected:
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

 private:
  bool ExecutarDistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF,
                               const std::string& AultNSU, const std::string& ANSU);

  TStatusZUZaCTe FStatus = TStatusZUZaCTe::stCTeIdle;
  std::unique_ptr<TConhecimentos> FConhecimentos;
  std::unique_ptr<TEventoCTe> FEventoCTe;
  std::unique_ptr<TWebServices> FWebServices;
  std::string FErroImpressao;
  // Last: freed first, telling the DACTE before anything it reads goes away.
  TZUZaCTeFonteDACTE FFonteDACTE{*this};
};

}  // namespace cte
