#include "app/nfse/uconfigurandonfse.h"

#include <filesystem>

#include "app/core/ConfiguracaoZuza.h"
#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/uCertificadoA3.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace {
using nfse_interno::Registros;
using nfse_interno::SoDigitos;
using nfse_interno::Texto;
using nfse_interno::TRegistro;
using nfse_interno::Valor;
}  // namespace

TRegistro PesquisaEmpresa(Tdm& dm, const std::string& idEmpresa) {
  int64_t id = 0;
  try {
    id = std::stoll(idEmpresa);
  } catch (const std::exception&) {
    return {};
  }
  auto r = Registros(dm.FDConexao,
                     "select e.emp_id, e.emp_razao, e.emp_fantasia, e.emp_cnpj, e.emp_ie, "
                     "e.emp_logradouro, e.emp_numero, e.emp_bairro, e.emp_logo, e.emp_cep, "
                     "e.emp_complemento, e.emp_fk_municipio, e.emp_regime_tributario, "
                     "e.emp_numero_registro, e.emp_situacao, e.emp_aliquota_simples, e.emp_im, "
                     "e.emp_telefone, e.emp_valor_min_desc_impos, e.emp_cnae, m.mi_codigo, "
                     "m.mi_fk_uf, uf.uf_sigla, uf.uf_cod_ibge, m.mi_nome from empresa e "
                     "left outer join municipios_ibge m on (m.mi_id = e.emp_fk_municipio) "
                     "left outer join uf on (uf.uf_id = m.mi_fk_uf) where e.emp_id = ?",
                     {TDBValue::Integer(id)});
  return r.empty() ? TRegistro() : r[0];
}

TDateTime AgoraDoEmitenteNFSe(Tdm& dm) {
  return DataHoraAtualDaSiglaUF(Texto(PesquisaEmpresa(dm, dm.idEmpresa), "UF_SIGLA"),
                                TTimeZoneConf());
}

TPastasNFSe PastasNFSe() {
  TPastasNFSe p;
  const std::string programa = TacUtils::PathEXE();  // ends with '/'
  p.Raiz = programa + "NFSe/";
  p.Geracao = p.Raiz + "Geracao";
  p.Canceladas = p.Raiz + "Canceladas";
  p.Nota = p.Raiz + "Nota";
  p.RPS = p.Raiz + "RPS";
  p.Salvar = p.Raiz + "Salvar";
  p.Schemas = programa + "Schemas/NFSe";
  return p;
}

