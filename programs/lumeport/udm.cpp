#include "programs/lumeport/udm.h"

#include <curl/curl.h>
#include <unistd.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/core/acClassUtils.h"
#include "dfe/core/TVUDiDezu.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "programs/lumeport/CNUtils.h"

namespace fs = std::filesystem;

namespace lumeport {

namespace {

const char* B = "<br>";
const char* E = "";

std::string Minusculo(const std::string& s) {
  return QString::fromStdString(s).toLower().toStdString();
}
std::string Trim(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }
// Every database value in an HTML body is escaped: a name may hold "<" or "&".
std::string H(const std::string& s) {
  return QString::fromStdString(s).toHtmlEscaped().toStdString();
}

int64_t Id(const std::string& texto) {
  bool ok = false;
  const qlonglong v = QString::fromStdString(texto).trimmed().toLongLong(&ok);
  if (!ok) throw EConvertError("'" + texto + "' não é um valor inteiro válido.");
  return v;
}

bool Abre(TSQLQuery& q, const std::string& sql, const std::string& id) {
  q.Close();
  q.SetSQL(sql);
  q.Params.ParamByName("id").SetAsInteger(Id(id));
  q.Open();
  return !q.IsEmpty();
}

void GravaArquivo(const std::string& caminho, const std::string& conteudo) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f << conteudo;
  f.close();
  if (!f) throw std::runtime_error("Não foi possível gravar o arquivo " + caminho + ".");
}

void Apaga(const std::string& caminho) {
  std::error_code ec;
  fs::remove(caminho, ec);
}

// A send that fails half-way must not leave its attachments in the run's folder.
struct TAnexosTemporarios {
  std::vector<std::string> Arquivos;
  ~TAnexosTemporarios() {
    for (const auto& a : Arquivos) Apaga(a);
  }
};

// The event's identifier ("ID" + type + key + sequence) with its first "ID" removed.
std::string IdEvento(const std::string& xml) {
  static const std::regex re("<infEvento[^>]*\\sId\\s*=\\s*\"([^\"]*)\"");
  std::smatch m;
  if (!std::regex_search(xml, m, re)) return "";
  std::string id = m[1];
  const std::string up = QString::fromStdString(id).toUpper().toStdString();
  const auto p = up.find("ID");
  if (p != std::string::npos) id.erase(p, 2);
  return id;
}

}  // namespace

Tdm::Tdm() : ZUZaNFe1(std::make_unique<TZUZaNFe>()), Danfe(std::make_unique<TZUZaNFeDANFEFR>()) {
  ZUZaNFe1->Configuracoes().Geral().SetMotivoComoRecebido(true);
  ZUZaNFe1->Configuracoes().WebServices().SetQuebradeLinha("|");
  TZUZaNFeDANFEFR& d = *Danfe;
  d.MostraPreview = false;
  d.MostraStatus = false;
  d.MargemSuperior = 0.8;
  d.MargemInferior = 0.8;
  d.MargemEsquerda = 0.6;
  d.MargemDireita = 0.51;
  d.ExpandeLogoMarca = false;
  d.CasasDecimais.Formato = TDetFormato::tdetInteger;
  d.CasasDecimais.SetqCom(2);
  d.CasasDecimais.SetvUnCom(2);
  d.CasasDecimais.MaskqCom = ",0.00";
  d.CasasDecimais.MaskvUnCom = ",0.00";
  d.SetTipoDANFE(TpcnTipoImpressao::tiPaisagem);
  d.EspessuraBorda = 1;
  d.Sistema = kLinhaCredito;
  ZUZaNFe1->SetDANFE(Danfe.get());
  GeraPDF = [this](const TPedidoPDF& p) { GeraPDFRelatorio(p); };
}

namespace {
// A folder of this run's own: two runs at once for the same invoice (the automatic e-mail and
// the operator's) would otherwise write, send and remove the same attachment files.
std::string PastaDaExecucao() {
  return TacUtils::PathEXE() + "Temp/" + std::to_string(getpid()) + "/";
}
}  // namespace

