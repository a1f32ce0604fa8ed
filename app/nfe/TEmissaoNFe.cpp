/*
 * Takes invoices from their database row to SEFAZ's final answer, then writes files, status and
 * e-mail. Roda opens one session and handles the invoices in turn; EmiteNFe and EmiteImportada
 * claim the row and prepare the document, then meet in Transmite, Envia and Resolve. TContexto
 * carries the claim, receipt, error list and operator's message along that path. The row is stored
 * as "4" with its signed text before the send, so an interrupted run is settled by asking SEFAZ
 * first (LiquidaPendente). Updates are guarded, so a change by another process is noticed.
 */
#include "app/nfe/TEmissaoNFe.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfe/TConfereNFe.h"
#include "app/nfe/TDesfechoNFe.h"
#include "app/nfe/uconfigurandozuza.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/unumeracaonfe.h"
#include "dfe/core/ZEVaVArFalhaEnvio.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace fs = std::filesystem;

const char* const MsgLoteEmProcessamento =
    "Lote em Processamento. Aguarde alguns minutos e consulte a NF-e.";
const char* const MsgConsumoIndevido =
    "Consumo Indevido. Aguarde alguns minutos e consulte a NF-e.";

namespace {

const char* const kMsgAlterada = "A NF-e foi alterada por outro processo.";
const char* const kMsgContinua =
    "\rA NF-e continua em processamento: consulte-a na tela de gerenciamento.";

}  // namespace

// The stored text is the enumerator's value plus one, so the order of tpNFeEmissao is part of the
// database format: a value inserted in the middle would change the meaning of rows already stored.
// TipoEmissaoGravado is the inverse.
std::string TPNFETOSTR(tpNFeEmissao t) { return std::to_string(static_cast<int>(t) + 1); }

tpNFeEmissao TipoEmissaoGravado(const std::string& nfTipoEmissao, tpNFeEmissao padrao) {
  // One character from '1' to '4' is accepted: "2" gives the enumerator of value 1. Empty, longer
  // or out-of-range text gives padrao and does not reach the cast.
  if (nfTipoEmissao.size() == 1 && nfTipoEmissao[0] >= '1' && nfTipoEmissao[0] <= '4')
    return static_cast<tpNFeEmissao>(nfTipoEmissao[0] - '1');
  return padrao;
}

TpcnTipoEmissao FormaEmissaoNFe(tpNFeEmissao t) {
  switch (t) {
    case tpNFeEmissao::tpnfeFSDA:
      return TpcnTipoEmissao::teFSDA;
    case tpNFeEmissao::tpnfeSVCAN:
      return TpcnTipoEmissao::teSVCAN;
    case tpNFeEmissao::tpnfeSVCSP:
      return TpcnTipoEmissao::teSVCRS;
    // A form without a case of its own is sent as normal emission, so the function has a result
    // for any value.
    default:
      return TpcnTipoEmissao::teNormal;
  }
}

namespace {

// One outcome's update in one transaction of the connection, `passo` told "gravando" before the
// commit; an update that finds no row in the state its guard names, or a failure, rolls back and
// raises `prefixo` with the reason.
void GravaNumaTransacao(TDBConnection& c, const std::string& sql, std::vector<TDBValue> params,
                        const TTabelaNota& t, const TGuarda& guarda, const TPassoGravacao& passo,
                        const char* prefixo = "Erro ao gravar a situação da NF-e. ") {
  // The guard completes both halves, the values here and the condition at the end of the
  // statement. So sql must end inside its where clause, and the caller's values must match the
  // placeholders before that point.
  guarda.Valores(params);
  try {
    c.StartTransaction();
    const int n = TSQLQuery::Exec(c, sql + guarda.Sql(t), params);
    // One row must change. Zero means the row has left the state the guard names, and raising here
    // sends it through the rollback instead of committing an update that did nothing.
    if (n != 1) throw std::runtime_error(kMsgAlterada);
    if (passo) passo("gravando");
    c.Commit();
  } catch (const std::exception& e) {
    if (c.InTransaction()) {
      // A failing rollback is swallowed so that the first error, the one that explains the
      // problem, is what reaches the caller as EDatabaseError.
      try {
        c.Rollback();
      } catch (const std::exception&) {
      }
    }
    throw EDatabaseError(std::string(prefixo) + e.what());
  }
}

}  // namespace

// Status "0" clears the emission fields; any other status writes key, protocol and text together.
// While the status is "4", pNumeroProtocolo carries the batch receipt, and LiquidaPendente later
// gets it back from the same column. So that column holds a receipt or a protocol depending on the
// status. "4" also sets nf_pendencia to 'E', which keeps the row from being taken for a pending
// cancellation.
void GravaAutorizacaoNFe(Tdm& dm, int64_t idNF, const std::string& pChave,
                         const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                         const std::string& pNumeroProtocolo, const std::string& pXML,
                         tpNFeEmissao pTipoEmissao, const TGuarda& guarda,
                         const TPassoGravacao& passo) {
  if (pSituacao == "0")
    // the number, series and key stay: the corrected invoice goes again under them; an invoice
    // not issued shows no emission time (the next run stamps its own)
    GravaNumaTransacao(dm.FDConexao,
                       "update nf set nf_emitida = '0', nf_protocolo_autorizacao = null, "
                       "nf_data_hora_recibo = null, nf_xml_autorizado = null, nf_pendencia = null, "
                       "nf_data_hora_emissao = null where nf_id = ?",
                       {TDBValue::Integer(idNF)}, kTabelaNF, guarda, passo);
  else
    GravaNumaTransacao(
        dm.FDConexao,
        "update nf set nf_chave_nfe = ?, nf_emitida = ?, nf_data_hora_recibo = ?, "
        "nf_protocolo_autorizacao = ?, nf_tipo_emissao = ?, nf_xml_autorizado = ?, "
        "nf_pendencia = " +
            std::string(pSituacao == "4" ? "'E'" : "null") + " where nf_id = ?",
        {TDBValue::Text(pChave), TDBValue::Text(pSituacao), TDBValue::DateTime(pDataHrRecibo),
         TDBValue::Text(pNumeroProtocolo), TDBValue::Text(TPNFETOSTR(pTipoEmissao)),
         TDBValue::Text(pXML), TDBValue::Integer(idNF)},
        kTabelaNF, guarda, passo);
}

// The counterpart of GravaAutorizacaoNFe for IMPORT_NF. Here pDataHrRecibo goes to the emission
// time column, and a return to "0" also clears the cancellation and contingency fields; the key is
// not touched by that branch, so it stays for the next attempt.
void GravaAutorizacaoImpNF(Tdm& dm, int64_t idImpNF, const std::string& pChave,
                           const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                           const std::string& pNumeroProtocolo, const std::string& pXML,
                           tpNFeEmissao pTipoEmissao, const TGuarda& guarda,
                           const TPassoGravacao& passo) {
  if (pSituacao == "0")
    GravaNumaTransacao(dm.FDConexao,
                       "update import_nf set impnf_situacao = '0', impnf_data_hora_emissao = null, "
                       "impnf_data_emissao = null, impnf_protocolo_autorizacao = null, "
                       "impnf_protocolo_cancelamento = null, impnf_data_hora_cancelamento = null, "
                       "impnf_just_cancelamento = null, impnf_just_contingencia = null, "
                       "impnf_xml_autorizado = null, impnf_pendencia = null where impnf_id = ?",
                       {TDBValue::Integer(idImpNF)}, kTabelaImpNF, guarda, passo);
  else
    GravaNumaTransacao(
        dm.FDConexao,
        "update import_nf set impnf_chave_nfe = ?, impnf_situacao = ?, "
        "impnf_data_hora_emissao = ?, impnf_protocolo_autorizacao = ?, "
        "impnf_tipo_emissao = ?, impnf_xml_autorizado = ?, impnf_pendencia = " +
            std::string(pSituacao == "4" ? "'E'" : "null") + " where impnf_id = ?",
        {TDBValue::Text(pChave), TDBValue::Text(pSituacao), TDBValue::DateTime(pDataHrRecibo),
         TDBValue::Text(pNumeroProtocolo), TDBValue::Text(TPNFETOSTR(pTipoEmissao)),
         TDBValue::Text(pXML), TDBValue::Integer(idImpNF)},
        kTabelaImpNF, guarda, passo);
}

// The table and column names come from TTabelaNota, so one statement serves both tables, while the
// values travel as parameters. Pendencia and Dono go null in the same update as the status, so a
// cancelled row is not left looking claimed.
void GravaCancelamentoNFe(TDBConnection& conexao, const TTabelaNota& t, int64_t id,
                          const std::string& protocolo, const std::string& xmlEvento,
                          const TDateTime& dataHora, const TGuarda& guarda) {
  GravaNumaTransacao(conexao,
                     std::string("update ") + t.Tabela + " set " + t.Situacao + " = '2', " +
                         t.CancData + " = ?, " + t.CancProtocolo + " = ?, " + t.CancXml + " = ?, " +
                         t.Pendencia + " = null, " + t.Dono + " = null, " + t.Data +
                         " = null where " + t.Id + " = ?",
                     {TDBValue::DateTime(dataHora), TDBValue::Text(protocolo),
                      TDBValue::Text(xmlEvento), TDBValue::Integer(id)},
                     t, guarda, {}, "Erro ao gravar cancelamento. ");
}

// Number, series, key and stored text go together because the key contains the number, and a text
// kept without it would belong to another key. The where clause limits this to status "0" or "9"
// with a number present: a row in processing or settled gives false, and so does a second call, as
// the number is null by then.
bool NovaNumeracaoNFe(TDBConnection& conexao, int64_t idNF) {
  return TSQLQuery::Exec(conexao,
                         "update nf set nf_numero = null, nf_serie = null, nf_chave_nfe = null, "
                         "nf_chave_conflito = null, nf_xml_autorizado = null where nf_id = ? and "
                         "nf_emitida in ('0', '9') and nf_numero is not null",
                         {TDBValue::Integer(idNF)}) == 1;
}

namespace {

std::string IdTexto(int64_t id) { return std::to_string(id); }
std::string Prefixo(int64_t id) { return "ID NF: " + IdTexto(id) + "  -  "; }

// "\rServiço: <address>" of a transport failure's text (its "URL: " line); "" without one.
std::string ServicoDaFalha(const std::string& falha) {
  // The address runs from after "URL: " (5 characters) to the end of its line or of the text:
  // "erro\rURL: host\rfim" gives "\rServiço: host".
  const size_t i = falha.find("URL: ");
  if (i == std::string::npos) return "";
  const size_t fim = falha.find_first_of("\r\n", i);
  return "\rServiço: " +
         falha.substr(i + 5, fim == std::string::npos ? std::string::npos : fim - i - 5);
}

// The access key: the document's Id without "NFe".
std::string ChaveDoId(const NotaFiscal& nota) { return nota.NumID(); }

// Writes a sibling ".tmp" and renames it over the target, so a reader finds the old file or the
// whole new one, not a half-written one. Any failure raises with the final path in the message,
// not the temporary one.
void GravaArquivo(const std::string& caminho, const std::string& texto) {
  const std::string tmp = caminho + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("não foi possível criar o arquivo \"" + caminho + "\"");
    f << texto;
    // Closed by hand so that the last flush happens while its result can still be tested; the
    // destructor would lose a write error.
    f.close();
    if (!f) {
      // a full disk: the half-written temporary goes, nothing is left beside the documents
      std::error_code ec;
      fs::remove(tmp, ec);
      throw std::runtime_error("não foi possível gravar o arquivo \"" + caminho + "\"");
    }
  }
  std::error_code ec;
  fs::rename(tmp, caminho, ec);
  if (ec) {
    fs::remove(tmp, ec);
    throw std::runtime_error("não foi possível gravar o arquivo \"" + caminho + "\"");
  }
}