namespace {

std::string CampoConfig(Tdm& dm, const char* nome) {
  TClientDataSet& cfg = dm.cdsConfig;
  if (cfg.IsEmpty()) return "";
  TField* f = cfg.FindField(nome);
  return f && !f->IsNull() ? f->AsString() : std::string();
}

// The configuration's choice: every municipality through the national standard, or the provider
// the services table names.
TLayoutNFSe LayoutConfigurado(Tdm& dm) {
  return Trim(CampoConfig(dm, "CONFIG_NFSE_PADRAO_NACIONAL")) == "S"
             ? TLayoutNFSe::lnfsPadraoNacionalv1
             : TLayoutNFSe::lnfsProvedor;
}

// The IBGE code of the company row's municipality; 0 when it has none.
int MunicipioDaEmpresa(const TRegistro& empresa) {
  try {
    return std::stoi(Texto(empresa, "MI_CODIGO"));
  } catch (const std::exception&) {
    return 0;
  }
}

// The lookup of the services table for a municipality, as the set-up runs it; the reason there
// is no provider the system serves, or empty.
std::string ProcuraProvedor(TRAZeROVaZ& comp, int municipio) {
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  try {
    g.SetCodigoMunicipio(municipio);  // picks the provider and its version
  } catch (const EZEVaVArException& e) {
    return e.what();  // the table's own words
  }
  if (comp.Provider()) return "";
  return "Nenhum provedor selecionado: o provedor \"" + g.xProvedor() + "\" do município " +
         g.xMunicipio() + " ainda não é atendido pelo sistema.";
}

const char* const kLocalCredenciais = "na Configuração do Sistema, aba NFS-e";

// The web-service credentials of the NFS-e page: the user as stored, the secrets deciphered.
void LeCredenciais(Tdm& dm, TEmitenteConfNFSe& emitente) {
  for (size_t i = 0; i < TfrmConfigSistema::kColunasWSNFSe.size(); ++i) {
    const TCredencialWS credencial = kCredenciaisWS[i];
    const std::string gravada = CampoConfig(dm, TfrmConfigSistema::kColunasWSNFSe[i]);
    if (!CredencialSecreta(credencial)) {
      emitente.Credencial(credencial) = Trim(gravada);
      continue;
    }
    try {
      emitente.Credencial(credencial) = TfrmConfigSistema::DecifraSenhaCertificado(gravada);
    } catch (const EfrmConfigSistema&) {
      throw EZEVaVArException("\"" + RotuloCredencialWS(credencial) +
                              "\" gravada não pode ser lida: digite-a de novo " +
                              kLocalCredenciais + ".");
    }
  }
}

// The keys of the services table the operator gave on the NFS-e page that the provider takes
// from the operator; an address that cannot be used raises.
std::vector<std::pair<std::string, std::string>> ChavesDoOperador(Tdm& dm,
                                                                  const TPaginaNFSe& pagina) {
  std::vector<std::pair<std::string, std::string>> r;
  auto chave = [&](bool pede, const char* nome, const char* coluna) {
    const std::string valor = Trim(CampoConfig(dm, coluna));
    if (pede && !valor.empty()) r.emplace_back(nome, valor);
  };
  chave(pagina.Endereco, "ProRecepcionar", TfrmConfigSistema::kURLProducaoNFSe);
  chave(pagina.Endereco, "HomRecepcionar", TfrmConfigSistema::kURLHomologacaoNFSe);
  chave(pagina.SoapAction, "ProSoapAction", TfrmConfigSistema::kSoapActionProducaoNFSe);
  chave(pagina.SoapAction, "HomSoapAction", TfrmConfigSistema::kSoapActionHomologacaoNFSe);
  chave(pagina.NameSpace, "ProNameSpace", TfrmConfigSistema::kNameSpaceProducaoNFSe);
  chave(pagina.NameSpace, "HomNameSpace", TfrmConfigSistema::kNameSpaceHomologacaoNFSe);
  for (const auto& [nome, valor] : r) {
    if (nome.find("Recepcionar") == std::string::npos) continue;
    const std::string motivo = EnderecoNFSeRecusado(valor);
    if (!motivo.empty())
      throw EZEVaVArException("O endereço do WebService da NFS-e \"" + valor + "\" informado " +
                              kLocalCredenciais + " não pode ser usado: " + motivo);
  }
  return r;
}

}  // namespace

std::string EnderecoNFSeRecusado(const std::string& url) {
  if (EnderecoNFSeAceito(url)) return "";
  return "informe o endereço completo, começando por \"https://\".";
}

TPaginaNFSe PaginaNFSeDoComponente(TRAZeROVaZ& comp) {
  TPaginaNFSe p;
  const TGeralConfNFSe& g = comp.Configuracoes().Geral();
  const auto& provedor = comp.Provider();
  if (!provedor) return p;
  p.Provedor = "Provedor do município (" + g.xMunicipio() + "/" + g.xUF() + "): " + g.xProvedor() +
               ", versão " + VersaoNFSeToStr(g.Versao()) + ".";
  const TConfigGeral& cg = provedor->ConfigGeral();
  for (const TCredencialProvedor& c : cg.Credenciais)
    p.Rotulos[static_cast<size_t>(c.Credencial)] = c.Rotulo;
  const TConfigWebServices& w = provedor->ConfigWebServices();
  p.Endereco = cg.EnderecoDoOperador || Trim(w.Producao.Recepcionar).empty() ||
               Trim(w.Homologacao.Recepcionar).empty();
  p.SoapAction = cg.SoapActionDoOperador;
  p.NameSpace = cg.NameSpaceDoOperador;
  return p;
}

