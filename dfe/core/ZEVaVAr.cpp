#include "dfe/core/ZEVaVAr.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "dfe/core/TVUDiDezu.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/internal/ZEVaVArTexto.h"

using namespace zevavar_interno;

namespace {

constexpr const char* kQuebra = "\r\n";
constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Versions compared in hundredths, as they are written ("4.00").
long long Centesimos(double v) { return std::llround(v * 100.0); }

std::string Aspas(const std::string& s) { return "\"" + s + "\""; }

// The text as UTF-8 with the UTF-8 declaration; one that declares UTF-8 stays as it is.
std::string ConverterXMLParaUTF8(const std::string& xml) {
  if (DeclaraUTF8(xml)) return xml;
  std::string corpo = xml;
  std::size_t ini = corpo.find("<?xml");
  if (ini != std::string::npos) {
    std::size_t fim = corpo.find("?>", ini);
    if (fim != std::string::npos) corpo.erase(ini, fim + 2 - ini);
  }
  return kDeclaracaoUTF8 + ParaUTF8(corpo);
}

}  // namespace

TZEVaVAr::TZEVaVAr() : FSSL(std::make_unique<TDFeSSL>()) {}

TZEVaVAr::~TZEVaVAr() {
  FSSL.reset();
  FListaDeSchemas.clear();
  FPConfiguracoes.reset();
}

const TDFeSSLAntesDeAssinar& TZEVaVAr::OnAntesDeAssinar() const { return FSSL->AntesDeAssinar; }
void TZEVaVAr::SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar AValue) {
  FSSL->AntesDeAssinar = std::move(AValue);
}

std::unique_ptr<TConfiguracoes> TZEVaVAr::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoes>(this);
}

TConfiguracoes& TZEVaVAr::Configuracoes() const {
  if (!FPConfiguracoes) {
    auto* self = const_cast<TZEVaVAr*>(this);
    FPConfiguracoes = self->CriarConfiguracoes();
    self->AlimentarSSL();
  }
  return *FPConfiguracoes;
}

// The facade starts from the settings as they are when the settings are made; later changes
// reach it through the setters.
void TZEVaVAr::AlimentarSSL() {
  TConfiguracoes& c = *FPConfiguracoes;
  FSSL->SetURLPFX(c.Certificados().URLPFX());
  FSSL->SetArquivoPFX(c.Certificados().ArquivoPFX());
  FSSL->SetDadosPFX(c.Certificados().DadosPFX());
  FSSL->SetNameSpaceURI(GetNameSpaceURI());
  FSSL->SetNumeroSerie(c.Certificados().NumeroSerie());
  FSSL->SetSenha(c.Certificados().Senha());
  FSSL->SetPastaACs(c.Certificados().PastaACs());
  FSSL->SetProxyHost(c.WebServices().ProxyHost());
  FSSL->SetProxyPass(c.WebServices().ProxyPass());
  FSSL->SetProxyPort(c.WebServices().ProxyPort());
  FSSL->SetProxyUser(c.WebServices().ProxyUser());
  FSSL->SetTimeOut(c.WebServices().TimeOut());
  FSSL->SetTimeOutPorThread(c.WebServices().TimeOutPorThread());
  FSSL->SetSSLType(c.WebServices().SSLType());
  FSSL->SetSSLCryptLib(c.Geral().SSLCryptLib());
  FSSL->SetSSLHttpLib(c.Geral().SSLHttpLib());
  FSSL->SetSSLXmlSignLib(c.Geral().SSLXmlSignLib());
  FPIniParams.Clear();
  FPIniParams.SetFileName(c.Arquivos().IniServicos());
  FPIniParamsCarregado = false;
}

// ---------------------------------------------------------------------------------------------

bool TZEVaVAr::Salvando(const std::function<void()>& AGravar) {
  try {
    try {
      AGravar();
    } catch (const std::exception& e) {
      GerarException("Erro ao salvar.", e);
    }
  } catch (const EZEVaVArException& e) {
    if (e.Tratado()) return false;
    throw;
  }
  return true;
}

bool TZEVaVAr::GravarArquivo(const std::string& Caminho, const std::string& Bytes) {
  return Salvando([&] { GravarArquivoInteiro(Caminho, Bytes, true); });
}

