/*
 * Gives an NF-e component its settings in two stages: fixed values per screen, then values from
 * the configuration row. The second stage reloads the row, refuses a blank serial number, creates
 * the folders, sets environment, state, paths and SSL back ends, and ends in one of three
 * certificate sources: A3 token, user store or the PFX kept in the database. It overwrites part of
 * the first stage (state, time-out, back ends), so it has to run second; values it leaves alone,
 * such as the line-break character, survive from the first.
 */
#include "app/nfe/uconfigurandozuza.h"

#include <filesystem>

#include "app/core/acClassUtils.h"
#include "app/core/uCertificadoA3.h"
#include "app/core/uconfigsistema.h"
#include "app/core/udm.h"
#include "nfe/component/ZUZaNFe.h"

TPastasZuza PastasZuza() {
  const std::string programa = TacUtils::PathEXE();  // ends with '/'
  TPastasZuza p;
  p.Documentos = programa + "NFe";
  p.Eventos = p.Documentos + "/Evento";
  p.Salvar = p.Documentos + "/Salvar";
  p.Schemas = programa + "Schemas/NFe";
  return p;
}

void TelaZuza(TTelaZuza tela, TZUZaNFe& zuza) {
  TConfiguracoesNFe& c = zuza.Configuracoes();
  const bool emissao = tela == TTelaZuza::tzEmissao;
  if (emissao) {
    c.Geral().SetSSLLib(TSSLLib::libWinCrypt);
  } else {
    c.Geral().SetSSLLib(TSSLLib::libCustom);
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    c.Geral().SetSSLHttpLib(TSSLHttpLib::httpWinINet);
  }
  c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  c.Geral().SetExibirErroSchema(emissao);
  c.Geral().SetAtualizarXMLCancelado(true);
  c.Geral().SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  c.Geral().SetVersaoQRCode(TpcnVersaoQrCode::veqr000);
  if (emissao) {
    c.Arquivos().SetSalvarEvento(true);
  } else {
    c.Arquivos().SetSalvar(false);
    c.Arquivos().SetSalvarApenasNFeProcessadas(true);
  }
  c.WebServices().SetUF("SP");
  // The emission screen waits 10000 before asking for the result, the management screen 1000. Only
  // a BA configuration replaces this value later.
  c.WebServices().SetAguardarConsultaRet(emissao ? 10000 : 1000);
  if (emissao) c.WebServices().SetIntervaloTentativas(2000);
  c.WebServices().SetAjustaAguardaConsultaRet(true);
  if (emissao) {
    c.WebServices().SetSalvar(true);
    c.WebServices().SetTimeOut(45000);
  }
  c.WebServices().SetQuebradeLinha(emissao ? "|" : ";");
  c.RespTec().SetIdCSRT(0);
}

namespace {

void CriaPasta(const std::string& pasta) {
  // a folder that cannot be made shows up when the component first writes into it
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
}

}  // namespace

void ConfigurandoZuza(Tdm& dm, TpcnTipoEmissao formaEmissao, TZUZaNFe& zuza) {
  // Reloading first means that the lambda below reads the current row, not the one left by an
  // earlier operation.
  dm.CarregaConfiguracao();
  TClientDataSet& cfg = dm.cdsConfig;
  auto campo = [&](const char* nome) {
    // With no configuration row every column reads as empty text, so the serial check below raises
    // its message instead of a field being read from an empty set.
    return cfg.IsEmpty() ? std::string() : cfg.FieldByName(nome).AsString();
  };
  const std::string serie = campo("CONFIG_CERTIFICADO_DIGITAL");
  // Spaces and tabs count as blank. The check stands before the folders and every setter, so a
  // refusal leaves both disk and component as they were.
  if (serie.find_first_not_of(" \t") == std::string::npos)
    throw EConfiguracaoZuza(MsgCertificadoNaoInformado);

  const TPastasZuza pastas = PastasZuza();
  CriaPasta(pastas.Documentos);
  CriaPasta(pastas.Eventos);
  CriaPasta(pastas.Salvar);

  TConfiguracoesNFe& c = zuza.Configuracoes();
  const std::string uf = campo("UF_SIGLA");
  // Only an upper-case "P" selects production; "p", "H" and an empty column all give homologation.
  c.WebServices().SetAmbiente(campo("CONFIG_AMBIENTE") == "P" ? TpcnTipoAmbiente::taProducao
                                                              : TpcnTipoAmbiente::taHomologacao);
  c.WebServices().SetUF(uf);
  c.Geral().SetAtualizarXMLCancelado(true);
  c.Geral().SetFormaEmissao(formaEmissao);
  c.Certificados().SetNumeroSerie(serie);
  c.Arquivos().SetPathEvento(pastas.Eventos);
  c.Arquivos().SetPathNFe(pastas.Documentos);
  c.Arquivos().SetPathSalvar(pastas.Salvar);
  c.Arquivos().SetPathSchemas(pastas.Schemas);
  c.Arquivos().SetSepararPorCNPJ(true);
  c.Geral().SetVersaoDF(TpcnVersaoDF::ve400);
  c.Geral().SetExibirErroSchema(true);
  c.WebServices().SetTimeOut(60000);
  if (uf == "BA") {
    c.WebServices().SetTentativas(10);
    c.WebServices().SetAguardarConsultaRet(30000);
    c.WebServices().SetIntervaloTentativas(5000);
  }
  // the preset rewrites the other three back ends, so the signing one goes last
  c.Geral().SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  c.Geral().SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
  c.Geral().SetSSLLib(TSSLLib::libWinCrypt);
  c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  // Exactly "0" switches to OpenSSL; an empty column or "1" keeps the WinCrypt and WinHTTP choice
  // made just above.
  if (campo("CONFIG_SSLLIB") == "0") {
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    c.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  }
  c.WebServices().SetSSLType(TipoSSLConfiguracao(campo("CONFIG_SSLTYPE")));

  if (campo("CONFIG_CERTIFICADO_A3") == "S") {
    UsarCertificadoA3(zuza, serie, campo("CONFIG_PIN_CERTIFICADO_A3"));
    // A token company ends here, so neither the store selection nor the PFX fields below are
    // touched for it.
    return;
  }
  UsarStoreDoUsuario(zuza);
  if (campo("CONFIG_USA_CERT_BD") != "S") {
    // a PFX of an earlier call (another company) must not stay in use
    c.Certificados().SetDadosPFX("");
    c.Certificados().SetSenha("");
    return;
  }
  c.Certificados().SetDadosPFX(campo("CONFIG_CERTIFICADO"));
  const std::string cifrada = campo("CONFIG_SENHA_CERTIFICADO");
  // The password column holds encrypted text; it is decrypted only when handed to the component.
  c.Certificados().SetSenha(TfrmConfigSistema::DecifraSenhaCertificado(cifrada));
}
