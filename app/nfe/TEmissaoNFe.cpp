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
#include "app/nfe/uconfigurandozuza.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/unumeracaonfe.h"
#include "dfe/core/ZEVaVArUtil.h"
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

tpNFeEmissao TipoEmissaoGravado(const std::string& nfTipoEmissao, tpNFeEmissao padrao) {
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
    default:
      return TpcnTipoEmissao::teNormal;
  }
}

namespace {

// One outcome's update in one transaction of the connection, `passo` told "gravando" before the
// commit; a failure rolls back and raises the storing's message.
void GravaNumaTransacao(Tdm& dm, const std::string& sql, const std::vector<TDBValue>& params,
                        const TPassoGravacao& passo) {
  TDBConnection& c = dm.FDConexao;
  try {
    c.StartTransaction();
    TSQLQuery::Exec(c, sql, params);
    if (passo) passo("gravando");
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

}  // namespace

void GravaAutorizacaoNFe(Tdm& dm, int64_t idNF, const std::string& pChave,
                         const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                         const std::string& pNumeroProtocolo, const std::string& pXML,
                         tpNFeEmissao pTipoEmissao, const TPassoGravacao& passo) {
  if (pSituacao == "0")
    // the number, series and key stay: the corrected invoice goes again under them; an invoice
    // not issued shows no emission time (the next run stamps its own)
    GravaNumaTransacao(dm,
                       "update nf set nf_emitida = '0', nf_protocolo_autorizacao = null, "
                       "nf_data_hora_recibo = null, nf_data_hora_emissao = null where nf_id = ?",
                       {TDBValue::Integer(idNF)}, passo);
  else
    GravaNumaTransacao(
        dm,
        "update nf set nf_chave_nfe = ?, nf_emitida = ?, nf_data_hora_recibo = ?, "
        "nf_protocolo_autorizacao = ?, nf_tipo_emissao = ?, nf_xml_autorizado = ? "
        "where nf_id = ?",
        {TDBValue::Text(pChave), TDBValue::Text(pSituacao), TDBValue::DateTime(pDataHrRecibo),
         TDBValue::Text(pNumeroProtocolo), TDBValue::Text(TPNFETOSTR(pTipoEmissao)),
         TDBValue::Text(pXML), TDBValue::Integer(idNF)},
        passo);
}

void GravaAutorizacaoImpNF(Tdm& dm, int64_t idImpNF, const std::string& pChave,
                           const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                           const std::string& pNumeroProtocolo, const std::string& pXML,
                           tpNFeEmissao pTipoEmissao, bool limpaNumeracao,
                           const TPassoGravacao& passo) {
  if (pSituacao == "0")
    GravaNumaTransacao(
        dm,
        std::string("update import_nf set impnf_situacao = '0', impnf_data_hora_emissao = null, "
                    "impnf_data_emissao = null, impnf_protocolo_autorizacao = null, "
                    "impnf_protocolo_cancelamento = null, impnf_data_hora_cancelamento = null, "
                    "impnf_just_cancelamento = null, impnf_just_contingencia = null, "
                    "impnf_xml_autorizado = null") +
            (limpaNumeracao ? ", impnf_numero = null, impnf_serie = null, impnf_chave_nfe = null"
                            : "") +
            " where impnf_id = ?",
        {TDBValue::Integer(idImpNF)}, passo);
  else
    GravaNumaTransacao(
        dm,
        "update import_nf set impnf_chave_nfe = ?, impnf_situacao = ?, "
        "impnf_data_hora_emissao = ?, impnf_protocolo_autorizacao = ?, "
        "impnf_tipo_emissao = ?, impnf_xml_autorizado = ? where impnf_id = ?",
        {TDBValue::Text(pChave), TDBValue::Text(pSituacao), TDBValue::DateTime(pDataHrRecibo),
         TDBValue::Text(pNumeroProtocolo), TDBValue::Text(TPNFETOSTR(pTipoEmissao)),
         TDBValue::Text(pXML), TDBValue::Integer(idImpNF)},
        passo);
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
  const bool modelo =
      ListaContem(TacUtils::leKey("empresasDanfeModelo", ""), numeroRegistroEmpresa);
  const std::string report = TacUtils::PathEXE() + "Report/";
  if (CampoConfig(dm, "CONFIG_TIPO_DANFE") == "R") {
    danfe.SetFastFile(report + (modelo ? "DANFeRetrato_Modelo.fr3" : "DANFeRetrato.fr3"));
    danfe.SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
  } else {
    danfe.SetFastFile(report + (modelo ? "DANFePaisagem_Modelo.fr3" : "DANFePaisagem_Basic.fr3"));
    danfe.SetTipoDANFE(TpcnTipoImpressao::tiPaisagem);
  }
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
    try {
      danfe.SetPathPDF(pasta);
      danfe.ImprimirDANFEPDF();
    } catch (const std::exception& e) {
      erro("Não foi possível gerar o DANFE em \"" + pasta + "\": " + e.what());
    }
  }
}

// The files of a settled invoice (the storing comes after them, GravaDesfechoNFe).
void SaidasNFe(Tdm& dm, int64_t idNF, NotaFiscal& nota, const std::string& xml, bool autorizada,
               std::vector<TErroEmissao>& erros, const TPassoGravacao& passo) {
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
  auto erro = [&](const std::string& m) { erros.push_back({idNF, prefixo + m}); };
  auto aviso = [&](const char* p) {
    if (passo) passo(p);
  };
  const std::string chave = ChaveDoId(nota);
  const int64_t empresa = std::stoll(dm.idEmpresa);
  try {
    nota.GravarXML(chave + (autorizada ? "-NF-e.xml" : "-Denegada-NF-e.xml"));
  } catch (const std::exception& e) {
    erro(std::string("Não foi possível gravar o XML da NF-e. ") + e.what());
  }
  aviso("xml");
  try {
    dm.CarregaConfigCopiaXML(empresa);
    TClientDataSet& copias = dm.cdsConfigCopiaXML;
    for (copias.First(); !copias.Eof(); copias.Next()) {
      const std::string pasta = copias.FieldByName("CCXML_LOCAL").AsString();
      try {
        GravaArquivo(
            (fs::path(pasta) / (chave + (autorizada ? "-NF-e.xml" : "-Denegada-NFe.xml"))).string(),
            xml);
      } catch (const std::exception& e) {
        erro("Não foi possível gravar a cópia do XML em \"" + pasta + "\": " + e.what());
      }
    }
  } catch (const std::exception& e) {
    erro(std::string("Não foi possível ler as pastas de cópia do XML. ") + e.what());
  }
  aviso("copias-xml");
  if (!autorizada) return;
  try {
    dm.CarregaConfigCopiaDanfe(empresa);
    if (!dm.cdsConfigCopiaDanfe.IsEmpty() && !xml.empty()) DanfesNFe(dm, xml, erro);
  } catch (const std::exception& e) {
    erro(std::string("Não foi possível gerar o DANFE. ") + e.what());
  }
  aviso("danfe");
}

const char* const kLumeportNaoIniciado =
    "O e-mail automático não foi enviado: o programa de envio de e-mail (Lumeport) não foi "
    "encontrado na pasta do sistema ou não pôde ser iniciado.";

// The row a settled outcome goes to: an NF row, or an IMPORT_NF row with the imported-invoice
// statuses (denied "6") and e-mail.
struct TDestinoDesfecho {
  bool importada = false;
  bool limpaNumeracao = false;  // IMPORT_NF: the run gave number, series and key
};

// GravaDesfechoNFe for either row: files, then the row in one transaction, then the e-mail.
void GravaDesfecho(Tdm& dm, int64_t id, NotaFiscal& nota, bool autorizada, tpNFeEmissao tipo,
                   const TDestinoDesfecho& destino, std::vector<TErroEmissao>& erros,
                   const TPassoGravacao& passo) {
  if (passo) passo("consultada");
  std::string xml;
  nota.GravarStream(xml);
  try {
    dm.CarregaConfiguracao();
  } catch (const std::exception&) {
    // the outputs then go with the configuration read last
  }
  SaidasNFe(dm, id, nota, xml, autorizada, erros, passo);
  const TProcNFe& prot = nota.NFe().procNFe;
  if (destino.importada)
    GravaAutorizacaoImpNF(dm, id, ChaveDoId(nota), autorizada ? "1" : "6", prot.dhRecbto,
                          prot.nProt, xml, tipo, destino.limpaNumeracao, passo);
  else
    GravaAutorizacaoNFe(dm, id, ChaveDoId(nota), autorizada ? "1" : "5", prot.dhRecbto, prot.nProt,
                        xml, tipo, passo);
  if (passo) passo("gravada");
  if (CampoConfig(dm, "CONFIG_ENVIO_AUTOMATICO_XML") != "S" &&
      CampoConfig(dm, "CONFIG_ENVIO_AUTOMATICO_XML_C") != "S" &&
      CampoConfig(dm, "CONFIG_ENVIO_DANFE") != "S")
    return;
  // after the commit: the e-mail program reads the invoice from the database. One missing
  // beside the program (or that does not start) is reported: the invoice stays settled
  auto semEmail = [&] {
    erros.push_back({id, "ID NF: " + IdTexto(id) + "  -  " + kLumeportNaoIniciado});
  };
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

}  // namespace

void GravaDesfechoNFe(Tdm& dm, int64_t idNF, NotaFiscal& nota, bool autorizada, tpNFeEmissao tipo,
                      std::vector<TErroEmissao>& erros, const TPassoGravacao& passo) {
  GravaDesfecho(dm, idNF, nota, autorizada, tipo, TDestinoDesfecho{}, erros, passo);
}

struct TEmissaoNFe::TContexto {
  Tdm& dm;
  TdmNFe& dmNFe;
  TZUZaNFe& zuza;
  tpNFeEmissao tipo;
  std::string justificativa;
  std::vector<TErroEmissao>& erros;
  bool reenvioFSDA = false;  // the invoice already circulates on security paper
  TPassoGravacao passo{};
  bool importada = false;  // an IMPORT_NF row, with the imported-invoice statuses
  bool numeraImportadas = false;
  void Passo(const char* p) const {
    if (passo) passo(p);
  }
  void Erro(int64_t id, const std::string& m) { erros.push_back({id, m}); }
  // Consults the component's note at SEFAZ by its key; false (reported) when it failed.
  bool Consulta(int64_t id) {
    TNFeConsulta& q = zuza.WebServices().Consulta();
    q.Clear();
    try {
      zuza.Consultar();
      return true;
    } catch (const std::exception& e) {
      Erro(id, "ID NF: " + std::to_string(id) + "  -  " + q.XMotivo +
                   "\rNão foi possível consultar a NF-e. Tente consultar novamente.\r" + e.what());
      return false;
    }
  }
  TDestinoDesfecho Destino() const { return {importada, numeraImportadas}; }
  void Grava(int64_t id, const std::string& chave, const std::string& situacao,
             const TDateTime& quando, const std::string& protocolo, const std::string& xml) {
    if (importada)
      GravaAutorizacaoImpNF(dm, id, chave, situacao, quando, protocolo, xml, tipo,
                            numeraImportadas);
    else
      GravaAutorizacaoNFe(dm, id, chave, situacao, quando, protocolo, xml, tipo);
  }
  // Back to not issued, or in processing; an FS-DA invoice stays issued whatever SEFAZ says.
  void NaoEmitida(int64_t id) {
    if (!reenvioFSDA) Grava(id, "", "0", TDateTime(), "", "");
  }
  void EmProcessamento(int64_t id, const std::string& chave, const TDateTime& quando,
                       const std::string& recibo, const std::string& xml) {
    if (!reenvioFSDA) Grava(id, chave, "4", quando, recibo, xml);
  }
  std::string Cfg(const char* campo) const { return CampoConfig(dm, campo); }
};

TEmissaoNFe::TEmissaoNFe(std::string caminhoBase, std::string idEmpresa)
    : caminhoBase_(std::move(caminhoBase)), idEmpresa_(std::move(idEmpresa)) {}

// What one run works with: a connection and data modules of its own, and its component.
struct TEmissaoNFe::TSessao {
  Tdm dm{"TessalyNFe"};
  TdmNFe dmNFe{dm};
  TZUZaNFe zuza;
};

std::unique_ptr<TEmissaoNFe::TSessao> TEmissaoNFe::Abre(TpcnTipoEmissao forma,
                                                        std::vector<TErroEmissao>& erros) {
  auto s = std::make_unique<TSessao>();
  // the issuer's clock: the component's zone for its state, whatever zone the machine is in
  if (Agora)
    s->dmNFe.Agora = Agora;
  else
    s->dmNFe.Agora = [z = &s->zuza] { return DataHoraAtualNoFusoConfigurado(*z); };
  TelaZuza(TTelaZuza::tzEmissao, s->zuza);
  try {
    TacUtils::conecta(s->dm.FDConexao, caminhoBase_);
    s->dm.idEmpresa = idEmpresa_;
    s->dm.caminhoBaseDados = caminhoBase_;
    Configura(s->dm, s->zuza, forma);
  } catch (const std::exception& e) {
    // never go on with a component that is not set up
    erros.push_back({0, e.what()});
    return nullptr;
  }
  return s;
}

void TEmissaoNFe::Configura(Tdm& dm, TZUZaNFe& zuza, TpcnTipoEmissao forma) {
  ConfigurandoZuza(dm, forma, zuza);
  if (AposConfigurar) AposConfigurar(zuza);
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

std::vector<TErroEmissao> TEmissaoNFe::Roda(const std::vector<int64_t>& idsNF, tpNFeEmissao tipo,
                                            const std::string& justificativa, bool importadas) {
  std::vector<TErroEmissao> erros;
  auto s = Abre(FormaEmissaoNFe(tipo), erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  TContexto c{
      dm,    s->dmNFe, s->zuza, tipo, tipo == tpNFeEmissao::tpnfeNormal ? "" : justificativa,
      erros, false,    AoPasso};
  c.importada = importadas;
  c.numeraImportadas = c.Cfg("CONFIG_NUM_NF_IMPORT") == "S";
  // what the local check refuses is told at once and gets no number nor a send
  const std::vector<int64_t> ids = importadas ? idsNF : Conferidas(dm, idsNF, erros);
  const int total = static_cast<int>(ids.size());
  for (int i = 0; i < total; ++i) {
    const int64_t id = ids[static_cast<size_t>(i)];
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
  auto s = Abre(TpcnTipoEmissao::teNormal, erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  TZUZaNFe& zuza = s->zuza;
  TContexto c{dm, s->dmNFe, zuza, tpNFeEmissao::tpnfeFSDA, "", erros, true, AoPasso};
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
    const TConsultaGravada r = ConsultaGravada(c, idNF, xmlGravado, linhas[0][3].AsString());
    if (r == TConsultaGravada::cgResolvida || r == TConsultaGravada::cgFalhou) return;
    // not found at SEFAZ (or nothing to consult with): it goes again under the same number and
    // key
  }

  NumeraNFe(c.dm.FDConexao, idNF);  // raises ENumeracaoNFe: reported, the invoice stops
  const TDateTime agora = c.dmNFe.Agora();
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
    c.NaoEmitida(idNF);
    return;
  }
  Transmite(c, idNF, nota, true);
}

void TEmissaoNFe::Transmite(TContexto& c, int64_t id, NotaFiscal& nota, bool regrasDeNegocio) {
  const std::string prefixo = "ID NF: " + IdTexto(id) + "  -  ";
  const std::string chave = ChaveDoId(nota);
  try {
    nota.GravarXML("TEMP-" + chave + "-NF-e.xml");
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
    nota.GravarStream(xml);
    c.Grava(id, chave, "1", c.dmNFe.Agora(), "", xml);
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
  c.Grava(id, chave, "4", c.dmNFe.Agora(), "", nota.XMLAssinado());
  EnviaEClassifica(c, id, nota, true);
}

bool TEmissaoNFe::EnviaEClassifica(TContexto& c, int64_t idNF, NotaFiscal& nota,
                                   bool podeReenviar) {
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
  TZUZaNFe& zuza = c.zuza;
  TWebServices& ws = zuza.WebServices();
  const std::string chave = ChaveDoId(nota);
  // imported invoices always go by receipt and polling
  const bool sincrono = ufEmpresa == "BA" && !c.importada;
  std::string falha;
  try {
    zuza.Enviar(1, false, sincrono, false);
  } catch (const std::exception& e) {
    falha = e.what();
    if (falha.empty()) falha = "Falha no envio.";
  }
  c.Passo("enviada");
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
    c.EmProcessamento(idNF, chave, c.dmNFe.Agora(), "", nota.XMLAssinado());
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
    c.EmProcessamento(idNF, chave, c.dmNFe.Agora(), env.Recibo(), nota.XMLAssinado());
    if (Rejeicao(ret.cStat)) {
      c.Erro(idNF, prefixo + ret.xMotivo + "\r" + ret.xMsg + "\r" + falha);
      c.NaoEmitida(idNF);
      return false;
    }
    if (!c.Consulta(idNF)) return false;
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
  if (!c.Consulta(idNF)) return;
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

TEmissaoNFe::TConsultaGravada TEmissaoNFe::ConsultaGravada(TContexto& c, int64_t idNF,
                                                           const std::string& xml,
                                                           const std::string& tipoGravado) {
  TZUZaNFe& zuza = c.zuza;
  TWebServices& ws = zuza.WebServices();
  ws.Consulta().Clear();
  zuza.NotasFiscais().Clear();
  zuza.NotasFiscais().LoadFromString(xml);
  if (zuza.NotasFiscais().Count() != 1) {
    zuza.NotasFiscais().Clear();
    return TConsultaGravada::cgIlegivel;
  }
  NotaFiscal& nota = zuza.NotasFiscais()[0];
  if (!c.Consulta(idNF)) return TConsultaGravada::cgFalhou;
  const int cStat = ws.Consulta().cStat;
  if (cStat == 217) {
    ws.Consulta().Clear();
    zuza.NotasFiscais().Clear();
    return TConsultaGravada::cgDesconhecida;
  }
  const int cProt = ws.Consulta().protNFe().cStat;
  // the outcome belongs to the type it was sent with, not to today's choice
  TContexto enviada = c;
  enviada.tipo = TipoEmissaoGravado(tipoGravado, c.tipo);
  Desfecho(enviada, idNF, nota, cProt != 0 ? cProt : cStat,
           ws.Consulta().XMotivo + "\r" + ws.Consulta().protNFe().xMotivo);
  return TConsultaGravada::cgResolvida;
}

std::vector<TErroEmissao> TEmissaoNFe::CompletaEmProcessamento(const std::atomic<bool>* pare) {
  std::vector<TErroEmissao> erros;
  auto s = Abre(TpcnTipoEmissao::teNormal, erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  TContexto c{dm, s->dmNFe, s->zuza, tpNFeEmissao::tpnfeNormal, "", erros, false, AoPasso};
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  try {
    TSQLQuery::Fetch(dm.FDConexao,
                     "select nf_id, nf_chave_nfe, nf_tipo_emissao, nf_xml_autorizado from nf "
                     "where nf_fk_empresa = ? and nf_emitida = '4' and nf_xml_autorizado is not "
                     "null order by nf_id",
                     {TDBValue::Integer(std::stoll(idEmpresa_))}, campos, linhas);
  } catch (const std::exception& e) {
    erros.push_back({0, e.what()});
    return erros;
  }
  const int total = static_cast<int>(linhas.size());
  for (int i = 0; i < total; ++i) {
    if (pare && pare->load()) break;
    const TRow& l = linhas[static_cast<size_t>(i)];
    const int64_t id = l[0].AsInteger();
    const std::string prefixo = "ID NF: " + IdTexto(id) + "  -  ";
    if (OnProgresso) OnProgresso(i + 1, total, id);
    try {
      // the consultation goes to the service of the form the invoice was sent in
      const tpNFeEmissao tipo = TipoEmissaoGravado(l[2].AsString(), tpNFeEmissao::tpnfeNormal);
      Configura(dm, s->zuza, FormaEmissaoNFe(tipo));
      switch (ConsultaGravada(c, id, l[3].AsString(), l[2].AsString())) {
        case TConsultaGravada::cgDesconhecida:
          // SEFAZ never received it: it may be sent again under its number and key
          GravaAutorizacaoNFe(dm, id, "", "0", TDateTime(), "", "", tipo);
          c.Erro(id, prefixo + "NF-e não encontrada no Sefaz com a chave informada.\r" +
                         l[1].AsString());
          break;
        case TConsultaGravada::cgIlegivel:
          c.Erro(id, prefixo + "O XML gravado da NF-e não pôde ser lido.");
          break;
        default:
          break;
      }
    } catch (const std::exception& e) {
      c.Erro(id, prefixo + e.what());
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

void TEmissaoNFe::Desfecho(TContexto& c, int64_t idNF, NotaFiscal& nota, int cStat,
                           const std::string& xMotivo) {
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
  auto falhaAoGravar = [&](const std::exception& e) {
    c.Erro(idNF, prefixo + e.what() +
                     "\rA NF-e continua em processamento: consulte-a na tela de "
                     "gerenciamento.");
  };
  const bool autorizada = cStat == 100 || cStat == 150;
  if (autorizada || cStat == 110 || (cStat >= 301 && cStat <= 303)) {
    try {
      GravaDesfecho(c.dm, idNF, nota, autorizada, c.tipo, c.Destino(), c.erros, c.passo);
    } catch (const std::exception& e) {
      falhaAoGravar(e);
    }
  } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
    const TProcNFe& prot = nota.NFe().procNFe;
    std::string xml;
    nota.GravarStream(xml);
    try {
      c.Grava(idNF, ChaveDoId(nota), "2", prot.dhRecbto, prot.nProt, xml);
    } catch (const std::exception& e) {
      falhaAoGravar(e);
    }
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
  const TDateTime agora = c.dmNFe.Agora();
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
  // the local rules are the emission screen's check: the imported road goes without it
  Transmite(c, idImpNF, nota, false);
}

std::vector<TErroEmissao> TEmissaoNFe::ConsultaImportada(int64_t idImpNF, std::string& mensagem) {
  std::vector<TErroEmissao> erros;
  mensagem.clear();
  auto s = Abre(TpcnTipoEmissao::teNormal, erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  TZUZaNFe& zuza = s->zuza;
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
  const tpNFeEmissao tipo = TipoEmissaoGravado(linhas[0][2].AsString(), tpNFeEmissao::tpnfeNormal);
  TContexto c{dm, s->dmNFe, zuza, tipo, "", erros, false, AoPasso};
  c.importada = true;
  c.numeraImportadas = c.Cfg("CONFIG_NUM_NF_IMPORT") == "S";
  NotaFiscal& nota = zuza.NotasFiscais()[0];
  TNFeConsulta& q = zuza.WebServices().Consulta();
  if (!c.Consulta(idImpNF)) return erros;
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
