#include "app/nfe/TEmissaoNFe.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfe/uconfigurandozuza.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/unumeracaonfe.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace fs = std::filesystem;

const char* const MsgLoteEmProcessamento =
    "Lote em Processamento. Aguarde alguns minutos e consulte a NF-e.";
const char* const MsgConsumoIndevido =
    "Consumo Indevido. Aguarde alguns minutos e consulte a NF-e.";

std::string TPNFETOSTR(tpNFeEmissao t) { return std::to_string(static_cast<int>(t) + 1); }

TpcnTipoEmissao FormaEmissaoNFe(tpNFeEmissao t) {
  switch (t) {
    case tpNFeEmissao::tpnfeFSDA:
      return TpcnTipoEmissao::teFSDA;
    case tpNFeEmissao::tpnfeSVCAN:
      return TpcnTipoEmissao::teSVCAN;
    case tpNFeEmissao::tpnfeSVCSP:
      return TpcnTipoEmissao::teSVCRS;
    default:
      return TpcnTipoEmissao::teNormal;
  }
}

void GravaAutorizacaoNFe(Tdm& dm, int64_t idNF, const std::string& pChave,
                         const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                         const std::string& pNumeroProtocolo, const std::string& pXML,
                         tpNFeEmissao pTipoEmissao) {
  TDBConnection& c = dm.FDConexao;
  try {
    c.StartTransaction();
    if (pSituacao == "0") {
      // the number, series and key stay: the corrected invoice goes again under them
      TSQLQuery::Exec(c,
                      "update nf set nf_emitida = '0', nf_protocolo_autorizacao = null, "
                      "nf_data_hora_recibo = null where nf_id = ?",
                      {TDBValue::Integer(idNF)});
    } else {
      TSQLQuery::Exec(
          c,
          "update nf set nf_chave_nfe = ?, nf_emitida = ?, nf_data_hora_recibo = ?, "
          "nf_protocolo_autorizacao = ?, nf_tipo_emissao = ?, nf_xml_autorizado = ? "
          "where nf_id = ?",
          {TDBValue::Text(pChave), TDBValue::Text(pSituacao), TDBValue::DateTime(pDataHrRecibo),
           TDBValue::Text(pNumeroProtocolo), TDBValue::Text(TPNFETOSTR(pTipoEmissao)),
           TDBValue::Text(pXML), TDBValue::Integer(idNF)});
    }
    c.Commit();
  } catch (const std::exception& e) {
    if (c.InTransaction()) {
      try {
        c.Rollback();
      } catch (const std::exception&) {
      }
    }
    throw EDatabaseError(std::string("Erro ao gravar a situação da NF-e. ") + e.what());
  }
}

void GravaAutorizacaoImpNF(Tdm& dm, int64_t idImpNF, const std::string& pChave,
                           const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                           const std::string& pNumeroProtocolo, const std::string& pXML,
                           tpNFeEmissao pTipoEmissao, bool limpaNumeracao) {
  // one statement: the row changes whole or not at all
  try {
    if (pSituacao == "0")
      TSQLQuery::Exec(
          dm.FDConexao,
          std::string("update import_nf set impnf_situacao = '0', impnf_data_hora_emissao = null, "
                      "impnf_data_emissao = null, impnf_protocolo_autorizacao = null, "
                      "impnf_protocolo_cancelamento = null, impnf_data_hora_cancelamento = null, "
                      "impnf_just_cancelamento = null, impnf_just_contingencia = null, "
                      "impnf_xml_autorizado = null") +
              (limpaNumeracao ? ", impnf_numero = null, impnf_serie = null, impnf_chave_nfe = null"
                              : "") +
              " where impnf_id = ?",
          {TDBValue::Integer(idImpNF)});
    else
      TSQLQuery::Exec(
          dm.FDConexao,
          "update import_nf set impnf_chave_nfe = ?, impnf_situacao = ?, "
          "impnf_data_hora_emissao = ?, impnf_protocolo_autorizacao = ?, "
          "impnf_tipo_emissao = ?, impnf_xml_autorizado = ? where impnf_id = ?",
          {TDBValue::Text(pChave), TDBValue::Text(pSituacao), TDBValue::DateTime(pDataHrRecibo),
           TDBValue::Text(pNumeroProtocolo), TDBValue::Text(TPNFETOSTR(pTipoEmissao)),
           TDBValue::Text(pXML), TDBValue::Integer(idImpNF)});
  } catch (const std::exception& e) {
    throw EDatabaseError(std::string("Erro ao gravar a situação da NF-e. ") + e.what());
  }
}

