/*
 * Issues and cancels ISSLencois notes over SOAP and brings the replies back into the component's
 * notes. The provider class builds the message, the client wraps it with the issuer's registration
 * and code and cleans the reply, and the provider then reads that reply. Both reply readers first
 * go through Retorno, which collects the error lines and stops there if it finds any. Issuing may
 * create a note in the component when none fits, while a cancellation needs one that is already
 * there. The message is kept apart from the envelope, so the saved request holds no issuer code.
 */
#include "nfse/providers/isslencois/ISSLencois.Provider.h"

#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace isslencois {
namespace {
using proprio::No;
}  // namespace
}  // namespace isslencois

// --- client ------------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The operation element holds the registration, the code and the message (Enviar).
const TLinhaOperacao kISSLencois[] = {
    {tmGerar,
     {.Elemento = "apl2:GerarNotaFiscal",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.lencoispaulista.sp.gov.br/GerarNotaFiscal",
      .Caminho = {"GerarNotaFiscalResult"},
      .NameSpaces = {"xmlns:apl2=\"http://www.lencoispaulista.sp.gov.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "apl2:CancelarNotaFiscal",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.lencoispaulista.sp.gov.br/CancelarNotaFiscal",
      .Caminho = {"CancelarNotaFiscalResult"},
      .NameSpaces = {"xmlns:apl2=\"http://www.lencoispaulista.sp.gov.br/\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSLencois::Tabela() const {
  // The span points at a table with static storage, so it stays valid for as long as the program
  // runs.
  return kISSLencois;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSLencois::PassosLimpeza() const {
  // DesfazerEscape leads because the note arrives as escaped text inside the Result element; the
  // declaration, gaps and line breaks the other steps remove can be told apart only once it is
  // markup again.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

std::string TRAZeROVaZWebserviceISSLencois::TratarXmlRetornado(const std::string& ARetorno) {
  // the returned note's own namespace goes, so that its elements read as the layout's
  return SubstituirTexto(TCliente::TratarXmlRetornado(ARetorno),
                         std::string(" xmlns=\"") + isslencois::kGeracao + "\"", "");
}

std::string TRAZeROVaZWebserviceISSLencois::Enviar(TMetodo AMetodo, const std::string& AInscricao,
                                                   const std::string& AMSG) {
  // The result is dereferenced untested, so AMetodo must have a row in kISSLencois; tmGerar and
  // tmCancelarNFSe, the two passed here, both do.
  const TOperacaoSoap op = *Operacao(AMetodo);
  const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
  // the registration and the code beside the message, which alone is the request saved
  const std::string partes = proprio::Tag("apl2:" + AInscricao, e.InscMun) +
                             proprio::Tag("apl2:validacao", e.WSSenha) + "<apl2:xml>" +
                             EscaparConteudo(AMSG) + "</apl2:xml>";
  std::string r = Chamar(op, "", partes);
  // Set after the call, so that the bare message replaces whatever Chamar left there.
  FPMsgOrig = AMSG;
  return r;
}

std::string TRAZeROVaZWebserviceISSLencois::GerarNFSe(const std::string&, const std::string& AMSG) {
  // The two operations name the registration differently: inscricaoMunicipal here, inscricao in
  // the cancellation.
  return Enviar(TMetodo::tmGerar, "inscricaoMunicipal", AMSG);
}

std::string TRAZeROVaZWebserviceISSLencois::Cancelar(const std::string&, const std::string& AMSG) {
  return Enviar(TMetodo::tmCancelarNFSe, "inscricao", AMSG);
}

// --- provider ----------------------------------------------------------------------------------

void TRAVeZAZaProviderISSLencois::DefinirConfiguracao() {
  // The shared defaults come first so that the settings below override them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwSenha)};
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  DefinirNameSpaceUnico(isslencois::kGeracao);
  TConfigMsgDados& m = ConfigMsgDados();
  m.LoteRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  m.LoteRps.DocElemento = "Rps";
  // Has to follow DefinirNameSpaceUnico, because the cancellation message lives in a namespace of
  // its own. The schema names below follow DefinirSchemaUnico for the same reason.
  m.CancelarNFSe.xmlns = isslencois::kCancelamento;
  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.CancelarNFSe = "NotaFiscal-Cancelamento.xsd";
  s.GerarNFSe = "NotaFiscal-Geracao.xsd";
  // the provider publishes no package to validate against
  s.Validar = false;
}

void TRAVeZAZaProviderISSLencois::MontarMensagemEmite(TNFSeEmiteResponse& R,
                                                      TNFSeParamsResponse& P) {
  // The note's XML is itself the message: one note per call, with no batch element around it.
  R.ArquivoEnvio = P.Xml;
}

void TRAVeZAZaProviderISSLencois::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                          TNFSeWebserviceResponse& R,
                                                          const std::string& ALista,
                                                          const std::string& AItem) {
  proprio::TListaMensagens l;
  l.Grupo = ALista;
  l.Item = AItem;
  l.Codigo = "Codigo";
  l.Descricao = "Descricao";
  l.Correcao = "AvisoTecnico";
  proprio::ColetarMensagens(ANode, R, l);
}

TNotaFiscal* TRAVeZAZaProviderISSLencois::NotaDoRetorno(const std::string& ANumero) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (TNotaFiscal* n = notas.FindByNFSe(ANumero)) return n;
  // An RPS just sent does not yet carry the number the service gave it, so the search fails and
  // the first note takes the reply. The pointer refers to the component's own note; the caller
  // does not own it.
  return notas.Count() > 0 ? &notas[0] : nullptr;
}

proprio::No TRAVeZAZaProviderISSLencois::Retorno(proprio::No ARaiz, TNFSeWebserviceResponse& R) {
  ColetarMensagensRetorno(ARaiz, R, "Erros", "Erro");
  // Errors win over a note: a reply with error 12 beside a Retorno holding note 7 ends here and
  // note 7 is not loaded.
  if (R.Erros.Count() > 0) return nullptr;
  isslencois::No ret = proprio::Filho(ARaiz, "Retorno");
  if (!ret) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    return nullptr;
  }
  R.Link = proprio::Texto(ret, "url");
  return ret;
}

void TRAVeZAZaProviderISSLencois::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](isslencois::No raiz) {
    isslencois::No ret = Retorno(raiz, R);
    if (!ret) return false;
    isslencois::No nota = proprio::Filho(ret, "Nota");
    if (!nota) return false;
    // With a null target a new note is created. The result fields below are copied from the loaded
    // note, so loading has to come first.
    TNotaFiscal& n =
        CarregarXmlNfse(R, NotaDoRetorno(proprio::Texto(nota, "Numero")), nota->OuterXml());
    const TNFSe& f = n.NFSe();
    R.CodigoVerificacao = f.CodigoVerificacao;
    R.NumeroNota = f.Numero;
    R.Data = f.DataEmissao;
    R.DataCanc = f.NfseCancelamento.DataHora;
    R.NumeroRps = f.IdentificacaoRps.Numero;
    // Written after loading, since the reader has a link step of its own, and before the note is
    // saved.
    n.NFSe().Link = R.Link;
    GravarXmlNfse(n);
    return true;
  });
}

