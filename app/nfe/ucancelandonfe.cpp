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

int64_t TfrmCancelandoNFe::IdNota() {
  const std::string id = DoNF("NF_ID");
  return id.empty() ? -1 : std::stoll(id);
}

void TfrmCancelandoNFe::Recarrega() {
  // the row changed in the database: the screen's copy is read again
  TClientDataSet& nf = dmNFe->cdsNF;
  const std::string id = DoNF("NF_ID");
  if (nf.Active()) nf.CancelUpdates();
  if (!id.empty()) gerencia.CarregandoNFe(id);
}

void TfrmCancelandoNFe::AposAceito() {
  dm_.CarregaConfiguracao();
  // one argument each, as the e-mail program reads them
  if (!dm_.cdsConfig.IsEmpty() &&
      dm_.cdsConfig.FieldByName("CONFIG_ENVIO_AUTOMATICO_XML_C").AsString() == "S" &&
      !dm_.ChamaExe("Lumeport", std::vector<std::string>{DoNF("NF_ID"), "2", "-", "FALSE"}))
    AvisoAposResultado = Tdm::LumeportNaoIniciado();
}

void TfrmCancelandoNFe::AposEnvio() { gerencia.FiltraDados(); }