// Splits at ';', ',' and space and compares whole entries, so "12" is not found in "112;120". The
// ';' added to the list closes its last entry. An empty item is turned away first, as two
// separators in a row would match it.
bool ListaContem(const std::string& lista, const std::string& item) {
  if (item.empty()) return false;
  std::string atual;
  for (char ch : lista + ";") {
    if (ch == ';' || ch == ',' || ch == ' ') {
      if (atual == item) return true;
      atual.clear();
    } else {
      atual += ch;
    }
  }
  return false;
}

// Whether a failure came from a connection to the database that no longer answers.
bool ConexaoPerdida(TDBConnection& c) {
  // Asks with a small query on Firebird's rdb$database and reads any exception as a lost
  // connection. Roda rolls back an open transaction before calling it, so that a failed statement
  // does not colour the answer.
  try {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(c, "select 1 from rdb$database", {}, campos, linhas);
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

// Base settings of the DANFE. DanfesNFe calls this first and then sets the logo, report, decimal
// places and margins, so a setting meant to differ from these has to come after the call.
void PreparaDanfeNFe(TZUZaNFeDANFEFR& danfe) {
  danfe.MostraPreview = false;
  danfe.CasasDecimais.Formato = TDetFormato::tdetInteger;
  danfe.CasasDecimais.MaskqCom = ",0.00";
  danfe.CasasDecimais.MaskvUnCom = ",0.00";
  danfe.EspessuraBorda = 1;
  danfe.Sistema = TacUtils::leKey("Sistema", kCreditoSistemaPadrao);
}

namespace {

std::string CampoConfig(Tdm& dm, const char* campo) {
  // With no configuration row the result is empty, so a test for a flag such as "S" is false
  // instead of raising.
  return dm.cdsConfig.IsEmpty() ? std::string() : dm.cdsConfig.FieldByName(campo).AsString();
}

// The DANFE PDF of the stored text in every DANFE copy folder (loaded in dm.cdsConfigCopiaDanfe).
void DanfesNFe(Tdm& dm, const std::string& xml,
               const std::function<void(const std::string&)>& erro) {
  const int64_t empresa = std::stoll(dm.idEmpresa);
  TClientDataSet& pastas = dm.cdsConfigCopiaDanfe;
  // printed from the text that is stored, not from the model in memory
  TZUZaNFe leitor;
  leitor.NotasFiscais().LoadFromString(xml);
  TZUZaNFeDANFeNotas notas;
  // notas keeps pointers to the documents inside leitor, so leitor has to live until the last PDF
  // is printed.
  for (NotaFiscal& n : leitor.NotasFiscais()) notas.NotasFiscais.push_back(&n.NFe());
  TZUZaNFeDANFEFR danfe;
  danfe.SetZUZaNFe(&notas);
  PreparaDanfeNFe(danfe);
  danfe.MostraStatus = false;
  try {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm.FDConexao, "select emp_logo from empresa where emp_id = ?",
                     {TDBValue::Integer(empresa)}, campos, linhas);
    const std::string logo = linhas.empty() ? std::string() : linhas[0][0].AsString();
    if (!logo.empty()) danfe.Logo = logo;
  } catch (const std::exception&) {
    // no logo: the DANFE goes without it
  }
  // Companies whose numeroRegistroEmpresa is in the empresasDanfeModelo list are printed with the
  // "_Modelo" reports.
  const bool modelo =
      ListaContem(TacUtils::leKey("empresasDanfeModelo", ""), numeroRegistroEmpresa);
  const std::string report = TacUtils::PathEXE() + "Report/";
  // Portrait needs an explicit "R"; any other value, an empty one included, prints landscape.
  if (CampoConfig(dm, "CONFIG_TIPO_DANFE") == "R") {
    danfe.SetFastFile(report + (modelo ? "DANFeRetrato_Modelo.fr3" : "DANFeRetrato.fr3"));
    danfe.SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
  } else {
    danfe.SetFastFile(report + (modelo ? "DANFePaisagem_Modelo.fr3" : "DANFePaisagem_Basic.fr3"));
    danfe.SetTipoDANFE(TpcnTipoImpressao::tiPaisagem);
  }
  // A blank or non-numeric setting falls back to the given default, so a bad configuration value
  // does not cost the operator the DANFE.
  auto casas = [&](const char* campo, int padrao) {
    const std::string v = CampoConfig(dm, campo);
    try {
      return v.empty() ? padrao : std::stoi(v);
    } catch (const std::exception&) {
      return padrao;
    }
  };
  danfe.CasasDecimais.SetvUnCom(casas("CONFIG_CASAS_DECIMAIS", 2));
  danfe.CasasDecimais.SetqCom(casas("CONFIG_CASAS_DECIMAIS_QTD", 2));
  danfe.MargemSuperior = 5.0;
  danfe.MargemEsquerda = 5.0;
  danfe.MargemDireita = 8.0;
  danfe.MargemInferior = 8.0;
  for (pastas.First(); !pastas.Eof(); pastas.Next()) {
    const std::string pasta = pastas.FieldByName("CCDANFE_LOCAL").AsString();
    // One try per folder: an unreachable folder is reported and the next ones still get their PDF.
    try {
      danfe.SetPathPDF(pasta);
      danfe.ImprimirDANFEPDF();
    } catch (const std::exception& e) {
      erro("Não foi possível gerar o DANFE em \"" + pasta + "\": " + e.what());
    }
  }
}

}  // namespace

namespace {

// The work file written before the send ("TEMP-<key>-NF-e.xml"): once the settled file is in
// its folder it has no use, and it is never left beside the documents.
void RemoveTemporario(const fs::path& pasta, const std::string& chave) {
  // The name must match the one Transmite gives the work file. The error_code form of remove does
  // not raise, because a leftover or already missing work file must not turn a settled invoice
  // into an error.
  if (!NomeArquivoValido(chave)) return;
  std::error_code ec;
  fs::remove(CaminhoNaPasta(pasta.string(), "TEMP-" + chave + "-NF-e.xml"), ec);
}

// The files of a settled invoice (the storing comes after them, GravaDesfecho).
void SaidasNFe(Tdm& dm, int64_t idNF, NotaFiscal& nota, const std::string& xml, bool autorizada,
               std::vector<TErroEmissao>& erros, const TPassoGravacao& passo) {
  const std::string prefixo = Prefixo(idNF);
  auto erro = [&](const std::string& m) { erros.push_back({idNF, prefixo + m}); };
  auto aviso = [&](const char* p) {
    if (passo) passo(p);
  };
  const std::string chave = ChaveDoId(nota);
  const int64_t empresa = std::stoll(dm.idEmpresa);
  try {
    // The folder is read from NomeArq after the write, as the work file is looked for beside the
    // final one. If the write fails, the exception skips the removal and the work file stays.
    nota.GravarXML(NomeArquivoSeguro(chave) + (autorizada ? "-NF-e.xml" : "-Denegada-NF-e.xml"));
    RemoveTemporario(fs::path(nota.NomeArq()).parent_path(), chave);
  } catch (const std::exception& e) {
    erro(std::string("Não foi possível gravar o XML da NF-e. ") + e.what());
  }
  aviso("xml");
  // Files, copies and DANFE have separate tries and only add rows to erros, so an output that
  // fails stops neither the next one nor the storing of the outcome in GravaDesfecho.
  try {
    dm.CarregaConfigCopiaXML(empresa);
    TClientDataSet& copias = dm.cdsConfigCopiaXML;
    for (copias.First(); !copias.Eof(); copias.Next()) {
      const std::string pasta = copias.FieldByName("CCXML_LOCAL").AsString();
      try {
        GravaArquivo(CaminhoNaPasta(pasta, NomeArquivoSeguro(chave) +
                                               (autorizada ? "-NF-e.xml" : "-Denegada-NFe.xml")),
                     xml);
      } catch (const std::exception& e) {
        erro("Não foi possível gravar a cópia do XML em \"" + pasta + "\": " + e.what());
      }
    }
  } catch (const std::exception& e) {
    erro(std::string("Não foi possível ler as pastas de cópia do XML. ") + e.what());
  }
  aviso("copias-xml");
  // A denied invoice has its XML written but gets no DANFE, and the "danfe" step is not announced
  // for it.
  if (!autorizada) return;
  try {
    dm.CarregaConfigCopiaDanfe(empresa);
    if (!dm.cdsConfigCopiaDanfe.IsEmpty() && !xml.empty()) DanfesNFe(dm, xml, erro);
  } catch (const std::exception& e) {
    erro(std::string("Não foi possível gerar o DANFE. ") + e.what());
  }
  aviso("danfe");
}

// The row a settled outcome goes to: an NF row, or an IMPORT_NF row with the imported-invoice
// statuses (denied "6") and e-mail.
struct TDestinoDesfecho {
  bool importada = false;
};

// An invoice SEFAZ authorised or denied: files, then the row in one guarded transaction, then
// the e-mail.
void GravaDesfecho(Tdm& dm, int64_t id, NotaFiscal& nota, bool autorizada, tpNFeEmissao tipo,
                   const TDestinoDesfecho& destino, const TGuarda& guarda,
                   std::vector<TErroEmissao>& erros, const TPassoGravacao& passo) {
  if (passo) passo("consultada");
  std::string xml;
  // Taken once here, so the copies, the DANFE and the database column hold the same text.
  nota.GravarStream(xml);
  try {
    dm.CarregaConfiguracao();
  } catch (const std::exception&) {
    // the outputs then go with the configuration read last
  }
  // The files come before the row. If the run stops in between, a row in "4" is still in
  // processing and a later run settles it again with its files. Once the row says "1",
  // RegravaXmlAusentes can bring back the XML of the issuer's folder, but not the copies or the
  // DANFE.
  SaidasNFe(dm, id, nota, xml, autorizada, erros, passo);
  const TProcNFe& prot = nota.NFe().procNFe;
  if (destino.importada)
    GravaAutorizacaoImpNF(dm, id, ChaveDoId(nota), autorizada ? "1" : "6", prot.dhRecbto,
                          prot.nProt, xml, tipo, guarda, passo);
  else
    GravaAutorizacaoNFe(dm, id, ChaveDoId(nota), autorizada ? "1" : "5", prot.dhRecbto, prot.nProt,
                        xml, tipo, guarda, passo);
  if (passo) passo("gravada");
  // One switch at "S" is enough to start the e-mail program; with none set the work ends with the
  // stored row.
  if (CampoConfig(dm, "CONFIG_ENVIO_AUTOMATICO_XML") != "S" &&
      CampoConfig(dm, "CONFIG_ENVIO_AUTOMATICO_XML_C") != "S" &&
      CampoConfig(dm, "CONFIG_ENVIO_DANFE") != "S")
    return;
  // after the commit: the e-mail program reads the invoice from the database. One missing
  // beside the program (or that does not start) is reported: the invoice stays settled
  auto semEmail = [&] {
    erros.push_back({id, "ID NF: " + IdTexto(id) + "  -  O e-mail automático não foi enviado. " +
                             Tdm::LumeportNaoIniciado()});
  };
  // Own invoices are mailed whether authorised or denied; an imported one is mailed when it is
  // authorised and an address is stored.
  if (!destino.importada) {
    if (!dm.ChamaExe("Lumeport", IdTexto(id) + " " + (autorizada ? "1" : "5") + " - FALSE"))
      semEmail();
  } else if (autorizada) {
    // an imported invoice goes to the address its file gave, and only when it has one
    std::string email;
    try {
      std::vector<TFieldDef> campos;
      std::vector<TRow> linhas;
      TSQLQuery::Fetch(dm.FDConexao, "select impnf_dest_email from import_nf where impnf_id = ?",
                       {TDBValue::Integer(id)}, campos, linhas);
      if (!linhas.empty()) email = Trim(linhas[0][0].AsString());
    } catch (const std::exception&) {
      // stored already: an unreadable address only means no e-mail
    }
    if (!email.empty() &&
        !dm.ChamaExe("Lumeport", std::vector<std::string>{IdTexto(id), "1", email, "FALSE"}))
      semEmail();
  }
}

// The text of the verdicts that leave the invoice in processing.
std::string MotivoPendente(int64_t id, int cStat, const std::string& motivo) {
  // The batch codes and 656 have fixed texts without the invoice's prefix. Other codes show
  // SEFAZ's own text, or the number when there is none: code 999 without text gives "Retorno 999
  // da Sefaz.".
  if (cStat == 103 || cStat == 104 || cStat == 105) return MsgLoteEmProcessamento;
  if (cStat == 656) return MsgConsumoIndevido;
  return Prefixo(id) +
         (motivo.empty() ? "Retorno " + std::to_string(cStat) + " da Sefaz." : motivo) +
         kMsgContinua;
}

}  // namespace

// What SEFAZ said of the note, as the status table reads it.
struct TEmissaoNFe::TResposta {
  // Starts as pending, so an answer that nobody filled in keeps the invoice in processing and does
  // not free it for another send.
  TVeredito v = TVeredito::vPendente;
  int cStat = 0;
  std::string motivo;
};

// State shared by the steps of a run. dm, zuza and erros are references, so the caller's objects
// must outlive it. Roda resets tipo and recibo before each attempt, since LiquidaPendente and
// Envia change them. dmNFe is null when Liquida works with a caller's modules, and the time then
// comes from relogio.
struct TEmissaoNFe::TContexto {
  Tdm& dm;
  TdmNFe* dmNFe;
  TZUZaNFe& zuza;
  tpNFeEmissao tipo;
  std::string justificativa;
  std::vector<TErroEmissao>& erros;
  bool reenvioFSDA = false;  // the invoice already circulates on security paper
  TPassoGravacao passo{};
  bool importada = false;  // an IMPORT_NF row, with the imported-invoice statuses
  bool numeraImportadas = false;
  TReservaNFe reserva;
  std::string recibo;    // the receipt of the batch SEFAZ accepted, when one is known
  std::string mensagem;  // SEFAZ's answer for the operator

  TContexto(Tdm& d, TdmNFe* n, TZUZaNFe& z, tpNFeEmissao t, std::string j,
            std::vector<TErroEmissao>& e, bool fsda, TPassoGravacao p, bool imp,
            const std::string& dono = "")
      : dm(d),
        dmNFe(n),
        zuza(z),
        tipo(t),
        justificativa(std::move(j)),
        erros(e),
        reenvioFSDA(fsda),
        passo(std::move(p)),
        importada(imp),
        reserva(d.FDConexao, imp ? kTabelaImpNF : kTabelaNF, dono) {}

  const TTabelaNota& T() const { return importada ? kTabelaImpNF : kTabelaNF; }
  // An FS-DA invoice stays issued: its writes expect "1" and no claim.
  TGuarda Guarda() const { return reenvioFSDA ? TGuarda{"1", ""} : reserva.Guarda(); }
  void Passo(const char* p) const {
    if (passo) passo(p);
  }
  void Erro(int64_t id, const std::string& m) { erros.push_back({id, m}); }
  void Grava(int64_t id, const std::string& chave, const std::string& situacao,
             const TDateTime& quando, const std::string& protocolo, const std::string& xml) {
    if (importada)
      GravaAutorizacaoImpNF(dm, id, chave, situacao, quando, protocolo, xml, tipo, Guarda());
    else
      GravaAutorizacaoNFe(dm, id, chave, situacao, quando, protocolo, xml, tipo, Guarda());
  }
  // Back to not issued; an FS-DA invoice stays issued whatever SEFAZ says.
  void NaoEmitida(int64_t id) {
    // The empty key does not reach the row: the "0" branch of both writers leaves the key column
    // alone, so the corrected invoice can go out again under the same key.
    if (!reenvioFSDA) Grava(id, "", "0", TDateTime(), "", "");
  }
  void EmProcessamento(int64_t id, const std::string& chave, const TDateTime& quando,
                       const std::string& rec, const std::string& xml) {
    // A resent FS-DA invoice that stays in doubt leaves no trace in the row: status "1" without a
    // protocol remains, and ReenviaFSDA accepts it again.
    if (!reenvioFSDA) Grava(id, chave, "4", quando, rec, xml);
  }
  std::string Cfg(const char* campo) const { return CampoConfig(dm, campo); }
  // The clock of the stamps: the session's; without one, the run's (tests fix it) or the
  // issuer's zone.
  std::function<TDateTime()> relogio;
  TDateTime Agora() const {
    if (dmNFe) return dmNFe->Agora();
    return relogio ? relogio() : DataHoraAtualNoFusoConfigurado(zuza);
  }
  // An update of the invoice's row ending in "where <id> = ?", guarded by `guarda` (the run's
  // own by default); raises when it touched no row.
  void Altera(const std::string& sql, std::vector<TDBValue> v, const TGuarda* guarda = nullptr) {
    // A guard passed in replaces the run's own. NumeroEmUso needs that, because it writes after
    // the row has gone back to "0".
    const TGuarda g = guarda ? *guarda : Guarda();
    g.Valores(v);
    if (TSQLQuery::Exec(dm.FDConexao, sql + g.Sql(T()), v) != 1)
      throw std::runtime_error(kMsgAlterada);
  }
};

// Pare starts out pointing at the terminoPedido flag. It may be pointed elsewhere or set to null,
// as the loops test the pointer before reading it.
TEmissaoNFe::TEmissaoNFe(std::string caminhoBase, std::string idEmpresa)
    : Pare(&terminoPedido),
      caminhoBase_(std::move(caminhoBase)),
      idEmpresa_(std::move(idEmpresa)) {}

// What one run works with: a connection and data modules of its own, and its component.
struct TEmissaoNFe::TSessao {
  // dmNFe is built on dm, so dm is declared first; members are destroyed in reverse order, which
  // lets dm outlive it.
  Tdm dm{"TessalyNFe"};
  TdmNFe dmNFe{dm};
  TZUZaNFe zuza;
};

std::unique_ptr<TEmissaoNFe::TSessao> TEmissaoNFe::Abre(TpcnTipoEmissao forma,
                                                        std::vector<TErroEmissao>& erros) {
  // Created on the heap because the clock below keeps a pointer to s->zuza: returning the
  // unique_ptr moves the pointer and leaves the session where it is.
  auto s = std::make_unique<TSessao>();
  // the issuer's clock: the component's zone for its state, whatever zone the machine is in
  if (Agora)
    s->dmNFe.Agora = Agora;
  else
    s->dmNFe.Agora = [z = &s->zuza] { return DataHoraAtualNoFusoConfigurado(*z); };
  TelaZuza(TTelaZuza::tzEmissao, s->zuza);
  try {
    // Connection and company come before Configura, which receives dm to set the component up.
    TacUtils::conecta(s->dm.FDConexao, caminhoBase_);
    s->dm.idEmpresa = idEmpresa_;
    s->dm.caminhoBaseDados = caminhoBase_;
    Configura(s->dm, s->zuza, forma);
  } catch (const std::exception& e) {
    // never go on with a component that is not set up
    erros.push_back({0, e.what()});
    // Null tells the caller to end the run. The reason is already in erros with id 0, as no single
    // invoice is to blame.
    return nullptr;
  }
  return s;
}

void TEmissaoNFe::Configura(Tdm& dm, TZUZaNFe& zuza, TpcnTipoEmissao forma) {
  ConfigurandoZuza(dm, forma, zuza);
  if (AposConfigurar) AposConfigurar(zuza);
  // the receipt wait goes by in steps of a second, each told to the screen: a long wait (30 s
  // before the first query in some states) must not look like a stuck run. The sleep itself is
  // the component's, or the one a test put in
  std::function<void(unsigned)> dorme = zuza.WebServices().Retorno().Aguardar;
  // The wrapper takes the component's current wait function by value and calls it in slices, so
  // the total wait stays the same. With no wait function set it just reports the countdown.
  zuza.WebServices().Retorno().Aguardar = [this, dorme](unsigned ms) {
    // Seconds are rounded up: 2500 ms reports 3, 2 and 1 while sleeping 1000, 1000 and 500 ms,
    // then reports 0 when the wait is over.
    for (unsigned resta = ms; resta > 0;) {
      if (OnAguardando) OnAguardando(static_cast<int>((resta + 999) / 1000));
      const unsigned passo = std::min(resta, 1000u);
      if (dorme) dorme(passo);
      resta -= passo;
    }
    if (OnAguardando) OnAguardando(0);
  };
}

std::vector<TErroEmissao> TEmissaoNFe::Executa(const std::vector<int64_t>& idsNF, tpNFeEmissao tipo,
                                               const std::string& justificativa) {
  return Roda(idsNF, tipo, justificativa, false);
}

std::vector<TErroEmissao> TEmissaoNFe::TransmiteImportadas(const std::vector<int64_t>& idsImpNF,
                                                           tpNFeEmissao tipo,
                                                           const std::string& justificativa) {
  return Roda(idsImpNF, tipo, justificativa, true);
}

namespace {

// The invoices not issued yet that pass the local check (ConfereNFe), in their order; each
// problem of the others becomes a row of the run, with the invoice's id and, when it has one,
// its number.
std::vector<int64_t> Conferidas(Tdm& dm, const std::vector<int64_t>& ids,
                                std::vector<TErroEmissao>& erros) {
  std::vector<int64_t> r;
  for (const int64_t id : ids) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm.FDConexao, "select nf_emitida, nf_numero from nf where nf_id = ?",
                     {TDBValue::Integer(id)}, campos, linhas);
    const std::string situacao = linhas.empty() ? "" : Trim(linhas[0][0].AsString());
    // Rows that are missing, in processing or settled pass with no problems, because EmiteNFe has
    // its own answer for them. This also means linhas[0] further down is read only when the row
    // exists.
    const auto problemas =
        situacao == "0" ? ConfereNFe(dm.FDConexao, id) : std::vector<std::string>{};
    if (problemas.empty()) {
      r.push_back(id);
      continue;
    }
    const std::string numero = Trim(linhas[0][1].AsString());
    const std::string prefixo =
        "ID NF: " + IdTexto(id) + (numero.empty() ? "" : " (NF-e " + numero + ")") + "  -  ";
    for (const auto& p : problemas) erros.push_back({id, prefixo + p});
  }
  return r;
}

}  // namespace

