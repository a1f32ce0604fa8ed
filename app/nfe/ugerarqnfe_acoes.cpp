// The imported-invoice grid's actions on its current row: summary and references, DANFE print
// and PDF, XML files, e-mail, consultation and the FS-DA re-send. They run the same outputs as
// the management grid of composed invoices (the report set-up, the file writer, Lumeport) and
// the same SEFAZ road (TEmissaoNFe).
#include <QApplication>
#include <QFileDialog>
#include <atomic>
#include <filesystem>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/TEmissaoNFe.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/ugerarqnfe.h"
#include "app/nfe/ulistanfref.h"
#include "app/nfe/uresumonfeimportado.h"
#include "app/nfe/utransmitirnfe.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

// A closed list, an empty one, an unknown column and a null value all come back as empty text, so
// a comparison such as Campo("IMPNF_SITUACAO") != "0" turns the action down without a check of its
// own.
std::string TfrmGerArqNFe::Campo(const char* nome) const {
  TClientDataSet& g = dm_.cdsGridImpNF;
  if (!g.Active() || g.IsEmpty()) return "";
  const TField* f = g.FindField(nome);
  return f && !f->IsNull() ? f->AsString() : std::string();
}

// The actions ask this before reading the row: with none, Campo gives empty text, and std::stoll
// on an empty IMPNF_ID would throw.
bool TfrmGerArqNFe::TemLinha() const {
  return dm_.cdsGridImpNF.Active() && !dm_.cdsGridImpNF.IsEmpty();
}

void TfrmGerArqNFe::ExecutaTela(QDialog& tela) {
  if (OnTela)
    OnTela(tela);
  else
    ExecutaModal(tela);
  raise();
}

bool TfrmGerArqNFe::CarregaNFRef(int64_t idImpNF) {
  TClientDataSet& ds = dm_.cdsImpNFRef;
  try {
    ds.Close();
    ds.SetCommandText(
        "SELECT I.* FROM IMPORT_NF_REF I WHERE I.IMPNFREF_FK_IMPORTNF = :pId ORDER BY "
        "I.IMPNFREF_ID");
    ds.Params.ParamByName("pId").SetAsInteger(idImpNF);
    ds.Open();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Erro ao carregar dados NF REF. ") + e.what());
  }
  return !ds.IsEmpty();
}

void TfrmGerArqNFe::AlteraraFinalidadedaNFe1Click() {
  if (!TemLinha() || Campo("IMPNF_SITUACAO") != "0") return;
  TfrmResumoNFeImportado form(dm_, this);
  form.carregaDados();  // raises before anything is shown
  ExecutaTela(form);
}

void TfrmGerArqNFe::ReferenciarNotas1Click() {
  if (!TemLinha() || Campo("IMPNF_SITUACAO") != "0") return;
  const int64_t id = std::stoll(Campo("IMPNF_ID"));
  // An invoice with no references opens the dialog too, so the result is not looked at; a failed
  // load throws before the dialog exists.
  CarregaNFRef(id);
  TfrmListaNFRef form(dm_, id, this);
  ExecutaTela(form);
}

// Fills danfe_ from the current row and hands back in xml the cancellation XML for status 2,
// otherwise the authorised one. The component objects are made on first use and kept for later
// prints. A failure part-way is swallowed and leaves xml empty, since it is assigned last.
void TfrmGerArqNFe::CarregaDanfe(std::string& xml) {
  if (!zuza_) zuza_ = std::make_unique<TZUZaNFe>();
  if (!danfe_) {
    danfe_ = std::make_unique<TZUZaNFeDANFEFR>();
    danfe_->SetZUZaNFe(&notasDanfe_);
    danfe_->MostraPreview = true;
  }
  xml.clear();
  try {
    if (!dmNFe_) dmNFe_ = std::make_unique<TdmNFe>(dm_);
    dmNFe_->CarregaDadosEmpresa(idEmpresa);
    // notasDanfe_ holds plain pointers into the notes owned by zuza_, so both lists are emptied
    // together; pointers kept from the previous row would dangle. Eventos goes back to null
    // because an earlier Imprime may have pointed it at eventosDanfe_.
    zuza_->NotasFiscais().Clear();
    notasDanfe_.NotasFiscais.clear();
    notasDanfe_.Eventos = nullptr;
    const std::string autorizado = Campo("IMPNF_XML_AUTORIZADO");
    if (!autorizado.empty()) zuza_->NotasFiscais().LoadFromString(autorizado, false);
    for (NotaFiscal& n : zuza_->NotasFiscais()) notasDanfe_.NotasFiscais.push_back(&n.NFe());
    const std::string situacao = Campo("IMPNF_SITUACAO");
    gerencianfe::PreparaDanfe(dm_, *danfe_, 0, situacao);
    xml = situacao == "2" ? Campo("IMPNF_XML_CANCELADO") : autorizado;
  } catch (const std::exception&) {
    // the print that follows reports what is missing
  }
}

