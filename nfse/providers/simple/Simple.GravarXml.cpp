/*
 * Builds one note's "Nota" element by appending its fields to the document root in a fixed order.
 * The taker and item groups come from helpers as detached nodes, which GerarXml then attaches, and
 * the remarks are cut into numbered slices. Remarks or items beyond the limits raise an alert here
 * while the XML is still produced; the refusal of long remarks happens in the provider, which
 * counts them before sending. Both the counting and the cutting recognise a character by the same
 * UTF-8 bit test, so their limits agree.
 */
#include "nfse/providers/simple/Simple.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace simple {

size_t Caracteres(const std::string& ATexto) {
  // Bytes of the form 10xxxxxx continue a character and are not counted, so "ção" is 5 bytes but 3
  // characters. An empty text gives 0.
  size_t n = 0;
  for (unsigned char c : ATexto)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace simple

namespace simple_escrita {

// The first AMax characters of a UTF-8 text, and the rest.
std::pair<std::string, std::string> Cortar(const std::string& ATexto, size_t AMax) {
  // The loop stops at the first byte of character AMax + 1, so a cut never falls inside a
  // multi-byte character. For "ção" with AMax 2 it stops at byte 4, giving "çã" and "o"; a text of
  // AMax characters or fewer runs to its end and leaves an empty rest.
  size_t caracteres = 0, i = 0;
  for (; i < ATexto.size(); ++i) {
    if ((static_cast<unsigned char>(ATexto[i]) & 0xC0) != 0x80 && caracteres++ == AMax) break;
  }
  return {ATexto.substr(0, i), ATexto.substr(i)};
}

std::string Tributacao(TTipoTributacaoRPS t) {
  switch (t) {
    case TTipoTributacaoRPS::ttTribnoMun:
      return "N";
    case TTipoTributacaoRPS::ttSimplesNacional:
      return "S";
    case TTipoTributacaoRPS::ttTribnoMunIsento:
      return "I";
    case TTipoTributacaoRPS::ttRetidonoMun:
      return "R";
    case TTipoTributacaoRPS::ttTribforaMun:
      return "P";
    case TTipoTributacaoRPS::ttExpServicos:
      return "T";
    // A type without a letter gives an empty text, which GerarXml still passes on as the value of
    // sTributacao.
    default:
      return "";
  }
}

}  // namespace simple_escrita

TNFSeW_Simple::No TNFSeW_Simple::Campo(TZUZaTipoCampo ATipo, const char* AId,
                                       const std::string& ATag, int AMin, int AMax, int AOcorr,
                                       const TValorCampo& AValor, const std::string& ADescricao) {
  return GerarCampo(ATipo, AId, ATag, AMin, AMax, AOcorr, AValor, ADescricao);
}

bool TNFSeW_Simple::GerarXml() {
  using T = TZUZaTipoCampo;
  TNFSe& n = NFSe();
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  // Alerts and document are emptied first, so calling GerarXml again starts over instead of adding
  // to the previous result.
  ListaDeAlertas.clear();
  Document().Clear();
  // This changes the note itself, not just the XML: its InfID.ID becomes the RPS number.
  n.InfID.ID = n.IdentificacaoRps.Numero;
  TZUZaXmlNode& r = Document().SetRoot(CriarElemento("Nota"));
  const TValores& v = n.Servico.Valores;
  const auto valor = [&](const char* ATag, const TDecimal& AValor) {
    return Campo(T::tcDe2, "#1", ATag, 1, 15, 1, AValor);
  };
  // Sent empty. In a reply the same element carries the service's message, which
  // ColetarMensagensRetorno judges.
  Anexar(r, Campo(T::tcStr, "#1", "sRetorno", 1, 2000, 1, ""));
  Anexar(r, Campo(T::tcStr, "#1", "sContribuinte", 1, 14, 1,
                  SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj)));
  Anexar(r, Campo(T::tcInt, "#1", "iRecibo", 1, 8, 1, n.IdentificacaoRps.Numero));
  Anexar(r, Campo(T::tcDat, "#1", "dDataRecibo", 1, 10, 1, n.DataEmissao));
  // An RPS goes out with note number 0; in a reply this element holds the number AnalisarNotas
  // searches by.
  Anexar(r, Campo(T::tcInt, "#1", "iNota", 1, 8, 1, 0));
  Anexar(r, Campo(T::tcStr, "#1", "sSerie", 1, 2, 1, n.IdentificacaoRps.Serie));
  Anexar(r, Campo(T::tcDat, "#1", "dDataEmissao", 1, 10, 1, n.DataEmissao));
  Anexar(r, Campo(T::tcStr, "#1", "sCodigoVerificador", 1, 2000, 1, ""));
  Anexar(r, Campo(T::tcStr, "#1", "sSituacao", 1, 1, 1,
                  n.StatusRps == TStatusRPS::srCancelado ? "C" : "N"));
  Anexar(r, Campo(T::tcStr, "#1", "sSt", 1, 1, 1, "N"));
  Anexar(r, Campo(T::tcStr, "#1", "sTributacao", 1, 1, 1,
                  simple_escrita::Tributacao(n.TipoTributacaoRPS)));
  Anexar(r, valor("nValorTotal", v.ValorServicos));
  Anexar(r, valor("nValorIss", v.ValorIss));
  Anexar(r, valor("nValorBaseCalculo", v.BaseCalculo));
  Anexar(r, EscreverTomador());
  Anexar(r, Campo(T::tcInt, "#1", "iLinhas", 2, 2, 1, n.Servico.ItemServico.Count()));
  Anexar(r, valor("nIrAliquota", v.AliquotaIr));
  Anexar(r, valor("nIrValor", v.ValorIr));
  Anexar(r, valor("nPisPasep", v.ValorPis));
  Anexar(r, valor("nCofins", v.ValorCofins));
  Anexar(r, valor("nInss", v.ValorInss));
  Anexar(r, valor("nCsll", v.ValorCsll));
  Anexar(r, EscreverItens());
  // the remarks in slices of 100; what does not fit the ten is refused before the batch goes
  std::string resto = n.OutrasInformacoes;
  // The first slice is written even for empty remarks, the later ones only while text is left: 250
  // characters give slices of 100, 100 and 50 and no sObservacao4.
  for (int i = 1; i <= 10 && (i == 1 || !resto.empty()); ++i) {
    auto [fatia, depois] = simple_escrita::Cortar(resto, 100);
    Anexar(r, Campo(T::tcStr, "#1", "sObservacao" + std::to_string(i), 1, 100, 1, fatia));
    resto = depois;
  }
  if (!resto.empty())
    GerarAlerta("#1", "sObservacao10", "",
                "Observações com mais de 1000 caracteres: o excedente não cabe no RPS");
  return true;
}