// Handles the ids in order on one session. A failure of one invoice becomes a row in the result
// and the next one goes on; the run ends early on a stop request or when the database stays lost.
// Own invoices pass through Conferidas first, imported ones do not.
std::vector<TErroEmissao> TEmissaoNFe::Roda(const std::vector<int64_t>& idsNF, tpNFeEmissao tipo,
                                            const std::string& justificativa, bool importadas) {
  std::vector<TErroEmissao> erros;
  auto s = Abre(FormaEmissaoNFe(tipo), erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  // Before anything new is issued, the XML files missing for invoices already authorised are
  // written again; id 0 means the whole company.
  ArquivosQueFaltavam(dm.FDConexao, idEmpresa_, 0, erros);
  // A justification belongs to contingency, so a normal emission drops any text the caller gave.
  TContexto c(dm, &s->dmNFe, s->zuza, tipo, tipo == tpNFeEmissao::tpnfeNormal ? "" : justificativa,
              erros, false, AoPasso, importadas);
  c.numeraImportadas = c.Cfg("CONFIG_NUM_NF_IMPORT") == "S";
  // what the local check refuses is told at once and gets no number nor a send
  const std::vector<int64_t> ids = importadas ? idsNF : Conferidas(dm, idsNF, erros);
  bool reconectou = false;
  const int total = static_cast<int>(ids.size());
  for (int i = 0; i < total; ++i) {
    const int64_t id = ids[static_cast<size_t>(i)];
    if (Pare && Pare->load()) {
      // The stop is honoured between invoices, not inside one. Each id left gets its own row, so
      // the operator can see which ones did not go.
      for (int j = i; j < total; ++j)
        c.Erro(ids[static_cast<size_t>(j)],
               Prefixo(ids[static_cast<size_t>(j)]) +
                   "A emissão foi interrompida antes desta NF-e: ela não foi enviada.");
      break;
    }
    if (OnProgresso) OnProgresso(i + 1, total, id);
    // An invoice is repeated just after the run's first reconnection. reconectou is not reset, so
    // a second loss ends the run and this loop cannot go round for ever.
    for (;;) {
      const size_t antes = erros.size();
      c.recibo.clear();
      // LiquidaPendente may have replaced the form with the one an earlier invoice was sent in;
      // without this reset the next invoice would be stamped with it.
      c.tipo = tipo;
      bool falhou = false;
      try {
        if (importadas)
          EmiteImportada(c, id);
        else
          EmiteNFe(c, id);
      } catch (const std::exception& e) {
        falhou = true;
        c.Erro(id, Prefixo(id) + e.what());
      } catch (...) {
        falhou = true;
        c.Erro(id, Prefixo(id) + "Erro inesperado na emissão.");
      }
      // A failure can leave its transaction open. It is closed before the connection is tested and
      // before the next invoice starts.
      if (dm.FDConexao.InTransaction()) {
        try {
          dm.FDConexao.Rollback();
        } catch (const std::exception&) {
        }
      }
      // a problem of this invoice may be the database gone: the connection is asked
      if ((falhou || erros.size() > antes) && ConexaoPerdida(dm.FDConexao)) {
        if (!reconectou) {
          reconectou = true;
          try {
            dm.FDConexao.Close();
            TacUtils::conecta(dm.FDConexao, caminhoBase_);
            // the same invoice again on the new connection: its claim and what SEFAZ holds
            // tell where it stopped
            erros.resize(antes);
            continue;
          } catch (const std::exception& e) {
            c.Erro(id, Prefixo(id) + e.what());
          }
        }
        // Without a connection no further invoice can be claimed or stored, so the rest are
        // reported as not sent and the run ends here.
        for (int j = i + 1; j < total; ++j)
          c.Erro(ids[static_cast<size_t>(j)],
                 Prefixo(ids[static_cast<size_t>(j)]) +
                     "A conexão com o banco de dados foi perdida: a NF-e não foi enviada.");
        return erros;
      }
      try {
        // Released after success and failure alike, so that an invoice turned back can be claimed
        // again at once.
        c.reserva.Libera(id);
      } catch (const std::exception&) {
        // a claim left behind is taken over once its run is gone
      }
      break;
    }
  }
  return erros;
}

std::vector<TErroEmissao> TEmissaoNFe::ReenviaFSDA(int64_t idNF) { return Reenvia(idNF, false); }

std::vector<TErroEmissao> TEmissaoNFe::ReenviaFSDAImportada(int64_t idImpNF) {
  return Reenvia(idImpNF, true);
}

// Sends the FS-DA document stored when it was printed, with no numbering and no claim. The session
// is configured for the normal service, while the context keeps the FS-DA form, so the outcome is
// stored under the form the invoice was issued in. reenvioFSDA makes the guard expect status "1".
std::vector<TErroEmissao> TEmissaoNFe::Reenvia(int64_t idNF, bool importada) {
  std::vector<TErroEmissao> erros;
  auto s = Abre(TpcnTipoEmissao::teNormal, erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  TZUZaNFe& zuza = s->zuza;
  TContexto c(dm, &s->dmNFe, zuza, tpNFeEmissao::tpnfeFSDA, "", erros, true, AoPasso, importada);
  const std::string prefixo = Prefixo(idNF);
  if (OnProgresso) OnProgresso(1, 1, idNF);
  try {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm.FDConexao,
                     importada ? "select impnf_situacao, impnf_tipo_emissao, impnf_xml_autorizado, "
                                 "impnf_protocolo_autorizacao from import_nf where impnf_id = ?"
                               : "select nf_emitida, nf_tipo_emissao, nf_xml_autorizado, "
                                 "nf_protocolo_autorizacao from nf where nf_id = ?",
                     {TDBValue::Integer(idNF)}, campos, linhas);
    // Three conditions mark an invoice still waiting for its send: issued ("1"), FS-DA form
    // (stored as "2") and no protocol yet. A protocol would mean SEFAZ has already answered.
    if (linhas.empty() || linhas[0][0].AsString() != "1" || linhas[0][1].AsString() != "2" ||
        !linhas[0][3].AsString().empty()) {
      c.Erro(idNF, prefixo +
                       "A NF-e não é uma NF-e emitida em contingência FS-DA à espera do "
                       "envio.");
      return erros;
    }
    // the document goes as it was printed: same key, same content
    if (!zuza.NotasFiscais().LoadFromString(linhas[0][2].AsString()) ||
        zuza.NotasFiscais().Count() != 1) {
      c.Erro(idNF, prefixo + "O XML gravado da NF-e não pôde ser lido.");
      return erros;
    }
    NotaFiscal& nota = zuza.NotasFiscais()[0];
    // Transmite stores the FS-DA text before signing, so the signature and the validation happen
    // here.
    nota.Assinar();
    nota.Validar();
    try {
      zuza.WebServices().StatusServico().Executar();
    } catch (const std::exception&) {
      // the send itself tells what is wrong
    }
    Envia(c, idNF, nota, true);
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + e.what());
  }
  return erros;
}