std::string ProcuraProvedorDaEmpresa(Tdm& dm, TRAZeROVaZ& comp, int padraoNacional) {
  const int municipio =
      MunicipioDaEmpresa(PesquisaEmpresa(dm, dm.idEmpresa.empty() ? idEmpresa : dm.idEmpresa));
  if (municipio == 0) return "A empresa não tem município no cadastro.";
  if (padraoNacional < 0 && !dm.cdsConfig.Active()) {
    try {
      dm.CarregaConfiguracao();
    } catch (const std::exception&) {
      // without a configuration the table is asked for the municipality's own provider
    }
  }
  comp.Configuracoes().Arquivos().SetIniServicos(TacUtils::PathEXE() +
                                                 TConfiguracoesNFSe::NomeTabelaServicos + ".ini");
  comp.Configuracoes().Geral().LayoutNFSe = padraoNacional < 0   ? LayoutConfigurado(dm)
                                            : padraoNacional > 0 ? TLayoutNFSe::lnfsPadraoNacionalv1
                                                                 : TLayoutNFSe::lnfsProvedor;
  return ProcuraProvedor(comp, municipio);
}

TPaginaNFSe PaginaNFSeDaEmpresa(Tdm& dm, bool padraoNacional) {
  TRAZeROVaZ comp;
  const std::string motivo = ProcuraProvedorDaEmpresa(dm, comp, padraoNacional ? 1 : 0);
  if (!motivo.empty()) {
    TPaginaNFSe p;
    p.Provedor = "Provedor do município: nenhum. " + motivo;
    return p;
  }
  return PaginaNFSeDoComponente(comp);
}

void RegistraPaginaNFSe() {
  TfrmConfigSistema::PaginaNFSe = [](Tdm& dm, bool padraoNacional) {
    return PaginaNFSeDaEmpresa(dm, padraoNacional);
  };
  TfrmConfigSistema::EnderecoNFSeRecusado = [](const std::string& url) {
    return EnderecoNFSeRecusado(url);
  };
}

std::string TextoSemProvedorNFSe(const std::string& motivo) {
  return "Não é possível emitir NFS-e para o município da empresa.\r" + motivo +
         "\r\rO que fazer: se o município emite pelo Padrão Nacional (Emissor Nacional), marque "
         "\"Emitir NFS-e pelo Padrão Nacional\" na Configuração do Sistema, aba NFS-e; se ele tem "
         "um provedor próprio, coloque ao lado do programa uma tabela de serviços (" +
         std::string(TConfiguracoesNFSe::NomeTabelaServicos) + ".ini) que traga esse provedor.";
}

std::string AvisoSemProvedorNFSe(Tdm& dm, int codigoMunicipio) {
  if (codigoMunicipio == 0) return "";
  if (!dm.cdsConfig.Active()) {
    try {
      dm.CarregaConfiguracao();
    } catch (const std::exception&) {
      // without a configuration the table is asked for the municipality's own provider
    }
  }
  TRAZeROVaZ comp;
  TGeralConfNFSe& g = comp.Configuracoes().Geral();
  comp.Configuracoes().Arquivos().SetIniServicos(TacUtils::PathEXE() +
                                                 TConfiguracoesNFSe::NomeTabelaServicos + ".ini");
  g.LayoutNFSe = LayoutConfigurado(dm);
  const std::string motivo = ProcuraProvedor(comp, codigoMunicipio);
  return motivo.empty() ? motivo : TextoSemProvedorNFSe(motivo);
}

std::string AvisoSemProvedorNFSe(Tdm& dm) {
  return AvisoSemProvedorNFSe(
      dm, MunicipioDaEmpresa(PesquisaEmpresa(dm, dm.idEmpresa.empty() ? idEmpresa : dm.idEmpresa)));
}

bool HomologacaoNFSe(Tdm& dm) {
  try {
    dm.CarregaConfiguracao();
  } catch (const std::exception&) {
    return true;  // nothing says production
  }
  return Trim(CampoConfig(dm, "CONFIG_AMBIENTE_NFSE")) != "P";
}