Tdm::~Tdm() {
  // the run's folder goes when its attachments have gone (a folder left with files is kept)
  std::error_code ec;
  fs::remove(PastaDaExecucao(), ec);
}

void Tdm::GeraPDFRelatorio(const TPedidoPDF& p) {
  TZUZaNFe& nfe = *ZUZaNFe1;
  TZUZaNFeDANFEFR& d = *Danfe;
  nfe.NotasFiscais().Clear();
  // A stored text without a note adds none: the report then has nothing to print.
  if (!p.XMLNFe.empty()) nfe.NotasFiscais().LoadFromString(p.XMLNFe);
  d.SetTipoDANFE(p.Retrato ? TpcnTipoImpressao::tiRetrato : TpcnTipoImpressao::tiPaisagem);
  d.Logo = p.Logo;
  d.CasasDecimais.SetvUnCom(p.CasasDecimaisVUnCom);
  d.CasasDecimais.SetqCom(p.CasasDecimaisQCom);
  d.MargemSuperior = p.MargemSuperior;
  d.MargemEsquerda = p.MargemEsquerda;
  d.MargemDireita = p.MargemDireita;
  const fs::path arquivo(p.Arquivo);
  d.SetPathPDF(arquivo.parent_path().string() + "/");
  d.SetNomeDocumento(arquivo.filename().string());
  Apaga(p.Arquivo);  // a PDF of an earlier run never goes out for this one
  if (p.Tipo == TPedidoPDF::TTipo::tpDANFE) {
    d.SetFastFile(p.Modelo);
    if (nfe.NotasFiscais().Count() > 0) d.ImprimirDANFEPDF();
    return;
  }
  d.SetFastFileEvento(p.Modelo);
  nfe.EventoNFe().Evento.Clear();
  nfe.EventoNFe().LerXMLFromString(p.XMLEvento);
  d.ImprimirEVENTOPDF();
}

std::string Tdm::PastaTemp() {
  const std::string p = PastaDaExecucao();
  fs::create_directories(p);
  return p;
}

bool Tdm::CarregaDadosNFe(const std::string& idNFe) {
  return Abre(queryNF,
              "SELECT NF.NF_ID, NF.NF_EMITIDA, NF.NF_XML_AUTORIZADO, NF.NF_XML_CANCELAMENTO, "
              "NF.NF_DEST_CNPJCPF, D.DEST_EMAIL, NF.NF_FK_EMPRESA, D.DEST_CNPJCPF, NF.NF_NUMERO, "
              "NF.NF_SERIE, NF.NF_DEST_RAZAO_SOCIAL, NF.NF_DEST_NOME_FANTASIA, NF.NF_CHAVE_NFE, "
              "NF.NF_PROTOCOLO_AUTORIZACAO, NF.NF_PROTOCOLO_CANCELAMENTO, E.EMP_RAZAO, "
              "E.EMP_FANTASIA, NF.NF_DEST_ID, NF.NF_INFORMACOES_CONTRIBUINTE FROM NF "
              "LEFT JOIN DESTINATARIO D ON D.DEST_ID = NF.NF_DEST_ID "
              "LEFT JOIN EMPRESA E ON E.EMP_ID = NF.NF_FK_EMPRESA WHERE NF.NF_ID = :id",
              idNFe);
}

bool Tdm::CarregaDadosImpNF(const std::string& idNF) {
  return Abre(queryImpNF, "SELECT * FROM IMPORT_NF WHERE IMPNF_ID = :id", idNF);
}

