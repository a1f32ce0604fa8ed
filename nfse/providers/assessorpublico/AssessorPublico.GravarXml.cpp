/*
 * Writes one note as the flat NOTA document of AssessorPublico. GerarXml resets the document and
 * alerts, appends the fields in a fixed order and ends with the SERVICOS group from
 * EscreverGrupoServicos. Campo and Valor wrap GerarCampo for text and amounts, while DataBR and
 * Hora format the issue date and time.
 */
#include "nfse/providers/assessorpublico/AssessorPublico.GravarXml.h"

#include <cstdio>

#include "platform/ZUZaUtil.h"

namespace assessorpublico {

// Day first, with leading zeros: 1 December 2026 becomes 01/12/2026. A zero date gives an empty
// text instead of a made-up day.
std::string DataBR(const TDateTime& AData) {
  if (AData.IsZero()) return "";
  int a = 0, m = 0, d = 0;
  AData.DecodeDate(a, m, d);
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", d, m, a);
  return b;
}

// Only a value that is zero as a whole counts as missing, so a real date at midnight still yields
// a time.
std::string Hora(const TDateTime& AData) {
  if (AData.IsZero()) return "";
  int h = 0, n = 0, s = 0, ms = 0;
  AData.DecodeTime(h, n, s, ms);
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", h, n, s);
  return b;
}

}  // namespace assessorpublico

// Fixes the arguments that are the same for all text fields, leaving the tag, the maximum size and
// the value to the caller.
TNFSeW_AssessorPublico::No TNFSeW_AssessorPublico::Campo(const std::string& ATag, int AMax,
                                                         const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "#1", ATag, 1, AMax, 1, AValor);
}

// Like Campo, but for decimals; ATipo selects the number format and may be left out by callers.
TNFSeW_AssessorPublico::No TNFSeW_AssessorPublico::Valor(const std::string& ATag, int AMax,
                                                         const TDecimal& AValor,
                                                         TZUZaTipoCampo ATipo) {
  return GerarCampo(ATipo, "#1", ATag, 1, AMax, 1, AValor);
}