// Status 1 gives the DANFE and status 2 the event; any other status loads the data and outputs
// nothing. CarregaDanfe has to come first, because it resets Eventos, which the cancelled branch
// sets afterwards.
void TfrmGerArqNFe::Imprime(bool pdf) {
  std::string xml;
  CarregaDanfe(xml);
  const std::string situacao = Campo("IMPNF_SITUACAO");
  if (situacao == "1") {
    if (pdf)
      danfe_->ImprimirDANFEPDF();
    else
      danfe_->ImprimirDANFE();
  } else if (situacao == "2") {
    eventosDanfe_ = gerencianfe::EventosDoXML(xml);
    notasDanfe_.Eventos = &eventosDanfe_;
    if (pdf)
      danfe_->ImprimirEVENTOPDF();
    else
      danfe_->ImprimirEVENTO();
  }
}

void TfrmGerArqNFe::btnImprimirDanfeClick() {
  if (!TemLinha()) return;
  Imprime(false);
}

void TfrmGerArqNFe::SalvarDanfe1Click() {
  if (!TemLinha()) return;
  const std::string situacao = Campo("IMPNF_SITUACAO");
  if (situacao != "1" && situacao != "2") return;
  const std::string arquivo = PerguntaArquivoPDF(Campo("IMPNF_CHAVE_NFE") + "-NFe.pdf");
  if (arquivo.empty()) return;
  std::string xml;
  CarregaDanfe(xml);
  // a cancelled invoice's DANFE too: its event has an entry of its own
  if (situacao == "2") gerencianfe::PreparaDanfe(dm_, *danfe_, 0, "1");
  danfe_->SetPathPDF(arquivo);
  danfe_->Cancelada = situacao == "2";  // marked as such on the page
  danfe_->ImprimirDANFEPDF();
  // danfe_ is shared with the other actions, so the mark must not stay on for the next invoice
  // printed.
  danfe_->Cancelada = false;
  if (!danfe_->ArquivoPDF().empty() && std::filesystem::exists(danfe_->ArquivoPDF()))
    TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}

void TfrmGerArqNFe::SalvarCancelamentoPDF1Click() {
  if (!TemLinha() || Campo("IMPNF_SITUACAO") != "2") return;
  const std::string arquivo = PerguntaArquivoPDF(Campo("IMPNF_CHAVE_NFE") + "-NFe_Canc.pdf");
  if (arquivo.empty()) return;
  // danfe_ is made by the first CarregaDanfe, and SetPathPDF needs it to exist before Imprime,
  // which loads the row's data itself.
  if (!danfe_) {
    std::string xml;
    CarregaDanfe(xml);
  }
  danfe_->SetPathPDF(arquivo);
  Imprime(true);
  if (!danfe_->ArquivoPDF().empty() && std::filesystem::exists(danfe_->ArquivoPDF()))
    TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}

void TfrmGerArqNFe::SalvarXML1Click() {
  if (!TemLinha()) return;
  const std::string arquivo = PerguntaArquivo(Campo("IMPNF_CHAVE_NFE"));
  if (arquivo.empty()) return;
  gerencianfe::GravaArquivo(arquivo, Campo("IMPNF_XML_AUTORIZADO"));
  TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}

void TfrmGerArqNFe::SalvarXMLCancelado1Click() {
  if (!TemLinha() || Campo("IMPNF_SITUACAO") != "2") return;
  const std::string arquivo = PerguntaArquivo(Campo("IMPNF_CHAVE_NFE") + "-NFe_Canc");
  if (arquivo.empty()) return;
  gerencianfe::GravaArquivo(arquivo, Campo("IMPNF_XML_CANCELADO"));
  TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}