bool Tdm::GetCartaCorrecao(const std::string& idNF) {
  return Abre(queryCC,
              "SELECT CC.*, COALESCE(NF.NF_NUMERO, I.IMPNF_NUMERO) AS NF_NUMERO, "
              "COALESCE(NF.NF_SERIE, I.IMPNF_SERIE) AS NF_SERIE, "
              "COALESCE(NF.NF_DEST_RAZAO_SOCIAL, I.IMPNF_DEST_RAZAO) AS NF_RAZAO, "
              "COALESCE(NF.NF_DEST_CNPJCPF, I.IMPNF_DEST_CNPJ) AS NF_DEST_CNPJCPF, "
              "COALESCE(NF.NF_XML_AUTORIZADO, I.IMPNF_XML_AUTORIZADO) AS NF_XML_AUTORIZADO, "
              "COALESCE(D.DEST_EMAIL, I.IMPNF_DEST_EMAIL) AS DEST_EMAIL, NF.NF_DEST_ID "
              "FROM NF_CARTA_CORRECAO CC LEFT JOIN NF ON NF.NF_ID = CC.NFCC_FK_NF "
              "LEFT JOIN DESTINATARIO D ON D.DEST_ID = NF.NF_DEST_ID "
              "LEFT JOIN IMPORT_NF I ON I.IMPNF_ID = CC.NFCC_FK_NF_IMP WHERE CC.NFCC_ID = :id",
              idNF);
}

bool Tdm::GetConfiguracaoEmail(const std::string& idEmpresa) {
  queryConfigEmail = TContaEmail();
  return queryConfigEmail.Carrega(Conexao, idEmpresa) && queryConfigEmail.Completa();
}

bool Tdm::GeConfiguracao(const std::string& idEmpresa) {
  return Abre(queryConfig, "SELECT * FROM CONFIGURACAO_SISTEMA WHERE CONFIG_FK_EMPRESA = :id",
              idEmpresa);
}

bool Tdm::GetDadosEmpresa(const std::string& idEmpresa) {
  return Abre(queryEmpresa,
              "SELECT EMP_ID, EMP_RAZAO, EMP_FANTASIA, EMP_CNPJ, EMP_LOGO FROM EMPRESA "
              "WHERE EMP_ID = :id",
              idEmpresa);
}

bool Tdm::GetDestEmail(const std::string& idDestinatario) {
  queryDestEmail.Close();
  if (Trim(idDestinatario).empty()) return false;
  queryDestEmail.SetSQL(
      "SELECT * FROM DESTINATARIO_EMAIL WHERE DESTEMAIL_FK_DEST = :id AND DESTEMAIL_SITUACAO = 'A' "
      "ORDER BY DESTEMAIL_ID");
  queryDestEmail.Params.ParamByName("id").SetAsInteger(Id(idDestinatario));
  queryDestEmail.Open();
  return !queryDestEmail.IsEmpty();
}

std::string Tdm::getNomeEmpresa(const std::string& idEmpresa) {
  TSQLQuery q(Conexao);
  if (!Abre(q, "SELECT EMP_FANTASIA FROM EMPRESA WHERE EMP_ID = :id", idEmpresa)) return "";
  return q.FieldByName("EMP_FANTASIA").AsString();
}

std::string Tdm::PegaEmailContabil(const std::string& pIDEmpresa) {
  try {
    TSQLQuery q(Conexao);
    if (!Abre(q,
              "SELECT CONFIG_EMAIL_CONTABILIDADE FROM CONFIGURACAO_SISTEMA WHERE CONFIG_FK_EMPRESA "
              "= :id",
              pIDEmpresa))
      return "";
    return q.FieldByName("CONFIG_EMAIL_CONTABILIDADE").AsString();
  } catch (const std::exception&) {
    return "";
  }
}

