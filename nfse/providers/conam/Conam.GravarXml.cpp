/*
 * Builds the XML record of one note for Conam in a single pass, copying amounts and rates from the
 * note without calculating any tax. GerarXml resets the writer's state and appends the elements in
 * a fixed order, handing the taker, the place of service and the federal taxes to helpers that
 * append to the same root. Campo and Valor wrap the base class's field generator, so size limits
 * and alerts are handled there. The normalised taker document steers the taker's fields. The two
 * Reg30 totals are filled while the items are written, so they hold good only after GerarXml has
 * run.
 */
#include "nfse/providers/conam/Conam.GravarXml.h"

#include <cstdio>

#include "platform/ZUZaUtil.h"

namespace conam {

std::string Cidade(const std::string& AMunicipio) {
  return Maiusculas(SubstituirTexto(AMunicipio, "'", " "));
}

std::string FormatarData(const TDateTime& AData) {
  // An empty text still yields a DtEmi element, where formatting a zero date would send a date
  // that does not exist.
  if (AData.IsZero()) return "";
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", AData.Day(), AData.Month(), AData.Year());
  return b;
}

}  // namespace conam

namespace conam_escrita {

// The taker's document as the layout writes it: the two markers as they are, else the digits.
std::string Documento(const std::string& ACpfCnpj) {
  // Trimmed first, so " CONSUMIDOR " is recognised. The comparison is case-sensitive: "consumidor"
  // is no marker and, having no digits, ends up empty.
  const std::string t = Trim(ACpfCnpj);
  return t == "CONSUMIDOR" || t == "EXTERIOR" ? t : SomenteNumeros(t);
}

}  // namespace conam_escrita

TNFSeW_Conam::No TNFSeW_Conam::Campo(const std::string& ATag, int AMin, int AMax,
                                     const std::string& AValor, const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, 1, AValor, ADescricao);
}

TNFSeW_Conam::No TNFSeW_Conam::Valor(const std::string& ATag, int AMax, const TDecimal& AValor) {
  // Two decimals with the separator set in GerarXml: 0.65 goes out as "0,65" and 5 as "5,00".
  return GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, AMax, 1, AValor);
}

bool TNFSeW_Conam::GerarXml() {
  TNFSe& n = NFSe();
  const TConfigGeral& g = FpAOwner->ConfigGeral();
  DefinirRegrasEscrita();
  // Set after the writing rules, so these two values hold for the record whatever the rules put
  // there.
  Opcoes().QuebraLinha = g.QuebradeLinha;
  Opcoes().DecimalChar = ',';
  // The alerts, the document and the totals start afresh, so a second call on the same writer does
  // not add its items to those of the first.
  ListaDeAlertas.clear();
  Document().Clear();
  QtdReg30 = 0;
  ValReg30 = TDecimal();
  TZUZaXmlNode& r = Document().SetRoot(CriarElemento("Reg20Item"));

  const TValores& v = n.Servico.Valores;
  const std::string quebra = g.QuebradeLinha;
  // Only trRPS gives "RPS"; the other types, trNone included, go out as "RPC".
  Anexar(r, Campo("TipoNFS", 1, 3, n.IdentificacaoRps.Tipo == TTipoRPS::trRPS ? "RPS" : "RPC"));
  Anexar(r, Campo("NumRps", 1, 9, n.IdentificacaoRps.Numero, "Numero do RPS"));
  Anexar(r,
         Campo("SerRps", 1, 3, n.IdentificacaoRps.Serie.empty() ? "001" : n.IdentificacaoRps.Serie,
               "Serie do RPS"));
  Anexar(r, Campo("DtEmi", 1, 10, conam::FormatarData(n.DataEmissaoRps)));
  Anexar(r,
         Campo("RetFonte", 1, 3, v.IssRetido == TnfseSituacaoTributaria::stNormal ? "NAO" : "SIM"));
  Anexar(r, Campo("CodSrv", 1, 5, n.Servico.ItemListaServico));
  // A ";" in the note's text stands for a line break and becomes the configured break sequence, so
  // a literal semicolon cannot be sent. The deduction reason below is treated alike.
  Anexar(r, Campo("DiscrSrv", 1, 4000, SubstituirTexto(n.Servico.Discriminacao, ";", quebra)));
  Anexar(r, Valor("VlNFS", 16, v.ValorServicos));
  Anexar(r, Valor("VlDed", 16, v.ValorDeducoes));
  Anexar(r, Campo("DiscrDed", 1, 4000, SubstituirTexto(v.JustificativaDeducao, ";", quebra)));
  Anexar(r, Valor("VlBasCalc", 16, v.BaseCalculo));
  // the rate in percent, as the note holds it
  Anexar(r, Valor("AlqIss", 5, v.Aliquota));
  Anexar(r, Valor("VlIss", 16, v.ValorIss));
  Anexar(r, Valor("VlIssRet", 16, v.ValorIssRetido));
  EscreverTomador(r, conam_escrita::Documento(n.Tomador.IdentificacaoTomador.CpfCnpj));
  if (n.LogradouLocalPrestacaoServico == TLogradouroLocalPrestacaoServico::llpPrestador)
    EscreverLocalPrestacao(r);
  Anexar(r, Campo("Email1", 1, 120, n.Tomador.Contato.Email));
  // Email2 and Email3 take the first two copy addresses; further ones are left out.
  if (n.email.Count() >= 1) Anexar(r, Campo("Email2", 1, 120, n.email[0].emailCC));
  if (n.email.Count() >= 2) Anexar(r, Campo("Email3", 1, 120, n.email[1].emailCC));
  // The same "above zero" test as in EscreverReg30Item, made beforehand so that no empty Reg30 is
  // written. A tax added there has to be added here too, or a note with that tax alone would lose
  // its group.
  if (v.AliquotaPis > TDecimal() || v.AliquotaCofins > TDecimal() || v.AliquotaCsll > TDecimal() ||
      v.AliquotaInss > TDecimal() || v.AliquotaIr > TDecimal())
    Anexar(r, EscreverReg30());
  return true;
}