bool TZEVaVAr::Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML,
                      const std::string& aPath, bool ConteudoEhUTF8) {
  return Salvando([&] {
    std::string nome = ExtrairNomeArquivo(NomeArquivo);
    if (Trim(nome).empty()) throw EZEVaVArException("Nome de arquivo não informado");

    std::string pasta = ExtrairPasta(NomeArquivo);
    if (pasta.empty()) pasta = aPath;
    if (pasta.empty()) pasta = Configuracoes().Arquivos().PathSalvar();
    GravarXmlNaPasta(ComDelimitador(pasta), nome, ConteudoXML, ConteudoEhUTF8);
  });
}

std::string TZEVaVAr::BytesXml(const std::string& ConteudoXML, bool ConteudoEhUTF8) {
  std::string texto = SubstituirTodos(ConteudoXML, "<-><->", "");
  if (!ConteudoEhUTF8 || DeclaraUTF8(texto)) return ConverterXMLParaUTF8(texto);
  return kDeclaracaoUTF8 + texto;
}

void TZEVaVAr::GravarXmlNaPasta(const std::string& pasta, const std::string& nome,
                                const std::string& ConteudoXML, bool ConteudoEhUTF8) {
  GravarArquivoInteiro(pasta + nome, BytesXml(ConteudoXML, ConteudoEhUTF8), true);
}

void TZEVaVAr::GravarXmlInteiro(const std::string& Caminho, const std::string& ConteudoXML) {
  const std::string nome = ExtrairNomeArquivo(Caminho);
  if (Trim(nome).empty()) throw EZEVaVArException("Nome de arquivo não informado");
  GravarXmlNaPasta(ComDelimitador(ExtrairPasta(Caminho)), nome, ConteudoXML, true);
}

