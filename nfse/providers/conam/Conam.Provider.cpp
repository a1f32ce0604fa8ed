/*
 * Builds the four requests of the layout and judges their replies. Each request method checks its
 * inputs, obtains the Login group and writes R.ArquivoEnvio; when a check fails it adds an error
 * and leaves that text unwritten. The operation table then says under which SOAP element and
 * action a request travels and where its result lies in the reply. Each reply goes through
 * proprio::Analisar with a lambda that gathers the messages and tells whether the expected result
 * came. The notes of a batch query are loaded back into the component's own list.
 */
#include "nfse/providers/conam/Conam.Provider.h"

#include <algorithm>
#include <regex>

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace conam {

std::string FormatarValor(const TDecimal& AValor, char ASeparador) {
  std::string t = AValor.Format(2, ASeparador);
  // no digit before the separator below 1: ",50", "-,50"
  const size_t zero = t[0] == '-' ? 1 : 0;
  // Works on the text already rounded to two places. "-0,50" has its zero at index 1 with the
  // separator after it and becomes "-,50"; "10,00" starts with another digit and stays whole.
  if (t.size() > zero + 1 && t[zero] == '0' && t[zero + 1] == ASeparador) t.erase(zero, 1);
  return t;
}

}  // namespace conam

namespace conam_provedor {

using proprio::Filho;
using proprio::No;
using proprio::Tag;
using proprio::Texto;

constexpr const char* kX119 = "Emitente.WSUser não informado.";
constexpr const char* kX120 = "Emitente.WSSenha não informada.";

// The content of the first element Reg20Item of an RPS (case and prefix aside), as the writer
// wrote it.
std::string ConteudoReg20Item(const std::string& AXml) {
  // Group 1 is the name with its prefix, which the search for the end tag needs. Attributes must
  // follow a space, so a longer name that merely begins with reg20item does not match.
  static const std::regex kAbertura("<(([A-Za-z_][-.\\w]*:)?reg20item)(\\s[^>]*)?>",
                                    std::regex::icase);
  const std::string xml = abrasf::SemDeclaracao(AXml);
  std::smatch m;
  if (!std::regex_search(xml, m, kAbertura)) return "";
  const size_t inicio = static_cast<size_t>(m.position(0) + m.length(0));
  // The end tag is looked for in the very spelling of the start tag, prefix and case included.
  // Without a start or an end tag the content is empty.
  const size_t fim = xml.find("</" + m.str(1) + ">", inicio);
  return fim == std::string::npos ? "" : xml.substr(inicio, fim - inicio);
}

std::string Mes(int AMes) { return (AMes < 10 ? "0" : "") + std::to_string(AMes); }

// TipoTrib by the first note's liability to the ISS ("" for the fixed ISS: no element).
std::string TipoTributacao(TnfseExigibilidadeISS AExigibilidade) {
  switch (AExigibilidade) {
    case TnfseExigibilidadeISS::exiExigivel:
      return "1";
    case TnfseExigibilidadeISS::exiNaoIncidencia:
    case TnfseExigibilidadeISS::exiIsencao:
    case TnfseExigibilidadeISS::exiImunidade:
      return "2";
    case TnfseExigibilidadeISS::exiSuspensaDecisaoJudicial:
    case TnfseExigibilidadeISS::exiSuspensaProcessoAdministrativo:
      return "3";
    case TnfseExigibilidadeISS::exiExportacao:
      return "5";
    case TnfseExigibilidadeISS::exiISSFixo:
      // Leaves the switch for the empty text below, which MontarPedidoEmite takes as the sign to
      // write no TipoTrib at all.
      break;
  }
  return "";
}

// Fixes the comma of the batch. The cancellation needs a point, so it calls conam::FormatarValor
// itself.
std::string Valor(const std::string& ATag, const TDecimal& AValor) {
  return Tag(ATag, conam::FormatarValor(AValor, ','));
}

// The server's messages of the node into the reply; true when one said "OK" or "EXITO".
bool ColetarMensagens(No ANode, TNFSeWebserviceResponse& R) {
  if (!ANode) return false;
  No grupo = Filho(ANode, "Messages");
  // Without a Messages group, Message elements directly under the node are read instead.
  if (!grupo) grupo = ANode;
  bool ok = false;
  for (No m : proprio::Filhos(grupo, "Message")) {
    const std::string id = Texto(m, "Id");
    // Exact, case-sensitive comparison. These two go neither to the alerts nor to the errors; they
    // only turn the result true.
    if (id == "OK" || id == "EXITO") {
      ok = true;
      continue;
    }
    (id == "Arquivo Aceito" ? R.Alertas : R.Erros).Adicionar(id, Texto(m, "Description"));
  }
  return ok;
}

// A reply whose result is its PrtCSerRps (into Protocolo) or a message "OK" or "EXITO".
void AnalisarPrtCSerRps(TNFSeWebserviceResponse& R, const proprio::TFalta& AFalta) {
  proprio::Analisar(R, AFalta, [&](No raiz) {
    // Runs before the protocol is looked at, so that errors and alerts are recorded even when a
    // protocol came as well.
    const bool ok = ColetarMensagens(raiz, R);
    const std::string protocolo = Texto(raiz, "PrtCSerRps");
    // An empty element must not wipe the protocol that the request was made with.
    if (!protocolo.empty()) R.Protocolo = protocolo;
    return ok || !protocolo.empty();
  });
}

}  // namespace conam_provedor

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// One row per service offered. The fields are designated initialisers, which C++ requires in the
// order the struct declares them. Caminho names the element of the reply that holds the result,
// and the same namespace declaration serves the nfe prefix of every operation.
const TLinhaOperacao kConam[] = {
    {tmRecepcionar,
     {.Elemento = "nfe:ws_nfe.PROCESSARPS",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "NFeaction/AWS_NFE.PROCESSARPS",
      .Caminho = {"Sdt_processarpsout"},
      .NameSpaces = {"xmlns:nfe=\"NFe\""}}},
    {tmConsultarSituacao,
     {.Elemento = "nfe:ws_nfe.CONSULTAPROTOCOLO",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "NFeaction/AWS_NFE.CONSULTAPROTOCOLO",
      .Caminho = {"Sdt_consultaprotocoloout"},
      .NameSpaces = {"xmlns:nfe=\"NFe\""}}},
    {tmConsultarLote,
     {.Elemento = "nfe:ws_nfe.CONSULTANOTASPROTOCOLO",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "NFeaction/AWS_NFE.CONSULTANOTASPROTOCOLO",
      .Caminho = {"Sdt_consultanotasprotocoloout"},
      .NameSpaces = {"xmlns:nfe=\"NFe\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfe:ws_nfe.CANCELANOTAELETRONICA",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "NFeaction/AWS_NFE.CANCELANOTAELETRONICA",
      .Caminho = {"Sdt_retornocancelanfe"},
      .NameSpaces = {"xmlns:nfe=\"NFe\""}}},
};

}  // namespace