// The order matters: claim, number, stamp, load, build. The number is taken under the claim, so
// two programs do not number the same row, and the stamps are written before CarregaNF loads the
// invoice. A build failure puts the row back to "0"; on other early exits Roda gives the claim
// back.
void TEmissaoNFe::EmiteNFe(TContexto& c, int64_t idNF) {
  const std::string ids = IdTexto(idNF);
  const std::string prefixo = Prefixo(idNF);
  TZUZaNFe& zuza = c.zuza;
  TWebServices& ws = zuza.WebServices();
  // the statuses of the previous invoice say nothing about this one
  ws.Enviar().Clear();
  ws.Retorno().Clear();
  ws.Consulta().Clear();
  zuza.NotasFiscais().Clear();

  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(c.dm.FDConexao,
                   "select nf_emitida, nf_chave_nfe, nf_xml_autorizado, nf_tipo_emissao, "
                   "nf_fk_empresa, nf_pendencia, nf_protocolo_autorizacao from nf where nf_id = ?",
                   {TDBValue::Integer(idNF)}, campos, linhas);
  if (linhas.empty()) {
    c.Erro(idNF, prefixo + "NF-e não encontrada.");
    return;
  }
  const TRow& linha = linhas[0];
  const std::string situacao = linha[0].AsString();
  const std::string chaveGravada = linha[1].AsString();
  const std::string xmlGravado = linha[2].AsString();
  if (linha[4].AsString() != c.dm.idEmpresa) {
    c.Erro(idNF, prefixo + "A NF-e não é da empresa ativa.");
    return;
  }
  if (situacao == "1" || situacao == "2" || situacao == "5") {
    c.Erro(idNF, prefixo + "A NF-e já foi processada pela Sefaz e não pode ser emitida novamente.");
    return;
  }
  if (situacao == "4") {
    std::string outro;
    if (!c.reserva.ReservaPendente(idNF, &outro)) {
      c.Erro(idNF, prefixo + "A NF-e está em processamento em outro programa e não foi enviada.");
      return;
    }
    // Transmite stores the signed text before Envia, so a stored text is the sign that a send may
    // have happened, and an empty one that none did.
    if (!xmlGravado.empty()) {
      // an earlier run may have sent it: SEFAZ decides before anything is sent again
      LiquidaPendente(c, idNF, xmlGravado, linha[3].AsString(), linha[5].AsString(),
                      linha[6].AsString());
      return;
    }
    // taken by a run that sent nothing: it goes now
  } else if (!c.reserva.ReservaEnvio(idNF)) {
    c.Erro(idNF, prefixo + "A NF-e está sendo emitida por outro programa e não foi enviada.");
    return;
  }

  NumeraNFe(c.dm.FDConexao, idNF);  // raises ENumeracaoNFe: reported, the invoice stops
  const TDateTime agora = c.Agora();
  {
    int a, m, d;
    agora.DecodeDate(a, m, d);
    std::vector<TDBValue> v = {
        TDBValue::DateTime(agora),
        TDBValue::Date(TDateTime::EncodeDate(a, m, d)),
        TDBValue::Text(c.Cfg("CONFIG_AMBIENTE")),
        TDBValue::Text(TPNFETOSTR(c.tipo)),
        c.justificativa.empty() ? TDBValue() : TDBValue::Text(c.justificativa),
        TDBValue::Integer(idNF)};
    // coalesce keeps the time stamped by a run that stopped after this point, so a resumed invoice
    // does not get a second one. GravaAutorizacaoNFe clears nf_data_hora_emissao when an invoice
    // goes back to "0".
    c.Altera(
        "update nf set nf_data_hora_emissao = coalesce(nf_data_hora_emissao, ?), "
        "nf_data_emissao = coalesce(nf_data_emissao, ?), nf_ambiente = ?, nf_tipo_emissao = ?, "
        "nf_justificativa_contingencia = ? where nf_id = ?",
        std::move(v));
  }

  c.dmNFe->CarregaNF(ids);
  if (c.dmNFe->cdsNF.IsEmpty()) {
    // the invoice's query needs its recipient
    c.Erro(idNF, prefixo + "NF-e sem destinatário cadastrado.");
    c.NaoEmitida(idNF);
    return;
  }
  NotaFiscal& nota = zuza.NotasFiscais().Add();
  TNFe& nfe = nota.NFe();
  nfe.infNFe.SetVersao(4.0);
  nfe.Ide.tpAmb = c.Cfg("CONFIG_AMBIENTE") == "P" ? TpcnTipoAmbiente::taProducao
                                                  : TpcnTipoAmbiente::taHomologacao;
  nfe.Ide.tpNF = TpcnTipoNFe::tnSaida;
  nfe.Emit.EnderEmit.cPais = 1058;
  nfe.Emit.EnderEmit.xPais = "BRASIL";
  nfe.Dest.EnderDest.cPais = 1058;
  nfe.Dest.EnderDest.xPais = "BRASIL";
  try {
    c.dmNFe->GerandoCabecalhoNFe(FormaEmissaoNFe(c.tipo), nfe, c.justificativa);
    // a key once given stays: its numeric code is taken again
    const std::string numero = c.dmNFe->cdsNF.FieldByName("NF_NUMERO").AsString();
    // In the key the number sits at offset 25 (9 digits) and the numeric code at offset 35 (8
    // digits): 35261211222333000181550010000001231123456780 gives 123 and 12345678. The code is
    // reused only while the number is the same, because a renumbered invoice needs a key of its
    // own.
    if (chaveGravada.size() == 44 && std::stoi(chaveGravada.substr(25, 9)) == std::stoi(numero)) {
      const int codigo = std::stoi(chaveGravada.substr(35, 8));
      // A code of 0 would ask for a new one to be drawn, so a stored code of zero is passed as -2
      // instead.
      nfe.Ide.cNF = codigo == 0 ? -2 : codigo;
    } else if (CodigoNumerico) {
      nfe.Ide.cNF = CodigoNumerico(nfe.Ide.nNF);
    }
    nota.GerarXML();
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + e.what());
    c.NaoEmitida(idNF);
    return;
  }
  Transmite(c, idNF, nota, true);
}