bool Tdm::Envia(const std::string& destino, const std::vector<std::string>& bcc,
                const std::vector<std::string>& corpo, bool html, const std::string& titulo,
                const std::vector<std::string>& anexos) {
  TEnvio envio{destino, TResultadoEnvio::reEnviado};
  auto falha = [&](TResultadoEnvio r, const std::string& motivo) {
    envio.Resultado = r;
    Envios.push_back(envio);
    Erro("Erro. Não foi possível enviar o e-mail para " + destino + ": " + motivo);
    return false;
  };
  TVUDiDezu m;
  try {
    m.SMTP().Config = queryConfigEmail.ConfigSMTP(true);
  } catch (const std::exception& e) {
    return falha(TResultadoEnvio::reLoginRecusado, e.what());
  }
  TSmtpCliente& smtp = m.SMTP();
  auto motivo = [&] {
    std::string r = smtp.UltimaResposta();
    if (r.empty()) r = smtp.DescricaoErro();
    return r.empty() ? std::string("falha na comunicação com o servidor SMTP.") : r;
  };
  if (!smtp.Login()) {
    return falha(smtp.CodigoErro() == CURLE_LOGIN_DENIED ? TResultadoEnvio::reLoginRecusado
                                                         : TResultadoEnvio::reServidorInacessivel,
                 motivo());
  }
  std::vector<std::string> rcpts = {Minusculo(destino)};
  try {
    // the account's own address, under the company's name (the user name may be no address)
    m.From = Minusculo(queryConfigEmail.CONFIGEMAIL_CONTA_EMAIL);
    m.FromName = queryEmpresa.FieldByName("EMP_RAZAO").AsString();
    m.AddAddress(Minusculo(destino));
    for (const auto& b : bcc) {
      m.AddBCC(Minusculo(b));
      rcpts.push_back(Minusculo(b));
    }
    m.SetPriority(TMessPriority::MP_high);
    m.Subject = titulo;
    m.DefaultCharset = TMimeChar::ISO_8859_1;
    m.IsHTML = html;
    if (html)
      m.Body = corpo;
    else
      m.AltBody = corpo;
    for (const auto& a : anexos) {
      std::error_code ec;
      if (fs::exists(a, ec)) m.AddAttachment(a, "", TMailAttachmentDisposition::adAttachment);
    }
    m.BuildMimeMess();
  } catch (const std::exception& e) {
    smtp.Logout();
    return falha(TResultadoEnvio::reEnvioRecusado, e.what());
  }
  const bool ok = smtp.Enviar(m.From, rcpts, m.MimeStream());
  const std::string porque = ok ? "" : motivo();
  smtp.Logout();
  if (!ok) return falha(TResultadoEnvio::reEnvioRecusado, porque);
  Envios.push_back(envio);
  return true;
}

std::string Tdm::ArquivoXml(const std::string& chave, const std::string& situacao) {
  return chave + (situacao == "2" ? "-CancelamentoNF-e.xml" : "NF-e.xml");
}

bool Tdm::SendMenssagem(const std::string& iEmailDestinatario, const std::vector<std::string>& iMSG,
                        const std::string& iTituloMsg, bool iEnviaXML, bool iEnviaDanfe,
                        const std::string& iPath) {
  const std::string chave = queryNF.FieldByName("NF_CHAVE_NFE").AsString();
  std::vector<std::string> anexos;
  if (iEnviaXML)
    anexos.push_back(iPath + ArquivoXml(chave, queryNF.FieldByName("NF_EMITIDA").AsString()));
  if (iEnviaDanfe) anexos.push_back(iPath + chave + "NFe.pdf");
  return Envia(iEmailDestinatario, {}, iMSG, true, iTituloMsg, anexos);
}

bool Tdm::SendMenssagem(const std::string& iEmailDestinatario, const std::vector<std::string>& iCC,
                        const std::vector<std::string>& iMSG, const std::string& iTituloMsg,
                        bool iEnviaXML, bool iEnviaDanfe, const std::string& iPath,
                        const std::string& iChave) {
  std::vector<std::string> anexos;
  if (iEnviaXML)
    anexos.push_back(iPath +
                     ArquivoXml(iChave, queryImpNF.FieldByName("IMPNF_SITUACAO").AsString()));
  if (iEnviaDanfe) anexos.push_back(iPath + iChave + "NFe.pdf");
  return Envia(iEmailDestinatario, iCC, iMSG, false, iTituloMsg, anexos);
}

bool Tdm::SendMenssagemCartaCorrecao(const std::string& iEmailDestinatario,
                                     const std::vector<std::string>& iMSG,
                                     const std::string& iTituloMsg, const std::string& iPathXMLCC,
                                     const std::string& iPathProtocoloCC) {
  return Envia(iEmailDestinatario, {}, iMSG, true, iTituloMsg, {iPathXMLCC, iPathProtocoloCC});
}