namespace {

std::string IdTexto(int64_t id) { return std::to_string(id); }

// The access key: the document's Id without "NFe".
std::string ChaveDoId(const NotaFiscal& nota) { return nota.NumID(); }

bool Entre(int v, int a, int b) { return v >= a && v <= b; }
bool Rejeicao(int c) {
  return Entre(c, 201, 299) || Entre(c, 304, 399) || Entre(c, 404, 599) || Entre(c, 601, 655) ||
         Entre(c, 657, 799);
}

void GravaArquivo(const std::string& caminho, const std::string& texto) {
  const std::string tmp = caminho + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("não foi possível criar o arquivo \"" + caminho + "\"");
    f << texto;
    f.close();
    if (!f) throw std::runtime_error("não foi possível gravar o arquivo \"" + caminho + "\"");
  }
  std::error_code ec;
  fs::rename(tmp, caminho, ec);
  if (ec) {
    fs::remove(tmp, ec);
    throw std::runtime_error("não foi possível gravar o arquivo \"" + caminho + "\"");
  }
}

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

}  // namespace

struct TEmissaoNFe::TContexto {
  Tdm& dm;
  TdmNFe& dmNFe;
  TZUZaNFe& zuza;
  tpNFeEmissao tipo;
  std::string justificativa;
  std::vector<TErroEmissao>& erros;
  bool reenvioFSDA = false;  // the invoice already circulates on security paper
  bool importada = false;    // an IMPORT_NF row, with the imported-invoice statuses
  bool numeraImportadas = false;
  void Erro(int64_t id, const std::string& m) { erros.push_back({id, m}); }
  void Grava(int64_t id, const std::string& chave, const std::string& situacao,
             const TDateTime& quando, const std::string& protocolo, const std::string& xml) {
    if (importada)
      GravaAutorizacaoImpNF(dm, id, chave, situacao, quando, protocolo, xml, tipo,
                            numeraImportadas);
    else
      GravaAutorizacaoNFe(dm, id, chave, situacao, quando, protocolo, xml, tipo);
  }
  const char* Denegada() const { return importada ? "6" : "5"; }
  // Back to not issued, or in processing; an FS-DA invoice stays issued whatever SEFAZ says.
  void NaoEmitida(int64_t id) {
    if (!reenvioFSDA) Grava(id, "", "0", TDateTime(), "", "");
  }
  void EmProcessamento(int64_t id, const std::string& chave, const TDateTime& quando,
                       const std::string& recibo, const std::string& xml) {
    if (!reenvioFSDA) Grava(id, chave, "4", quando, recibo, xml);
  }
  std::string Cfg(const char* campo) const {
    return dm.cdsConfig.IsEmpty() ? std::string() : dm.cdsConfig.FieldByName(campo).AsString();
  }
};

TEmissaoNFe::TEmissaoNFe(std::string caminhoBase, std::string idEmpresa)
    : caminhoBase_(std::move(caminhoBase)), idEmpresa_(std::move(idEmpresa)) {}

std::vector<TErroEmissao> TEmissaoNFe::Executa(const std::vector<int64_t>& idsNF, tpNFeEmissao tipo,
                                               const std::string& justificativa) {
  return Roda(idsNF, tipo, justificativa, false);
}

std::vector<TErroEmissao> TEmissaoNFe::TransmiteImportadas(const std::vector<int64_t>& idsImpNF,
                                                           tpNFeEmissao tipo,
                                                           const std::string& justificativa) {
  return Roda(idsImpNF, tipo, justificativa, true);
}