void TZEVaVAr::FazerLog(const std::string& Msg, bool& Tratado) {
  Tratado = false;
  if (!Msg.empty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

void TZEVaVAr::GerarException(const std::string& Msg) {
  bool tratado = false;
  FazerLog("ERRO: " + Msg, tratado);
  EZEVaVArException e(Msg);
  e.SetTratado(tratado);
  throw e;
}

void TZEVaVAr::GerarException(const std::string& Msg, const std::exception& E) {
  GerarException(Msg + kQuebra + E.what());
}

// ---------------------------------------------------------------------------------------------

namespace {
// The plain alternative of an HTML body: the same text without its tags.
std::vector<std::string> SemTagsHTML(const std::vector<std::string>& linhas) {
  std::string texto = JuntarLinhas(linhas), limpo;
  bool dentro = false;
  for (char c : texto) {
    if (c == '<')
      dentro = true;
    else if (c == '>' && dentro)
      dentro = false;
    else if (!dentro)
      limpo += c;
  }
  return DividirLinhas(limpo);
}
}  // namespace

void TZEVaVAr::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem,
                           const std::vector<std::string>* sCC,
                           const std::vector<std::string>* Anexos, const std::string* StreamNFe,
                           const std::string& NomeArq, const std::vector<std::string>* sReplyTo,
                           const std::vector<std::string>* sBCC) {
  if (!FMAIL) throw EZEVaVArException("Componente VUDiDezu não associado");
  TVUDiDezu& mail = *FMAIL;
  mail.Clear();
  mail.AddAddress(sPara, "");
  mail.Subject = sAssunto;
  if (sMensagem) {
    mail.Body = *sMensagem;
    mail.AltBody = SemTagsHTML(*sMensagem);
  }
  mail.ClearAttachments();
  if (StreamNFe) mail.AddAttachment(StreamNFe, NomeArq, TMailAttachmentDisposition::adAttachment);
  if (Anexos)
    for (const auto& arquivo : *Anexos)
      mail.AddAttachment(arquivo, "", TMailAttachmentDisposition::adAttachment);
  if (sCC)
    for (const auto& e : *sCC) mail.AddCC(e);
  if (sBCC)
    for (const auto& e : *sBCC) mail.AddBCC(e);
  if (sReplyTo)
    for (const auto& e : *sReplyTo) mail.AddReplyTo(e);
  mail.Send();
}

// ---------------------------------------------------------------------------------------------

std::string TZEVaVAr::VersaoParaTexto(double Versao) const {
  return Versao > 0 ? FormatarVersao(Versao) : std::string();
}

double TZEVaVAr::TextoParaVersao(const std::string& Texto) const {
  double v = 0;
  return LerNumero(Texto, v) ? v : 0;
}

std::string TZEVaVAr::VersaoDoNomeSchema(const std::string& NomeSchema) const {
  std::size_t p = NomeSchema.find(FPSeparadorVersaoSchema);
  if (p == std::string::npos) return "";
  p += FPSeparadorVersaoSchema.size();
  std::size_t fim = NomeSchema.find(".xsd", p);
  return NomeSchema.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
}

std::string TZEVaVAr::CaminhoArquivoSchema(const std::string& NomeSchema, double& Versao) {
  if (NomeSchema.empty()) return "";
  std::string pasta = Configuracoes().Arquivos().PathSchemas();
  if (pasta != FPathSchemas) {
    FListaDeSchemas.clear();
    FPathSchemas = pasta;
  }
  if (FListaDeSchemas.empty()) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim;
         it.increment(ec)) {
      std::string nome = it->path().filename().string();
      if (nome.size() >= 4 && nome.compare(nome.size() - 4, 4, ".xsd") == 0)
        FListaDeSchemas.push_back(nome);
    }
    if (FListaDeSchemas.empty())
      throw EZEVaVArException(std::string("Nenhum arquivo de Schema encontrado na pasta: ") +
                              kQuebra + pasta);
    std::sort(FListaDeSchemas.begin(), FListaDeSchemas.end(),
              [](const std::string& a, const std::string& b) {
                std::string x = Minusculas(a), y = Minusculas(b);
                return x != y ? x < y : a < b;
              });
  }

  std::string exato = Versao != 0
                          ? NomeSchema + FPSeparadorVersaoSchema + VersaoParaTexto(Versao) + ".xsd"
                          : NomeSchema + ".xsd";
  // Schema names are identifiers whose case need not match the file's ("Nfe" names
  // nfe_v4.00.xsd): the folder is searched without regard to case.
  std::string resultado;
  auto exatoAchado = std::find_if(FListaDeSchemas.begin(), FListaDeSchemas.end(),
                                  [&](const std::string& n) { return IgualSemCaixa(n, exato); });
  if (exatoAchado != FListaDeSchemas.end()) {
    resultado = *exatoAchado;
  } else if (Versao > 0) {
    std::string prefixo = NomeSchema + FPSeparadorVersaoSchema;
    double melhor = 0;
    for (const auto& nome : FListaDeSchemas) {
      if (nome.size() < prefixo.size() || !IgualSemCaixa(nome.substr(0, prefixo.size()), prefixo))
        continue;
      double v = TextoParaVersao(VersaoDoNomeSchema(nome));
      if (v > 0 && Centesimos(v) <= Centesimos(Versao) && Centesimos(v) > Centesimos(melhor)) {
        melhor = v;
        resultado = nome;
      }
    }
    Versao = melhor;
  }
  return resultado.empty() ? resultado : pasta + resultado;
}

// ---------------------------------------------------------------------------------------------

void TZEVaVAr::CarregarParamsServicos(bool ApenasSeNaoCarregado) {
  if (ApenasSeNaoCarregado && FPIniParamsCarregado) return;
  TWebServicesConf& ws = Configuracoes().WebServices();
  if (std::as_const(ws).Params().empty()) ws.LerParams();
  FPIniParams.SetStrings(std::as_const(ws).Params());
  FPIniParamsCarregado = true;
}