// The common end of both roads, entered with the XML generated and the row claimed. A failed
// business rule, signature or validation returns the row to "0", since nothing has left yet; a
// work file that cannot be written is reported and the send goes on.
void TEmissaoNFe::Transmite(TContexto& c, int64_t id, NotaFiscal& nota, bool regrasDeNegocio) {
  const std::string prefixo = Prefixo(id);
  const std::string chave = ChaveDoId(nota);
  try {
    nota.GravarXML("TEMP-" + NomeArquivoSeguro(chave) + "-NF-e.xml");
  } catch (const std::exception& e) {
    c.Erro(id, prefixo + "Não foi possível gravar o XML da NF-e. " + e.what());
  }
  if (regrasDeNegocio && !nota.ValidarRegrasdeNegocios()) {
    c.Erro(id, prefixo + nota.ErroRegrasdeNegocios());
    c.NaoEmitida(id);
    return;
  }
  if (c.tipo == tpNFeEmissao::tpnfeFSDA) {
    // printed on security paper now, sent to SEFAZ later
    std::string xml;
    // The text is stored unsigned and with an empty protocol; Reenvia signs it later and takes the
    // empty protocol as the sign that the send is still due.
    nota.GravarStream(xml);
    c.Grava(id, chave, "1", c.Agora(), "", xml);
    return;
  }
  try {
    nota.Assinar();
    nota.Validar();
  } catch (const std::exception& e) {
    c.Erro(id, prefixo + e.what());
    c.NaoEmitida(id);
    return;
  }
  // stored as in processing with the text that leaves, before it leaves
  c.Grava(id, chave, "4", c.Agora(), "", nota.XMLAssinado());
  // Reached only when the "4" and the signed text are stored: an update that fails raises before
  // this line, and then nothing is sent.
  Envia(c, id, nota, true);
}

// Sends the note and reduces whatever happened to one TResposta for Resolve. The tests go from the
// most to the least specific: the note's own result, a lost reply, a send that did not leave, then
// the status of the batch. podeReenviar allows one repeat, and Resolve calls back with false.
void TEmissaoNFe::Envia(TContexto& c, int64_t id, NotaFiscal& nota, bool podeReenviar) {
  TZUZaNFe& zuza = c.zuza;
  TWebServices& ws = zuza.WebServices();
  const std::string chave = ChaveDoId(nota);
  // imported invoices always go by receipt and polling
  const bool sincrono = ufEmpresa == "BA" && !c.importada;
  std::string falha, rede;
  try {
    // the signed text as stored goes, never one signed again
    ws.Envia(int64_t{1}, sincrono, false);
  } catch (const std::exception& e) {
    // An exception is not yet the verdict: a reply may have been read before it, so the text is
    // kept and the results below are looked at first.
    falha = e.what();
    // An empty falha means no exception was raised, so an exception without text gets a default
    // one to stay visible in the tests below.
    if (falha.empty()) falha = "Falha no envio.";
    rede = MotivoDaFalhaDeRede(zuza.SSL());
  }
  c.Passo("enviada");
  TNFeRecepcao& env = ws.Enviar();
  TNFeRetRecepcao& ret = ws.Retorno();
  // this note's own outcome, from the synchronous reply or from the receipt
  const TResultadoNota* res = nullptr;
  // The receipt's results are searched before those of the direct reply, and the first entry with
  // this key and a status wins. res points into these lists, so its values are copied into r
  // before anything clears them.
  for (const auto* lista : {&ret.Resultados(), &env.Resultados()})
    for (const auto& r : *lista)
      if (r.Chave == chave && r.cStat != 0 && !res) res = &r;
  TResposta r;
  const int lote = env.cStat;
  // The receipt is kept just for the codes of a batch in progress. Resolve asks it again when a
  // consultation does not show the key.
  if (lote == 103 || lote == 104 || lote == 105) c.recibo = env.Recibo();
  if (res) {
    r = {VereditoDaNota(*res), res->cStat, res->xMotivo};
    // left in processing: with the receipt of the batch SEFAZ accepted, to be asked again
    if (!c.recibo.empty() && SituacaoDoVeredito(r.v) == "4")
      c.EmProcessamento(id, chave, c.Agora(), c.recibo, nota.XMLAssinado());
  } else if (!falha.empty() && env.FalhaEnvio() == TFalhaEnvio::ffPodeTerSaido) {
    // the reply was lost: SEFAZ may hold the invoice
    r = {TVeredito::vSemResposta, 0, falha};
  } else if (!falha.empty() && (env.FalhaEnvio() == TFalhaEnvio::ffNaoSaiu || lote == 0)) {
    // refused before anything left: the network's reason in words when it is the network's
    r = {TVeredito::vNaoEnviada, 0,
         rede.empty() ? falha : "Não foi possível enviar a NF-e: " + rede + ServicoDaFalha(falha)};
  } else if (lote == 656) {
    // 656 is outside the refusal ranges: it speaks of the number of requests, not of this invoice,
    // so the invoice stays in processing.
    r = {TVeredito::vPendente, 656, env.xMotivo};
  } else if (CstatRejeicao(lote)) {
    // The batch was refused as a whole, and the note in it is treated like one refused by itself.
    r = {TVeredito::vRejeitada, lote, env.xMotivo};
  } else if (lote == 103 || lote == 104 || lote == 105) {
    // the batch is at SEFAZ and its receipt did not settle the invoice: it stays in processing
    // with the receipt, and a consultation may know more
    c.EmProcessamento(id, chave, c.Agora(), env.Recibo(), nota.XMLAssinado());
    // On false Consulta has already reported the failure, and the row keeps the "4" and the
    // receipt just written.
    if (!Consulta(c, id, nota, r)) return;
    // While the batch is in the queue an unknown key is expected. Turning it into 105 gives the
    // waiting message and keeps Resolve from sending the invoice again.
    if (r.v == TVeredito::vDesconhecida) r = {TVeredito::vPendente, 105, ""};
  } else {
    // No rule matched, for instance an unlisted batch code or a reply with no status, so the
    // invoice may be at SEFAZ and stays in processing.
    r = {TVeredito::vPendente, lote, falha.empty() ? env.xMotivo : falha};
  }
  Resolve(c, id, nota, r, podeReenviar);
}

// Asks SEFAZ about the loaded note and fills r and c.mensagem. False means there was no usable
// answer: the error is already in the list, and the caller returns and leaves the row as it is.
bool TEmissaoNFe::Consulta(TContexto& c, int64_t id, NotaFiscal& nota, TResposta& r) {
  TNFeConsulta& q = c.zuza.WebServices().Consulta();
  q.Clear();
  try {
    c.zuza.Consultar();
  } catch (const std::exception& e) {
    const std::string rede = MotivoDaFalhaDeRede(c.zuza.SSL());
    if (!rede.empty())
      c.Erro(id, Prefixo(id) + "Não foi possível consultar a NF-e: " + rede +
                     ". Tente consultar novamente." + ServicoDaFalha(e.what()));
    else
      c.Erro(id, Prefixo(id) + q.XMotivo +
                     "\rNão foi possível consultar a NF-e. Tente consultar novamente.\r" +
                     e.what());
    return false;
  }
  const std::string chave = ChaveDoId(nota);
  int ev = -1, ri = -1;
  r.v = VereditoDaConsulta(q, chave, &ev, &ri);
  // The protocol's status speaks of the invoice and the reply's own of the request, so the first
  // is preferred when there is one.
  r.cStat = q.protNFe().cStat != 0 ? q.protNFe().cStat : q.cStat;
  r.motivo = q.XMotivo + "\r" + q.protNFe().xMotivo;
  c.mensagem = !q.protNFe().xMotivo.empty() ? q.protNFe().xMotivo : q.XMotivo;
  if (r.v == TVeredito::vDivergente) {
    for (const auto& res : q.Resultados())
      if (res.Chave == chave) r.motivo = res.xMotivo;
    c.mensagem = r.motivo;
  } else if (r.v == TVeredito::vCancelada && ev >= 0) {
    // vCancelada can also come from a status code without an event, so the positions are used only
    // when ev was filled; VereditoDaConsulta sets both together.
    c.mensagem = q.procEventoNFe().Items(ev).RetEventoNFe.retEvento.Items(ri).RetInfEvento.xMotivo;
  }
  return true;
}