std::vector<TErroEmissao> TEmissaoNFe::Roda(const std::vector<int64_t>& idsNF, tpNFeEmissao tipo,
                                            const std::string& justificativa, bool importadas) {
  std::vector<TErroEmissao> erros;
  Tdm dm("TessalyNFe");
  TdmNFe dmNFe(dm);
  dmNFe.Agora = Agora;
  TZUZaNFe zuza;
  TelaZuza(TTelaZuza::tzEmissao, zuza);
  try {
    TacUtils::conecta(dm.FDConexao, caminhoBase_);
    dm.idEmpresa = idEmpresa_;
    dm.caminhoBaseDados = caminhoBase_;
    ConfigurandoZuza(dm, FormaEmissaoNFe(tipo), zuza);
    if (AposConfigurar) AposConfigurar(zuza);
  } catch (const std::exception& e) {
    // never go on with a component that is not set up
    erros.push_back({0, e.what()});
    return erros;
  }
  TContexto c{dm, dmNFe, zuza, tipo, tipo == tpNFeEmissao::tpnfeNormal ? "" : justificativa, erros};
  c.importada = importadas;
  c.numeraImportadas = c.Cfg("CONFIG_NUM_NF_IMPORT") == "S";
  const int total = static_cast<int>(idsNF.size());
  for (int i = 0; i < total; ++i) {
    const int64_t id = idsNF[static_cast<size_t>(i)];
    if (OnProgresso) OnProgresso(i + 1, total, id);
    try {
      if (importadas)
        EmiteImportada(c, id);
      else
        EmiteNFe(c, id);
    } catch (const std::exception& e) {
      c.Erro(id, "ID NF: " + IdTexto(id) + "  -  " + e.what());
    } catch (...) {
      c.Erro(id, "ID NF: " + IdTexto(id) + "  -  Erro inesperado na emissão.");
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

std::vector<TErroEmissao> TEmissaoNFe::ReenviaFSDA(int64_t idNF) { return Reenvia(idNF, false); }

std::vector<TErroEmissao> TEmissaoNFe::ReenviaFSDAImportada(int64_t idImpNF) {
  return Reenvia(idImpNF, true);
}

std::vector<TErroEmissao> TEmissaoNFe::Reenvia(int64_t idNF, bool importada) {
  std::vector<TErroEmissao> erros;
  Tdm dm("TessalyNFe");
  TdmNFe dmNFe(dm);
  TZUZaNFe zuza;
  TelaZuza(TTelaZuza::tzEmissao, zuza);
  try {
    TacUtils::conecta(dm.FDConexao, caminhoBase_);
    dm.idEmpresa = idEmpresa_;
    dm.caminhoBaseDados = caminhoBase_;
    ConfigurandoZuza(dm, TpcnTipoEmissao::teNormal, zuza);
    if (AposConfigurar) AposConfigurar(zuza);
  } catch (const std::exception& e) {
    erros.push_back({0, e.what()});
    return erros;
  }
  TContexto c{dm, dmNFe, zuza, tpNFeEmissao::tpnfeFSDA, "", erros};
  c.reenvioFSDA = true;
  c.importada = importada;
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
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
    nota.Assinar();
    nota.Validar();
    try {
      zuza.WebServices().StatusServico().Executar();
    } catch (const std::exception&) {
      // the send itself tells what is wrong
    }
    EnviaEClassifica(c, idNF, nota, true);
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + e.what());
  }
  return erros;
}

void TEmissaoNFe::EmiteNFe(TContexto& c, int64_t idNF) {
  const std::string ids = IdTexto(idNF);
  const std::string prefixo = "ID NF: " + ids + "  -  ";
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
                   "nf_fk_empresa from nf where nf_id = ?",
                   {TDBValue::Integer(idNF)}, campos, linhas);
  if (linhas.empty()) {
    c.Erro(idNF, prefixo + "NF-e não encontrada.");
    return;
  }
  const std::string situacao = linhas[0][0].AsString();
  const std::string chaveGravada = linhas[0][1].AsString();
  const std::string xmlGravado = linhas[0][2].AsString();
  if (linhas[0][4].AsString() != c.dm.idEmpresa) {
    c.Erro(idNF, prefixo + "A NF-e não é da empresa ativa.");
    return;
  }
  if (situacao == "1" || situacao == "2" || situacao == "5") {
    c.Erro(idNF, prefixo + "A NF-e já foi processada pela Sefaz e não pode ser emitida novamente.");
    return;
  }
  if (situacao == "4" && !xmlGravado.empty()) {
    // an earlier run may have sent it: SEFAZ decides before anything is sent again
    zuza.NotasFiscais().LoadFromString(xmlGravado);
    if (zuza.NotasFiscais().Count() == 1) {
      NotaFiscal& nota = zuza.NotasFiscais()[0];
      try {
        zuza.Consultar();
      } catch (const std::exception& e) {
        c.Erro(idNF, prefixo + ws.Consulta().XMotivo +
                         "\rNão foi possível consultar a NF-e. Tente consultar novamente.\r" +
                         e.what());
        return;
      }
      const int cStat = ws.Consulta().cStat;
      if (cStat != 217) {
        const int cProt = ws.Consulta().protNFe().cStat;
        // the outcome belongs to the type it was sent with, not to today's choice
        TContexto enviada = c;
        const std::string tipoGravado = linhas[0][3].AsString();
        if (tipoGravado.size() == 1 && tipoGravado[0] >= '1' && tipoGravado[0] <= '4')
          enviada.tipo = static_cast<tpNFeEmissao>(tipoGravado[0] - '1');
        Desfecho(enviada, idNF, nota, cProt != 0 ? cProt : cStat,
                 ws.Consulta().XMotivo + "\r" + ws.Consulta().protNFe().xMotivo);
        return;
      }
      // not found at SEFAZ: it goes again under the same number and key
      ws.Consulta().Clear();
      zuza.NotasFiscais().Clear();
    }
  }

  NumeraNFe(c.dm.FDConexao, idNF);  // raises ENumeracaoNFe: reported, the invoice stops
  const TDateTime agora = Agora();
  {
    int a, m, d;
    agora.DecodeDate(a, m, d);
    TSQLQuery::Exec(
        c.dm.FDConexao,
        "update nf set nf_data_hora_emissao = coalesce(nf_data_hora_emissao, ?), "
        "nf_data_emissao = coalesce(nf_data_emissao, ?), nf_ambiente = ?, nf_tipo_emissao = ?, "
        "nf_justificativa_contingencia = ? where nf_id = ?",
        {TDBValue::DateTime(agora), TDBValue::Date(TDateTime::EncodeDate(a, m, d)),
         TDBValue::Text(c.Cfg("CONFIG_AMBIENTE")), TDBValue::Text(TPNFETOSTR(c.tipo)),
         c.justificativa.empty() ? TDBValue() : TDBValue::Text(c.justificativa),
         TDBValue::Integer(idNF)});
  }

  c.dmNFe.CarregaNF(ids);
  if (c.dmNFe.cdsNF.IsEmpty()) {
    // the invoice's query needs its recipient
    c.Erro(idNF, prefixo + "NF-e sem destinatário cadastrado.");
    GravaAutorizacaoNFe(c.dm, idNF, "", "0", TDateTime(), "", "", c.tipo);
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
    c.dmNFe.GerandoCabecalhoNFe(FormaEmissaoNFe(c.tipo), nfe, c.justificativa);
    // a key once given stays: its numeric code is taken again
    const std::string numero = c.dmNFe.cdsNF.FieldByName("NF_NUMERO").AsString();
    if (chaveGravada.size() == 44 && std::stoi(chaveGravada.substr(25, 9)) == std::stoi(numero)) {
      const int codigo = std::stoi(chaveGravada.substr(35, 8));
      nfe.Ide.cNF = codigo == 0 ? -2 : codigo;
    } else if (CodigoNumerico) {
      nfe.Ide.cNF = CodigoNumerico(nfe.Ide.nNF);
    }
    nota.GerarXML();
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + e.what());
    GravaAutorizacaoNFe(c.dm, idNF, "", "0", TDateTime(), "", "", c.tipo);
    return;
  }
  const std::string chave = ChaveDoId(nota);
  try {
    nota.GravarXML("TEMP-" + chave + "-NF-e.xml");
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + "Não foi possível gravar o XML da NF-e. " + e.what());
  }
  if (!nota.ValidarRegrasdeNegocios()) {
    c.Erro(idNF, prefixo + nota.ErroRegrasdeNegocios());
    GravaAutorizacaoNFe(c.dm, idNF, "", "0", TDateTime(), "", "", c.tipo);
    return;
  }
  if (c.tipo == tpNFeEmissao::tpnfeFSDA) {
    // printed on security paper now, sent to SEFAZ later
    std::string xml;
    nota.GravarStream(xml);
    GravaAutorizacaoNFe(c.dm, idNF, chave, "1", Agora(), "", xml, c.tipo);
    return;
  }
  try {
    nota.Assinar();
    nota.Validar();
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + e.what());
    GravaAutorizacaoNFe(c.dm, idNF, "", "0", TDateTime(), "", "", c.tipo);
    return;
  }
  // stored as in processing with the text that leaves, before it leaves
  GravaAutorizacaoNFe(c.dm, idNF, chave, "4", Agora(), "", nota.XMLAssinado(), c.tipo);
  EnviaEClassifica(c, idNF, nota, true);
}

