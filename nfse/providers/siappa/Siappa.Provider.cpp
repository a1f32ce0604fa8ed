#include "nfse/providers/siappa/Siappa.Provider.h"

#include <cstdio>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace siappa {
namespace {

using proprio::Filho;
using proprio::No;
using proprio::Texto;

const char* const kSemRegistro = "Erro de Conexão: Webservice não retornou informações";

// The status of a reply record: its status, else its token, else "N".
std::string Status(No ARegistro, const std::string& APrefixo) {
  std::string s = Texto(ARegistro, APrefixo + "_out_status_retorno");
  if (s.empty()) s = Texto(ARegistro, APrefixo + "_out_token");
  return s.empty() ? "N" : s;
}

std::string DataTexto(TDateTime d) {
  if (d.IsZero()) return "";
  int h = 0, m = 0, s = 0, ms = 0;
  d.DecodeTime(h, m, s, ms);
  char b[32];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", d.Day(), d.Month(), d.Year(), h, m,
                s);
  return b;
}

// The stored note of an emission: the reply's number, code and date with the RPS's fields, in
// the form the reader reads.
std::string NotaEmitida(const TNFSe& n, const std::string& ANumero, const std::string& ACodigo,
                        TDateTime AData) {
  using proprio::Tag;
  const TDadosTomador& t = n.Tomador;
  const TEndereco& e = t.Endereco;
  const TValores& v = n.Servico.Valores;
  const auto valor = [](const TDecimal& d) { return FormatarDecimal(d, 2); };
  return "<NFS_E_XML><cabecalho>" + Tag("Cab_CNPJ", n.Prestador.IdentificacaoPrestador.CpfCnpj) +
         "</cabecalho><Detalhes_NFS_e><Reg_NFS_E>" + Tag("NFS_E_DATA_HORA_CAD", DataTexto(AData)) +
         Tag("NFS_E_NRO", ANumero) + Tag("NFS_E_COD_VALIDACAO", ACodigo) +
         Tag("NFS_E_STATUS", "N") + Tag("NFS_E_TOM_CPF_CNPJ", t.IdentificacaoTomador.CpfCnpj) +
         Tag("NFS_E_TOM_NOME_RSO", t.RazaoSocial) + Tag("NFS_E_TOM_END_TLG", e.TipoLogradouro) +
         Tag("NFS_E_TOM_END_LOG", e.Endereco) + Tag("NFS_E_TOM_END_NRO", e.Numero) +
         Tag("NFS_E_TOM_END_COM", e.Complemento) + Tag("NFS_E_TOM_END_BAI", e.Bairro) +
         Tag("NFS_E_TOM_END_CEP", e.CEP) + Tag("NFS_E_TOM_END_CID", e.xMunicipio) +
         Tag("NFS_E_TOM_END_UF", e.UF) + Tag("NFS_E_TOM_PAIS_NOM", e.xPais) +
         Tag("NFS_E_DES_DET", n.Servico.Discriminacao) +
         Tag("NFS_E_VLR_BRUTO", valor(v.ValorServicos)) +
         Tag("NFS_E_VLR_ISSQN", valor(v.ValorIss)) +
         Tag("NFS_E_VLR_BASE_CALC", valor(v.BaseCalculo)) +
         Tag("NFS_E_ALQ_APL", valor(v.Aliquota)) + Tag("NFS_E_DES_RES", n.OutrasInformacoes) +
         "</Reg_NFS_E></Detalhes_NFS_e></NFS_E_XML>";
}

// The inputs a note query or cancellation needs, checked in order (the first missing one is
// the error): the date under its own code, the number, the service code, the verification code.
bool PedidoCompleto(TNFSeWebserviceResponse& R, const TDateTime& AData, const char* ACodigoData,
                    const char* ADescricaoData, const std::string& ANumero,
                    const std::string& ACodServ, const std::string& ACodVerificacao) {
  if (AData.IsZero())
    R.Erros.Adicionar(ACodigoData, ADescricaoData);
  else if (ANumero.empty())
    R.Erros.Adicionar("X108", nfse_erros::X108);
  else if (ACodServ.empty())
    R.Erros.Adicionar("X123", "Código do Serviço não informado.");
  else if (ACodVerificacao.empty())
    R.Erros.Adicionar("X117", nfse_erros::X117);
  return R.Erros.Count() == 0;
}

}  // namespace

