#pragma once
// TCTeConsulta: the query of one CT-e by its access key. Executar is true when the answer's
// status is a processed (100, 110, 150, 301, 302) or a cancelled one (101, 151, 155); then the
// loaded document of that key (if any) gets the protocol and its processed-document text, and is
// saved when the settings ask for it. Protocolo is the cancellation's protocol when the answer
// holds one, else the authorisation's.
//
// With ExtrairEventos the processed events of the answer are saved, each as
// "<Id digits>-procEventoCTe.xml" in the events folder, as received: their signatures keep their
// namespace, and an event whose Id is not the checked digits is not saved (it is listed in
// Recusados); the author's signature of each saved event is checked and kept in Eventos. The
// query uses the environment of the loaded document of that key, else the
// configured one.
//
// Raises RORIvUDuRezuzavev for a key that is not a valid access key (when set) and when the digest
// check is on and the protocol's digest is not the loaded document's.

#include <memory>
#include <string>
#include <vector>

#include "cte/component/ZUZaCTeDocumentoRecebido.h"
#include "cte/component/ZUZaCTeWebServices.h"
#include "cte/component/pcteConsSitCTe.h"

namespace cte {

class Conhecimento;

class TCTeConsulta : public TCTeWebService {
 public:
  explicit TCTeConsulta(TZUZaCTe* AOwner);
  std::string NomeClasse() const override { return "TCTeConsulta"; }
  void Clear() override;

  const std::string& CTeChave() const { return FCTeChave; }
  void SetCTeChave(const std::string& AValue);
  bool ExtrairEventos = false;

  const std::string& Protocolo() const { return FProtocolo; }
  const TDateTime& DhRecbto() const { return FDhRecbto; }
  const std::string& XMotivo() const { return FXMotivo; }
  const std::string& versao() const { return Fversao; }
  TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
  const std::string& verAplic() const { return FverAplic; }
  int cStat() const { return FcStat; }
  int cUF() const { return FcUF; }
  const std::string& RetCTeDFe() const { return FRetCTeDFe; }
  const TProcCTe& protCTe() const { return FRetorno->protCTe; }
  const TRetCancCTe& retCancCTe() const { return FRetorno->retCancCTe; }
  TRetEventoCTeCollection& procEventoCTe() const { return FRetorno->procEventoCTe; }
  // Files of the processed events saved by the last call (folder and name) and the events
  // refused a name.
  const std::vector<std::string>& ArquivosEventos() const { return FArquivosEventos; }
  const std::vector<std::string>& Recusados() const { return FRecusados; }
  // Each saved event with the check of its author's signature.
  const std::vector<TDocumentoRecebido>& Eventos() const { return FEventos; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string TextoLog() override;
  std::string TextoErro(const std::exception& E) override;
  std::string MontarElementoUF() override;
  std::string CarimboArquivo() override;

 private:
  Conhecimento* DocumentoDaChave() const;
  void AtualizarDocumento(Conhecimento& doc);
  void SalvarEventos();

  std::string FCTeChave;
  std::string FProtocolo;
  TDateTime FDhRecbto;
  std::string FXMotivo;
  std::string Fversao;
  TpcnTipoAmbiente FTpAmb = TpcnTipoAmbiente::taHomologacao;
  std::string FverAplic;
  int FcStat = 0;
  int FcUF = 0;
  std::string FRetCTeDFe;
  std::unique_ptr<TRetConsSitCTe> FRetorno;
  std::vector<std::string> FArquivosEventos;
  std::vector<std::string> FRecusados;
  std::vector<TDocumentoRecebido> FEventos;
};

}  // namespace cte
