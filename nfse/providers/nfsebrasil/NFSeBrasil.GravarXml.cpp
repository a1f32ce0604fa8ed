/*
 * Builds the RPS tree of one note over the ABRASF 1.00 writer. The occurrence rules are fixed
 * first and steer which elements the group writers emit; GerarXml then starts an empty document
 * and hangs the InfRps group under a bare Rps root. The service and taker overrides supply the
 * groups whose layout differs.
 */
#include "nfse/providers/nfsebrasil/NFSeBrasil.GravarXml.h"

#include "platform/ZUZaUtil.h"

// The base rules are set first so that these values win. An occurrence of 1 writes the element
// even at zero, as in a deduction of 0.00; -1 leaves it out.
void TNFSeW_NFSeBrasil::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoAliq = TZUZaTipoCampo::tcDe2;
  NrOcorrComplTomador = NrOcorrFoneTomador = NrOcorrEmailTomador = 1;
  NrOcorrAliquota = NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = 1;
  NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  NrOcorrOutrasRet = NrOcorrDescIncond = NrOcorrDescCond = 1;
  NrOcorrBaseCalc = NrOcorrValLiq = NrOcorrOptanteSN = NrOcorrIncentCult = -1;
  NrOcorrValorISSRetido_1 = NrOcorrValorISSRetido_2 = -1;
}

void TNFSeW_NFSeBrasil::DefinirIdRps() { NFSe().InfID.ID = NFSe().IdentificacaoRps.Numero; }

bool TNFSeW_NFSeBrasil::GerarXml() {
  // Alerts and tree are emptied first, so a second call does not add to the first one's result.
  ListaDeAlertas.clear();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  Document().Clear();
  TZUZaXmlNode& raiz = Document().SetRoot(CriarElemento("Rps"));
  Anexar(raiz, EscreverInfRps());
  return true;
}

// The description's ";" become the line-break marker, and it is escaped as every text is
// (whatever the municipality).
TNFSeW_NFSeBrasil::No TNFSeW_NFSeBrasil::EscreverServico() {
  const TDadosServico& s = NFSe().Servico;
  No serv = CriarElemento("Servico");
  Anexar(*serv, EscreverValores());
  Anexar(*serv, Texto("#30", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                      "Codigo de tributação pelo ISSQN do municipio"));
  Anexar(*serv, Texto("#31", "CodigoCnae", 1, 7, 1, SomenteNumeros(s.CodigoCnae),
                      "Classificação Nacional de Atividades Econômicas"));
  // A marker that is itself ";" needs no swap. Otherwise "a;b" has its ";" replaced before Texto
  // receives it.
  const std::string& marca = FpAOwner->ConfigGeral().QuebradeLinha;
  Anexar(*serv, Texto("#32", "Discriminacao", 1, 2000, 1,
                      marca == ";" ? s.Discriminacao : SubstituirTexto(s.Discriminacao, ";", marca),
                      "Discriminação do Serviço"));
  Anexar(*serv, EscreverMunicipioServico());
  return serv;
}

// The base's group (the taker's name as the note has it) with the e-mail and telephone straight
// under it instead of a Contato group.
TNFSeW_NFSeBrasil::No TNFSeW_NFSeBrasil::EscreverTomador() {
  No tom = TNFSeW_ABRASFv1::EscreverTomador();
  // The base may give no taker group; the lines below dereference tom.
  if (!tom) return nullptr;
  const TContato& c = NFSe().Tomador.Contato;
  Anexar(*tom, Texto("#46", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de Email"));
  Anexar(*tom, Texto("#47", "Telefone", 1, 11, NrOcorrFoneTomador, SomenteNumeros(c.Telefone),
                     "Telefone"));
  return tom;
}