// Acts on a verdict: stores it, reports it, or learns more and calls itself with the new answer.
// Two things bound the recursion: the receipt is cleared before it is asked, and a resend goes on
// with podeReenviar false. Verdicts that stay in doubt are reported and leave the row as it was.
void TEmissaoNFe::Resolve(TContexto& c, int64_t id, NotaFiscal& nota, const TResposta& r,
                          bool podeReenviar) {
  const std::string prefixo = Prefixo(id);
  TWebServices& ws = c.zuza.WebServices();
  switch (r.v) {
    case TVeredito::vAutorizada:
    case TVeredito::vDenegada: {
      c.mensagem = nota.NFe().procNFe.xMotivo.empty() ? r.motivo : nota.NFe().procNFe.xMotivo;
      try {
        GravaDesfecho(c.dm, id, nota, r.v == TVeredito::vAutorizada, c.tipo, {c.importada},
                      c.Guarda(), c.erros, c.passo);
      } catch (const std::exception& e) {
        // SEFAZ has settled the invoice but the row could not be written. The status is not put
        // back to "0", so a later consultation can still store the outcome.
        c.Erro(id, prefixo + e.what() + kMsgContinua);
      }
      return;
    }
    case TVeredito::vCancelada:
      GravaCancelada(c, id, c.Guarda());
      return;
    case TVeredito::vRejeitada:
      c.mensagem = r.motivo;
      c.Erro(id, prefixo + r.motivo);
      c.NaoEmitida(id);
      return;
    case TVeredito::vNaoEnviada:
      c.Erro(id, "ID NF: " + IdTexto(id) + "\r" + r.motivo);
      c.NaoEmitida(id);
      return;
    case TVeredito::vNumeroEmUso:
      NumeroEmUso(c, id, r);
      return;
    case TVeredito::vDuplicidade: {
      // SEFAZ holds this key: the consultation has its protocol
      TResposta q;
      if (!Consulta(c, id, nota, q)) return;
      // Either verdict would lead back here or to another send of a text SEFAZ says it has, so the
      // work stops and the invoice stays in processing.
      if (q.v == TVeredito::vDuplicidade || q.v == TVeredito::vDesconhecida) {
        c.Erro(id, prefixo + r.motivo +
                       "\rA Sefaz já recebeu esta NF-e, mas a consulta ainda não a mostra." +
                       kMsgContinua);
        return;
      }
      Resolve(c, id, nota, q, false);
      return;
    }
    case TVeredito::vSemResposta: {
      TResposta q;
      if (!Consulta(c, id, nota, q)) return;
      if (q.v != TVeredito::vDesconhecida) {
        Resolve(c, id, nota, q, false);
        return;
      }
      // The reply was lost and the key is unknown, so the course is the one below: ask the receipt
      // if there is one, otherwise send the same text again.
      [[fallthrough]];
    }
    case TVeredito::vDesconhecida: {
      // SEFAZ does not show the key: the batch it accepted is asked, or the same text goes
      // again (SEFAZ answers 204 when it had it after all)
      if (!c.recibo.empty()) {
        TNFeRetRecepcao& ret = ws.Retorno();
        ret.Clear();
        ret.SetRecibo(c.recibo);
        // Cleared before the request, so that a second pass with vDesconhecida goes on to the
        // resend and does not ask the same receipt again.
        c.recibo.clear();
        try {
          ret.Executar();
        } catch (const std::exception& e) {
          c.Erro(id, prefixo + e.what() + kMsgContinua);
          return;
        }
        for (const auto& res : ret.Resultados())
          if (res.Chave == ChaveDoId(nota) && res.cStat != 0) {
            Resolve(c, id, nota, {VereditoDaNota(res), res.cStat, res.xMotivo}, podeReenviar);
            return;
          }
        // Code 106 alone lets the flow reach the resend. With any other code the accepted batch
        // may still hold the invoice, and a second send would come too early.
        if (ret.cStat != 106) {
          // the batch is still being processed
          c.Erro(id, MotivoPendente(id, ret.cStat == 104 ? 105 : ret.cStat, ret.xMotivo));
          return;
        }
      }
      if (podeReenviar) {
        Envia(c, id, nota, false);
        return;
      }
      c.Erro(id, prefixo +
                     "A Sefaz não respondeu ao envio e não encontrou a NF-e, que pode ainda "
                     "estar a caminho." +
                     kMsgContinua);
      return;
    }
    case TVeredito::vPendente:
      c.Erro(id, MotivoPendente(id, r.cStat, r.motivo));
      return;
    case TVeredito::vDivergente:
      c.Erro(id, prefixo + r.motivo + kMsgContinua);
      return;
  }
}

// Tells the operator which invoice holds the number, returns this one to "0" and records the other
// key in the conflict column. When the refusal names no readable key, the lookups and the last
// update are skipped and SEFAZ's text is reported alone.
void TEmissaoNFe::NumeroEmUso(TContexto& c, int64_t id, const TResposta& r) {
  const std::string outra = ChaveDaDuplicidade(r.motivo);
  std::string texto = Prefixo(id) + r.motivo;
  if (!outra.empty()) {
    // what SEFAZ holds under the number, and whether it is one of ours
    std::string situacao;
    TNFeConsulta& q = c.zuza.WebServices().Consulta();
    q.Clear();
    try {
      c.zuza.Consultar(outra);
      const TVeredito v = VereditoDaConsulta(q, outra);
      situacao = v == TVeredito::vAutorizada
                     ? "autorizada na Sefaz com o protocolo " + q.protNFe().nProt
                 : v == TVeredito::vCancelada ? "cancelada na Sefaz"
                 : v == TVeredito::vDenegada  ? "denegada na Sefaz"
                                              : "na Sefaz: " + q.XMotivo;
    } catch (const std::exception& e) {
      // A failed lookup changes just the wording; the invoice goes back to not issued either way.
      situacao = std::string("que não pôde ser consultada: ") + e.what();
    }
    std::string nossa;
    // Both tables are searched for the key. With a match in each, the imported invoice is the one
    // named, as the second assignment replaces the first.
    for (const TTabelaNota* t : {&kTabelaNF, &kTabelaImpNF}) {
      std::vector<TFieldDef> campos;
      std::vector<TRow> linhas;
      TSQLQuery::Fetch(
          c.dm.FDConexao,
          std::string("select ") + t->Id + " from " + t->Tabela + " where " + t->Chave + " = ?",
          {TDBValue::Text(outra)}, campos, linhas);
      if (!linhas.empty())
        nossa = std::string(t == &kTabelaNF ? ", a NF-e ID " : ", a NF-e importada ID ") +
                linhas[0][0].AsString() + " deste sistema";
    }
    texto += "\rO número desta NF-e é o da NF-e de chave " + outra + nossa + ", " + situacao +
             ". Para emitir esta NF-e, dê a ela uma nova numeração (Nova Numeração NF-e).";
  }
  c.Erro(id, texto);
  c.mensagem = texto;
  c.NaoEmitida(id);
  // A resent FS-DA invoice stayed at "1", so the guard for "0" below would find no row and raise.
  if (c.reenvioFSDA || outra.empty()) return;
  // NaoEmitida has just moved the row to "0", so the guard must name that status instead of the
  // one the run normally expects.
  const TGuarda naoEmitida = c.reserva.Guarda("0");
  c.Altera(std::string("update ") + c.T().Tabela + " set " + c.T().Conflito + " = ? where " +
               c.T().Id + " = ?",
           {TDBValue::Text(outra), TDBValue::Integer(id)}, &naoEmitida);
}

// Needs the consultation's reply still in the component. The verdict is worked out again just for
// the event's position: with an event, protocol, time and XML come from it; without one, the
// reply's own protocol and time are stored with an empty XML.
void TEmissaoNFe::GravaCancelada(TContexto& c, int64_t id, const TGuarda& guarda) {
  const TNFeConsulta& q = c.zuza.WebServices().Consulta();
  const std::string chave = q.NFeChave();
  int ev = -1, ri = -1;
  VereditoDaConsulta(q, chave, &ev, &ri);
  std::string protocolo = q.Protocolo, xml;
  TDateTime data = q.DhRecbto;
  if (ev >= 0) {
    const TRetEventoNFe& e = q.procEventoNFe().Items(ev).RetEventoNFe;
    const TRetInfEvento& inf = e.retEvento.Items(ri).RetInfEvento;
    protocolo = inf.nProt;
    data = inf.dhRegEvento;
    xml = e.XML;
  }
  try {
    GravaCancelamentoNFe(c.dm.FDConexao, c.T(), id, protocolo, xml, data, guarda);
  } catch (const std::exception& e) {
    c.Erro(id, Prefixo(id) + e.what() + kMsgContinua);
  }
}

// Settles a row left in "4", which the caller must have claimed. The stored text is loaded and
// SEFAZ is asked before anything else; if the key is unknown and the receipt does not settle it,
// Resolve may send that same text once more.
void TEmissaoNFe::LiquidaPendente(TContexto& c, int64_t id, const std::string& xml,
                                  const std::string& tipoGravado, const std::string& pendencia,
                                  const std::string& recibo) {
  TZUZaNFe& zuza = c.zuza;
  zuza.WebServices().Consulta().Clear();
  zuza.NotasFiscais().Clear();
  if (!zuza.NotasFiscais().LoadFromString(xml, false) || zuza.NotasFiscais().Count() != 1) {
    zuza.NotasFiscais().Clear();
    c.Erro(id, Prefixo(id) + "O XML gravado da NF-e não pôde ser lido.");
    return;
  }
  NotaFiscal& nota = zuza.NotasFiscais()[0];
  // the outcome belongs to the type it was sent with, not to today's choice
  c.tipo = TipoEmissaoGravado(tipoGravado, c.tipo);
  // 'C' marks a cancellation in doubt. A row without a mark is recognised by "<nfeProc", the
  // wrapper of a document with its protocol, because a pending emission stores just the signed
  // text.
  if (pendencia == "C" || (pendencia.empty() && xml.find("<nfeProc") != std::string::npos)) {
    LiquidaCancelamento(c, id, nota);
    return;
  }
  // Set after the cancellation branch on purpose: an invoice waiting for its cancellation was
  // authorised before, and the same column then holds a protocol and not a receipt.
  c.recibo = recibo;
  TResposta r;
  if (!Consulta(c, id, nota, r)) return;
  Resolve(c, id, nota, r, true);
}

// A registered cancellation is stored; an authorised answer means it did not happen, and the row
// goes back to authorised. Any other verdict leaves the row in processing. No branch here sends
// the invoice again.
void TEmissaoNFe::LiquidaCancelamento(TContexto& c, int64_t id, NotaFiscal& nota) {
  TResposta r;
  if (!Consulta(c, id, nota, r)) return;
  const std::string prefixo = Prefixo(id);
  if (r.v == TVeredito::vCancelada) {
    GravaCancelada(c, id, c.Guarda());
    if (!c.importada && c.Cfg("CONFIG_ENVIO_AUTOMATICO_XML_C") == "S")
      c.dm.ChamaExe("Lumeport", std::vector<std::string>{IdTexto(id), "2", "-", "FALSE"});
    return;
  }
  if (r.v == TVeredito::vAutorizada) {
    // SEFAZ did not register the cancellation: the invoice is authorised as it was
    if (!DevolveAutorizada(c.dm.FDConexao, c.T(), id, c.Guarda()))
      c.Erro(id, prefixo + kMsgAlterada);
    c.mensagem = "O cancelamento não foi registrado na Sefaz: a NF-e continua autorizada.";
    c.Erro(id, prefixo + c.mensagem);
    return;
  }
  c.Erro(id, prefixo + (r.v == TVeredito::vDivergente ? r.motivo : c.mensagem) +
                 "\rO cancelamento da NF-e continua em processamento: consulte-a na tela de "
                 "gerenciamento.");
}

