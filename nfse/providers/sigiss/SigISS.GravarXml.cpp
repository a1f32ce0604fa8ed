/*
 * Builds the GerarNota document for one TNFSe as a tree of nodes. GerarXml resets the writer,
 * creates the root and calls the virtual GerarDescricaoRps, the point where the two layouts part.
 * Both versions start with IniciarDescricaoRps and append the shared password, taker and RPS
 * blocks among their own fields. Elements appear in the order of the Anexar calls, so moving a
 * line changes the document. Nodes travel as unique_ptr and belong to their parent once appended.
 */
#include "nfse/providers/sigiss/SigISS.GravarXml.h"

#include <cstdio>

#include "platform/ZUZaUtil.h"

// Alerts and document are emptied first, so a writer can be run again without leftovers. The
// result is true even when fields are bad; callers have to look at ListaDeAlertas.
bool TNFSeW_SigISS::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  // These options must be in place before any field is generated, and they follow
  // DefinirRegrasEscrita so that they have the last word.
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  Opcoes().DecimalChar = ',';
  ListaDeAlertas.clear();
  Document().Clear();
  No raiz = CriarElemento("GerarNota");
  raiz->SetNamespace(sigiss::kNameSpace, "");
  // raiz is empty after the move; from here on the root is reached through g.
  TZUZaXmlNode& g = Document().SetRoot(std::move(raiz));
  const std::string id =
      std::string(15, '0') + SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  // Number 45 with series "1" gives fifteen zeros plus "451", and the last 15 characters are
  // "000000000000451". The zeros guarantee at least 15 characters, so the subtraction cannot wrap;
  // a longer id loses its leading characters.
  n.InfID.ID = id.substr(id.size() - 15);
  Anexar(g, GerarDescricaoRps());
  return true;
}

// Shorthand for text fields with a minimum size of 1, so that the long field lists below show only
// what varies.
TNFSeW_SigISS::No TNFSeW_SigISS::Texto(const std::string& ATag, int AMax, int AOcorr,
                                       const std::string& AValor, const std::string& ADescricao) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, 1, AMax, AOcorr, AValor, ADescricao);
}

// Numeric counterpart of Texto: sizes are fixed at 1 to 15, and ATipo chooses the number format.
TNFSeW_SigISS::No TNFSeW_SigISS::Valor(TZUZaTipoCampo ATipo, const std::string& ATag, int AOcorr,
                                       const TDecimal& AValor) {
  return GerarCampo(ATipo, "", ATag, 1, 15, AOcorr, AValor);
}

TNFSeW_SigISS::No TNFSeW_SigISS::GerarSenha() {
  // a password out of its size is an alert that does not show it
  if (TamanhoUTF8(Senha) > 10)
    GerarAlerta("", "senha", "Senha", "Tamanho maior que o máximo permitido");
  // The huge maximum keeps GerarCampo from raising its own size alert, which could quote the
  // password. An overlong password is still written in full; only the alert above tells of it.
  return GerarCampo(TZUZaTipoCampo::tcStr, "", "senha", 1, 1 << 20, 1, Senha, "Senha");
}

// For 2 December 2026, 'd' gives "02", 'm' gives "12" and 'a' gives "2026". Any other letter falls
// through to the year, but without the four-digit padding.
std::string TNFSeW_SigISS::ParteData(char AParte) {
  const TDateTime d = NFSe().DataEmissaoRps;
  if (d.IsZero()) return "";
  char b[8];
  const int v = AParte == 'd' ? d.Day() : AParte == 'm' ? d.Month() : d.Year();
  std::snprintf(b, sizeof b, AParte == 'a' ? "%04d" : "%02d", v);
  return b;
}