TDateTime DataHora(const std::string& ATexto) {
  const std::string t = Trim(ATexto);
  int dia = 0, mes = 0, ano = 0, hora = 0, minuto = 0, segundo = 0;
  char resto = 0;
  const int lidos = std::sscanf(t.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &dia, &mes, &ano, &hora,
                                &minuto, &segundo, &resto);
  if (lidos < 3 || lidos == 7 || !TDateTime::IsValidDate(ano, mes, dia) || hora > 23 ||
      minuto > 59 || segundo > 59)
    return TDateTime();
  return TDateTime::EncodeDateTime(ano, mes, dia, hora, minuto, segundo, 0);
}

}  // namespace siappa

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The Body holds the response element itself: the cleaned reply is the result.
const TLinhaOperacao kSiappa[] = {
    {tmRecepcionarSincrono,
     {.Elemento = "ws_gera_nfse_token.Execute",
      .Declaracao = " xmlns=\"issqnwebev3v2\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto}},
    {tmConsultarNFSe,
     {.Elemento = "ws_consulta_nfse_token.Execute",
      .Declaracao = " xmlns=\"issqnwebev3v2\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto}},
    {tmCancelarNFSe,
     {.Elemento = "ws_cancela_nfse_token.Execute",
      .Declaracao = " xmlns=\"issqnwebev3v2\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto}},
    {tmGerarToken,
     {.Elemento = "ws_gera_token.Execute",
      .Declaracao = " xmlns=\"issqnwebev3v2\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSiappa::Tabela() const { return kSiappa; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSiappa::PassosLimpeza() const {
  return {TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderSiappa::DefinirConfiguracao() {
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  // (the token request goes without the authorisation key)
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwUsuario), Credencial(TCredencialWS::cwSenha),
      Credencial(TCredencialWS::cwChaveAutorizacao, "", ServicosSemToken())};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteSincrono;
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderSiappa::DadosOpcExecucao() {
  return siappa::OpcaoExecucao(RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2);
}

std::string TRAVeZAZaProviderSiappa::AjustarQuebraDeLinha(const std::string& AXml,
                                                          const std::string&) {
  if (Trim(AXml).empty()) return AXml;
  std::string r = SubstituirTexto(AXml, "\r\n", "&#10;");
  r = SubstituirTexto(r, "\r", "&#10;");
  r = SubstituirTexto(r, "\n", "&#10;");
  return SubstituirTexto(r, "&amp;#10;", "&#10;");
}

void TRAVeZAZaProviderSiappa::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                      TNFSeWebserviceResponse& R,
                                                      const std::string& ALista,
                                                      const std::string& AItem) {
  for (siappa::No x : proprio::Filhos(ANode, AItem)) {
    if (siappa::Status(x, ALista) != "N") continue;
    R.Erros.Adicionar(siappa::Texto(x, ALista + "_out_codigo_retorno"),
                      siappa::Texto(x, ALista + "_out_msg_retorno"));
  }
}

std::string TRAVeZAZaProviderSiappa::Login(const std::string& ANumero) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  const std::string p = "ws_" + ANumero + "_in_prest_";
  return proprio::Tag(p + "insc_seq", e.WSUser) + proprio::Tag(p + "cnpj", SomenteNumeros(e.CNPJ)) +
         proprio::Tag(p + "ws_senha", e.WSSenha) + proprio::Tag(p + "ws_token", e.WSChaveAutoriz);
}

bool TRAVeZAZaProviderSiappa::LoginInformado(TNFSeWebserviceResponse& R) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  if (e.WSUser.empty())
    R.Erros.Adicionar("X119", "Emitente.WSUser não informado.");
  else if (e.WSSenha.empty())
    R.Erros.Adicionar("X120", "Emitente.WSSenha não informada.");
  return R.Erros.Count() == 0;
}

void TRAVeZAZaProviderSiappa::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = P.Xml;
}

void TRAVeZAZaProviderSiappa::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](siappa::No raiz) {
    const std::string registro = "Sdt_ws_001_out_gera_nfse_token";
    ColetarMensagensRetorno(raiz, R, "ws_001", registro);
    siappa::No x = siappa::Filho(raiz, registro);
    if (!x) return false;
    R.NumeroNota = siappa::Texto(x, "ws_001_out_nfse_numero");
    R.Data = siappa::DataHora(siappa::Texto(x, "ws_001_out_nfse_data_hora"));
    R.CodigoVerificacao = siappa::Texto(x, "ws_001_out_nfse_cod_validacao");
    R.Link = siappa::Texto(x, "ws_001_out_nfse_url_emissao");
    // a record that is not a success is no note, whatever else was said
    if (siappa::Texto(x, "ws_001_out_status_retorno") != "S" || R.NumeroNota.empty()) return false;
    // the reply names no RPS: the note of a batch of one receives it, else a new note
    TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
    TNotaFiscal* nota = notas.Count() == 1 ? &notas[0] : nullptr;
    const TNFSe vazia;
    const TNFSe& base = nota ? nota->NFSe() : vazia;
    TNotaFiscal& n = CarregarXmlNfse(
        R, nota, siappa::NotaEmitida(base, R.NumeroNota, R.CodigoVerificacao, R.Data));
    n.NFSe().Link = R.Link;
    GravarXmlNfse(n);
    return true;
  });
}

void TRAVeZAZaProviderSiappa::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  if (!siappa::PedidoCompleto(R, c.DataInicial, "X115", "Data Inicial não informada.",
                              c.NumeroIniNFSe, c.CodServ, c.CodVerificacao) ||
      !LoginInformado(R))
    return;
  const std::string data = c.DataInicial.IsoDate();
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = "<Sdt_ws_003_in_cons_nfse_token>" + Login("003") +
                   proprio::Tag("ws_003_in_nfse_ano", data.substr(0, 4)) +
                   proprio::Tag("ws_003_in_nfse_mes", data.substr(5, 2)) +
                   proprio::Tag("ws_003_in_nfse_numero", c.NumeroIniNFSe) +
                   proprio::Tag("ws_003_in_nfse_cod_especie", "10") +
                   proprio::Tag("ws_003_in_nfse_cod_atividade", c.CodServ) +
                   proprio::Tag("ws_003_in_nfse_cod_validacao", c.CodVerificacao) +
                   proprio::Tag("ws_003_in_nfse_opcao_envio_e_mail", "N") +
                   proprio::Tag("ws_003_in_opcao_execucao", DadosOpcExecucao()) +
                   "</Sdt_ws_003_in_cons_nfse_token>";
}

void TRAVeZAZaProviderSiappa::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](siappa::No raiz) {
    const std::string registro = "Sdt_ws_003_out_cons_nfse_token";
    ColetarMensagensRetorno(raiz, R, "ws_003", registro);
    const std::vector<siappa::No> registros = proprio::Filhos(raiz, registro);
    if (registros.empty()) {
      R.Erros.Adicionar("X999", siappa::kSemRegistro);
      return false;
    }
    bool alguma = false;
    for (siappa::No x : registros) {
      // only a record that is a success carries a note
      if (siappa::Texto(x, "ws_003_out_status_retorno") != "S") continue;
      const std::string numero = siappa::Texto(x, "ws_003_out_nfse_numero");
      TNotaFiscal& n =
          CarregarXmlNfse(R, RAVeZAZa().NotasFiscais().FindByNFSe(numero), x->OuterXml());
      R.NumeroNota = numero;
      R.Data = siappa::DataHora(siappa::Texto(x, "ws_003_out_nfse_data_hora"));
      R.Link = SubstituirTexto(siappa::Texto(x, "ws_003_out_nfse_url_emissao"), "&amp;", "&");
      TNFSe& f = n.NFSe();
      if (f.Numero.empty()) f.Numero = numero;
      if (f.Link.empty()) f.Link = R.Link;
      if (f.CodigoVerificacao.empty())
        f.CodigoVerificacao = siappa::Texto(x, "ws_003_out_nfse_cod_validacao");
      const bool cancelada =
          siappa::Texto(x, "ws_003_out_msg_retorno").find("nfs-e de teste está cancelada") !=
          std::string::npos;
      f.StatusRps = cancelada ? TStatusRPS::srCancelado : TStatusRPS::srNormal;
      f.SituacaoNfse = cancelada ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
      GravarXmlNfse(n);
      alguma = true;
    }
    return alguma;
  });
}

