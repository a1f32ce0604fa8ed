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

void GravaAutorizacaoNFe(Tdm& dm, int64_t idNF, const std::string& pChave,
                         const std::string& pSituacao, const TDateTime& pDataHrRecibo,
                         const std::string& pNumeroProtocolo, const std::string& pXML,
                         tpNFeEmissao pTipoEmissao, const TPassoGravacao& passo) {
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

}  // namespace

void GravaDesfechoNFe(Tdm& dm, int64_t idNF, NotaFiscal& nota, bool autorizada, tpNFeEmissao tipo,
                      std::vector<TErroEmissao>& erros, const TPassoGravacao& passo) {
  if (passo) passo("consultada");
  std::string xml;
  nota.GravarStream(xml);
  try {
    dm.CarregaConfiguracao();
  } catch (const std::exception&) {
    // the outputs then go with the configuration read last
  }
  SaidasNFe(dm, idNF, nota, xml, autorizada, erros, passo);
  const TProcNFe& prot = nota.NFe().procNFe;
  GravaAutorizacaoNFe(dm, idNF, ChaveDoId(nota), autorizada ? "1" : "5", prot.dhRecbto, prot.nProt,
                      xml, tipo, passo);
  if (passo) passo("gravada");
  if (CampoConfig(dm, "CONFIG_ENVIO_AUTOMATICO_XML") == "S" ||
      CampoConfig(dm, "CONFIG_ENVIO_AUTOMATICO_XML_C") == "S" ||
      CampoConfig(dm, "CONFIG_ENVIO_DANFE") == "S") {
    // after the commit: the e-mail program reads the invoice from the database. A missing
    // program means no e-mail, and nothing to report.
    dm.ChamaExe("Lumeport", IdTexto(idNF) + " " + (autorizada ? "1" : "5") + " - FALSE");
  }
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
  // Back to not issued, or in processing; an FS-DA invoice stays issued whatever SEFAZ says.
  void NaoEmitida(int64_t id) {
    if (!reenvioFSDA) GravaAutorizacaoNFe(dm, id, "", "0", TDateTime(), "", "", tipo);
  }
  void EmProcessamento(int64_t id, const std::string& chave, const TDateTime& quando,
                       const std::string& recibo, const std::string& xml) {
    if (!reenvioFSDA) GravaAutorizacaoNFe(dm, id, chave, "4", quando, recibo, xml, tipo);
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
  s->dmNFe.Agora = Agora;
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
  std::vector<TErroEmissao> erros;
  auto s = Abre(FormaEmissaoNFe(tipo), erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  TContexto c{
      dm,    s->dmNFe, s->zuza, tipo, tipo == tpNFeEmissao::tpnfeNormal ? "" : justificativa,
      erros, false,    AoPasso};
  const int total = static_cast<int>(idsNF.size());
  for (int i = 0; i < total; ++i) {
    const int64_t id = idsNF[static_cast<size_t>(i)];
    if (OnProgresso) OnProgresso(i + 1, total, id);
    try {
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

std::vector<TErroEmissao> TEmissaoNFe::ReenviaFSDA(int64_t idNF) {
  std::vector<TErroEmissao> erros;
  auto s = Abre(TpcnTipoEmissao::teNormal, erros);
  if (!s) return erros;
  Tdm& dm = s->dm;
  TZUZaNFe& zuza = s->zuza;
  TContexto c{dm, s->dmNFe, zuza, tpNFeEmissao::tpnfeFSDA, "", erros, true, AoPasso};
  const std::string prefixo = "ID NF: " + IdTexto(idNF) + "  -  ";
  if (OnProgresso) OnProgresso(1, 1, idNF);
  try {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm.FDConexao,
                     "select nf_emitida, nf_tipo_emissao, nf_xml_autorizado, "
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
      GravaDesfechoNFe(c.dm, idNF, nota, autorizada, c.tipo, c.erros, c.passo);
    } catch (const std::exception& e) {
      falhaAoGravar(e);
    }
  } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
    const TProcNFe& prot = nota.NFe().procNFe;
    std::string xml;
    nota.GravarStream(xml);
    try {
      GravaAutorizacaoNFe(c.dm, idNF, ChaveDoId(nota), "2", prot.dhRecbto, prot.nProt, xml, c.tipo);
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
