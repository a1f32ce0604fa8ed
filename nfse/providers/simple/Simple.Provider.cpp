/*
 * Connects the component to Simple's web service: the client half wraps each message with the
 * login and calls the operation, the provider half builds the messages and judges the replies.
 * Each MontarPedido method either records an error in the response and leaves, or fills
 * ArquivoEnvio; each AnalisarRetorno method then reads the reply through proprio::Analisar. Both
 * query replies and batch replies go through ColetarMensagensRetorno, which turns the service's
 * message texts into errors, and AnalisarNotas loads the notes a query returns into the component.
 */
#include "nfse/providers/simple/Simple.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace simple {
namespace {
using proprio::No;
}  // namespace
}  // namespace simple

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The operation element holds the message and the login (Enviar).
const TLinhaOperacao kSimple[] = {
    {tmRecepcionarSincrono,
     {.Elemento = "tem:LeRPSeGravaNota",
      .Declaracao = " xmlns:tem=\"http://tempuri.org\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"LeRPSeGravaNotaResult"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tem:ConsultaNotaporRPS",
      .Declaracao = " xmlns:tem=\"http://tempuri.org\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultaNotaporRPSResult"}}},
    {tmConsultarNFSe,
     {.Elemento = "tem:ConsultaNota",
      .Declaracao = " xmlns:tem=\"http://tempuri.org\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ConsultaNotaResult"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "tem:ListarNotas",
      .Declaracao = " xmlns:tem=\"http://tempuri.org\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"ListarNotasResult"}}},
    {tmCancelarNFSe,
     {.Elemento = "tem:CancelarNota",
      .Declaracao = " xmlns:tem=\"http://tempuri.org\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .Caminho = {"CancelarNotaResult"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSimple::Tabela() const { return kSimple; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSimple::PassosLimpeza() const {
  return {TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

// The values go through proprio::Tag, which lets a password such as "S3nh@&<1>" travel as element
// text.
std::string TRAZeROVaZWebserviceSimple::DadosUsuario() const {
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  return proprio::Tag("iCMC", e.InscMun) + proprio::Tag("sLogin", e.WSUser) +
         proprio::Tag("sSenha", e.WSSenha);
}

std::string TRAZeROVaZWebserviceSimple::Enviar(TMetodo AMetodo, const std::string& AMSG,
                                               bool ALoginAntes) {
  // The login's position depends on the operation: sending and cancelling place it after the
  // message, the three queries before it.
  const std::string conteudo = ALoginAntes ? DadosUsuario() + AMSG : AMSG + DadosUsuario();
  // Operacao's result is dereferenced, so a method passed here needs its row in kSimple, as the
  // five callers' methods have. FPMsgOrig is assigned after this call so that the message without
  // the login replaces whatever the call may leave there.
  std::string r = Chamar(*Operacao(AMetodo), "", conteudo);
  // the request saved is the message alone
  FPMsgOrig = AMSG;
  return r;
}

std::string TRAZeROVaZWebserviceSimple::RecepcionarSincrono(const std::string&,
                                                            const std::string& AMSG) {
  return Enviar(TMetodo::tmRecepcionarSincrono, AMSG, false);
}
std::string TRAZeROVaZWebserviceSimple::ConsultarNFSePorRps(const std::string&,
                                                            const std::string& AMSG) {
  return Enviar(TMetodo::tmConsultarNFSePorRps, AMSG, true);
}
std::string TRAZeROVaZWebserviceSimple::ConsultarNFSe(const std::string&, const std::string& AMSG) {
  return Enviar(TMetodo::tmConsultarNFSe, AMSG, true);
}
std::string TRAZeROVaZWebserviceSimple::ConsultarNFSePorFaixa(const std::string&,
                                                              const std::string& AMSG) {
  return Enviar(TMetodo::tmConsultarNFSePorFaixa, AMSG, true);
}
std::string TRAZeROVaZWebserviceSimple::Cancelar(const std::string&, const std::string& AMSG) {
  return Enviar(TMetodo::tmCancelarNFSe, AMSG, false);
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderSimple::DefinirConfiguracao() {
  // The base configuration runs first so that the settings below have the last word.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  // The table's only sending operation is the synchronous one, so the automatic mode has to lead
  // there.
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteSincrono;
  ConfigGeral().DetalharServico = true;
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderSimple::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  // remarks the ten slices cannot hold are refused, never cut
  for (const TNotaFiscal& n : RAVeZAZa().NotasFiscais()) {
    // Characters are counted, not bytes: 1000 times "ã" takes 2000 bytes and passes, while 1001
    // letters are refused.
    const size_t tamanho = simple::Caracteres(n.NFSe().OutrasInformacoes);
    if (tamanho > simple::kMaxObservacao)
      R.Erros.Adicionar("X130", "Observações do RPS " + n.NFSe().IdentificacaoRps.Numero + " com " +
                                    std::to_string(tamanho) +
                                    " caracteres: o provedor aceita até 1000.");
  }
  // The check comes after the loop, so each note with long remarks gets its own error. One such
  // note holds back the whole batch, because ArquivoEnvio is then not filled.
  if (R.Erros.Count() > 0) return;
  R.ArquivoEnvio = "<tNota>" + P.Xml + "</tNota>";
}

void TRAVeZAZaProviderSimple::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                      TNFSeWebserviceResponse& R,
                                                      const std::string&, const std::string&) {
  // CancelamentoNota is looked for only when there is no Nota, so one routine serves the batch,
  // the queries and the cancellation.
  std::vector<simple::No> itens = proprio::Filhos(ANode, "Nota");
  if (itens.empty()) itens = proprio::Filhos(ANode, "CancelamentoNota");
  for (simple::No x : itens) {
    std::string m = proprio::Texto(x, "sRetorno");
    if (m.empty()) m = proprio::Texto(x, "sRetornoCanc");
    // Success is recognised by these two exact texts. Any other text becomes an error without a
    // code, and so does a record in which both message elements are empty.
    if (m != "Atualizado OK" && m != "Nota Cancelada") R.Erros.Adicionar("", m);
  }
}

void TRAVeZAZaProviderSimple::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // The returned value tells only whether a Nota came back. A refused Nota also counts as one;
  // what fails the reply then is the error collected from its message.
  proprio::Analisar(R, proprio::kSemNota, [&](simple::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    return !proprio::Filhos(raiz, "Nota").empty();
  });
}

void TRAVeZAZaProviderSimple::AnalisarNotas(TNFSeWebserviceResponse& R, const std::string& ARps) {
  proprio::Analisar(R, proprio::kSemNota, [&](simple::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    const std::vector<simple::No> notas = proprio::Filhos(raiz, "Nota");
    if (notas.empty()) {
      // The general X203 is added only when no message has already explained why there are no
      // notes.
      if (R.Erros.Count() == 0) R.Erros.Adicionar("X203", nfse_erros::X203);
      return false;
    }
    for (simple::No x : notas) {
      const std::string numero = proprio::Texto(x, "iNota");
      // The search by note number lets a repeated query load into the note already held: three
      // queries for note 123 leave a single note in the component.
      TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByNFSe(numero);
      TNotaFiscal& n = CarregarXmlNfse(R, nota, x->OuterXml());
      GravarXmlNfse(n);
      // The response has room for one note, so when several come back the last one's figures
      // remain.
      R.NumeroNota = numero;
      R.NumeroRps = n.NFSe().IdentificacaoRps.Numero;
      R.CodigoVerificacao = n.NFSe().CodigoVerificacao;
    }
    if (!ARps.empty()) abrasf::ConferirRpsRetornado(R, ARps, R.NumeroRps);
    return true;
  });
}

void TRAVeZAZaProviderSimple::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  R.ArquivoEnvio = proprio::Tag("iRPS", R.NumeroRps) +
                   proprio::Tag("sCPFCNPJ", proprio::CnpjEmitente(*this)) +
                   "<dDataRecibo></dDataRecibo>";
}

void TRAVeZAZaProviderSimple::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  AnalisarNotas(R, R.NumeroRps);
}

void TRAVeZAZaProviderSimple::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  // Range and period both use the query by dates, so a tcPorFaixa request needs DataInicial and
  // DataFinal too; its note numbers are not read.
  if (c.tpConsulta == TtpConsulta::tcPorFaixa || c.tpConsulta == TtpConsulta::tcPorPeriodo) {
    MontarPedidoConsultaNFSePorFaixa(R);
    return;
  }
  if (c.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  // Queries by number and by date share this response type, and Metodo tells which of the two
  // operations the request is for.
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = proprio::Tag("iNota", c.NumeroIniNFSe) +
                   proprio::Tag("sCPFCNPJ", proprio::CnpjEmitente(*this));
}

void TRAVeZAZaProviderSimple::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  AnalisarNotas(R, "");
}

void TRAVeZAZaProviderSimple::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  // The checks stop at the first gap: with both dates missing only X115 is reported.
  if (c.DataInicial.IsZero()) {
    R.Erros.Adicionar("X115", "Data Inicial não informada.");
    return;
  }
  if (c.DataFinal.IsZero()) {
    R.Erros.Adicionar("X116", "Data Final não informada.");
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  R.ArquivoEnvio = proprio::Tag("dDataInicial", c.DataInicial.IsoDate()) +
                   proprio::Tag("dDataFinal", c.DataFinal.IsoDate()) +
                   proprio::Tag("sCPFCNPJ", proprio::CnpjEmitente(*this));
}

void TRAVeZAZaProviderSimple::AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  AnalisarNotas(R, "");
}