// Settles or consults one invoice with the caller's connection and component, which must already
// be set up for the form it was sent in. A row in "4" is claimed and goes through LiquidaPendente.
// Any other row is just consulted, and the one change made is from "1" to cancelled. Problems come
// back in the list and SEFAZ's answer in mensagem.
std::vector<TErroEmissao> TEmissaoNFe::Liquida(Tdm& dm, TZUZaNFe& zuza, int64_t id, bool importada,
                                               std::string& mensagem, const std::string& dono) {
  std::vector<TErroEmissao> erros;
  mensagem.clear();
  const TTabelaNota& t = importada ? kTabelaImpNF : kTabelaNF;
  const std::string prefixo = Prefixo(id);
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(dm.FDConexao,
                   std::string("select ") + t.Situacao + ", " + t.Xml + ", " + t.TipoEmissao +
                       ", " + t.Pendencia + ", " + t.Protocolo + ", " + t.Chave + " from " +
                       t.Tabela + " where " + t.Id + " = ? and " + t.Empresa + " = ?",
                   {TDBValue::Integer(id), TDBValue::Text(idEmpresa_)}, campos, linhas);
  if (linhas.empty()) {
    erros.push_back({id, prefixo + "NF-e não encontrada."});
    return erros;
  }
  const TRow& l = linhas[0];
  const std::string situacao = l[0].AsString();
  const std::string xml = l[1].AsString();
  const tpNFeEmissao tipo = TipoEmissaoGravado(l[2].AsString(), tpNFeEmissao::tpnfeNormal);
  // No dmNFe is passed: the settling path needs nothing from it but the clock, which relogio
  // supplies on the next line.
  TContexto c(dm, nullptr, zuza, tipo, "", erros, false, AoPasso, importada, dono);
  c.relogio = Agora;
  c.numeraImportadas = c.Cfg("CONFIG_NUM_NF_IMPORT") == "S";
  if (situacao == "4") {
    std::string outro;
    if (!c.reserva.ReservaPendente(id, &outro)) {
      erros.push_back(
          {id, prefixo + "A NF-e está em processamento em outro programa: consulte-a depois."});
      return erros;
    }
    // Without a stored text nothing was sent, so SEFAZ is not asked; the message holds once Libera
    // below has given the claim back.
    try {
      if (xml.empty())
        mensagem = "A NF-e não chegou a ser enviada à Sefaz e voltou a não emitida.";
      else
        LiquidaPendente(c, id, xml, l[2].AsString(), l[3].AsString(), l[4].AsString());
    } catch (const std::exception& e) {
      c.Erro(id, prefixo + e.what());
    }
    c.reserva.Libera(id);
    if (mensagem.empty()) mensagem = c.mensagem;
    return erros;
  }
  // settled here: SEFAZ is asked and a cancellation it registered is stored
  zuza.NotasFiscais().Clear();
  zuza.WebServices().Consulta().Clear();
  const std::string chave = l[5].AsString();
  // The stored document is preferred to the bare key, because with a loaded note the component can
  // compare the digest as well; by key there is just the protocol to go by.
  try {
    if (!xml.empty() && zuza.NotasFiscais().LoadFromString(xml, false) &&
        zuza.NotasFiscais().Count() == 1)
      zuza.Consultar();
    else if (!chave.empty())
      zuza.Consultar(chave);
    else {
      erros.push_back({id, prefixo + "Arquivo XML da NFe não encontrado!"});
      return erros;
    }
  } catch (const std::exception& e) {
    erros.push_back({id, prefixo + "Erro ao consultar NF-e. " + e.what()});
    return erros;
  }
  TNFeConsulta& q = zuza.WebServices().Consulta();
  int ev = -1, ri = -1;
  const TVeredito v = VereditoDaConsulta(q, q.NFeChave(), &ev, &ri);
  mensagem = !q.protNFe().xMotivo.empty() ? q.protNFe().xMotivo : q.XMotivo;
  if (v == TVeredito::vCancelada && ev >= 0)
    mensagem = q.procEventoNFe().Items(ev).RetEventoNFe.retEvento.Items(ri).RetInfEvento.xMotivo;
  // A row already at "2" needs no update, and for other statuses the answer is only shown. Nothing
  // was claimed on this path, so the guard expects "1" and no owner.
  if (v == TVeredito::vCancelada && situacao == "1") GravaCancelada(c, id, TGuarda{"1", ""});
  return erros;
}

std::vector<TErroEmissao> TEmissaoNFe::ConsultaNFe(int64_t idNF, std::string& mensagem) {
  return ConsultaNaSessao(idNF, false, mensagem);
}

std::vector<TErroEmissao> TEmissaoNFe::ConsultaImportada(int64_t idImpNF, std::string& mensagem) {
  return ConsultaNaSessao(idImpNF, true, mensagem);
}

// Consults one invoice in a session opened for it. A missing own invoice goes on to Liquida, which
// reports it; an imported one without a stored text stops here.
std::vector<TErroEmissao> TEmissaoNFe::ConsultaNaSessao(int64_t id, bool importada,
                                                        std::string& mensagem) {
  std::vector<TErroEmissao> erros;
  mensagem.clear();
  // Opened in the normal form to get a connection; the form the invoice was sent in is read from
  // its row, and the component is then configured again for it.
  auto s = Abre(TpcnTipoEmissao::teNormal, erros);
  if (!s) return erros;
  const TTabelaNota& t = importada ? kTabelaImpNF : kTabelaNF;
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(s->dm.FDConexao,
                   std::string("select ") + t.TipoEmissao + ", " + t.Xml + " from " + t.Tabela +
                       " where " + t.Id + " = ? and " + t.Empresa + " = ?",
                   {TDBValue::Integer(id), TDBValue::Text(idEmpresa_)}, campos, linhas);
  // an imported invoice is known by its stored file only
  if (importada && (linhas.empty() || linhas[0][1].AsString().empty())) {
    erros.push_back({id, Prefixo(id) + "A NF-e não tem XML gravado para consultar."});
    return erros;
  }
  // the consultation goes to the service of the form the invoice was sent in
  if (!linhas.empty())
    Configura(
        s->dm, s->zuza,
        FormaEmissaoNFe(TipoEmissaoGravado(linhas[0][0].AsString(), tpNFeEmissao::tpnfeNormal)));
  std::vector<TErroEmissao> r = Liquida(s->dm, s->zuza, id, importada, mensagem);
  // RegravaXmlAusentes works on the nf table, so the check for a missing file is made for own
  // invoices and not for imported ones.
  if (!importada) ArquivosQueFaltavam(s->dm.FDConexao, idEmpresa_, id, r);
  return r;
}

namespace {
// How an invoice settled by the completion stands now, in the operator's words ("" while it is
// still in processing).
std::string Desfecho(TDBConnection& conexao, int64_t id, const std::string& mensagem) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> l;
  TSQLQuery::Fetch(conexao, "select nf_emitida, nf_numero from nf where nf_id = ?",
                   {TDBValue::Integer(id)}, campos, l);
  if (l.empty()) return "";
  const std::string s = l[0][0].IsNull() ? "" : l[0][0].AsString();
  const std::string numero = l[0][1].IsNull() ? "" : Trim(l[0][1].AsString());
  const char* palavras = s == "1"   ? "autorizada"
                         : s == "2" ? "cancelada"
                         : s == "5" ? "denegada"
                         : s == "0" ? "voltou a não emitida (pode ser emitida de novo)"
                                    : nullptr;  // still in doubt: reported as a problem
  if (!palavras) return "";
  // Id 7 with number 123, status "1" and no message reads "ID NF: 7  -  NF-e nº 123: autorizada".
  return Prefixo(id) + (numero.empty() ? "NF-e" : "NF-e nº " + numero) + ": " + palavras +
         (mensagem.empty() ? "" : " (" + mensagem + ")");
}
}  // namespace