// The span points at a static array, so it stays valid for as long as the program runs.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceConam::Tabela() const { return kConam; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceConam::PassosLimpeza() const {
  return {TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderConam::DefinirConfiguracao() {
  // The inherited settings come first, so that the assignments below have the last word.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha, "Código do contribuinte")};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  // The C++ literal stands for two backslash characters, not four.
  g.QuebradeLinha = "\\\\";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  DefinirNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

bool TRAVeZAZaProviderConam::Login(TNFSeWebserviceResponse& R, std::string& ALogin) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // The user code is tested first, and one error ends the check: with both codes empty only "X119"
  // is added. ALogin is written on success alone.
  if (e.WSUser.empty()) {
    R.Erros.Adicionar("X119", conam_provedor::kX119);
    return false;
  }
  if (e.WSSenha.empty()) {
    R.Erros.Adicionar("X120", conam_provedor::kX120);
    return false;
  }
  ALogin = "<Login>" + conam_provedor::Tag("CodigoUsuario", e.WSUser) +
           conam_provedor::Tag("CodigoContribuinte", e.WSSenha) + "</Login>";
  return true;
}

void TRAVeZAZaProviderConam::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  const int N = notas.Count();
  if (N < 1) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (N > R.MaxRps) R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, N));
  // Leaves before any RPS is prepared, so a refused count does not touch the notes.
  if (R.Erros.Count() > 0) return;

  const bool assinar = ConfigAssinar().Rps || ConfigAssinar().RpsGerarNFSe;
  TDateTime inicio, fim;
  TDecimal servicos, deducoes, iss, retido, tributos;
  int qtdTributos = 0;
  std::string registros;
  for (int i = 0; i < N; ++i) {
    TNotaFiscal& nota = notas[i];
    const std::string xml = PrepararRps(nota, assinar, "");
    const TNFSe& n = nota.NFSe();
    const TValores& v = n.Servico.Valores;
    // The first note seeds both ends. A default TDateTime is zero and would otherwise win every
    // std::min.
    if (i == 0) inicio = fim = n.DataEmissao;
    inicio = std::min(inicio, n.DataEmissao);
    fim = std::max(fim, n.DataEmissao);
    // Counts rates above zero, not values: PIS 0.65 and COFINS 3 on one note and IR 1.5 on another
    // make 3. The federal values are added further down whatever their rates.
    for (const TDecimal* a :
         {&v.AliquotaPis, &v.AliquotaCofins, &v.AliquotaCsll, &v.AliquotaInss, &v.AliquotaIr})
      if (*a > TDecimal()) ++qtdTributos;
    servicos += v.ValorServicos;
    deducoes += v.ValorDeducoes;
    iss += v.ValorIss;
    retido += v.ValorIssRetido;
    tributos += v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
    // Wraps the content in a plain Reg20Item, so a prefix or attribute on the RPS's own start tag
    // does not reach the batch.
    registros += "<Reg20Item>" + conam_provedor::ConteudoReg20Item(xml) + "</Reg20Item>";
  }
  std::string login;
  if (!Login(R, login)) return;
  // Applied to the records alone; the login, the header and the totals are joined afterwards and
  // keep their text.
  registros = AjustarQuebraDeLinha(registros, "");

  // the regime is the first note's, for the whole batch
  const TNFSe& primeira = notas[0].NFSe();
  std::string regime;
  // For an opting provider the liability to the ISS is not consulted: the type is "4" and the rate
  // travels beside it, 0.5 as ",50".
  if (primeira.OptanteSimplesNacional == TnfseSimNao::snSim) {
    regime =
        conam_provedor::Tag("TipoTrib", "4") +
        conam_provedor::Tag("DtAdeSN", conam::FormatarData(primeira.DataOptanteSimplesNacional)) +
        conam_provedor::Valor("AlqIssSN_IP", primeira.Servico.Valores.AliquotaSN);
  } else {
    const std::string tipo = conam_provedor::TipoTributacao(primeira.Servico.ExigibilidadeISS);
    if (!tipo.empty()) regime = conam_provedor::Tag("TipoTrib", tipo);
  }
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // Year and month come from the earliest issue date. Notes of 28 February and 3 March go out as
  // Mes "02", with DTFin in March.
  R.ArquivoEnvio =
      "<Sdt_processarpsin>" + login + "<SDTRPS>" +
      conam_provedor::Tag("Ano", std::to_string(inicio.Year())) +
      conam_provedor::Tag("Mes", conam_provedor::Mes(inicio.Month())) +
      conam_provedor::Tag("CPFCNPJ", e.CNPJ) +
      conam_provedor::Tag("DTIni", conam::FormatarData(inicio)) +
      conam_provedor::Tag("DTFin", conam::FormatarData(fim)) + regime +
      conam_provedor::Tag("Versao", "2.00") + "<Reg20>" + registros + "</Reg20><Reg90>" +
      conam_provedor::Tag("QtdRegNormal", std::to_string(N)) +
      conam_provedor::Valor("ValorNFS", servicos) + conam_provedor::Valor("ValorISS", iss) +
      conam_provedor::Valor("ValorDed", deducoes) +
      conam_provedor::Valor("ValorIssRetTom", retido) +
      conam_provedor::Tag("QtdReg30", std::to_string(qtdTributos)) +
      conam_provedor::Valor("ValorTributos", tributos) + "</Reg90></SDTRPS></Sdt_processarpsin>";
}