void TRAVeZAZaProviderSiappa::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (!siappa::PedidoCompleto(R, c.DataEmissaoNFSe, "X122", "Data Emissão da NFSe não informada.",
                              c.NumeroNFSe, c.CodServ, c.CodVerificacao) ||
      !LoginInformado(R))
    return;
  const std::string data = c.DataEmissaoNFSe.IsoDate();
  R.ArquivoEnvio = "<Sdt_ws_002_in_canc_nfse_token>" + Login("002") +
                   proprio::Tag("ws_002_in_nfse_ano", data.substr(0, 4)) +
                   proprio::Tag("ws_002_in_nfse_mes", data.substr(5, 2)) +
                   proprio::Tag("ws_002_in_nfse_numero", c.NumeroNFSe) +
                   proprio::Tag("ws_002_in_nfse_cod_especie", "10") +
                   proprio::Tag("ws_002_in_nfse_cod_atividade", c.CodServ) +
                   proprio::Tag("ws_002_in_nfse_cod_validacao", c.CodVerificacao) +
                   proprio::Tag("ws_002_in_opcao_execucao", DadosOpcExecucao()) +
                   "</Sdt_ws_002_in_canc_nfse_token>";
}

void TRAVeZAZaProviderSiappa::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](siappa::No raiz) {
    const std::string registro = "Sdt_ws_002_out_canc_nfse_token";
    ColetarMensagensRetorno(raiz, R, "ws_002", registro);
    siappa::No x = siappa::Filho(raiz, registro);
    if (!x) {
      R.Erros.Adicionar("X999", siappa::kSemRegistro);
      return false;
    }
    R.RetCancelamento.MsgCanc = siappa::Texto(x, "ws_002_out_msg_retorno");
    if (siappa::Texto(x, "ws_002_out_status_retorno") != "S") return false;
    R.RetCancelamento.DataHora = TDateTime::Today();
    return true;
  });
}