bool TEmissaoNFe::EnviaEClassifica(TContexto& c, int64_t idNF, NotaFiscal& nota,
                                   bool podeReenviar) {
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
  TZUZaNFe& zuza = c.zuza;
  TWebServices& ws = zuza.WebServices();
  const std::string chave = ChaveDoId(nota);
  const bool sincrono = ufEmpresa == "BA";
  std::string falha;
  try {
    zuza.Enviar(1, false, sincrono, false);
  } catch (const std::exception& e) {
    falha = e.what();
    if (falha.empty()) falha = "Falha no envio.";
  }
  TNFeRecepcao& env = ws.Enviar();
  TNFeRetRecepcao& ret = ws.Retorno();
  // this note's own protocol, from the synchronous reply or from the receipt
  const TResultadoNota* res = nullptr;
  for (const auto* lista : {&ret.Resultados(), &env.Resultados()})
    for (const auto& r : *lista)
      if (r.Chave == chave && r.cStat != 0 && !res) res = &r;
  if (res) {
    Desfecho(c, idNF, nota, res->cStat, res->xMotivo);
    return true;
  }
  if (!falha.empty() && env.FalhaEnvio() != TFalhaEnvio::ffNenhuma) {
    if (env.FalhaEnvio() == TFalhaEnvio::ffPodeTerSaido) {
      // the reply was lost: SEFAZ may hold the invoice, which stays in processing
      ConsultaEmDuvida(c, idNF, nota, podeReenviar);
    } else {
      c.Erro(idNF, "ID NF: " + IdTexto(idNF) + "\r" + falha);
      c.NaoEmitida(idNF);
    }
    return false;
  }
  const int lote = env.cStat;
  if (!falha.empty() && lote == 0) {
    // raised before the batch service ran: nothing left
    c.Erro(idNF, "ID NF: " + IdTexto(idNF) + "\r" + falha);
    c.NaoEmitida(idNF);
    return false;
  }
  if (lote == 656) {
    c.EmProcessamento(idNF, chave, Agora(), "", nota.XMLAssinado());
    c.Erro(idNF, MsgConsumoIndevido);
    return false;
  }
  if (Rejeicao(lote)) {
    c.Erro(idNF, prefixo + env.xMotivo);
    c.NaoEmitida(idNF);
    return false;
  }
  if (lote == 103 || lote == 104 || lote == 105) {
    // the batch is at SEFAZ; the receipt did not settle the invoice
    c.EmProcessamento(idNF, chave, Agora(), env.Recibo(), nota.XMLAssinado());
    if (Rejeicao(ret.cStat)) {
      c.Erro(idNF, prefixo + ret.xMotivo + "\r" + ret.xMsg + "\r" + falha);
      c.NaoEmitida(idNF);
      return false;
    }
    ws.Consulta().Clear();
    try {
      zuza.Consultar();
    } catch (const std::exception& e) {
      c.Erro(idNF, prefixo + ws.Consulta().XMotivo +
                       "\rNão foi possível consultar a NF-e. Tente consultar novamente.\r" +
                       e.what());
      return false;
    }
    const int cStat = ws.Consulta().cStat;
    const int cProt = ws.Consulta().protNFe().cStat;
    const std::string motivo = ws.Consulta().XMotivo + "\r" + ws.Consulta().protNFe().xMotivo;
    if (cStat == 105 || cProt == 105) {
      c.Erro(idNF, MsgLoteEmProcessamento);
      return false;
    }
    Desfecho(c, idNF, nota, cProt != 0 ? cProt : cStat, motivo);
    return true;
  }
  c.Erro(idNF, prefixo + (falha.empty() ? env.xMotivo : falha));
  return false;
}