// T has to be the result of Documento: the markers are compared exactly, so an untrimmed one would
// be treated as an ordinary document.
void TNFSeW_Conam::EscreverTomador(TZUZaXmlNode& r, const std::string& T) {
  const TNFSe& n = NFSe();
  const TDadosTomador& t = n.Tomador;
  const TEndereco& e = t.Endereco;
  const bool consumidor = T == "CONSUMIDOR", exterior = T == "EXTERIOR";
  Anexar(r, Campo("CpfCnpTom", 1, 14, T));
  Anexar(r, Campo("RazSocTom", 1, 60, t.RazaoSocial));
  Anexar(r, Campo("TipoLogtom", 1, 10, e.TipoLogradouro));
  Anexar(r, Campo("LogTom", 1, 60, e.Endereco));
  Anexar(r, Campo("NumEndTom", 1, 10, e.Numero));
  Anexar(r, Campo("ComplEndTom", 1, 60, e.Complemento));
  Anexar(r, Campo("BairroTom", 1, 60, e.Bairro));
  // a consumer without document is placed where the provider is
  const std::string municipio = consumidor ? conam::Cidade(n.Prestador.Endereco.xMunicipio)
                                : exterior ? std::string("EXTERIOR")
                                           : conam::Cidade(e.xMunicipio);
  Anexar(r, Campo("MunTom", 1, 60, municipio));
  Anexar(r, Campo("SiglaUFTom", 2, 2,
                  consumidor ? n.Prestador.Endereco.UF
                  : exterior ? std::string("EX")
                             : e.UF));
  Anexar(r, Campo("CepTom", 1, 8, consumidor || exterior ? "00000000" : SomenteNumeros(e.CEP)));
  const std::string fone = SomenteNumeros(t.Contato.Telefone);
  // Keeps the last eight digits, dropping area code and leading ninth digit: "(11) 98765-4321"
  // gives "11987654321", then "87654321". Eight digits or fewer go whole. A foreign taker keeps
  // the number, a consumer sends none.
  Anexar(r, Campo("Telefone", 1, 10,
                  consumidor        ? std::string()
                  : fone.size() > 8 ? fone.substr(fone.size() - 8)
                                    : fone));
  Anexar(r,
         Campo("InscricaoMunicipal", 1, 20,
               consumidor || exterior ? std::string() : t.IdentificacaoTomador.InscricaoMunicipal));
}

void TNFSeW_Conam::EscreverLocalPrestacao(TZUZaXmlNode& r) {
  const TEndereco& e = NFSe().Prestador.Endereco;
  Anexar(r, Campo("TipoLogLocPre", 1, 10, e.TipoLogradouro));
  Anexar(r, Campo("LogLocPre", 1, 60, e.Endereco));
  Anexar(r, Campo("NumEndLocPre", 1, 10, e.Numero));
  Anexar(r, Campo("ComplEndLocPre", 1, 60, e.Complemento));
  Anexar(r, Campo("BairroLocPre", 1, 60, e.Bairro));
  Anexar(r, Campo("MunLocPre", 1, 60, conam::Cidade(e.xMunicipio)));
  Anexar(r, Campo("SiglaUFLocpre", 2, 2, e.UF));
  Anexar(r, Campo("CepLocPre", 1, 8, e.CEP));
}

TNFSeW_Conam::No TNFSeW_Conam::EscreverReg30() {
  const TValores& v = NFSe().Servico.Valores;
  No g = CriarElemento("Reg30");
  Anexar(*g, EscreverReg30Item("PIS", v.AliquotaPis, v.ValorPis));
  Anexar(*g, EscreverReg30Item("COFINS", v.AliquotaCofins, v.ValorCofins));
  Anexar(*g, EscreverReg30Item("CSLL", v.AliquotaCsll, v.ValorCsll));
  Anexar(*g, EscreverReg30Item("INSS", v.AliquotaInss, v.ValorInss));
  Anexar(*g, EscreverReg30Item("IR", v.AliquotaIr, v.ValorIr));
  return g;
}

TNFSeW_Conam::No TNFSeW_Conam::EscreverReg30Item(const std::string& ASigla,
                                                 const TDecimal& AAliquota,
                                                 const TDecimal& AValor) {
  // A tax without a positive rate gives null, which adds no element, and stays out of both totals
  // even if it has an amount. PIS with 3.25 and COFINS with 15.00 leave QtdReg30 at 2 and ValReg30
  // at 18.25.
  if (!(AAliquota > TDecimal())) return nullptr;
  ++QtdReg30;
  ValReg30 += AValor;
  No g = CriarElemento("Reg30Item");
  Anexar(*g, Campo("TributoSigla", 1, 6, ASigla));
  Anexar(*g, Valor("TributoAliquota", 5, AAliquota));
  Anexar(*g, Valor("TributoValor", 16, AValor));
  return g;
}