void TRAVeZAZaProviderISSLencois::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty())
    R.Erros.Adicionar("X108", nfse_erros::X108);
  else if (c.NumeroRps == 0)
    R.Erros.Adicionar("X102", "Número do RPS não informado. - PAS");
  else if (c.DataEmissaoNFSe.IsZero())
    R.Erros.Adicionar("X122", "Data Emissão da NFSe não informada.");
  else if (c.MotCancelamento.empty())
    R.Erros.Adicionar("X110", nfse_erros::X110);
  else if (c.CodCancelamento.empty())
    R.Erros.Adicionar("X109", nfse_erros::X109);
  else if (c.CodVerificacao.empty())
    R.Erros.Adicionar("X117", nfse_erros::X117);
  // The chain above stops at the first missing input, so the caller sees one error at a time, and
  // leaving here keeps ArquivoEnvio unbuilt. PASNF pairs the RPS number with the note's issue
  // date: RPS 45 of a note issued on 2 December 2026 goes out as 45 and 2026-12-02.
  if (R.Erros.Count() > 0) return;
  // the values escaped: a reason is the user's text
  R.ArquivoEnvio = std::string("<Nota xmlns=\"") + isslencois::kCancelamento + "\">" +
                   proprio::Tag("Versao", "1.1") +
                   proprio::Tag("InscricaoMunicipal",
                                Trim(RAVeZAZa().Configuracoes().Geral().Emitente.InscMun)) +
                   "<PASNF>" + proprio::Tag("Numero", std::to_string(c.NumeroRps)) +
                   proprio::Tag("Data", c.DataEmissaoNFSe.IsoDate()) + "</PASNF>" +
                   proprio::Tag("NotaNumero", c.NumeroNFSe) +
                   proprio::Tag("CodigoValidacao", c.CodVerificacao) +
                   proprio::Tag("DescricaoCancelamento", c.MotCancelamento) +
                   proprio::Tag("CodigoCancelamento", c.CodCancelamento) + "</Nota>";
}

void TRAVeZAZaProviderISSLencois::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemCancelamento, [&](isslencois::No raiz) {
    isslencois::No ret = Retorno(raiz, R);
    if (!ret) return false;
    isslencois::No nota = proprio::Filho(ret, "Nota");
    if (!nota) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return false;
    }
    R.CodigoVerificacao = proprio::Texto(nota, "CodigoValidacao");
    R.NumeroNota = R.RetCancelamento.NumeroNota = proprio::Texto(nota, "Numero");
    isslencois::No canc = proprio::Filho(nota, "Cancelamento");
    if (!canc) {
      R.Erros.Adicionar("X209", nfse_erros::X209);
      return false;
    }
    if (isslencois::No pas = proprio::Filho(canc, "PAS")) {
      // DataGeracao is read as a date alone, while DataProcessamento keeps its time, as in
      // 2026-12-03T11:00:00. Without PAS these fields stay unset and the note is still updated.
      R.Data = R.DataCanc = proprio::Data(pas, "DataGeracao", TZUZaTipoCampo::tcDat);
      R.RetCancelamento.DataHora = proprio::Data(pas, "DataProcessamento");
      R.RetCancelamento.Situacao = "Nota Cancelada";
      R.RetCancelamento.Sucesso = R.RetCancelamento.MsgCanc = "NFS-e Cancelada com Sucesso";
    }
    // the note of that number takes the cancellation; a component without it is told so
    TNotaFiscal* n = RAVeZAZa().NotasFiscais().FindByNFSe(R.NumeroNota);
    // Unlike issuing, no note is created here; the number and verification code already put in R
    // remain available beside the error.
    if (!n) {
      R.Erros.Adicionar("X210", nfse_erros::X210);
      return false;
    }
    // Loading the returned note over the held one is what records the cancellation date in it.
    CarregarXmlNfse(R, n, nota->OuterXml());
    return true;
  });
}

void RegistrarProvedorISSLencois() {
  // Has to run before a component selects proISSLencois; the empty version makes the entry serve
  // them all.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSLencois, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSLencois>);
}
