/*
 * Sets up the CTAConsult provider, builds its issue and cancellation messages and reads the
 * replies. The configuration is set first; each message builder then renews the header before it
 * composes the body, so that the two agree on the environment in force. The client sends both
 * through the same SOAP element and tells the replies apart by their path. Cancellation and error
 * reading are handed to the sigissweb functions.
 */
#include "nfse/providers/ctaconsult/CTAConsult.Provider.h"

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

// --- client ----------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The two rows differ only in the last step of Caminho, the element in which the reply is found.
// The span Tabela returns points at this array, which therefore has to keep static storage.
const TLinhaOperacao kCTAConsult[] = {
    {tmGerar,
     {.Elemento = "wsn:executar",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Caminho = {"return", "retornoNfseLote"},
      .NameSpaces = {"xmlns:wsn=\"http://nfse.ws.ctaconsult.com/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "wsn:executar",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .Caminho = {"return", "retornoCancelamentoNfseLote"},
      .NameSpaces = {"xmlns:wsn=\"http://nfse.ws.ctaconsult.com/\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceCTAConsult::Tabela() const {
  return kCTAConsult;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceCTAConsult::PassosLimpeza() const {
  // Unescaping comes first: while the inner XML is still escaped text, its declaration and
  // namespace prefixes do not stand as markup for the later steps to find.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::PrefixosNamespace};
}

// The result of Operacao is dereferenced without a test, so the tmCancelarNFSe row must stay in
// kCTAConsult. The renaming relies on the exact element name DefinirCabecalho writes; change the
// two together.
std::string TRAZeROVaZWebserviceCTAConsult::Cancelar(const std::string& ACab,
                                                     const std::string& AMSG) {
  // the header of a cancellation has an element of its own: the configured one renamed
  return Chamar(*Operacao(TMetodo::tmCancelarNFSe),
                SubstituirTexto(ACab, "cabecalhoNfseLote", "cabecalhoCancelamentoNfseLote"), AMSG);
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderCTAConsult::DefinirConfiguracao() {
  // The base goes first so that the settings below have the last word.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAutorizacao)};
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.DetalharServico = true;
  // The operation table has rows for issuing and cancelling only, so both queries are switched
  // off.
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  ConfigMsgDados().UsarNumLoteConsLote = true;
  DefinirNameSpaceUnico(ctaconsult::kNameSpace);
  DefinirCabecalho();
  DefinirSchemaUnico("***");
  // Set after the common schema value, so that these two operations keep files of their own.
  ConfigSchemas().GerarNFSe = "RecepcaoNFSe_v1.00.xsd";
  ConfigSchemas().CancelarNFSe = "CancelamentoNFSe_v1.00.xsd";
}

// Called at configuration and again by both message builders, because the environment may change
// in between. It replaces the whole header text. Only code 2 gives "ambiente" 2; any other value
// gives 1.
void TRAVeZAZaProviderCTAConsult::DefinirCabecalho() {
  // the environment of the call, not of the provider's creation
  const bool homologacao = RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2;
  ConfigMsgDados().DadosCabecalho = std::string("<cabecalhoNfseLote xmlns=\"") +
                                    ctaconsult::kNameSpace + "\"><versao>1.00</versao><ambiente>" +
                                    (homologacao ? "2" : "1") + "</ambiente></cabecalhoNfseLote>";
}

void TRAVeZAZaProviderCTAConsult::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                          TNFSeWebserviceResponse& R,
                                                          const std::string&, const std::string&) {
  sigissweb::ColetarErros(ANode, R);
}

void TRAVeZAZaProviderCTAConsult::MontarMensagemEmite(TNFSeEmiteResponse& R,
                                                      TNFSeParamsResponse& P) {
  DefinirCabecalho();
  const TConfiguracoesNFSe& c = RAVeZAZa().Configuracoes();
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // the layout takes whole quantities: a fraction is refused, never cut
  for (TNotaFiscal& n : notas)
    for (int k = 0; k < n.NFSe().Servico.ItemServico.Count(); ++k) {
      // Normalizing first lets a whole number with decimals through: 2.00 reads "2" and passes,
      // 1.50 reads "1.5" and is refused. The test is on the note, not on the XML already written.
      const TDecimal q = n.NFSe().Servico.ItemServico[k].Quantidade.Normalized();
      if (q.ToString().find('.') == std::string::npos) continue;
      // The first fraction found ends the method with ArquivoEnvio not filled here, so later items
      // are not reported. The item number counts from 1, like nItem in the RPS.
      R.Erros.Adicionar("X130", "Quantidade fracionada não aceita pelo provedor: item " +
                                    std::to_string(k + 1) + " (" + q.ToString() + ").");
      return;
    }
  // Only the first note is looked at, in keeping with the unitary sending mode. The count is
  // tested first so that an empty list is never indexed.
  const bool intermediada =
      notas.Count() > 0 && !notas[0].NFSe().Intermediario.Identificacao.CpfCnpj.empty();
  // P.Xml is joined as it stands because it is already markup, while the single values go through
  // proprio::Tag. The date is the present time in the issuer's state, not a date of the note.
  R.ArquivoEnvio =
      std::string("<nfseLote xmlns=\"") + ctaconsult::kNameSpace + "\">" +
      proprio::Tag("codigoMunicipio", CodIBGEToCodSIAFI(c.Geral().CodigoMunicipio())) +
      proprio::Tag("dtEmissao",
                   sigissweb::DataHora(DataHoraAtualDaSiglaUF(c.Geral().Emitente.DadosEmitente.UF,
                                                              c.WebServices().TimeZoneConf()))) +
      proprio::Tag("notaIntermediada", intermediada ? "1" : "2") + "<autenticacao>" +
      proprio::Tag("token", c.Geral().Emitente.WSChaveAutoriz) + "</autenticacao>" + P.Xml +
      "</nfseLote>";
}

void TRAVeZAZaProviderCTAConsult::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // The protocol alone decides success: codigoStatus is stored but not judged. Messages are
  // collected before the answer is given, so they are kept whether or not a protocol came.
  proprio::Analisar(R, proprio::kSemProtocolo, [&](proprio::No raiz) {
    R.Protocolo = proprio::Texto(raiz, "protocolo");
    R.Situacao = proprio::Texto(raiz, "codigoStatus");
    sigissweb::ColetarErros(raiz, R);
    return !R.Protocolo.empty();
  });
}

void TRAVeZAZaProviderCTAConsult::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The header is built here under its issuing name; Cancelar renames it when the message is sent.
  DefinirCabecalho();
  sigissweb::MontarCancelamento(*this, R, ctaconsult::kNameSpace);
}

void TRAVeZAZaProviderCTAConsult::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  sigissweb::AnalisarCancelamento(R);
}

void RegistrarProvedorCTAConsult() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proCTAConsult, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderCTAConsult>);
}