void TfrmGerArqNFe::EnivarXMLporEMail1Click() {
  if (!TemLinha()) return;
  std::string email = Campo("IMPNF_DEST_EMAIL");
  // Goes round until an address is confirmed. Refusing it but agreeing to correct it empties the
  // text, which brings up the input box on the next turn; an empty answer there, or declining to
  // correct, ends the action with nothing sent.
  for (;;) {
    if (email.empty())
      email = TMensagem::InputBox("E-Mail", "Informe o E-Mail do destinatário.", "");
    if (email.empty()) return;
    if (TMensagem::Pergunta("O E-Mail informado está correto?\r" + email)) break;
    if (!TMensagem::Pergunta("Deseja corrigir o e-mail?")) return;
    email.clear();
  }
  // one argument each: an address with blanks cannot become more arguments
  if (!dm_.ChamaExe("Lumeport",
                    std::vector<std::string>{Campo("IMPNF_ID"), Campo("IMPNF_SITUACAO"), email})) {
    TMensagem::Atencao(Tdm::LumeportNaoIniciado(), TMsgIcone::miErro);
    return;
  }
  TMensagem::Confirmacao("Sucesso...\rRequisição para envio de e-mail.");
}

void TfrmGerArqNFe::popConsultarNFeClick() {
  // processEvents below keeps delivering events during the run, so consultando_ stops a second
  // consultation from starting inside the first.
  if (!TemLinha() || consultando_) return;
  const int64_t id = std::stoll(Campo("IMPNF_ID"));
  const std::string caminho =
      dm_.caminhoBaseDados.empty() ? dm_.FDConexao.Database : dm_.caminhoBaseDados;
  const std::string empresa = dm_.idEmpresa.empty() ? idEmpresa : dm_.idEmpresa;
  consultando_ = true;
  setEnabled(false);
  std::string mensagem;
  std::vector<TErroEmissao> erros;
  std::atomic<bool> fim{false};
  // SEFAZ may take its time: the screen keeps painting while the run waits on its own connection
  std::thread t([&] {
    // An exception leaving a std::thread function would end the program, so it becomes an entry of
    // erros, shown by the screen's thread afterwards. PreparaConsulta also runs on this worker
    // thread.
    try {
      TEmissaoNFe run(caminho, empresa);
      if (PreparaConsulta) PreparaConsulta(run);
      erros = run.ConsultaImportada(id, mensagem);
    } catch (const std::exception& e) {
      erros.push_back({0, e.what()});
    }
    fim = true;
  });
  while (!fim) QApplication::processEvents(QEventLoop::AllEvents, 50);
  // erros and mensagem are written by the worker and read here without a lock, so the join must
  // come before the messages.
  t.join();
  setEnabled(true);
  consultando_ = false;
  for (const auto& e : erros) TMensagem::Atencao(e.Motivo, TMsgIcone::miErro);
  if (!mensagem.empty()) TMensagem::Exibe(TMensagem::kAtencao, mensagem, TMsgIcone::miInformacao);
  FiltraDados();
  // The id taken before the run brings the grid back to the same invoice, if the filters still
  // show it.
  dm_.cdsGridImpNF.Locate("IMPNF_ID", {TDBValue::Integer(id)});
}

void TfrmGerArqNFe::popEnviarNFeemitidaFDSaClick() {
  if (!TemLinha() || Campo("IMPNF_SITUACAO") != "1" || Campo("IMPNF_TIPO_EMISSAO") != "2") return;
  TfrmTransmitirNFe form(dm_, {std::stoll(Campo("IMPNF_ID"))}, this);
  form.PreparaEmissaoFSDA();
  AbreTransmissao(form);
}

void TfrmGerArqNFe::AbreTransmissao(TfrmTransmitirNFe& form) {
  // As in ExecutaTela, a hook that is set takes the place of the modal run. The list is filtered
  // again however the dialog ended.
  if (OnTransmitir)
    OnTransmitir(form);
  else
    ExecutaModal(form);
  raise();
  FiltraDados();  // the new states
}