void TEmissaoNFe::ConsultaEmDuvida(TContexto& c, int64_t idNF, NotaFiscal& nota,
                                   bool podeReenviar) {
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
  TWebServices& ws = c.zuza.WebServices();
  ws.Consulta().Clear();
  try {
    c.zuza.Consultar();
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + ws.Consulta().XMotivo +
                     "\rNão foi possível consultar a NF-e. Tente consultar novamente.\r" +
                     e.what());
    return;
  }
  const int cStat = ws.Consulta().cStat;
  if (cStat == 217) {
    if (podeReenviar) {
      ws.Enviar().Clear();
      ws.Retorno().Clear();
      EnviaEClassifica(c, idNF, nota, false);
    } else {
      c.Erro(idNF, prefixo +
                       "A Sefaz não respondeu ao envio e não encontrou a NF-e. "
                       "Consulte a NF-e antes de enviá-la novamente.");
    }
    return;
  }
  const int cProt = ws.Consulta().protNFe().cStat;
  Desfecho(c, idNF, nota, cProt != 0 ? cProt : cStat,
           ws.Consulta().XMotivo + "\r" + ws.Consulta().protNFe().xMotivo);
}

void TEmissaoNFe::Desfecho(TContexto& c, int64_t idNF, NotaFiscal& nota, int cStat,
                           const std::string& xMotivo) {
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
  const std::string chave = ChaveDoId(nota);
  const TProcNFe& prot = nota.NFe().procNFe;
  std::string xml;
  nota.GravarStream(xml);
  auto grava = [&](const std::string& situacao) {
    try {
      c.Grava(idNF, chave, situacao, prot.dhRecbto, prot.nProt, xml);
      return true;
    } catch (const std::exception& e) {
      c.Erro(idNF, prefixo + e.what() +
                       "\rA NF-e continua em processamento: consulte-a na tela de "
                       "gerenciamento.");
      return false;
    }
  };
  if (cStat == 100 || cStat == 150) {
    if (grava("1")) Saidas(c, idNF, nota, true);
  } else if (cStat == 110 || (cStat >= 301 && cStat <= 303)) {
    if (grava(c.Denegada())) Saidas(c, idNF, nota, false);
  } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
    grava("2");
  } else if (cStat == 103 || cStat == 104 || cStat == 105) {
    c.Erro(idNF, MsgLoteEmProcessamento);
  } else if (cStat == 656) {
    c.Erro(idNF, MsgConsumoIndevido);
  } else if (Rejeicao(cStat)) {
    c.Erro(idNF, prefixo + xMotivo);
    c.NaoEmitida(idNF);
  } else {
    c.Erro(idNF, prefixo + "Retorno " + std::to_string(cStat) + " da Sefaz: " + xMotivo);
  }
}