void TNFSeW_SigISS::GerarTomador(TZUZaXmlNode& d, bool AFantasia) {
  const TDadosTomador& t = NFSe().Tomador;
  IRAZeROVaZProvider& p = *FpAOwner;
  Anexar(d, Texto("tomador_tipo", 1, 1, p.TipoPessoaToStr(t.IdentificacaoTomador.Tipo)));
  // Punctuation is dropped before the size is checked: "11.222.333/0001-81" becomes 14 digits and
  // fits, while the formatted text would exceed 15.
  Anexar(d, Texto("tomador_cnpj", 15, 1, SomenteNumeros(t.IdentificacaoTomador.CpfCnpj)));
  Anexar(d, Texto("tomador_email", 100, 0, t.Contato.Email));
  Anexar(d, Texto("tomador_ie", 15, 0, t.IdentificacaoTomador.InscricaoEstadual));
  Anexar(d, Texto("tomador_im", 15, 0, t.IdentificacaoTomador.InscricaoMunicipal));
  Anexar(d, Texto("tomador_razao", 100, 1, t.RazaoSocial));
  if (AFantasia) Anexar(d, Texto("tomador_fantasia", 100, 1, t.NomeFantasia));
  Anexar(d, Texto("tomador_endereco", 100, 1, t.Endereco.Endereco));
  Anexar(d, Texto("tomador_numero", 100, 1, t.Endereco.Numero));
  Anexar(d, Texto("tomador_complemento", 50, 0, t.Endereco.Complemento));
  Anexar(d, Texto("tomador_bairro", 100, 1, t.Endereco.Bairro));
  Anexar(d, Texto("tomador_CEP", 8, 1, SomenteNumeros(t.Endereco.CEP)));
  Anexar(d, Texto("tomador_cod_cidade", 7, 1, SomenteNumeros(t.Endereco.CodigoMunicipio)));
  Anexar(d, Texto("tomador_fone", 15, 0, t.Contato.Telefone));
}

// Without an RPS date the three date parts are empty texts, passed on as such to their fields.
void TNFSeW_SigISS::GerarIdentificacaoRps(TZUZaXmlNode& d) {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  Anexar(d, Texto("rps_num", 15, 0, SomenteNumeros(r.Numero)));
  Anexar(d, Texto("rps_serie", 3, 0, r.Serie));
  Anexar(d, Texto("rps_tipo", 1, 0, FpAOwner->TipoRPSToStr(r.Tipo)));
  Anexar(d, Texto("rps_dia", 2, 0, ParteData('d')));
  Anexar(d, Texto("rps_mes", 2, 0, ParteData('m')));
  Anexar(d, Texto("rps_ano", 4, 0, ParteData('a')));
}

// The caller receives a detached node and goes on appending, so ccm and cnpj come first in both
// layouts.
TNFSeW_SigISS::No TNFSeW_SigISS::IniciarDescricaoRps() {
  const TIdentificacao& id = NFSe().Prestador.IdentificacaoPrestador;
  No d = CriarElemento("DescricaoRps");
  Anexar(*d, Texto("ccm", 15, 0, SomenteNumeros(id.InscricaoMunicipal)));
  Anexar(*d, Texto("cnpj", 14, 1, SomenteNumeros(id.CpfCnpj)));
  return d;
}

// Layout 1.00. The issuer's accounting fields and the Simples rate follow the password, and the
// tax amounts are passed with occurrence 1, unlike in layout 1.03.
TNFSeW_SigISS::No TNFSeW_SigISS::GerarDescricaoRps() {
  const TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  const TValores& v = n.Servico.Valores;
  constexpr auto De2 = TZUZaTipoCampo::tcDe2;
  constexpr auto De4 = TZUZaTipoCampo::tcDe4;
  No d = IniciarDescricaoRps();
  Anexar(*d, GerarSenha());
  Anexar(*d, Texto("crc", 10, 1, n.Prestador.crc));
  Anexar(*d, Texto("crc_estado", 2, 1, n.Prestador.crc_estado));
  Anexar(*d, Valor(De2, "aliquota_simples", 0, v.AliquotaSN));
  Anexar(*d, GerarCampo(TZUZaTipoCampo::tcInt, "", "id_sis_legado", 1, 15, 0, n.id_sis_legado));
  Anexar(*d, Texto("servico", 15, 1, SomenteNumeros(n.Servico.CodigoTributacaoMunicipio)));
  Anexar(*d, Texto("codigo_obra", 15, 0, n.ConstrucaoCivil.CodigoObra, "Código da Obra"));
  Anexar(*d, Texto("obra_art", 15, 0, n.ConstrucaoCivil.Art, "Arte"));
  Anexar(*d, Texto("situacao", 2, 1, p.SituacaoTribToStr(n.SituacaoTrib)));
  Anexar(*d, Valor(De4, "valor", 1, v.ValorServicos));
  Anexar(*d, Valor(De4, "base", 1, v.BaseCalculo));
  Anexar(*d, Texto("descricaoNF", 150, 1, n.Servico.Discriminacao));
  GerarTomador(*d, true);
  // A conjugated note carries no RPS block; the same date goes out as the three "prest_servico"
  // parts at the end. The reader tells the two forms apart by "dia_prest_servico", so one note
  // must not contain both.
  const bool conjugada = n.IdentificacaoRps.Tipo == TTipoRPS::trNFConjugada;
  if (!conjugada) GerarIdentificacaoRps(*d);
  Anexar(*d, Texto("rps_substituido", 15, 1, SomenteNumeros(n.RpsSubstituido.Numero),
                   "Numero do RPS Substituido"));
  Anexar(*d, Texto("outro_municipio", 7, 1, SomenteNumeros(n.Servico.CodigoMunicipio)));
  Anexar(*d, Texto("cod_outro_municipio", 7, 1, SomenteNumeros(n.Servico.CodigoMunicipio)));
  Anexar(*d, Valor(De4, "retencao_iss", 1, v.ValorIssRetido));
  Anexar(*d, Valor(De4, "pis", 1, v.ValorPis));
  Anexar(*d, Valor(De4, "cofins", 1, v.ValorCofins));
  Anexar(*d, Valor(De4, "inss", 1, v.ValorInss));
  Anexar(*d, Valor(De4, "irrf", 1, v.ValorIr));
  Anexar(*d, Valor(De4, "csll", 1, v.ValorCsll));
  if (conjugada) {
    Anexar(*d, Texto("dia_prest_servico", 2, 0, ParteData('d')));
    Anexar(*d, Texto("mes_prest_servico", 2, 0, ParteData('m')));
    Anexar(*d, Texto("ano_prest_servico", 4, 0, ParteData('a')));
  }
  return d;
}