void ConfigurandoNFSe(Tdm& dm, TRAZeROVaZ& comp, bool interativo) {
  dm.CarregaConfiguracao();
  // a token's certificate wins over a file kept in the database
  const bool a3 = CampoConfig(dm, "CONFIG_CERTIFICADO_A3") == "S";
  const bool doBanco = !a3 && CampoConfig(dm, "CONFIG_USA_CERT_BD") == "S";
  const std::string serie = Trim(CampoConfig(dm, "CONFIG_CERTIFICADO_DIGITAL"));
  const std::string pfx = CampoConfig(dm, "CONFIG_CERTIFICADO");
  // the source the configuration names must hold a certificate
  if (doBanco ? pfx.empty() : serie.empty()) throw EConfiguracaoZuza(MsgCertificadoNaoInformado);

  const TPastasNFSe p = PastasNFSe();
  for (const std::string& pasta : {p.Geracao, p.Canceladas, p.Nota, p.RPS, p.Salvar}) {
    std::error_code ec;  // a folder that cannot be made shows when the component writes to it
    std::filesystem::create_directories(pasta, ec);
  }

  TConfiguracoesNFSe& c = comp.Configuracoes();
  TGeralConfNFSe& g = c.Geral();
  c.WebServices().SetAmbiente(Trim(CampoConfig(dm, "CONFIG_AMBIENTE_NFSE")) == "P"
                                  ? TpcnTipoAmbiente::taProducao
                                  : TpcnTipoAmbiente::taHomologacao);
  g.ConsultaLoteAposEnvio = true;
  g.ConsultaAposCancelar = true;
  g.MontarPathSchema = true;
  c.WebServices().SetUF(CampoConfig(dm, "UF_SIGLA"));
  g.SetExibirErroSchema(false);
  g.SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

  const TRegistro empresa = PesquisaEmpresa(dm, dm.idEmpresa.empty() ? idEmpresa : dm.idEmpresa);
  g.Emitente.CNPJ = SoDigitos(Texto(empresa, "EMP_CNPJ"));
  g.Emitente.InscMun = Texto(empresa, "EMP_IM");
  g.Emitente.RazSocial = Texto(empresa, "EMP_RAZAO");
  LeCredenciais(dm, g.Emitente);
  g.LocalCredenciais = kLocalCredenciais;
  g.ChavesInformadas.clear();

  TArquivosConfNFSe& a = c.Arquivos();
  a.NomeLongoNFSe = true;
  a.SetSalvar(true);
  a.SetSepararPorMes(true);
  a.SetAdicionarLiteral(true);
  a.EmissaoPathNFSe = true;
  a.SetSepararPorCNPJ(true);
  a.SetPathSchemas(p.Schemas);
  a.PathGer = p.Geracao;
  a.SetPathSalvar(p.Salvar);
  a.PathRPS = p.RPS;
  a.PathNFSe = p.Nota;
  a.PathCan = p.Canceladas;
  a.SetIniServicos(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini");

  c.WebServices().SetSSLType(TipoSSLConfiguracao(CampoConfig(dm, "CONFIG_SSLTYPE")));
  c.WebServices().SetTimeOut(60000);
  c.WebServices().SetTentativas(10);
  c.WebServices().SetVisualizar(interativo);

  // the preset rewrites the other back ends, so the signing one goes last
  if (CampoConfig(dm, "CONFIG_SSLLIB") == "0") {
    g.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    g.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    g.SetSSLLib(TSSLLib::libOpenSSL);
  } else {
    g.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    g.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
    g.SetSSLLib(TSSLLib::libWinCrypt);
  }
  g.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);

  if (a3) {
    UsarCertificadoA3(comp, serie, CampoConfig(dm, "CONFIG_PIN_CERTIFICADO_A3"));
  } else if (doBanco) {
    UsarStoreDoUsuario(comp);
    c.Certificados().SetDadosPFX(pfx);
    const std::string cifrada = CampoConfig(dm, "CONFIG_SENHA_CERTIFICADO");
    c.Certificados().SetSenha(TfrmConfigSistema::DecifraSenhaCertificado(cifrada));
  } else {
    UsarStoreDoUsuario(comp);
    // a PFX of an earlier call (another company) must not stay in use
    c.Certificados().SetDadosPFX("");
    c.Certificados().SetSenha("");
    c.Certificados().SetNumeroSerie(serie);
  }

  g.LayoutNFSe = LayoutConfigurado(dm);
  const int municipio = MunicipioDaEmpresa(empresa);
  if (municipio == 0) {  // no municipality: no provider, every service call refuses
    g.SetCodigoMunicipio(0);
    g.SetProvedor(TnfseProvedor::proNenhum);
    comp.SetProvider();
    return;
  }
  const std::string motivo = ProcuraProvedor(comp, municipio);
  if (!motivo.empty()) throw EZEVaVArException(TextoSemProvedorNFSe(motivo));
  // the addresses the operator gave for a provider that takes them: the provider is made again
  // over them
  g.ChavesInformadas = ChavesDoOperador(dm, PaginaNFSeDoComponente(comp));
  if (!g.ChavesInformadas.empty()) ProcuraProvedor(comp, municipio);
}