std::string TZEVaVAr::LerServicoChaveDeParams(const std::string& NomeSessao,
                                              const std::string& NomeServico, double& Versao) {
  CarregarParamsServicos(true);
  if (!FPIniParams.SectionExists(NomeSessao)) return "";

  const std::string servico = Maiusculas(NomeServico);
  double R = Versao;
  std::string url = FPIniParams.ReadString(NomeSessao, servico + "_" + FormatarVersao(R), "");
  if (url.empty()) R = 0;

  if (R == 0) {
    const std::string prefixo = servico + "_";
    std::string escolhida;
    for (const std::string& chave : FPIniParams.ReadSection(NomeSessao)) {
      std::string k = Maiusculas(chave);
      if (k.compare(0, prefixo.size(), prefixo) != 0) continue;
      double v = 0;
      if (!LerNumero(k.substr(prefixo.size()), v)) v = 0;
      if (v > 0 && Centesimos(v) <= Centesimos(Versao) && Centesimos(v) > Centesimos(R)) {
        R = v;
        escolhida = chave;
      }
    }
    if (R > 0) url = FPIniParams.ReadString(NomeSessao, escolhida, "");
  }

  Versao = R;
  if (R > 0) return url;
  return FPIniParams.ReadString(NomeSessao, NomeServico, "");
}

void TZEVaVAr::LerDeParams(const std::string& NomeSessao, const std::string& NomeServico,
                           double& Versao, std::string& Servico) {
  Servico = LerServicoChaveDeParams(NomeSessao, NomeServico, Versao);
}

void TZEVaVAr::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                  TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                  double& Versao, std::string& URL, std::string& Servico,
                                  std::string& SoapAction) {
  if (ModeloDFe.empty()) throw EZEVaVArException("ModeloDFe não pode ser vazio");
  if (UF.empty()) throw EZEVaVArException("UF não pode ser vazia");
  CarregarParamsServicos(true);

  const std::string recurso = Configuracoes().WebServices().ResourceName();
  std::string sessao =
      ModeloDFe + "_" + UF + "_" + (TipoAmbiente == TpcnTipoAmbiente::taProducao ? "P" : "H");
  double W = Versao;

  // The namespace and the SOAP action are looked up at the version the address was found at; an
  // auxiliary section lacking that version does not undo the version found.
  auto buscar = [&]() {
    URL = LerServicoChaveDeParams(sessao, NomeServico, W);
    double v = W;
    Servico = LerServicoChaveDeParams(FPIniParams.ReadString(sessao, "WSDL", ""), NomeServico, v);
    v = W;
    SoapAction =
        LerServicoChaveDeParams(FPIniParams.ReadString(sessao, "SoapAction", ""), NomeServico, v);
  };
  buscar();

  // Sections already visited: a redirect back to one of them is a loop, reported, not followed.
  std::vector<std::string> visitadas;
  while (URL.empty()) {
    for (const auto& v : visitadas)
      if (IgualSemCaixa(v, sessao))
        throw EZEVaVArException("Redirecionamento circular detectado: Sessão " + Aspas(sessao) +
                                " no arquivo " + Aspas(recurso));
    visitadas.push_back(sessao);
    if (!FPIniParams.SectionExists(sessao))
      throw EZEVaVArException("Sessão " + Aspas(sessao) + ", não encontrada no arquivo " +
                              Aspas(recurso));
    std::string usar = FPIniParams.ReadString(sessao, "Usar", "");
    if (usar.empty())
      throw EZEVaVArException("URL para o serviço " + Aspas(NomeServico) +
                              " não encontrada na sessão " + Aspas(sessao) + " no arquivo " +
                              Aspas(recurso));
    sessao = usar;
    W = Versao;
    buscar();
  }

  // The schema gives the message's version (an event service's messages are 1.00), but never
  // one above the version the address was found at: a 3.00 service gets no 4.00 request.
  std::string schema = SchemaDoServico(NomeServico);
  double versaoSchema = W > 0 ? W : Versao;
  if (!schema.empty() && !CaminhoArquivoSchema(schema, versaoSchema).empty() && versaoSchema > 0)
    Versao = versaoSchema;
  else if (W > 0)
    Versao = W;
}

void TZEVaVAr::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                  TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                  double& Versao, std::string& URL) {
  std::string servico, soapAction;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, soapAction);
}

double TZEVaVAr::LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                   TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                   double VersaoBase) {
  double versao = VersaoBase;
  std::string url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
  return versao;
}

std::string TZEVaVAr::LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                     TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                     double VersaoBase) {
  double versao = VersaoBase;
  std::string url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
  return url;
}