// Layout 1.03. It adds the user's CPF and the note's own rate, passes the tax amounts with
// occurrence 0, and leaves out the taker's trade name. The RPS block is written for every RPS
// type, without the conjugated form of layout 1.00.
TNFSeW_SigISS::No TNFSeW_SigISS103::GerarDescricaoRps() {
  const TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  const TValores& v = n.Servico.Valores;
  constexpr auto De2 = TZUZaTipoCampo::tcDe2;
  constexpr auto De4 = TZUZaTipoCampo::tcDe4;
  No d = IniciarDescricaoRps();
  Anexar(*d, Texto("cpf", 14, 1, SomenteNumeros(Usuario)));
  Anexar(*d, GerarSenha());
  Anexar(*d, Valor(De2, "aliquota", 1, v.Aliquota));
  Anexar(*d, Texto("servico", 15, 1, SomenteNumeros(n.Servico.CodigoTributacaoMunicipio)));
  Anexar(*d, Texto("codigo_obra", 15, 0, n.ConstrucaoCivil.CodigoObra, "Código da Obra"));
  Anexar(*d, Texto("obra_art", 15, 0, n.ConstrucaoCivil.Art, "Arte"));
  Anexar(*d, Texto("situacao", 2, 1, p.SituacaoTribToStr(n.SituacaoTrib)));
  Anexar(*d, Valor(De4, "valor", 1, v.ValorServicos));
  Anexar(*d, Valor(De4, "base", 1, v.BaseCalculo));
  Anexar(*d, Valor(De4, "ir", 0, v.ValorIr));
  Anexar(*d, Valor(De4, "pis", 0, v.ValorPis));
  Anexar(*d, Valor(De4, "cofins", 0, v.ValorCofins));
  Anexar(*d, Valor(De4, "csll", 0, v.ValorCsll));
  Anexar(*d, Valor(De4, "inss", 0, v.ValorInss));
  Anexar(*d, Valor(De4, "retencao_iss", 0, v.ValorIssRetido));
  Anexar(*d, Texto("cod_municipio_prestacao_servico", 7, 0,
                   SomenteNumeros(n.Servico.CodigoMunicipio), "Código do Município"));
  // Minimum and maximum are equal here and in the next field, so a country code must have 4 digits
  // and a city code 7.
  Anexar(*d, GerarCampo(TZUZaTipoCampo::tcInt, "", "cod_pais_prestacao_servico", 4, 4, 0,
                        n.Servico.CodigoPais, "Código do País"));
  Anexar(*d, GerarCampo(TZUZaTipoCampo::tcInt, "", "cod_municipio_incidencia", 7, 7, 0,
                        n.Servico.MunicipioIncidencia, "Municipio de Incidencia"));
  Anexar(*d, Texto("descricaoNF", 150, 1, n.Servico.Discriminacao));
  GerarTomador(*d, false);
  GerarIdentificacaoRps(*d);
  Anexar(*d, Texto("rps_substituido", 15, 1, SomenteNumeros(n.RpsSubstituido.Numero),
                   "Numero do RPS Substituido"));
  return d;
}