// Settles the company's rows found in "4", in id order. The list is read once, so a row that
// enters processing later waits for the next call. desfechos, when given, receives the rows that
// left the state of doubt, while problems go to the returned list.
std::vector<TErroEmissao> TEmissaoNFe::CompletaEmProcessamento(
    const std::atomic<bool>* pare, std::vector<std::string>* desfechos) {
  std::vector<TErroEmissao> erros;
  auto s = Abre(TpcnTipoEmissao::teNormal, erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  try {
    TSQLQuery::Fetch(dm.FDConexao,
                     "select nf_id, nf_tipo_emissao from nf where nf_fk_empresa = ? and "
                     "nf_emitida = '4' order by nf_id",
                     {TDBValue::Integer(std::stoll(idEmpresa_))}, campos, linhas);
  } catch (const std::exception& e) {
    erros.push_back({0, e.what()});
    return erros;
  }
  const int total = static_cast<int>(linhas.size());
  for (int i = 0; i < total; ++i) {
    // Either flag stops the work between two invoices, and each pointer may be null.
    if ((pare && pare->load()) || (Pare && Pare->load())) break;
    const TRow& l = linhas[static_cast<size_t>(i)];
    const int64_t id = l[0].AsInteger();
    if (OnProgresso) OnProgresso(i + 1, total, id);
    try {
      // a fresh claim of another run is that run's to settle
      TReservaNFe livre(dm.FDConexao, kTabelaNF);
      if (!livre.ReservaPendente(id)) continue;
      // This claim is just a test of whether another run holds the row. It is released here
      // because Liquida makes a claim of its own.
      livre.Libera(id);
      // the consultation goes to the service of the form the invoice was sent in
      Configura(dm, s->zuza,
                FormaEmissaoNFe(TipoEmissaoGravado(l[1].AsString(), tpNFeEmissao::tpnfeNormal)));
      std::string mensagem;
      for (auto& e : Liquida(dm, s->zuza, id, false, mensagem)) erros.push_back(std::move(e));
      if (desfechos) {
        // The writers commit in their own transactions. One still open is closed here, so Desfecho
        // reads the row afresh and reports what is stored.
        if (dm.FDConexao.InTransaction()) dm.FDConexao.Rollback();
        const std::string d = Desfecho(dm.FDConexao, id, mensagem);
        if (!d.empty()) desfechos->push_back(d);
      }
    } catch (const std::exception& e) {
      erros.push_back({id, Prefixo(id) + e.what()});
    }
    if (dm.FDConexao.InTransaction()) {
      try {
        dm.FDConexao.Rollback();
      } catch (const std::exception&) {
      }
    }
  }
  return erros;
}

// Finds authorised invoices whose XML file is gone from the issuer's folder and writes it again
// from the database; idNF 0 covers the whole company. The first query brings ids and keys, and a
// document's text is fetched only when its file is missing. The returned rows hold both rewritten
// files and failures.
std::vector<TErroEmissao> RegravaXmlAusentes(TDBConnection& conexao, const std::string& idEmpresa,
                                             int64_t idNF) {
  std::vector<TErroEmissao> erros;
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  std::vector<TDBValue> valores = {TDBValue::Integer(std::stoll(idEmpresa))};
  if (idNF) valores.push_back(TDBValue::Integer(idNF));
  TSQLQuery::Fetch(conexao,
                   std::string("select nf_id, nf_chave_nfe from nf where nf_fk_empresa = ? and "
                               "nf_emitida = '1' and nf_protocolo_autorizacao is not null and "
                               "nf_xml_autorizado is not null") +
                       (idNF ? " and nf_id = ?" : ""),
                   valores, campos, linhas);
  for (const TRow& l : linhas) {
    const int64_t id = l[0].AsInteger();
    const std::string chave = Trim(l[1].AsString());
    // The key becomes part of a path, so one of another length or not valid as a file name is
    // passed over. substr(6, 14) below takes the issuer's registration:
    // 35261211222333000181550010000001231123456780 gives 11222333000181.
    if (chave.size() != 44 || !NomeArquivoValido(chave)) continue;
    // the document folder of the issuer the key names, as the emission writes it
    const fs::path pasta =
        fs::path(TacUtils::PathEXE()) / "NFe" / SomenteNumeros(chave.substr(6, 14));
    const fs::path arquivo = CaminhoNaPasta(pasta.string(), chave + "-NF-e.xml");
    if (fs::exists(arquivo)) {
      // The final file is there, so a work file left by an interrupted run has no further use.
      RemoveTemporario(pasta, chave);
      continue;
    }
    try {
      std::vector<TRow> xml;
      TSQLQuery::Fetch(conexao, "select nf_xml_autorizado from nf where nf_id = ?",
                       {TDBValue::Integer(id)}, campos, xml);
      // The row may have gone since the first query.
      if (xml.empty()) continue;
      fs::create_directories(pasta);
      GravaArquivo(arquivo.string(), xml[0][0].AsString());
      RemoveTemporario(pasta, chave);
      erros.push_back({id, Prefixo(id) + "O XML da NF-e, que faltava, foi gravado novamente em \"" +
                               arquivo.string() + "\"."});
    } catch (const std::exception& e) {
      erros.push_back(
          {id, Prefixo(id) + "Não foi possível gravar o XML da NF-e. " + std::string(e.what())});
    }
  }
  return erros;
}

// Failures are told from rewritten files by the words "Não foi possível" in the reason, so
// rewording those messages in RegravaXmlAusentes would hide them here. Exceptions become a row in
// erros, and this check does not stop the run that called it.
void ArquivosQueFaltavam(TDBConnection& conexao, const std::string& idEmpresa, int64_t idNF,
                         std::vector<TErroEmissao>& erros) {
  try {
    for (auto& e : RegravaXmlAusentes(conexao, idEmpresa, idNF))
      // a file written again is no fault of the run; one that still cannot be written is told
      if (e.Motivo.find("Não foi possível") != std::string::npos) erros.push_back(std::move(e));
  } catch (const std::exception& e) {
    erros.push_back({idNF, std::string("Não foi possível verificar os XML gravados. ") + e.what()});
  }
}

// The same road as EmiteNFe, except that the document is loaded from the imported file and
// completed instead of built. The order is claim, file, number, stamp, completion, Transmite.
// Needs dmNFe, which Roda supplies, for the technical contact.
void TEmissaoNFe::EmiteImportada(TContexto& c, int64_t idImpNF) {
  const std::string ids = IdTexto(idImpNF);
  const std::string prefixo = Prefixo(idImpNF);
  TZUZaNFe& zuza = c.zuza;
  TWebServices& ws = zuza.WebServices();
  ws.Enviar().Clear();
  ws.Retorno().Clear();
  ws.Consulta().Clear();
  zuza.NotasFiscais().Clear();

  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(
      c.dm.FDConexao,
      "select impnf_situacao, impnf_fk_empresa, impnf_arq_importado, impnf_data_saida, "
      "impnf_finalidade_nfe, impnf_xml_autorizado, impnf_tipo_emissao, impnf_pendencia, "
      "impnf_protocolo_autorizacao, impnf_chave_nfe from import_nf where impnf_id = ?",
      {TDBValue::Integer(idImpNF)}, campos, linhas);
  if (linhas.empty()) {
    c.Erro(idImpNF, prefixo + "NF-e não encontrada.");
    return;
  }
  const TRow& linha = linhas[0];
  if (linha[1].AsString() != c.dm.idEmpresa) {
    c.Erro(idImpNF, prefixo + "A NF-e não é da empresa ativa.");
    return;
  }
  const std::string situacao = linha[0].AsString();
  if (situacao == "4") {
    if (!c.reserva.ReservaPendente(idImpNF)) {
      c.Erro(idImpNF,
             prefixo + "A NF-e está em processamento em outro programa e não foi transmitida.");
      return;
    }
    if (!linha[5].AsString().empty()) {
      // an earlier transmission may have sent it: SEFAZ decides first
      LiquidaPendente(c, idImpNF, linha[5].AsString(), linha[6].AsString(), linha[7].AsString(),
                      linha[8].AsString());
      return;
    }
    // taken by a run that sent nothing: it goes now
  } else if (situacao != "0") {
    // issued, cancelled or denied: the management screen consults it
    c.Erro(idImpNF, prefixo +
                        "A NF-e já foi transmitida para a Sefaz e não pode ser transmitida "
                        "novamente.");
    return;
  } else if (!c.reserva.ReservaEnvio(idImpNF)) {
    c.Erro(idImpNF,
           prefixo + "A NF-e está sendo transmitida por outro programa e não foi transmitida.");
    return;
  }
  // the file first: one that cannot be read leaves the invoice as it is, number included
  const std::string arquivo = linha[2].AsString();
  try {
    if (arquivo.empty() || !zuza.NotasFiscais().LoadFromString(arquivo, false) ||
        zuza.NotasFiscais().Count() != 1)
      throw std::runtime_error("Erro. Não foi possível carregar o arquivo.");
  } catch (const std::exception& e) {
    // Clears what a failed load may have left in the component. The row is not written here: its
    // number and stamps are untouched, and Roda gives the claim back.
    zuza.NotasFiscais().Clear();
    c.Erro(idImpNF, prefixo + e.what());
    return;
  }
  NotaFiscal& nota = zuza.NotasFiscais()[0];
  TNFe& nfe = nota.NFe();

  std::string numero, serie;
  // With CONFIG_NUM_NF_IMPORT at "S" the system numbers the invoice; otherwise the file's number
  // stands, unless the file has none.
  if (c.numeraImportadas) {
    const TNumeroNFe n = NumeraImpNF(c.dm.FDConexao, idImpNF);  // raises: reported, stops
    numero = n.Numero;
    serie = n.Serie;
  }
  const TDateTime agora = c.Agora();
  {
    int a, m, d;
    agora.DecodeDate(a, m, d);
    std::vector<TDBValue> v = {
        TDBValue::DateTime(agora),
        TDBValue::Date(TDateTime::EncodeDate(a, m, d)),
        TDBValue::Text(c.Cfg("CONFIG_AMBIENTE") == "H" ? "H" : "P"),
        TDBValue::Text(TPNFETOSTR(c.tipo)),
        c.justificativa.empty() ? TDBValue() : TDBValue::Text(c.justificativa),
        TDBValue::Integer(idImpNF)};
    // Without the coalesce of EmiteNFe: a new attempt replaces the time, because the document's
    // own dates are set to the same agora below.
    c.Altera(
        "update import_nf set impnf_data_hora_emissao = ?, impnf_data_emissao = ?, "
        "impnf_ambiente = ?, impnf_tipo_emissao = ?, impnf_just_contingencia = ? where "
        "impnf_id = ?",
        std::move(v));
  }

  try {
    TIde& ide = nfe.Ide;
    ide.tpEmis = FormaEmissaoNFe(c.tipo);
    ide.tpAmb = c.Cfg("CONFIG_AMBIENTE") == "H" ? TpcnTipoAmbiente::taHomologacao
                                                : TpcnTipoAmbiente::taProducao;
    ide.dEmi = agora;
    ide.dSaiEnt = agora;
    ide.hSaiEnt = agora;
    // a fixed day, whatever the operator's date format: only a later exit date is written
    if (!linha[3].IsNull()) {
      const TDateTime saida = linha[3].AsDateTime();
      // An exit date not after 1 January 2023 counts as not given, and the emission time set above
      // stays.
      if (saida > TDateTime::EncodeDate(2023, 1, 1)) ide.dSaiEnt = saida;
    }
    ide.verProc = "3.18 - TessalyNFe";
    bool ok = true;
    const TpcnFinalidadeNFe fin = TextoParaFinalidadeNFe(ok, linha[4].AsString());
    // A purpose code that cannot be read leaves the one the file brought.
    if (ok) ide.finNFe = fin;
    // The number is set when the system numbers imported invoices, or when the file lacks a number
    // or an Id. Otherwise the file's number, series and key stay as they came.
    if (c.numeraImportadas || ide.nNF <= 0 || nfe.infNFe.ID.empty()) {
      if (!c.numeraImportadas) {
        // the file has no number of its own: the row's (the import stored none)
        std::vector<TRow> n;
        TSQLQuery::Fetch(c.dm.FDConexao,
                         "select impnf_numero, impnf_serie from import_nf where impnf_id = ?",
                         {TDBValue::Integer(idImpNF)}, campos, n);
        numero = n.empty() ? "" : Trim(n[0][0].AsString());
        serie = n.empty() ? "" : Trim(n[0][1].AsString());
      }
      // Checked before std::stoi, which would read "12a" as 12 without complaint; an empty number
      // is refused here too.
      if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("NF-e sem número: informe a numeração da NF-e.");
      ide.serie = serie.empty() ? 0 : std::stoi(serie);
      ide.nNF = std::stoi(numero);
      // a key once given stays with its number: its numeric code is taken again
      const std::string chaveGravada = Trim(linha[9].AsString());
      // Compared with ide.nNF, so this has to follow the assignment above. If the number has
      // changed, the old code is not reused.
      if (chaveGravada.size() == 44 && std::stoi(chaveGravada.substr(25, 9)) == ide.nNF) {
        const int codigo = std::stoi(chaveGravada.substr(35, 8));
        ide.cNF = codigo == 0 ? -2 : codigo;
      } else {
        ide.cNF = CodigoNumerico ? CodigoNumerico(ide.nNF) : 0;  // 0: a new code is drawn
      }
      // The Id from the file carries the key of the file's own numbering, so it must not stay
      // beside the number just set.
      nfe.infNFe.ID.clear();
    }

    // what SEFAZ demands and the exporting system may have left out
    if (nfe.Det.Count() > 0) {
      TISSQN& iss = nfe.Det[0].Imposto.ISSQN;
      iss.indISS = TpcnindISS::iiExigivel;
      iss.indIncentivo = TpcnindIncentivo::iiNao;
    }
    if (nfe.Total.ISSQNtot.vServ > TDecimal()) {
      nfe.Total.ICMSTot.vPIS = TDecimal();
      nfe.Total.ICMSTot.vCOFINS = TDecimal();
      nfe.Total.ICMSTot.vProd = TDecimal();
    }
    std::vector<TRow> refs;
    TSQLQuery::Fetch(c.dm.FDConexao,
                     "select impnfref_chave_acesso from import_nf_ref where impnfref_fk_importnf "
                     "= ? order by impnfref_id",
                     {TDBValue::Integer(idImpNF)}, campos, refs);
    for (const TRow& r : refs) {
      const std::string chave = Trim(r[0].AsString());
      // New() is called only for a key with text, as a blank row would otherwise add an empty
      // reference to the document.
      if (!chave.empty()) ide.NFref.New().refNFe = chave;
    }
    // Contingency needs its reason and start time in the document; the time of this attempt is
    // used as the start.
    if (c.tipo != tpNFeEmissao::tpnfeNormal) {
      ide.xJust = c.justificativa;
      ide.dhCont = agora;
    }
    for (auto& det : nfe.Det) {
      // The layout wants the literal "SEM GTIN" for a product without a barcode, so an empty field
      // is replaced.
      if (Trim(det.Prod.cEAN).empty()) det.Prod.cEAN = "SEM GTIN";
      if (Trim(det.Prod.cEANTrib).empty()) det.Prod.cEANTrib = "SEM GTIN";
    }
    // A file without any payment gets one entry of the "no payment" kind with value zero, so the
    // group is not empty.
    if (nfe.pag.Count() == 0) {
      TpagCollectionItem& p = nfe.pag.New();
      p.tPag = TpcnFormaPagamento::fpSemPagamento;
      p.vPag = TDecimal();
      p.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
    }
    nfe.infRespTec.CNPJ = c.dmNFe->RespTec.CNPJ;
    nfe.infRespTec.xContato = c.dmNFe->RespTec.xContato;
    nfe.infRespTec.email = c.dmNFe->RespTec.email;
    nfe.infRespTec.fone = c.dmNFe->RespTec.fone;
    nota.GerarXML();
  } catch (const std::exception& e) {
    c.Erro(idImpNF, prefixo + e.what());
    // Nothing has been sent at this point, so the row goes back to "0" and can be transmitted
    // again once the cause is gone.
    c.NaoEmitida(idImpNF);
    return;
  }
  // the local rules are the emission screen's check: the imported road goes without it
  Transmite(c, idImpNF, nota, false);
}