// Returns true on every path, so the result says nothing about the content: too many items, for
// instance, show up only as an alert.
bool TNFSeW_AssessorPublico::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  // Alerts and document are cleared so that a second call does not add to the first one's output.
  ListaDeAlertas.clear();
  Document().Clear();
  TZUZaXmlNode& nota = Document().SetRoot(CriarElemento("NOTA"));
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const TDadosTomador& t = n.Tomador;

  Anexar(nota, Campo("LOTE", 15, n.NumeroLote));
  Anexar(nota, Campo("SEQUENCIA", 15, n.IdentificacaoRps.Numero));
  Anexar(nota, Campo("DATAEMISSAO", 10, assessorpublico::DataBR(n.DataEmissao)));
  // a note issued at midnight has a time too: "00:00:00" is written, not taken for no value
  Anexar(nota, Campo("HORAEMISSAO", 10, assessorpublico::Hora(n.DataEmissao)));
  // The place of incidence is a number and the note's city a text, so it is converted before
  // comparing. With city 5107925 on both sides LOCAL is D; otherwise it is F and the two fields
  // naming the outside place follow.
  const std::string incidencia = std::to_string(s.MunicipioIncidencia);
  const bool dentro = s.CodigoMunicipio == incidencia;
  Anexar(nota, Campo("LOCAL", 1, dentro ? "D" : "F"));
  if (!dentro) {
    Anexar(nota, Campo("UFFORA", 1, s.UFPrestacao));
    Anexar(nota, Campo("MUNICIPIOFORA", 1, incidencia));
  }
  Anexar(nota, GerarCampo(TZUZaTipoCampo::tcInt, "#1", "SITUACAO", 1, 4, 1, n.Situacao));
  // Only stRetencao counts as withheld; substitution is written as N.
  Anexar(nota, Campo("RETIDO", 1, v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "S" : "N"));
  Anexar(nota, Campo("ATIVIDADE", 10, s.CodigoCnae));
  Anexar(nota, Valor("ALIQUOTAAPLICADA", 5, v.Aliquota));
  Anexar(nota, Valor("DEDUCAO", 15, v.ValorDeducoes));
  Anexar(nota, Valor("IMPOSTO", 15, v.valorOutrasRetencoes));
  Anexar(nota, Valor("RETENCAO", 15, v.ValorIssRetido));
  Anexar(nota, Campo("OBSERVACAO", 1000, s.Discriminacao));
  Anexar(nota, Campo("CPFCNPJ", 14, t.IdentificacaoTomador.CpfCnpj));
  Anexar(nota, Campo("RGIE", 14, t.IdentificacaoTomador.InscricaoEstadual));
  Anexar(nota, Campo("NOMERAZAO", 60, t.RazaoSocial));
  Anexar(nota, Campo("NOMEFANTASIA", 60, t.NomeFantasia));
  Anexar(nota, Campo("MUNICIPIO", 7, t.Endereco.CodigoMunicipio));
  Anexar(nota, Campo("BAIRRO", 60, t.Endereco.Bairro));
  Anexar(nota, Campo("CEP", 10, t.Endereco.CEP));
  Anexar(nota, Campo("PREFIXO", 10, t.Endereco.TipoLogradouro));
  Anexar(nota, Campo("LOGRADOURO", 60, t.Endereco.Endereco));
  Anexar(nota, Campo("COMPLEMENTO", 60, t.Endereco.Complemento));
  Anexar(nota, Campo("NUMERO", 10, t.Endereco.Numero));
  Anexar(nota, Campo("EMAIL", 100, t.Contato.Email));
  Anexar(nota, Campo("DENTROPAIS", 1, "S"));
  // Valor refers to the note's own amounts, so the table is valid only while the note is.
  const struct {
    const char *Tag, *Ret;
    const TDecimal& Valor;
  } tributos[] = {{"PIS", "RETPIS", v.ValorPis},
                  {"COFINS", "RETCOFINS", v.ValorCofins},
                  {"INSS", "RETINSS", v.ValorInss},
                  {"IR", "RETIR", v.ValorIr},
                  {"CSLL", "RETCSLL", v.ValorCsll}};
  for (const auto& x : tributos) {
    Anexar(nota, Valor(x.Tag, 15, x.Valor));
    // The flag appears only for an amount above zero. A PIS of 0 writes PIS without RETPIS; a PIS
    // of 3.25 writes both.
    if (x.Valor > TDecimal()) Anexar(nota, Campo(x.Ret, 1, "S"));
  }
  Anexar(nota, EscreverGrupoServicos());
  return true;
}

// Builds the group detached and hands it to the caller, who attaches it to NOTA. Without items the
// group is still written, but empty.
TNFSeW_AssessorPublico::No TNFSeW_AssessorPublico::EscreverGrupoServicos() {
  No g = CriarElemento("SERVICOS");
  const auto& itens = NFSe().Servico.ItemServico;
  for (const TItemServicoCollectionItem& i : itens) {
    No s = CriarElemento("SERVICO");
    Anexar(*s, Campo("DESCRICAO", 60, i.Descricao));
    Anexar(*s, Valor("VALORUNIT", 15, i.ValorUnitario));
    // Quantities use the four-decimal type instead of the default one for amounts.
    Anexar(*s, Valor("QUANTIDADE", 10, i.Quantidade, TZUZaTipoCampo::tcDe4));
    Anexar(*s, Valor("DESCONTO", 10, i.DescontoIncondicionado));
    // Ownership of s passes to the group here, so s must not be used afterwards.
    Anexar(*g, std::move(s));
  }
  // An eleventh item triggers the alert, yet all items have already been written; nothing is cut
  // off.
  if (itens.Count() > 10)
    GerarAlerta("#54", "SERVICO", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return g;
}
