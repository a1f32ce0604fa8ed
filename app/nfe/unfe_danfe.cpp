// DANFE printing from the management grid: the DANFE of an authorised invoice, the cancellation
// event of a cancelled one, the label, the mirror of an invoice not issued yet, and the PDF file.
#include <filesystem>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/unfe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "platform/ui/TMensagem.h"

namespace {

// The companies whose DANFE uses the "_Modelo" templates (installation setting).
bool EmpresaDanfeModelo() {
  if (numeroRegistroEmpresa.empty()) return false;
  const std::string lista = TacUtils::leKey("empresasDanfeModelo", "");
  std::string item;
  for (size_t i = 0; i <= lista.size(); ++i) {
    const char c = i < lista.size() ? lista[i] : ';';
    if (c == ';' || c == ',') {
      const size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
      if (a != std::string::npos && item.substr(a, b - a + 1) == numeroRegistroEmpresa) return true;
      item.clear();
    } else {
      item += c;
    }
  }
  return false;
}

}  // namespace

void TfrmNFe::PreparaDanfe(int Modelo, const std::string& emitida) {
  CarregaDadosEmpresa(idEmpresa);
  TClientDataSet& emp = dm.cdsEmpresa;
  Danfe.Logo.clear();
  if (!emp.IsEmpty() && emp.FindField("EMP_LOGO") && !emp.FieldByName("EMP_LOGO").IsNull())
    Danfe.Logo = emp.FieldByName("EMP_LOGO").AsString();
  dm.CarregaConfiguracao();
  TClientDataSet& cfg = dm.cdsConfig;
  auto config = [&](const char* c) {
    return cfg.IsEmpty() ? std::string() : cfg.FieldByName(c).AsString();
  };
  const std::string report = TacUtils::PathEXE() + "Report/";
  auto margens = [this] {
    Danfe.MargemSuperior = 5.0;
    Danfe.MargemEsquerda = 5.0;
    Danfe.MargemDireita = 8.0;
  };
  if (emitida == "1" || Modelo == 2) {
    if (Modelo == 1) {
      Danfe.SetFastFile(report + "DANFeSimplificado-Etiqueta.fr3");
    } else if (config("CONFIG_TIPO_DANFE") == "R") {
      Danfe.SetFastFile(report +
                        (EmpresaDanfeModelo() ? "DANFeRetrato_Modelo.fr3" : "DANFeRetrato.fr3"));
      Danfe.SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
    } else {
      Danfe.SetFastFile(
          report + (EmpresaDanfeModelo() ? "DANFePaisagem_Modelo.fr3" : "DANFePaisagem_Basic.fr3"));
      Danfe.SetTipoDANFE(TpcnTipoImpressao::tiPaisagem);
    }
    if (!cfg.IsEmpty()) {
      Danfe.CasasDecimais.SetvUnCom(
          static_cast<int>(cfg.FieldByName("CONFIG_CASAS_DECIMAIS").AsInteger()));
      Danfe.CasasDecimais.SetqCom(
          static_cast<int>(cfg.FieldByName("CONFIG_CASAS_DECIMAIS_QTD").AsInteger()));
    }
    margens();
  } else if (emitida == "2") {
    margens();
    Danfe.SetFastFileEvento(report + "EVENTOS.fr3");
  }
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
  nf.Edit();
  nf.FieldByName("NF_NUMERO").SetAsString("0");
  nf.FieldByName("NF_SERIE").SetAsString("0");
  nf.FieldByName("NF_DATA_HORA_EMISSAO").SetAsDateTime(TDateTime::Now());
  nf.FieldByName("NF_DATA_EMISSAO").SetAsDateTime(TDateTime::Today());
  nf.FieldByName("NF_AMBIENTE").SetAsString("P");
  nf.FieldByName("NF_TIPO_EMISSAO").SetAsString("1");
  nf.Post();
  ConfigurandoZuza(TpcnTipoEmissao::teNormal, ZUZaNFe1);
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
  const std::string arquivo = PerguntaArquivo(Campo("NF_CHAVE_NFE") + "-NFe.pdf");
  if (arquivo.empty()) return;
  Danfe.SetPathPDF(arquivo);
  if (emitida == "1")
    Danfe.ImprimirDANFEPDF();
  else
    ImprimeEventoCancelamento(xml, true);
  if (!Danfe.ArquivoPDF().empty() && std::filesystem::exists(Danfe.ArquivoPDF()))
    TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}