namespace {

// The lines of the sections named (case-blind) of a services table, headers included.
std::string Secoes(const std::vector<std::string>& tabela, const std::vector<std::string>& nomes) {
  std::string r;
  bool dentro = false;
  for (const std::string& linha : tabela) {
    const std::string l = Trim(linha);
    if (!l.empty() && l[0] == '[') {
      const size_t fim = l.find(']');
      const std::string nome = Trim(l.substr(1, fim == std::string::npos ? fim : fim - 1));
      dentro = false;
      for (const std::string& n : nomes) dentro = dentro || TextoIgualSemCaixa(nome, n);
    }
    if (dentro) r += linha + "\n";
  }
  return r;
}

}  // namespace

TProvedorDoEnvio ProvedorDoEnvio(TRAZeROVaZ& comp) {
  TProvedorDoEnvio p;
  TConfiguracoesNFSe& c = comp.Configuracoes();
  const TGeralConfNFSe& g = c.Geral();
  p.Provedor = g.xProvedor();
  p.Versao = VersaoNFSeToStr(g.Versao());
  p.Municipio = g.CodigoMunicipio();
  p.InscricaoMunicipal = g.Emitente.InscMun;
  p.Secoes = Secoes(c.WebServices().Params(), {std::to_string(p.Municipio), p.Provedor});
  return p;
}

TProvedorDaNota::TProvedorDaNota(TRAZeROVaZ& comp, const TRegistro& nota) : comp_(comp) {
  const std::string secoes = Texto(nota, "NFS_SERVICOS_ENVIO");
  const TDBValue& municipio = Valor(nota, "NFS_MUNICIPIO_ENVIO");
  if (secoes.empty() || municipio.IsNull()) return;
  TConfiguracoesNFSe& c = comp.Configuracoes();
  TGeralConfNFSe& g = c.Geral();
  tabela_ = c.WebServices().Params();
  layout_ = static_cast<int>(g.LayoutNFSe);
  ambiente_ = static_cast<int>(c.WebServices().Ambiente());
  municipio_ = g.CodigoMunicipio();
  inscricao_ = g.Emitente.InscMun;
  aplicado_ = true;
  try {
    const std::string ambiente = Texto(nota, "NFS_AMBIENTE");
    if (!ambiente.empty())
      c.WebServices().SetAmbiente(ambiente == "P" ? TpcnTipoAmbiente::taProducao
                                                  : TpcnTipoAmbiente::taHomologacao);
    g.Emitente.InscMun = Texto(nota, "NFS_IM_ENVIO");
    // the national standard is a choice of the configuration, not of the table's section
    g.LayoutNFSe = Texto(nota, "NFS_PROVEDOR_ENVIO") == "PadraoNacional"
                       ? TLayoutNFSe::lnfsPadraoNacionalv1
                       : TLayoutNFSe::lnfsProvedor;
    c.WebServices().Params() = DividirLinhas(secoes);
    g.SetCodigoMunicipio(static_cast<int>(municipio.AsInteger()));
    if (!comp.Provider())
      throw EZEVaVArException("O provedor \"" + Texto(nota, "NFS_PROVEDOR_ENVIO") +
                              "\" com que a NFS-e foi enviada não é atendido pelo sistema.");
  } catch (...) {
    Devolve();
    throw;
  }
}

TProvedorDaNota::~TProvedorDaNota() {
  try {
    Devolve();
  } catch (const std::exception&) {
    // the company's own set-up raised when it was made; the component stays as the note left it
  }
}

void TProvedorDaNota::Devolve() {
  if (!aplicado_) return;
  aplicado_ = false;
  TConfiguracoesNFSe& c = comp_.Configuracoes();
  TGeralConfNFSe& g = c.Geral();
  c.WebServices().Params() = tabela_;
  c.WebServices().SetAmbiente(static_cast<TpcnTipoAmbiente>(ambiente_));
  g.Emitente.InscMun = inscricao_;
  g.LayoutNFSe = static_cast<TLayoutNFSe>(layout_);
  if (municipio_ != 0) {
    g.SetCodigoMunicipio(municipio_);
  } else {
    g.SetCodigoMunicipio(0);
    g.SetProvedor(TnfseProvedor::proNenhum);
    comp_.SetProvider();
  }
}