void TEmissaoNFe::Saidas(TContexto& c, int64_t idNF, NotaFiscal& nota, bool autorizada) {
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
  const std::string chave = ChaveDoId(nota);
  std::string xml;
  nota.GravarStream(xml);
  const int64_t empresa = std::stoll(c.dm.idEmpresa);
  try {
    nota.GravarXML(chave + (autorizada ? "-NF-e.xml" : "-Denegada-NF-e.xml"));
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + "Não foi possível gravar o XML da NF-e. " + e.what());
  }
  try {
    c.dm.CarregaConfigCopiaXML(empresa);
    TClientDataSet& copias = c.dm.cdsConfigCopiaXML;
    for (copias.First(); !copias.Eof(); copias.Next()) {
      const std::string pasta = copias.FieldByName("CCXML_LOCAL").AsString();
      try {
        GravaArquivo(
            (fs::path(pasta) / (chave + (autorizada ? "-NF-e.xml" : "-Denegada-NFe.xml"))).string(),
            xml);
      } catch (const std::exception& e) {
        c.Erro(idNF, prefixo + "Não foi possível gravar a cópia do XML em \"" + pasta +
                         "\": " + e.what());
      }
    }
  } catch (const std::exception& e) {
    c.Erro(idNF, prefixo + "Não foi possível ler as pastas de cópia do XML. " + e.what());
  }

  if (autorizada) {
    try {
      c.dm.CarregaConfigCopiaDanfe(empresa);
      TClientDataSet& pastas = c.dm.cdsConfigCopiaDanfe;
      if (!pastas.IsEmpty()) {
        // the DANFE is printed from what was stored, not from what is in memory
        std::vector<TFieldDef> campos;
        std::vector<TRow> linhas;
        TSQLQuery::Fetch(c.dm.FDConexao,
                         c.importada
                             ? "select impnf_xml_autorizado from import_nf where impnf_id = ?"
                             : "select nf_xml_autorizado from nf where nf_id = ?",
                         {TDBValue::Integer(idNF)}, campos, linhas);
        const std::string gravado = linhas.empty() ? "" : linhas[0][0].AsString();
        if (!gravado.empty()) {
          TZUZaNFe leitor;
          leitor.NotasFiscais().LoadFromString(gravado);
          TZUZaNFeDANFeNotas notas;
          for (NotaFiscal& n : leitor.NotasFiscais()) notas.NotasFiscais.push_back(&n.NFe());
          TZUZaNFeDANFEFR danfe;
          danfe.SetZUZaNFe(&notas);
          danfe.MostraPreview = false;
          danfe.MostraStatus = false;
          danfe.CasasDecimais.Formato = TDetFormato::tdetInteger;
          danfe.CasasDecimais.MaskqCom = ",0.00";
          danfe.CasasDecimais.MaskvUnCom = ",0.00";
          danfe.EspessuraBorda = 1;
          danfe.Sistema = TacUtils::leKey("Sistema", kCreditoSistemaPadrao);
          try {
            const std::string logo = c.dm.cdsEmpresa.IsEmpty()
                                         ? std::string()
                                         : c.dm.cdsEmpresa.FieldByName("EMP_LOGO").AsString();
            if (!logo.empty()) danfe.Logo = logo;
          } catch (const std::exception&) {
            // no logo: the DANFE goes without it
          }
          const bool modelo =
              ListaContem(TacUtils::leKey("empresasDanfeModelo", ""), numeroRegistroEmpresa);
          const std::string report = TacUtils::PathEXE() + "Report/";
          if (c.Cfg("CONFIG_TIPO_DANFE") == "R") {
            danfe.SetFastFile(report + (modelo ? "DANFeRetrato_Modelo.fr3" : "DANFeRetrato.fr3"));
            danfe.SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
          } else {
            danfe.SetFastFile(report +
                              (modelo ? "DANFePaisagem_Modelo.fr3" : "DANFePaisagem_Basic.fr3"));
            danfe.SetTipoDANFE(TpcnTipoImpressao::tiPaisagem);
          }
          auto casas = [&](const char* campo, int padrao) {
            const std::string v = c.Cfg(campo);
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
            try {
              danfe.SetPathPDF(pasta);
              danfe.ImprimirDANFEPDF();
            } catch (const std::exception& e) {
              c.Erro(idNF,
                     prefixo + "Não foi possível gerar o DANFE em \"" + pasta + "\": " + e.what());
            }
          }
        }
      }
    } catch (const std::exception& e) {
      c.Erro(idNF, prefixo + "Não foi possível gerar o DANFE. " + e.what());
    }
  }

  if (c.Cfg("CONFIG_ENVIO_AUTOMATICO_XML") == "S" ||
      c.Cfg("CONFIG_ENVIO_AUTOMATICO_XML_C") == "S" || c.Cfg("CONFIG_ENVIO_DANFE") == "S") {
    // a missing e-mail program means no e-mail, and nothing to report
    if (!c.importada) {
      c.dm.ChamaExe("Lumeport", IdTexto(idNF) + " " + (autorizada ? "1" : "5") + " - FALSE");
    } else if (autorizada) {
      // an imported invoice goes to the address its file gave, and only when it has one
      std::vector<TFieldDef> campos;
      std::vector<TRow> linhas;
      TSQLQuery::Fetch(c.dm.FDConexao, "select impnf_dest_email from import_nf where impnf_id = ?",
                       {TDBValue::Integer(idNF)}, campos, linhas);
      const std::string email = linhas.empty() ? "" : Trim(linhas[0][0].AsString());
      if (!email.empty())
        c.dm.ChamaExe("Lumeport", std::vector<std::string>{IdTexto(idNF), "1", email, "FALSE"});
    }
  }
}

