/*
 * Serves three Abaco layouts with two tables of operations. The 1.00 provider builds on ABRASF 1,
 * and 1.01 reuses its configuration but drops the message namespace and turns validation on. The
 * 2.04 provider builds on ABRASF 2 and has its own table and schema folder. The configuration
 * order matters in the first two, since the header is built while Abaco's namespace is set. All
 * three are registered under proAbaco and told apart by version.
 */
#include "nfse/providers/abrasfconfig/Abaco.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace {

using enum TMetodo;

// Procedures of one application server, each action the procedure's name in upper case.
const TLinhaOperacao kAbaco[] = {
    {tmRecepcionar,
     {.Elemento = "e:RecepcionarLoteRPS.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/ARECEPCIONARLOTERPS.Execute",
      .Caminho = {"Outputxml", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarSituacao,
     {.Elemento = "e:ConsultarSituacaoLoteRps.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/ACONSULTARSITUACAOLOTERPS.Execute",
      .Caminho = {"Outputxml", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarLote,
     {.Elemento = "e:ConsultarLoteRps.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/ACONSULTARLOTERPS.Execute",
      .Caminho = {"Outputxml", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "e:ConsultarNfsePorRps.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/ACONSULTARNFSEPORRPS.Execute",
      .Caminho = {"Outputxml", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarNFSe,
     {.Elemento = "e:ConsultarNfse.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/ACONSULTARNFSE.Execute",
      .Caminho = {"Outputxml", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "e:CancelarNfse.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/ACANCELARNFSE.Execute",
      .Caminho = {"Outputxml", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
};

// Layout 2.04: "A24_" procedures, neither the synchronous batch nor the single note.
const TLinhaOperacao kAbaco204[] = {
    {tmRecepcionar,
     {.Elemento = "e:A24_RecepcionarLoteRPS.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/AA24_RECEPCIONARLOTERPS.Execute",
      .Caminho = {"Outputxml", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarLote,
     {.Elemento = "e:A24_ConsultarLoteRps.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/AA24_CONSULTARLOTERPS.Execute",
      .Caminho = {"Outputxml", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "e:A24_ConsultarNfsePorRps.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/AA24_CONSULTARNFSEPORRPS.Execute",
      .Caminho = {"Outputxml", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "e:A24_ConsultarNfsePorFaixa.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/AA24_CONSULTARNFSEPORFAIXA.Execute",
      .Caminho = {"Outputxml", "ConsultarNfsePorFaixaResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "e:A24_ConsultarNfseServicoPrestado.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/AA24_CONSULTARNFSESERVICOPRESTADO.Execute",
      .Caminho = {"Outputxml", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "e:A24_ConsultarNfseServicoTomado.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/AA24_CONSULTARNFSESERVICOTOMADO.Execute",
      .Caminho = {"Outputxml", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "e:A24_CancelarNfse.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/AA24_CANCELARNFSE.Execute",
      .Caminho = {"Outputxml", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "e:A24_SubstituirNfse.Execute",
      .ParteCabecalho = "e:Nfsecabecmsg",
      .ParteDados = "e:Nfsedadosmsg",
      .SoapAction = "http://www.e-nfs.com.braction/AA24_SUBSTITUIRNFSE.Execute",
      .Caminho = {"Outputxml", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:e=\"http://www.e-nfs.com.br\""}}},
};

}  // namespace

// Six operations: this layout has the query of a batch's situation and a single general note
// query, which the 2.04 table replaces with queries by range and by services.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceAbaco::Tabela() const { return kAbaco; }

// The rows differ from the first table in the "A24_" of the element and the "AA24_" of the action;
// the part names and the namespace are the same.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceAbaco204::Tabela() const { return kAbaco204; }

void TRAVeZAZaProviderAbaco::DefinirConfiguracao() {
  // Must come first: the lines below replace ABRASF 1 defaults.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // AtributoIdLote reads this name, so it decides how the batch's identifying attribute is spelt.
  ConfigGeral().Identificador = "id";
  // Has to precede the header below, which is built with this namespace.
  DefinirNameSpaceUnico(abaco::kNameSpace);
  // the batch alone, signed as the whole document (its Ids are "id", the reference is empty)
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
  // The two versions differ on purpose in form: the data version is "V2010", while the version
  // attribute takes the numeric "201001".
  ConfigWebServices().VersaoDados = "V2010";
  ConfigWebServices().VersaoAtrib = "201001";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Set even though validation is turned off next, because the 1.01 provider inherits this
  // configuration and turns validation back on.
  DefinirSchemaUnico("nfse_v2010.xsd");
  // its package declares no namespace: it describes the 1.01 messages, not these
  ConfigSchemas().Validar = false;
}

// Builds the folder under the configured schema root, which may come with or without its final
// slash: "/dados/schemas" and "/dados/schemas/" both give "/dados/schemas/Abaco/1.00/". An empty
// or blank root gives the relative path "Abaco/1.00/".
std::string TRAVeZAZaProviderAbaco::GetSchemaPath() {
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  // The empty test comes first because back() on an empty string is undefined.
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "Abaco/1.00/";
}

// Returns a whole attribute ready to follow an element name, hence the leading space. With
// Identificador "id" and batch number 15 the result is id="L15" after that space; with an empty
// Identificador it is an empty string and the batch gets no attribute.
std::string TRAVeZAZaProviderAbaco::AtributoIdLote(const std::string& ANumLote) {
  const std::string& id = ConfigGeral().Identificador;
  // The "L" keeps the value from starting with a digit, which an XML identifier may not do.
  // Escaping keeps a quote or "&" in the number from breaking the attribute.
  return id.empty() ? "" : " " + id + "=\"L" + EscaparXml(ANumLote) + "\"";
}

// The messages lose their namespace; the header, built before, keeps Abaco's.
void TRAVeZAZaProviderAbaco101::DefinirConfiguracao() {
  // Run after the two lines below, this call would restore the namespace and switch validation off
  // again.
  TRAVeZAZaProviderAbaco::DefinirConfiguracao();
  DefinirNameSpaceUnico("");
  // Without a namespace the messages match the package, which declares none, so they can be
  // checked against the schema named by the 1.00 configuration.
  ConfigSchemas().Validar = true;
}

void TRAVeZAZaProviderAbaco204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // The 2.04 table has a row for the asynchronous batch only, so the sending mode is fixed to it.
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  // Here each RPS and the cancellation are signed, whereas the 1.00 layout signs the batch; the
  // batch flag is not set in this method.
  ConfigAssinar().Rps = ConfigAssinar().CancelarNFSe = true;
  ConfigWebServices().VersaoDados = "2.04";
  // The version attribute stays at the value of the 1.00 layout, although the data version moves
  // to 2.04.
  ConfigWebServices().VersaoAtrib = "201001";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Validation is not turned off here, and both the schema and the folder from GetSchemaPath are
  // ABRASF's for 2.04, so the two must stay on one version.
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
}

std::string TRAVeZAZaProviderAbaco204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

// Each layout is registered with its own version, so none stands for the provider as a whole. A
// further layout needs its own call here with a version not yet used.
void RegistrarProvedoresAbaco() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAbaco, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderAbaco>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAbaco, TVersaoNFSe::ve101,
                                       CriarProvider<TRAVeZAZaProviderAbaco101>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAbaco, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderAbaco204>);
}
