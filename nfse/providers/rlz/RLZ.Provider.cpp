#include "nfse/providers/rlz/RLZ.Provider.h"

#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/rlz/RLZ.Comum.h"
#include "platform/ZUZaUtil.h"

namespace rlz {
namespace {
std::string SemDeclaracao(const std::string& AXml) {
  const std::string t = TrimLeft(AXml);
  if (t.rfind("<?xml", 0) != 0) return AXml;
  const size_t fim = t.find("?>");
  return fim == std::string::npos ? AXml : t.substr(fim + 2);
}
// The reply analysed: X201 when empty, X999 for what raises, Sucesso = no errors at the end.
template <class F>
void Analisar(TNFSeWebserviceResponse& R, F corpo) {
  if (Trim(R.ArquivoRetorno).empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    R.Sucesso = false;
    return;
  }
  try {
    TZUZaXmlDocument d;
    d.LoadFromXml(R.ArquivoRetorno);
    corpo(d.Root());
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  R.Sucesso = R.Erros.Count() == 0;
}
// A verdict of the server: "codigo" 1 is accepted.
void Veredito(No ANota, TNFSeWebserviceResponse& R) {
  const std::string codigo = Texto(ANota, "codigo");
  if (codigo != "1") R.Erros.Adicionar(codigo, Texto(ANota, "mensagem"), "");
}
}  // namespace
}  // namespace rlz

namespace {

using enum TMetodo;

const TLinhaOperacao kRLZ[] = {
    {tmGerar,
     {.Elemento = "urn:gravaNotaXML",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "params",
      .SoapAction = "urn:server.issqn#gravaNotaXML",
      .Caminho = {"return"},
      .NameSpaces = {"xmlns:urn=\"urn:server.issqn\""}}},
    {tmConsultarNFSe,
     {.Elemento = "urn:listarNotasXML",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "params",
      .SoapAction = "urn:server.issqn#listarNotasXML",
      .Caminho = {"return"},
      .NameSpaces = {"xmlns:urn=\"urn:server.issqn\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceRLZ::Tabela() const { return kRLZ; }

void TRAVeZAZaProviderRLZ::DefinirConfiguracao() {
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAcesso)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.QuebradeLinha = "|";
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.DetalharServico = true;
  // no package is shipped: nothing is validated before it goes
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderRLZ::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                   TNFSeWebserviceResponse& R,
                                                   const std::string& ALista, const std::string&) {
  if (!ANode) return;
  for (rlz::No n : ANode->Childrens().FindAllAnyNs(ALista)) rlz::Veredito(n, R);
}

void TRAVeZAZaProviderRLZ::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (R.MaxRps < notas.Count())
    R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, notas.Count()));
  if (R.Erros.Count() > 0) return;
  const bool assinar = ConfigAssinar().Rps || ConfigAssinar().RpsGerarNFSe;
  std::string x;
  for (TNotaFiscal& n : notas) x += rlz::SemDeclaracao(PrepararRps(n, assinar, ""));
  R.ArquivoEnvio = AjustarQuebraDeLinha(x, "");
}

// The note of the reply (its "nota", or the root that is one): the server's verdict, its
// numbers, and the note loaded into the RPS sent (by its NFS-e number, else the one RPS of the
// call) or a new note, and saved.
void TRAVeZAZaProviderRLZ::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  rlz::Analisar(R, [&](rlz::No raiz) {
    ColetarMensagensRetorno(raiz, R, "nota", "");
    rlz::No nota = rlz::Filho(raiz, "nota");
    if (!nota) {
      nota = raiz;
      if (raiz->LocalName() == "nota") rlz::Veredito(raiz, R);
    }
    R.NumeroNota = rlz::Texto(nota, "numero");
    R.Protocolo = rlz::Texto(nota, "guia");
    R.CodigoVerificacao = rlz::Texto(nota, "codigoverificacao");
    R.Link = SubstituirTexto(rlz::Texto(nota, "url"), "&amp;", "&");
    R.Situacao = rlz::Texto(nota, "situacao");
    if (R.NumeroNota.empty()) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
    TNotaFiscal* n = notas.FindByNFSe(R.NumeroNota);
    if (!n && notas.Count() == 1 && notas[0].NFSe().Numero.empty()) n = &notas[0];
    GravarXmlNfse(CarregarXmlNfse(R, n, nota->OuterXml()));
  });
}

void TRAVeZAZaProviderRLZ::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  if (i.DataInicial == TDateTime()) {
    R.Erros.Adicionar("X108", "Data inicial da consulta não informada.");
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSe;
  int ano = 0, mes = 0, dia = 0;
  i.DataInicial.DecodeDate(ano, mes, dia);
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  R.ArquivoEnvio = "<notas><ano>" + std::to_string(ano) + "</ano><mes>" + std::to_string(mes) +
                   "</mes><cpfcnpj>" + SomenteNumeros(e.CNPJ) + "</cpfcnpj><inscricao>" +
                   SomenteNumeros(e.InscMun) + "</inscricao><chave>" + EscaparXml(e.WSChaveAcesso) +
                   "</chave></notas>";
}

// The notes of the month: each accepted "nota" with a number loaded into the note of that
// NFS-e number, else a new note, and saved.
void TRAVeZAZaProviderRLZ::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  rlz::Analisar(R, [&](rlz::No raiz) {
    rlz::No lista = rlz::Filho(raiz, "notas");
    if (!lista) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    ColetarMensagensRetorno(lista, R, "nota", "");
    TZUZaXmlNodeArray notas = lista->Childrens().FindAllAnyNs("nota");
    if (notas.empty() && R.Erros.Count() == 0) {
      R.Erros.Adicionar("X203", nfse_erros::X203);
      return;
    }
    for (rlz::No nota : notas) {
      const std::string numero = rlz::Texto(nota, "numero");
      if (numero.empty()) continue;
      TNotaFiscal* n = RAVeZAZa().NotasFiscais().FindByNFSe(numero);
      GravarXmlNfse(CarregarXmlNfse(R, n, nota->OuterXml()));
    }
  });
}

void RegistrarProvedorRLZ() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proRLZ, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderRLZ>);
}