void TRAVeZAZaProviderConam::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                     TNFSeWebserviceResponse& R, const std::string&,
                                                     const std::string&) {
  // The group and item names offered by the frame are ignored, because ColetarMensagens knows the
  // layout's own.
  conam_provedor::ColetarMensagens(ANode, R);
}

void TRAVeZAZaProviderConam::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemProtocolo, [&](conam_provedor::No raiz) {
    conam_provedor::ColetarMensagens(raiz, R);
    R.Protocolo = conam_provedor::Texto(raiz, "Protocolo");
    // The protocol alone decides here. A message "OK" without it is no success, since the later
    // queries have nothing else to go by.
    return !R.Protocolo.empty();
  });
}

void TRAVeZAZaProviderConam::PedidoPorProtocolo(TNFSeWebserviceResponse& R,
                                                const std::string& ARaiz) {
  // Checked before the credentials, so a call lacking both reports just the protocol.
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return;
  }
  std::string login;
  if (!Login(R, login)) return;
  R.ArquivoEnvio = "<" + ARaiz + ">" + conam_provedor::Tag("Protocolo", R.Protocolo) + login +
                   "</" + ARaiz + ">";
}

void TRAVeZAZaProviderConam::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  PedidoPorProtocolo(R, "Sdt_consultaprotocoloin");
}

