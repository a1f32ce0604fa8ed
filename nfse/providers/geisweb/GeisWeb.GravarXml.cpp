/*
 * Builds the XML tree of one RPS from the note's data and leaves it in Document(). GerarXml sets
 * the writing options, makes the root and hangs the groups on it in a fixed order. Each group
 * builder reads the same note and returns a detached node, whose ownership Anexar takes over.
 */
#include "nfse/providers/geisweb/GeisWeb.GravarXml.h"

#include <cstdio>

#include "dfe/core/ZEVaVArUtil.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

TNFSeW_GeisWeb::No TNFSeW_GeisWeb::Campo(const std::string& ATag, int AMax,
                                         const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, 1, AMax, 1, AValor);
}

TNFSeW_GeisWeb::No TNFSeW_GeisWeb::Valor(const std::string& ATag, const TDecimal& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, 13, 1, AValor);
}

bool TNFSeW_GeisWeb::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  Opcoes().DecimalChar = '.';
  // Alerts and tree are emptied first, so that a second run on the same object does not add to the
  // first one's; the result is true whatever alerts gather.
  ListaDeAlertas.clear();
  Document().Clear();
  No raiz = CriarElemento("Rps");
  raiz->SetNamespace(geisweb::kNameSpace, "");
  // The root is moved away here and raiz is empty afterwards, so the groups are appended through
  // the returned reference.
  TZUZaXmlNode& rps = Document().SetRoot(std::move(raiz));
  Anexar(rps, GerarIdentificacaoRps());
  std::string data;
  // A zero date leaves the text empty, yet the field still goes through Campo; 5 March 2024 gives
  // 05/03/2024, exactly the 10 characters allowed.
  if (!n.DataEmissao.IsZero()) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", n.DataEmissao.Day(), n.DataEmissao.Month(),
                  n.DataEmissao.Year());
    data = b;
  }
  Anexar(rps, Campo("DataEmissao", 10, data));
  Anexar(rps, GerarServico());
  Anexar(rps, GerarPrestador());
  Anexar(rps, GerarTomador());
  Anexar(rps, GerarOrgaoGerador());
  Anexar(rps, GerarOutrosImpostos());
  return true;
}

TNFSeW_GeisWeb::No TNFSeW_GeisWeb::GerarIdentificacaoRps() {
  No g = CriarElemento("IdentificacaoRps");
  const std::string numero = SomenteNumeros(NFSe().IdentificacaoRps.Numero);
  // No digits at all gives 0, as stoll would throw on empty text. The cut at 18 digits keeps the
  // value inside a 64-bit integer: A-0012 becomes 12.
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcInt, "", "NumeroRps", 1, 8, 1,
                        numero.empty() ? 0 : std::stoll(numero.substr(0, 18))));
  return g;
}

TNFSeW_GeisWeb::No TNFSeW_GeisWeb::GerarServico() {
  const TDadosServico& s = NFSe().Servico;
  No g = CriarElemento("Servico");
  No v = CriarElemento("Valores");
  Anexar(*v, Valor("ValorServicos", s.Valores.ValorServicos));
  Anexar(*v, Valor("BaseCalculo", s.Valores.BaseCalculo));
  Anexar(*v, Valor("Aliquota", s.Valores.Aliquota));
  Anexar(*g, std::move(v));
  // Only the digits go out, so an item 14.01 is written as 1401 and fits the limit of 4.
  Anexar(*g, Campo("CodigoServico", 4, SomenteNumeros(s.ItemListaServico)));
  Anexar(*g, Campo("TipoLancamento", 1, TipoLancamentoToStr(s.TipoLancamento)));
  Anexar(*g, GerarCampo(TZUZaTipoCampo::tcStr, "", "Discriminacao", 1, 1500, 1, s.Discriminacao));
  std::string uf, municipio;
  // A code that cannot be converted or found must not stop the RPS, so the exception ends here and
  // the name goes on empty. The call also yields uf, which is not written.
  try {
    BuscarMunicipioPorCodigoIBGE(abrasf::CodigoInteiro(s.CodigoMunicipio), uf, municipio);
  } catch (const std::exception&) {
    municipio.clear();
  }
  Anexar(*g, Campo("MunicipioPrestacaoServico", 100, municipio));
  return g;
}

TNFSeW_GeisWeb::No TNFSeW_GeisWeb::GerarPrestador() {
  const TNFSe& n = NFSe();
  No g = CriarElemento("PrestadorServico");
  No id = CriarElemento("IdentificacaoPrestador");
  Anexar(*id, Campo("CnpjCpf", 14, n.Prestador.IdentificacaoPrestador.CpfCnpj));
  Anexar(*id,
         Campo("InscricaoMunicipal", 16, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  Anexar(*id,
         Campo("Regime", 1, FpAOwner->RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao)));
  Anexar(*g, std::move(id));
  return g;
}

TNFSeW_GeisWeb::No TNFSeW_GeisWeb::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  No g = CriarElemento("TomadorServico");
  No id = CriarElemento("IdentificacaoTomador");
  Anexar(*id, Campo("CnpjCpf", 14, t.IdentificacaoTomador.CpfCnpj));
  Anexar(*g, std::move(id));
  Anexar(*g, Campo("RazaoSocial", 100, t.RazaoSocial));
  No e = CriarElemento("Endereco");
  Anexar(*e, Campo("Rua", 60, t.Endereco.Endereco));
  Anexar(*e, Campo("Numero", 10, t.Endereco.Numero));
  Anexar(*e, Campo("Bairro", 50, t.Endereco.Bairro));
  // Cidade carries the municipality code, not its name; LerTomador counts on this when it reads
  // the tag back.
  Anexar(*e, Campo("Cidade", 40, t.Endereco.CodigoMunicipio));
  Anexar(*e, Campo("Estado", 2, t.Endereco.UF));
  Anexar(*e, Campo("Cep", 11, t.Endereco.CEP));
  Anexar(*g, std::move(e));
  return g;
}

TNFSeW_GeisWeb::No TNFSeW_GeisWeb::GerarOrgaoGerador() {
  // Both values come from the service, and LerOrgaoGerador puts them back there when it reads an
  // RPS.
  const TDadosServico& s = NFSe().Servico;
  No g = CriarElemento("OrgaoGerador");
  Anexar(*g, Campo("CodigoMunicipio", 10, s.CodigoMunicipio));
  Anexar(*g, Campo("Uf", 2, s.UFPrestacao));
  return g;
}

TNFSeW_GeisWeb::No TNFSeW_GeisWeb::GerarOutrosImpostos() {
  const TValores& v = NFSe().Servico.Valores;
  No g = CriarElemento("OutrosImpostos");
  Anexar(*g, Valor("Pis", v.ValorPis));
  Anexar(*g, Valor("Cofins", v.ValorCofins));
  Anexar(*g, Valor("Csll", v.ValorCsll));
  Anexar(*g, Valor("Irrf", v.ValorIr));
  Anexar(*g, Valor("Inss", v.ValorInss));
  return g;
}