namespace {

std::string LinhaAbertura(const std::string& xml, const std::string& danfe) {
  if (xml == "S" && danfe == "N")
    return "Você está recebendo o arquivo XML referente a Nota Fiscal Eletrônica de número [";
  if (xml == "N" && danfe == "S")
    return "Você está recebendo em anexo o DANFE referente a Nota Fiscal Eletrônica de número [";
  if (xml == "S" && danfe == "S")
    return "Você está recebendo em anexo o arquivo XML e a DANFE referente a Nota Fiscal "
           "Eletrônica de número [";
  return "";
}

}  // namespace

bool Tdm::EnviaEmailNF() {
  const std::string pasta = PastaTemp();
  auto nf = [&](const char* c) { return queryNF.FieldByName(c).AsString(); };
  auto cfg = [&](const char* c) { return queryConfig.FieldByName(c).AsString(); };
  const std::string s = nf("NF_EMITIDA"), numero = nf("NF_NUMERO"), chave = nf("NF_CHAVE_NFE");
  // an invoice neither authorised, cancelled nor denied has no XML to send
  if (s != "1" && s != "2" && s != "5") return false;
  const std::string empresa =
      "E-mail enviado automaticamente pelo Sistema de Nota Fiscal Eletrônica da " +
      H(queryEmpresa.FieldByName("EMP_RAZAO").AsString());
  const std::string cnpj = H(TCNUtils::MascaraCNPJ(nf("NF_DEST_CNPJCPF"), true));
  std::vector<std::string> corpo;
  auto add = [&](std::initializer_list<std::string> l) { corpo.insert(corpo.end(), l); };
  if (s == "1") {
    add({"Prezado Cliente", B});
    const std::string abertura =
        LinhaAbertura(cfg("CONFIG_ENVIO_AUTOMATICO_XML"), cfg("CONFIG_ENVIO_DANFE"));
    if (!abertura.empty()) corpo.push_back(abertura + H(numero) + "] emitida para:");
    add({B, E, B, "Razão Social   : " + H(nf("NF_DEST_RAZAO_SOCIAL")), B,
         "CNPJ                :  " + cnpj, B, E, B,
         std::string("Para verificar a autorização da SEFAZ referente a nota acima mencionada, "
                     "acesse o site ") +
             kSitePortal,
         B, E, B, "Chave de acesso : [" + H(chave) + "]", B,
         "Protocolo             : [" + H(nf("NF_PROTOCOLO_AUTORIZACAO")) + "]", B});
    for (int i = 0; i < 5; ++i) add({E, B});
    add({empresa, B, E, B, kLinhaCredito, B});
  } else if (s == "2") {
    add({"Segue o arquivo XML referente a Nota Fiscal Eletrônica de número [" + H(numero) +
             "] cancelada. ",
         B, E, B, "Nota Fiscal Eletrônica emitida para: ", B,
         "Razão Social: " + H(nf("NF_DEST_RAZAO_SOCIAL")), B, "CNPJ        :  " + cnpj, B, E, B,
         std::string("Para verificar o evento de cancelamento referente a nota acima mencionada, "
                     "acesse o site ") +
             kSitePortal,
         B, E, B, "Chave de acesso: [" + H(chave) + "]", B});
    for (int i = 0; i < 5; ++i) add({E, B});
    add({empresa, B, E, B, kLinhaCredito, B});
  }
  const std::string contabil = PegaEmailContabil(nf("NF_FK_EMPRESA"));
  const std::string xml = pasta + ArquivoXml(chave, s);
  const std::string pdf = pasta + chave + "NFe.pdf";
  const TAnexosTemporarios anexos{{xml, pdf}};
  GravaArquivo(xml, s == "2" ? nf("NF_XML_CANCELAMENTO") : nf("NF_XML_AUTORIZADO"));
  const bool danfe = cfg("CONFIG_ENVIO_DANFE") == "S";
  if (s == "1" && danfe && GeraPDF) {
    TPedidoPDF p;
    p.Tipo = TPedidoPDF::TTipo::tpDANFE;
    p.XMLNFe = nf("NF_XML_AUTORIZADO");
    p.Retrato = cfg("CONFIG_TIPO_DANFE") == "R";
    // the length of the additional information is counted in characters, not bytes
    const bool longo = QString::fromStdString(nf("NF_INFORMACOES_CONTRIBUINTE")).size() > 1000;
    p.Modelo = TacUtils::PathEXE() + (!p.Retrato ? "Report/DANFePaisagem_Basic.fr3"
                                      : longo    ? "Report/DANFeRetrato.fr3"
                                                 : "Report/DANFeRetrato_Basic.fr3");
    if (!queryEmpresa.FieldByName("EMP_LOGO").IsNull())
      p.Logo = queryEmpresa.FieldByName("EMP_LOGO").AsString();
    p.CasasDecimaisVUnCom =
        static_cast<int>(queryConfig.FieldByName("CONFIG_CASAS_DECIMAIS").AsInteger());
    p.CasasDecimaisQCom =
        static_cast<int>(queryConfig.FieldByName("CONFIG_CASAS_DECIMAIS_QTD").AsInteger());
    p.Arquivo = pdf;
    GeraPDF(p);
  }
  // the subject says what goes: the cancellation's XML alone, or the invoice's XML and DANFE
  const bool comDanfe = danfe && s != "2" && fs::exists(pdf);
  const std::string titulo =
      s == "2" ? "Segue arquivo XML de Cancelamento da Nota Fiscal Eletrônica n.º " + numero
               : (comDanfe ? "Segue arquivo XML/DANFE da Nota Fiscal Eletrônica n.º "
                           : "Segue arquivo XML da Nota Fiscal Eletrônica n.º ") +
                     numero;
  const std::string& doDestinatario = titulo;
  if (!Trim(contabil).empty()) SendMenssagem(contabil, corpo, titulo, true, s != "2", pasta);
  if (!Trim(nf("DEST_EMAIL")).empty() && (s == "1" || s == "2"))
    SendMenssagem(nf("DEST_EMAIL"), corpo, doDestinatario, true, s != "2", pasta);
  if (GetDestEmail(nf("NF_DEST_ID"))) {
    const int col = queryDestEmail.FieldIndex("DESTEMAIL_EMAIL");
    for (const auto& row : queryDestEmail.Rows()) {
      const std::string e = row.at(static_cast<size_t>(col)).AsString();
      if (!Trim(e).empty()) SendMenssagem(e, corpo, doDestinatario, true, s != "2", pasta);
    }
  }
  return true;
}

