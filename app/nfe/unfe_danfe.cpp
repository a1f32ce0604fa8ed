// DANFE printing from the management grid: the DANFE of an authorised invoice, the cancellation
// event of a cancelled one (printed, or saved under its own entry), the label, the mirror of an
// invoice not issued yet, and the PDF file.
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/unfe.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "platform/ui/TMensagem.h"

void TfrmNFe::PreparaDanfe(int Modelo, const std::string& emitida) {
  CarregaDadosEmpresa(idEmpresa);
  gerencianfe::PreparaDanfe(dm, Danfe, Modelo, emitida);
}

bool TfrmNFe::CarregaDanfe(std::string& XML, int Modelo, const std::string& NomeArquivo) {
  try {
    const std::string emitida = Campo("NF_EMITIDA");
    CarregandoNFe(Campo("NF_ID"));
    ZUZaNFe1.NotasFiscais().Clear();
    NotasDanfe.NotasFiscais.clear();
    NotasDanfe.Eventos = nullptr;
    TClientDataSet& nf = dmNFe->cdsNF;
    if (Modelo == 2) {
      ZUZaNFe1.NotasFiscais().LoadFromFile(PastaDocumentosEmpresa() + NomeArquivo, false);
    } else {
      XML = nf.IsEmpty() ? "" : nf.FieldByName("NF_XML_AUTORIZADO").AsString();
      if (!XML.empty()) ZUZaNFe1.NotasFiscais().LoadFromString(XML, false);
    }
    for (int i = 0; i < ZUZaNFe1.NotasFiscais().Count(); ++i)
      NotasDanfe.NotasFiscais.push_back(&ZUZaNFe1.NotasFiscais()[i].NFe());
    PreparaDanfe(Modelo, emitida);
    if (emitida == "2" && Modelo != 2)
      XML = nf.IsEmpty() ? "" : nf.FieldByName("NF_XML_CANCELAMENTO").AsString();
  } catch (const std::exception&) {
    // the print that follows reports what is missing
  }
  return true;
}

void TfrmNFe::ImprimeEventoCancelamento(const std::string& xml, bool pdf) {
  EventosDanfe = gerencianfe::EventosDoXML(xml);
  NotasDanfe.Eventos = &EventosDanfe;
  if (pdf)
    Danfe.ImprimirEVENTOPDF();
  else
    Danfe.ImprimirEVENTO();
}

void TfrmNFe::Danfe1Click() {
  if (!TemLinha()) return;
  std::string xml;
  CarregaDanfe(xml, 0, "");
  const std::string emitida = Campo("NF_EMITIDA");
  if (emitida == "1")
    Danfe.ImprimirDANFE();
  else if (emitida == "2")
    ImprimeEventoCancelamento(xml, false);
}

void TfrmNFe::Etiqueta1Click() {
  if (!TemLinha()) return;
  std::string xml;
  CarregaDanfe(xml, 1, "");
  // only an authorised invoice has a label
  if (Campo("NF_EMITIDA") == "1") Danfe.ImprimirDANFEResumido();
}

void TfrmNFe::EspelhodaNota1Click() {
  if (!TemLinha()) return;
  if (Campo("NF_EMITIDA") == "1") {
    Danfe1Click();
    return;
  }
  TClientDataSet& nf = dmNFe->cdsNF;
  CarregandoNFe(Campo("NF_ID"));
  if (nf.IsEmpty()) return;
  // the mirror's number, date and environment live only in the cache, and leave it afterwards
  struct TDescarta {
    TClientDataSet& nf;
    ~TDescarta() {
      try {
        if (nf.Active()) nf.CancelUpdates();
      } catch (...) {
      }
    }
  } descarta{nf};
  ConfigurandoZuza(TpcnTipoEmissao::teNormal, ZUZaNFe1);
  // the issuer's clock, as an emission's: the machine may run in another zone
  const TDateTime agora = DataHoraAtualNoFusoConfigurado(ZUZaNFe1);
  nf.Edit();
  nf.FieldByName("NF_NUMERO").SetAsString("0");
  nf.FieldByName("NF_SERIE").SetAsString("0");
  nf.FieldByName("NF_DATA_HORA_EMISSAO").SetAsDateTime(agora);
  nf.FieldByName("NF_DATA_EMISSAO").SetAsDateTime(agora.DateOnly());
  nf.FieldByName("NF_AMBIENTE").SetAsString("P");
  nf.FieldByName("NF_TIPO_EMISSAO").SetAsString("1");
  nf.Post();
  ZUZaNFe1.NotasFiscais().Clear();
  NotaFiscal& nota = ZUZaNFe1.NotasFiscais().Add();
  dmNFe->GerandoCabecalhoNFe(TpcnTipoEmissao::teNormal, nota.NFe(), "");
  nota.GerarXML();
  // printed from the built document: no TEMP file is written, so none is left behind
  NotasDanfe.NotasFiscais = {&nota.NFe()};
  NotasDanfe.Eventos = nullptr;
  PreparaDanfe(2, "0");
  Danfe.ImprimirDANFE();
}

void TfrmNFe::SalvarDanfe1Click() {
  if (!TemLinha()) return;
  std::string xml;
  CarregaDanfe(xml, 0, "");
  const std::string emitida = Campo("NF_EMITIDA");
  if (emitida != "1" && emitida != "2") return;
  const std::string arquivo = PerguntaArquivoPDF(Campo("NF_CHAVE_NFE") + "-NFe.pdf");
  if (arquivo.empty()) return;
  // a cancelled invoice's DANFE too: its event has an entry of its own
  if (emitida == "2") PreparaDanfe(0, "1");
  Danfe.SetPathPDF(arquivo);
  Danfe.Cancelada = emitida == "2";  // marked as such on the page
  Danfe.ImprimirDANFEPDF();
  Danfe.Cancelada = false;
  if (!Danfe.ArquivoPDF().empty() && std::filesystem::exists(Danfe.ArquivoPDF()))
    TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}

void TfrmNFe::SalvarCancelamentoPDF1Click() {
  if (!TemLinha() || Campo("NF_EMITIDA") != "2") return;
  std::string xml;
  CarregaDanfe(xml, 0, "");
  const std::string arquivo = PerguntaArquivoPDF(Campo("NF_CHAVE_NFE") + "-NFe_Canc.pdf");
  if (arquivo.empty()) return;
  Danfe.SetPathPDF(arquivo);
  ImprimeEventoCancelamento(xml, true);
  if (!Danfe.ArquivoPDF().empty() && std::filesystem::exists(Danfe.ArquivoPDF()))
    TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}