void TRAVeZAZaProviderConam::AnalisarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  conam_provedor::AnalisarPrtCSerRps(R, proprio::kSemSituacao);
}

void TRAVeZAZaProviderConam::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  PedidoPorProtocolo(R, "Sdt_consultanotasprotocoloin");
}

void TRAVeZAZaProviderConam::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](conam_provedor::No raiz) {
    conam_provedor::ColetarMensagens(raiz, R);
    conam_provedor::No lista = conam_provedor::Filho(raiz, "XML_Notas");
    if (!lista) return false;
    const std::vector<conam_provedor::No> notas = proprio::Filhos(lista, "Reg20");
    // An empty list gets its error here. An absent XML_Notas only returns false and leaves the
    // error to kSemNota.
    if (notas.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return false;
    }
    int carregadas = 0;
    for (conam_provedor::No reg20 : notas) {
      conam_provedor::No item = conam_provedor::Filho(reg20, "Reg20Item");
      // Without an RPS number the item cannot be matched to a note, so it is passed over and not
      // counted.
      if (!item || !conam_provedor::Filho(item, "NumRps")) continue;
      // Matches by number alone; the series is not part of the search.
      TNotaFiscal* nota =
          RAVeZAZa().NotasFiscais().FindByRps(conam_provedor::Texto(item, "NumRps"));
      // The document handed on has Reg20 as its root, not Reg20Item, which is what sends LerXml
      // down the issued-note path. An exception while reading ends the loop; the notes handled
      // before it stay loaded.
      GravarXmlNfse(CarregarXmlNfse(R, nota, reg20->OuterXml()));
      ++carregadas;
    }
    return carregadas > 0;
  });
}

void TRAVeZAZaProviderConam::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  const struct {
    bool Falta;
    const char *Codigo, *Texto;
  } checagens[] = {
      {c.NumeroNFSe.empty(), "X108", nfse_erros::X108},
      {c.SerieNFSe.empty(), "X112", nfse_erros::X112},
      {c.NumeroRps == 0, "X102", nfse_erros::X102},
      {c.SerieRps.empty(), "X103", "Série do Rps não informada."},
      {c.ValorNFSe.IsZero(), "X113", "Valor da NFSe não informado."},
      {c.MotCancelamento.empty(), "X110", nfse_erros::X110},
  };
  // The rows are tried in order and the first gap ends the method, so a request lacking several
  // values reports one error at a time.
  for (const auto& x : checagens) {
    if (!x.Falta) continue;
    R.Erros.Adicionar(x.Codigo, x.Texto);
    return;
  }
  std::string login;
  if (!Login(R, login)) return;
  R.ArquivoEnvio = "<Sdt_cancelanfe>" + login + "<Nota>" +
                   conam_provedor::Tag("SerieNota", c.SerieNFSe) +
                   conam_provedor::Tag("NumeroNota", c.NumeroNFSe) +
                   conam_provedor::Tag("SerieRPS", c.SerieRps) +
                   conam_provedor::Tag("NumeroRps", std::to_string(c.NumeroRps)) +
                   conam_provedor::Tag("ValorNota", conam::FormatarValor(c.ValorNFSe, '.')) +
                   conam_provedor::Tag("MotivoCancelamento", c.MotCancelamento) +
                   conam_provedor::Tag("PodeCancelarGuia", "S") + "</Nota></Sdt_cancelanfe>";
}

void TRAVeZAZaProviderConam::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  conam_provedor::AnalisarPrtCSerRps(R, proprio::kSemCancelamento);
}

void RegistrarProvedorConam() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proConam, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderConam>);
}