bool Tdm::EnviaEmailImpNF(const std::string& iDest) {
  const std::string pasta = PastaTemp();
  auto nf = [&](const char* c) { return queryImpNF.FieldByName(c).AsString(); };
  auto cfg = [&](const char* c) { return queryConfig.FieldByName(c).AsString(); };
  const std::string s = nf("IMPNF_SITUACAO"), numero = nf("IMPNF_NUMERO"),
                    chave = nf("IMPNF_CHAVE_NFE");
  if (s != "1" && s != "2") return false;  // no XML to send
  const std::string nome = getNomeEmpresa(nf("IMPNF_FK_EMPRESA"));
  const std::string empresa =
      "E-mail enviado automaticamente pelo Sistema de Nota Fiscal Eletrônica da " + nome;
  std::vector<std::string> corpo;
  auto add = [&](std::initializer_list<std::string> l) { corpo.insert(corpo.end(), l); };
  if (s == "1") {
    corpo.push_back("Prezado Cliente");
    const std::string abertura =
        LinhaAbertura(cfg("CONFIG_ENVIO_AUTOMATICO_XML"), cfg("CONFIG_ENVIO_DANFE"));
    if (!abertura.empty()) corpo.push_back(abertura + numero + "] emitida para:");
    add({E, "Razão Social   : " + nf("IMPNF_DEST_RAZAO"), E,
         std::string("Para verificar a autorização da SEFAZ referente a nota acima mencionada, "
                     "acesse o site ") +
             kSitePortal,
         E, "Chave de acesso : [" + chave + "]",
         "Protocolo             : [" + nf("IMPNF_PROTOCOLO_AUTORIZACAO") + "]"});
    for (int i = 0; i < 5; ++i) corpo.push_back(E);
    add({empresa, E, kLinhaCredito});
  } else {
    add({"Segue o arquivo XML referente a Nota Fiscal Eletrônica de número [" + numero +
             "] cancelada. ",
         E, "Nota Fiscal Eletrônica emitida para: ", "Razão Social: " + nf("IMPNF_DEST_RAZAO"), E,
         std::string("Para verificar o evento de cancelamento referente a nota acima mencionada, "
                     "acesse o site ") +
             kSitePortal,
         E, "Chave de acesso: [" + chave + "]"});
    for (int i = 0; i < 5; ++i) corpo.push_back(E);
    add({empresa, E, kLinhaCredito});
  }
  const std::string contabil = PegaEmailContabil(nf("IMPNF_FK_EMPRESA"));
  if (cfg("CONFIG_ENVIO_DANFE") != "S") return false;  // nothing is sent without DANFE sending
  const std::string xml = pasta + ArquivoXml(chave, s);
  const std::string pdf = pasta + chave + "NFe.pdf";
  const TAnexosTemporarios anexos{{xml, pdf}};
  GravaArquivo(xml, s == "1" ? nf("IMPNF_XML_AUTORIZADO") : nf("IMPNF_XML_CANCELADO"));
  if (s == "1" && GeraPDF) {
    TPedidoPDF p;
    p.XMLNFe = nf("IMPNF_XML_AUTORIZADO");
    p.Retrato = cfg("CONFIG_TIPO_DANFE") == "R";
    p.Modelo = TacUtils::PathEXE() +
               (p.Retrato ? "Report/DANFeRetrato.fr3" : "Report/DANFePaisagem_Basic.fr3");
    if (!queryEmpresa.FieldByName("EMP_LOGO").IsNull())
      p.Logo = queryEmpresa.FieldByName("EMP_LOGO").AsString();
    p.CasasDecimaisVUnCom =
        static_cast<int>(queryConfig.FieldByName("CONFIG_CASAS_DECIMAIS").AsInteger());
    p.CasasDecimaisQCom =
        static_cast<int>(queryConfig.FieldByName("CONFIG_CASAS_DECIMAIS_QTD").AsInteger());
    p.MargemSuperior = 5;
    p.MargemEsquerda = 5;
    p.MargemDireita = 8;
    p.Arquivo = pdf;
    GeraPDF(p);
  }
  const std::string titulo =
      s == "2" ? "Segue arquivo XML de Cancelamento da Nota Fiscal Eletrônica n.º " + numero
               : "Segue arquivo XML/DANFE da Nota Fiscal Eletrônica n.º " + numero;
  if (!Trim(contabil).empty()) SendMenssagem(contabil, {}, corpo, titulo, true, true, pasta, chave);
  if (!Trim(iDest).empty()) SendMenssagem(iDest, {}, corpo, titulo, true, true, pasta, chave);
  return true;
}

