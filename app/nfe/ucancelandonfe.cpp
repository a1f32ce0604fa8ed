#include "app/nfe/ucancelandonfe.h"

#include <stdexcept>

#include "app/core/udm.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/unfe.h"
#include "platform/ui/TMensagem.h"

namespace {

// What the screen shows of the invoice loaded in cdsNF.
std::string DoNF(const char* coluna) {
  TClientDataSet& nf = dmNFe->cdsNF;
  return nf.Active() && !nf.IsEmpty() ? nf.FieldByName(coluna).AsString() : std::string();
}

}  // namespace

TfrmCancelandoNFe::TfrmCancelandoNFe(TfrmNFe& g, QWidget* parent)
    : TTelaCancelamento(dmNFe->dm, "frmCancelandoNFe", "Cancelando NF-e", "btnEmitir",
                        {DoNF("NF_NUMERO"), DoNF("NF_SERIE"), DoNF("NF_DEST_RAZAO_SOCIAL"),
                         DoNF("NF_NATUREZA_OPERACAO"), DoNF("NF_JUSTIFICATIVA_CANCELAMENTO")},
                        parent),
      gerencia(g),
      btnEmitir(btnEnviar) {}

TfrmCancelandoNFe::~TfrmCancelandoNFe() = default;

void TfrmCancelandoNFe::done(int r) {
  // an unsent justification is dropped
  TClientDataSet& nf = dmNFe->cdsNF;
  if (nf.Active() && (nf.State() == TDataSetState::dsEdit || nf.State() == TDataSetState::dsInsert))
    nf.CancelUpdates();
  QDialog::done(r);
}

std::string TfrmCancelandoNFe::XmlAutorizado() { return DoNF("NF_XML_AUTORIZADO"); }

void TfrmCancelandoNFe::Configura(TpcnTipoEmissao forma) {
  gerencia.ConfigurandoZuza(forma, ZUZaNFe1);
}

TClientDataSet& TfrmCancelandoNFe::Resultados() { return dmNFe->cdsNFErro; }

std::string TfrmCancelandoNFe::MarcaEmProcessamento(const std::string& justificativa) {
  TClientDataSet& nf = dmNFe->cdsNF;
  const std::string anterior = nf.FieldByName("NF_EMITIDA").AsString();
  nf.Edit();
  nf.FieldByName("NF_JUSTIFICATIVA_CANCELAMENTO").SetAsString(justificativa);
  MudarSituacao("4");
  return anterior;
}

void TfrmCancelandoNFe::MudarSituacao(const std::string& situacao) {
  TClientDataSet& nf = dmNFe->cdsNF;
  try {
    if (nf.State() == TDataSetState::dsBrowse) nf.Edit();
    nf.FieldByName("NF_EMITIDA").SetAsString(situacao);
    nf.Post();
    if (nf.ApplyUpdates(0) != 0) throw std::runtime_error("");
    nf.MergeChangeLog();
    nf.Refresh();
  } catch (const std::exception& e) {
    nf.CancelUpdates();
    throw std::runtime_error(std::string("A situação da NF-e não pôde ser gravada. ") + e.what());
  }
}

void TfrmCancelandoNFe::GravaCancelamentoNFe(const std::string& situacao,
                                             const std::string& protocolo,
                                             const std::string& xmlEvento,
                                             const TDateTime& dataHora) {
  TClientDataSet& nf = dmNFe->cdsNF;
  try {
    nf.Edit();
    nf.FieldByName("NF_EMITIDA").SetAsString(situacao);
    nf.FieldByName("NF_DATA_HORA_REC_CANC").SetAsDateTime(dataHora);
    nf.FieldByName("NF_PROTOCOLO_CANCELAMENTO").SetAsString(protocolo);
    nf.FieldByName("NF_XML_CANCELAMENTO").SetAsString(xmlEvento);
    nf.Post();
    if (nf.ApplyUpdates(0) != 0) throw std::runtime_error("");
    nf.MergeChangeLog();
    nf.Refresh();
  } catch (const std::exception& e) {
    nf.CancelUpdates();
    throw std::runtime_error(ErroGravacao(e.what(), protocolo));
  }
}

void TfrmCancelandoNFe::AposAceito() {
  dm_.CarregaConfiguracao();
  // one argument each, as the e-mail program reads them
  if (!dm_.cdsConfig.IsEmpty() &&
      dm_.cdsConfig.FieldByName("CONFIG_ENVIO_AUTOMATICO_XML_C").AsString() == "S" &&
      !dm_.ChamaExe("Lumeport", std::vector<std::string>{DoNF("NF_ID"), "2", "-", "FALSE"}))
    TMensagem::Atencao("Não foi possível iniciar o programa de envio de e-mail (Lumeport).",
                       TMsgIcone::miErro);
}

void TfrmCancelandoNFe::AposEnvio() { gerencia.FiltraDados(); }