void TEmissaoNFe::EmiteImportada(TContexto& c, int64_t idImpNF) {
  const std::string ids = IdTexto(idImpNF);
  const std::string prefixo = "ID NF: " + ids + "  -  ";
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
      "impnf_finalidade_nfe from import_nf where impnf_id = ?",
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
  if (linha[0].AsString() != "0") {
    // in processing, issued, cancelled or denied: the management screen consults it
    c.Erro(idImpNF, prefixo +
                        "A NF-e já foi transmitida para a Sefaz e não pode ser transmitida "
                        "novamente.");
    return;
  }
  // the file first: one that cannot be read leaves the invoice as it is, number included
  const std::string arquivo = linha[2].AsString();
  try {
    if (arquivo.empty() || !zuza.NotasFiscais().LoadFromString(arquivo, false) ||
        zuza.NotasFiscais().Count() != 1)
      throw std::runtime_error("Erro. Não foi possível carregar o arquivo.");
  } catch (const std::exception& e) {
    zuza.NotasFiscais().Clear();
    c.Erro(idImpNF, prefixo + e.what());
    return;
  }
  NotaFiscal& nota = zuza.NotasFiscais()[0];
  TNFe& nfe = nota.NFe();

  std::string numero, serie;
  if (c.numeraImportadas) {
    const TNumeroNFe n = NumeraImpNF(c.dm.FDConexao, idImpNF);  // raises: reported, stops
    numero = n.Numero;
    serie = n.Serie;
  }
  const TDateTime agora = Agora();
  {
    int a, m, d;
    agora.DecodeDate(a, m, d);
    TSQLQuery::Exec(c.dm.FDConexao,
                    "update import_nf set impnf_data_hora_emissao = ?, impnf_data_emissao = ?, "
                    "impnf_ambiente = ?, impnf_tipo_emissao = ?, impnf_just_contingencia = ? "
                    "where impnf_id = ?",
                    {TDBValue::DateTime(agora), TDBValue::Date(TDateTime::EncodeDate(a, m, d)),
                     TDBValue::Text(c.Cfg("CONFIG_AMBIENTE") == "H" ? "H" : "P"),
                     TDBValue::Text(TPNFETOSTR(c.tipo)),
                     c.justificativa.empty() ? TDBValue() : TDBValue::Text(c.justificativa),
                     TDBValue::Integer(idImpNF)});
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
      if (saida > TDateTime::EncodeDate(2023, 1, 1)) ide.dSaiEnt = saida;
    }
    ide.verProc = "3.18 - TessalyNFe";
    bool ok = true;
    const TpcnFinalidadeNFe fin = TextoParaFinalidadeNFe(ok, linha[4].AsString());
    if (ok) ide.finNFe = fin;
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
      if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("NF-e sem número: informe a numeração da NF-e.");
      ide.serie = serie.empty() ? 0 : std::stoi(serie);
      ide.nNF = std::stoi(numero);
      ide.cNF = CodigoNumerico ? CodigoNumerico(ide.nNF) : 0;  // 0: a new code is drawn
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
      if (!chave.empty()) ide.NFref.New().refNFe = chave;
    }
    if (c.tipo != tpNFeEmissao::tpnfeNormal) {
      ide.xJust = c.justificativa;
      ide.dhCont = agora;
    }
    for (auto& det : nfe.Det) {
      if (Trim(det.Prod.cEAN).empty()) det.Prod.cEAN = "SEM GTIN";
      if (Trim(det.Prod.cEANTrib).empty()) det.Prod.cEANTrib = "SEM GTIN";
    }
    if (nfe.pag.Count() == 0) {
      TpagCollectionItem& p = nfe.pag.New();
      p.tPag = TpcnFormaPagamento::fpSemPagamento;
      p.vPag = TDecimal();
      p.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
    }
    nfe.infRespTec.CNPJ = c.dmNFe.RespTec.CNPJ;
    nfe.infRespTec.xContato = c.dmNFe.RespTec.xContato;
    nfe.infRespTec.email = c.dmNFe.RespTec.email;
    nfe.infRespTec.fone = c.dmNFe.RespTec.fone;
    nota.GerarXML();
  } catch (const std::exception& e) {
    c.Erro(idImpNF, prefixo + e.what());
    c.Grava(idImpNF, "", "0", TDateTime(), "", "");
    return;
  }
  const std::string chave = ChaveDoId(nota);
  try {
    nota.GravarXML("TEMP-" + chave + "-NF-e.xml");
  } catch (const std::exception& e) {
    c.Erro(idImpNF, prefixo + "Não foi possível gravar o XML da NF-e. " + e.what());
  }
  if (c.tipo == tpNFeEmissao::tpnfeFSDA) {
    // printed on security paper now, sent to SEFAZ later
    std::string xml;
    nota.GravarStream(xml);
    c.Grava(idImpNF, chave, "1", Agora(), "", xml);
    return;
  }
  try {
    nota.Assinar();
    nota.Validar();
  } catch (const std::exception& e) {
    c.Erro(idImpNF, prefixo + e.what());
    c.Grava(idImpNF, "", "0", TDateTime(), "", "");
    return;
  }
  // stored as in processing with the text that leaves, before it leaves
  c.Grava(idImpNF, chave, "4", Agora(), "", nota.XMLAssinado());
  EnviaEClassifica(c, idImpNF, nota, true);
}