bool Tdm::EnviaCC(const std::string& iDest) {
  const std::string pasta = PastaTemp();
  auto cc = [&](const char* c) { return queryCC.FieldByName(c).AsString(); };
  std::vector<std::string> corpo;
  auto add = [&](std::initializer_list<std::string> l) { corpo.insert(corpo.end(), l); };
  if (cc("NFCC_SITUACAO") == "P") {
    add({"Prezado Cliente", B,
         "Houve uma correção em sua Nota Fiscal Eletrônica de Número: [ " + H(cc("NF_NUMERO")) +
             " ]",
         B, E, B,
         "Segue em anexo o arquivo XML autorizado pela SEFAZ e um canhoto com a descrição da "
         "correção.",
         B, E, B});
    // the correction itself, as the operator wrote it
    if (!Trim(cc("NFCC_CORRECAO")).empty()) add({"Correção: " + H(cc("NFCC_CORRECAO")), B, E, B});
    add({E, B});
    if (!cc("NF_RAZAO").empty()) {
      add({"Correção emitida para: ", B, E, B, "Razão Social   : " + H(cc("NF_RAZAO")), B});
      if (!cc("NF_DEST_CNPJCPF").empty())
        corpo.push_back("CNPJ                :  " +
                        H(TCNUtils::MascaraCNPJ(cc("NF_DEST_CNPJCPF"), true)));
      add({B, E, B});
    }
    add({B,
         std::string("Para verificar a autorização da SEFAZ referente a nota acima mencionada, "
                     "acesse o sitio ") +
             kSitePortal,
         B, E, B, "Chave de acesso : [" + H(cc("NFCC_CHAVE_NFE")) + "]", B,
         "Protocolo             : [" + H(cc("NFCC_PROTOCOLO")) + "]", B});
    for (int i = 0; i < 5; ++i) add({E, B});
    add({"E-mail enviado automaticamente pelo Sistema de Nota Fiscal Eletrônica da " +
             H(queryEmpresa.FieldByName("EMP_RAZAO").AsString()),
         B, E, B, std::string(kLinhaCredito) + "."});
  }
  const std::string contabil = PegaEmailContabil(queryEmpresa.FieldByName("EMP_ID").AsString());
  const std::string xml = pasta + cc("NFCC_CHAVE_NFE") + "CC-e.xml";
  const std::string pdf = pasta + IdEvento(cc("NFCC_XML")) + "-procEventoNFe.pdf";
  const TAnexosTemporarios anexos{{xml, pdf}};
  GravaArquivo(xml, cc("NFCC_XML"));
  if (GeraPDF) {
    TPedidoPDF p;
    p.Tipo = TPedidoPDF::TTipo::tpEvento;
    p.XMLNFe = cc("NF_XML_AUTORIZADO");
    p.XMLEvento = cc("NFCC_XML");
    // the event report has one template whatever the DANFE's orientation
    p.Modelo = TacUtils::PathEXE() + "Report/EVENTOS.fr3";
    p.Retrato = queryConfig.FieldByName("CONFIG_TIPO_DANFE").AsString() == "R";
    if (!queryEmpresa.FieldByName("EMP_LOGO").IsNull())
      p.Logo = queryEmpresa.FieldByName("EMP_LOGO").AsString();
    p.CasasDecimaisVUnCom =
        static_cast<int>(queryConfig.FieldByName("CONFIG_CASAS_DECIMAIS").AsInteger());
    p.CasasDecimaisQCom =
        static_cast<int>(queryConfig.FieldByName("CONFIG_CASAS_DECIMAIS_QTD").AsInteger());
    p.Arquivo = pdf;
    GeraPDF(p);
  }
  const std::string titulo =
      "Carta de Correção Eletrônica. Referente a NF-e de Número " + cc("NF_NUMERO");
  std::vector<std::string> destinos;
  if (!TCNUtils::RemoveCaracter(iDest, "|/-").empty()) {
    destinos.push_back(iDest);
  } else {
    if (!Trim(contabil).empty()) destinos.push_back(contabil);
    if (!Trim(cc("DEST_EMAIL")).empty()) destinos.push_back(cc("DEST_EMAIL"));
    if (!cc("NF_DEST_ID").empty() && GetDestEmail(cc("NF_DEST_ID"))) {
      const int col = queryDestEmail.FieldIndex("DESTEMAIL_EMAIL");
      for (const auto& row : queryDestEmail.Rows()) {
        const std::string e = row.at(static_cast<size_t>(col)).AsString();
        if (!Trim(e).empty()) destinos.push_back(e);
      }
    }
  }
  for (const auto& d : destinos) SendMenssagemCartaCorrecao(d, corpo, titulo, xml, pdf);
  return true;
}

}  // namespace lumeport