TNFSeW_Simple::No TNFSeW_Simple::EscreverTomador() {
  using T = TZUZaTipoCampo;
  const TDadosTomador& t = NFSe().Tomador;
  No g = CriarElemento("tTomador");
  Anexar(*g, Campo(T::tcStr, "#1", "sCPFTomador", 1, 14, 0,
                   SomenteNumeros(t.IdentificacaoTomador.CpfCnpj)));
  Anexar(*g, Campo(T::tcStr, "#2", "sNomeTomador", 1, 60, 0, t.RazaoSocial));
  Anexar(*g, Campo(T::tcStr, "#2", "sCidadeTomador", 1, 70, 0, t.Endereco.xMunicipio));
  Anexar(*g, Campo(T::tcStr, "#2", "sEnderecoTomador", 1, 80, 0, t.Endereco.Endereco));
  Anexar(*g, Campo(T::tcStr, "#2", "sEmailTomador", 1, 50, 0, t.Contato.Email));
  Anexar(*g, Campo(T::tcStr, "#2", "sUfTomador", 1, 2, 0, t.Endereco.UF));
  Anexar(*g, Campo(T::tcStr, "#2", "sTipoTomador", 1, 1, 1, ""));
  return g;
}

TNFSeW_Simple::No TNFSeW_Simple::EscreverItens() {
  using T = TZUZaTipoCampo;
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  No g = CriarElemento("tItens");
  // Sequence numbers follow the collection's order and start at 1, because the counter is raised
  // before it is passed.
  int i = 0;
  for (const TItemServicoCollectionItem& x : itens) {
    No item = CriarElemento("Itens");
    const char* parcela = "Valor da Parcela";
    Anexar(*item, Campo(T::tcInt, "#55", "iSequencia", 1, 2, 1, ++i));
    Anexar(*item, Campo(T::tcStr, "#55", "iServico", 1, 6, 1, SomenteNumeros(x.ItemListaServico)));
    Anexar(*item, Campo(T::tcStr, "#55", "sCNAE", 1, 6, 1, x.CodigoCnae));
    Anexar(*item, Campo(T::tcDe2, "#57", "nValorServico", 1, 15, 1, x.ValorUnitario, parcela));
    Anexar(*item, Campo(T::tcStr, "#55", "sDescricao", 1, 140, 1, x.Descricao));
    Anexar(*item, Campo(T::tcDe2, "#57", "nAliquota", 1, 15, 1, x.Aliquota, parcela));
    Anexar(*item, Campo(T::tcDe2, "#57", "nValorIss", 1, 15, 1, x.ValorISS, parcela));
    Anexar(*item, Campo(T::tcDe2, "#57", "nValorTotal", 1, 15, 1, x.ValorTotal, parcela));
    // The group takes ownership of the node here, so item must not be used after this line.
    Anexar(*g, std::move(item));
  }
  // The test stands after the loop, so all items are written and one alert covers the excess: 99
  // items pass, 100 raise it.
  if (itens.Count() >= 100)
    GerarAlerta("#1", "Itens", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 99");
  return g;
}