void TRAVeZAZaProviderSiappa::MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) {
  R.Clear();
  if (!LoginInformado(R)) return;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  R.ArquivoEnvio = proprio::Tag("Ws_000_in_prest_insc_seq", e.WSUser) +
                   proprio::Tag("Ws_000_in_prest_cnpj", SomenteNumeros(e.CNPJ)) +
                   proprio::Tag("Ws_000_in_prest_ws_senha", e.WSSenha) +
                   proprio::Tag("Ws_000_in_opc_execucao", DadosOpcExecucao());
}

void TRAVeZAZaProviderSiappa::AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](siappa::No raiz) {
    // the reply is the response element itself, one record
    if (raiz->LocalName() != "ws_gera_token.ExecuteResponse") return false;
    if (siappa::Status(raiz, "Ws_000") == "N")
      R.Erros.Adicionar(siappa::Texto(raiz, "Ws_000_out_codigo_retorno"),
                        siappa::Texto(raiz, "Ws_000_out_msg_retorno"));
    R.Token = siappa::Texto(raiz, "Ws_000_out_token");
    R.DataExpiracao = siappa::DataHora(siappa::Texto(raiz, "Ws_000_out_data_expiracao"));
    return !R.Token.empty();
  });
}

void RegistrarProvedorSiappa() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSiappa, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSiappa>);
}