bool TEmissaoNFe::Prepara(Tdm& dm, TZUZaNFe& zuza, TpcnTipoEmissao forma,
                          std::vector<TErroEmissao>& erros) {
  TelaZuza(TTelaZuza::tzEmissao, zuza);
  try {
    TacUtils::conecta(dm.FDConexao, caminhoBase_);
    dm.idEmpresa = idEmpresa_;
    dm.caminhoBaseDados = caminhoBase_;
    ConfigurandoZuza(dm, forma, zuza);
    if (AposConfigurar) AposConfigurar(zuza);
    return true;
  } catch (const std::exception& e) {
    erros.push_back({0, e.what()});
    return false;
  }
}

std::vector<TErroEmissao> TEmissaoNFe::ConsultaImportada(int64_t idImpNF, std::string& mensagem) {
  std::vector<TErroEmissao> erros;
  mensagem.clear();
  Tdm dm("TessalyNFe");
  TdmNFe dmNFe(dm);
  TZUZaNFe zuza;
  if (!Prepara(dm, zuza, TpcnTipoEmissao::teNormal, erros)) return erros;
  const std::string prefixo = "ID NF: " + IdTexto(idImpNF) + "  -  ";
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(dm.FDConexao,
                   "select impnf_situacao, impnf_xml_autorizado, impnf_tipo_emissao from "
                   "import_nf where impnf_id = ? and impnf_fk_empresa = ?",
                   {TDBValue::Integer(idImpNF), TDBValue::Text(idEmpresa_)}, campos, linhas);
  const std::string situacao = linhas.empty() ? "" : linhas[0][0].AsString();
  const std::string xml = linhas.empty() ? "" : linhas[0][1].AsString();
  if (xml.empty() || !zuza.NotasFiscais().LoadFromString(xml, false) ||
      zuza.NotasFiscais().Count() != 1) {
    erros.push_back({idImpNF, prefixo + "A NF-e não tem XML gravado para consultar."});
    return erros;
  }
  tpNFeEmissao tipo = tpNFeEmissao::tpnfeNormal;
  const std::string tipoGravado = linhas[0][2].AsString();
  if (tipoGravado.size() == 1 && tipoGravado[0] >= '1' && tipoGravado[0] <= '4')
    tipo = static_cast<tpNFeEmissao>(tipoGravado[0] - '1');
  TContexto c{dm, dmNFe, zuza, tipo, "", erros};
  c.importada = true;
  c.numeraImportadas = c.Cfg("CONFIG_NUM_NF_IMPORT") == "S";
  NotaFiscal& nota = zuza.NotasFiscais()[0];
  TNFeConsulta& q = zuza.WebServices().Consulta();
  try {
    zuza.Consultar();
  } catch (const std::exception& e) {
    c.Erro(idImpNF, prefixo + q.XMotivo +
                        "\rNão foi possível consultar a NF-e. Tente consultar novamente.\r" +
                        e.what());
    return erros;
  }
  // a registered cancellation among the events settles an issued or pending invoice
  for (const auto& ev : q.procEventoNFe())
    for (const auto& ri : ev.RetEventoNFe.retEvento) {
      const TRetInfEvento& inf = ri.RetInfEvento;
      if (mensagem.empty()) mensagem = inf.xMotivo;
      if ((situacao == "1" || situacao == "4") &&
          (inf.tpEvento == TpcnTpEvento::teCancelamento ||
           inf.tpEvento == TpcnTpEvento::teCancSubst) &&
          zuza.CstatCancelada(inf.cStat)) {
        try {
          TSQLQuery::Exec(dm.FDConexao,
                          "update import_nf set impnf_situacao = '2', "
                          "impnf_data_hora_cancelamento = ?, impnf_protocolo_cancelamento = ?, "
                          "impnf_xml_cancelado = ? where impnf_id = ?",
                          {TDBValue::DateTime(inf.dhRegEvento), TDBValue::Text(inf.nProt),
                           TDBValue::Text(ev.RetEventoNFe.XML), TDBValue::Integer(idImpNF)});
        } catch (const std::exception& e) {
          c.Erro(idImpNF, prefixo + "Erro ao gravar o cancelamento da NF-e. " + e.what());
        }
        mensagem = inf.xMotivo;
        return erros;
      }
    }
  if (!mensagem.empty() && situacao != "4") return erros;
  const int cStat = q.cStat;
  const int cProt = q.protNFe().cStat;
  mensagem = cStat == 656 ? q.XMotivo + "\rAguarde alguns minutos e consulte novamente!"
             : q.protNFe().xMotivo.empty() ? q.XMotivo
                                           : q.protNFe().xMotivo;
  if (situacao != "4") return erros;  // nothing to settle: only shown
  if (cStat == 217) {
    // SEFAZ does not hold it: it was never received, and goes back to not issued
    c.Grava(idImpNF, "", "0", TDateTime(), "", "");
    return erros;
  }
  if (cStat == 656) return erros;
  Desfecho(c, idImpNF, nota, cProt != 0 ? cProt : cStat, q.XMotivo + "\r" + q.protNFe().xMotivo);
  return erros;
}