void TRAVeZAZaProviderSimple::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  // The chain reports one missing value at a time, in the order number, series, reason; with all
  // three empty only X108 appears.
  if (c.NumeroNFSe.empty())
    R.Erros.Adicionar("X108", nfse_erros::X108);
  else if (c.SerieNFSe.empty())
    R.Erros.Adicionar("X112", nfse_erros::X112);
  else if (c.MotCancelamento.empty())
    R.Erros.Adicionar("X110", nfse_erros::X110);
  if (R.Erros.Count() > 0) return;
  // The cancellation date is the current day at the moment the request is built; the caller does
  // not supply one.
  R.ArquivoEnvio =
      "<tCancelamentoNota><CancelamentoNota><sRetornoCanc></sRetornoCanc>" +
      proprio::Tag("sContribuinteCanc", proprio::CnpjEmitente(*this)) +
      proprio::Tag("iNotaCanc", c.NumeroNFSe) + proprio::Tag("sSerieCanc", c.SerieNFSe) +
      proprio::Tag("dDataCancelamento", TDateTime::Today().IsoDate()) +
      proprio::Tag("sMotivoCanc", c.MotCancelamento) + "</CancelamentoNota></tCancelamentoNota>";
}

void TRAVeZAZaProviderSimple::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](simple::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    // the header's verdict counts only beside the lines: a "S" never hides an error
    if (simple::No cab = proprio::Filho(raiz, "Cabecalho")) {
      // X209 stands in only when the header says "N" and no line gave an error of its own. With
      // "S" and a line such as "Nota inexistente" the error already collected stays.
      if (proprio::Texto(cab, "Sucesso") == "N" && R.Erros.Count() == 0)
        R.Erros.Adicionar("X209", nfse_erros::X209);
      return proprio::Texto(cab, "Sucesso") != "N";
    }
    // Without a header, the presence of a CancelamentoNota decides.
    return !proprio::Filhos(raiz, "CancelamentoNota").empty();
  });
}

void RegistrarProvedorSimple() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSimple, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSimple>);
}
