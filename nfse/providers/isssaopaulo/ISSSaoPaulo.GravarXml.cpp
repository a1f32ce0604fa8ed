/*
 * Builds one RPS document from a TNFSe, and the two fixed-width strings that are signed for an RPS
 * and for a cancellation. The free functions turn enums and values into the codes of the layout;
 * the XML and the signature strings take the same note fields but pad and format them differently.
 * GerarXml appends the elements in the order of its calls and copies the signature already held by
 * the note, so CadeiaAssinaturaRps must have been built and signed before it runs.
 */
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.GravarXml.h"

#include <cstdio>

#include "platform/ZUZaUtil.h"

namespace isssaopaulo {

// TipoRpsSP in the reader compares against these same texts, so changing a code here changes what
// is read as well as what is written.
std::string TipoRps(TTipoRPS t) {
  switch (t) {
    case TTipoRPS::trRPS:
      return "RPS";
    case TTipoRPS::trNFConjugada:
      return "RPS-M";
    case TTipoRPS::trCupom:
      return "RPS-C";
    default:
      return "";
  }
}

// Every status other than cancelled is written as "N".
std::string StatusRps(TStatusRPS t) { return t == TStatusRPS::srCancelado ? "C" : "N"; }

std::string Tributacao(TTipoTributacaoRPS t) { return TipoTributacaoRPSToStr(t); }

std::string Retido(TnfseSituacaoTributaria t) {
  return t == TnfseSituacaoTributaria::stRetencao ? "true"
         : t == TnfseSituacaoTributaria::stNormal ? "false"
                                                  : "";
}

std::string RetidoAssinatura(TnfseSituacaoTributaria t) {
  return t == TnfseSituacaoTributaria::stRetencao ? "S"
         : t == TnfseSituacaoTributaria::stNormal ? "N"
                                                  : "";
}

std::string AliquotaFracao(const TDecimal& APercentual) {
  // Zero and negative rates both end here as "0", without decimals.
  if (APercentual <= TDecimal()) return "0";
  // The rate is divided with four decimals, then the loop drops trailing zeros while more than two
  // decimals remain: 5 gives 0.0500, 0.050 and stops at 0.05; 2.5 gives 0.0250 and stops at 0.025.
  std::string s = APercentual.Div(TDecimal(100), 4).Format(4);
  // at least two decimals, at most four
  while (s.size() > 2 && s[s.size() - 3] != '.' && s.back() == '0') s.pop_back();
  return s;
}

namespace {

// The text cut to its first w characters.
std::string Cortar(const std::string& s, size_t w) { return s.size() > w ? s.substr(0, w) : s; }

// The cut after the padding holds the field to w characters at most; one longer field would shift
// all those after it in the signature string.
std::string Zeros(const std::string& s, int w) {
  return Cortar(PreencherEsquerda(s, w, '0'), static_cast<size_t>(w));
}

// Two decimals, digits only: 1234.5 -> "123450"; a minus sign goes.
std::string Valor(const TDecimal& v) { return SomenteNumeros(v.Format(2)); }

// Year, month and day run together without separators, eight characters for a four-digit year; the
// XML's DataEmissao does not use this form.
std::string Data(const TDateTime& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", d.Year(), d.Month(), d.Day());
  return b;
}

// "1" for 11 digits, "2" for 14, "3" otherwise.
std::string Tipo(const std::string& ADigitos) {
  // Expects digits only, since it decides by length. An empty document also gives "3", so a note
  // without a taker document still fills this position.
  return ADigitos.size() == 11 ? "1" : ADigitos.size() == 14 ? "2" : "3";
}

}  // namespace

std::string Inscricao(const std::string& AInscMun) {
  const std::string d = SomenteNumeros(AInscMun);
  // An empty registration stays empty instead of turning into eight zeros, which would pass for a
  // real value in the XML.
  return d.empty() ? d : PreencherEsquerda(d, 8, '0');
}

std::string CodigoServico(const std::string& AItem) {
  const std::string d = SomenteNumeros(AItem);
  // The XML pads to 4 digits, while the signature string pads the same digits to 5: 1.05 is 0105
  // here and 00105 there.
  return d.empty() ? d : PreencherEsquerda(d, 4, '0');
}

// The fields have no separators, so order and width are the whole format: registration 8, series 5
// (blanks on the right), number 12, date 8, one character each for taxation, status and
// withholding, two amounts of 15, service code 5, taker kind 1 and document 14. An enum value
// without a code adds nothing and leaves the string shorter.
std::string CadeiaAssinaturaRps(const TNFSe& n) {
  const TValores& v = n.Servico.Valores;
  std::string r = Zeros(Trim(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal), 8);
  r += Cortar(PreencherDireita(n.IdentificacaoRps.Serie, 5, ' '), 5);
  r += Zeros(Trim(n.IdentificacaoRps.Numero), 12);
  r += Data(n.DataEmissao);
  r += Tributacao(n.TipoTributacaoRPS);
  r += n.SituacaoNfse == TStatusNFSe::snNormal      ? "N"
       : n.SituacaoNfse == TStatusNFSe::snCancelado ? "C"
                                                    : "";
  r += RetidoAssinatura(v.IssRetido);
  // Amounts are in cents without a point: 1234.5 becomes 123450 and then 000000000123450.
  r += Zeros(Valor(v.ValorServicos), 15);
  r += Zeros(Valor(v.ValorDeducoes), 15);
  r += Zeros(SomenteNumeros(n.Servico.ItemListaServico), 5);
  const std::string tomador = SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj);
  r += Tipo(tomador) + Zeros(tomador, 14);
  // The intermediary's 16 characters are added only for a document of 11 or 14 digits; otherwise
  // nothing stands in for them. A CPF gives "1", three zeros, its 11 digits and the withholding
  // letter.
  const std::string inter = SomenteNumeros(n.Intermediario.Identificacao.CpfCnpj);
  if (inter.size() == 11 || inter.size() == 14)
    r += Tipo(inter) + Zeros(inter, 14) + RetidoAssinatura(n.Intermediario.IssRetido);
  return r;
}

// Both parts are reduced to digits before padding, so punctuation in the registration or the
// number does not change the string: note 1234 gives 000000001234 after the 8 digits of the
// registration.
std::string CadeiaAssinaturaCancelamento(const std::string& AInscMun, const std::string& ANumero) {
  return Zeros(SomenteNumeros(AInscMun), 8) + Zeros(SomenteNumeros(ANumero), 12);
}

}  // namespace isssaopaulo

TNFSeW_ISSSaoPaulo::No TNFSeW_ISSSaoPaulo::Texto(const std::string& ATag, int AMin, int AMax,
                                                 int AOcorr, const std::string& AValor,
                                                 const std::string& ADesc, const std::string& AId) {
  return GerarCampo(TZUZaTipoCampo::tcStr, AId, ATag, AMin, AMax, AOcorr, AValor, ADesc);
}

TNFSeW_ISSSaoPaulo::No TNFSeW_ISSSaoPaulo::Dec(const std::string& ATag, TZUZaTipoCampo ATipo,
                                               int AMax, int AOcorr, const TDecimal& AValor) {
  return GerarCampo(ATipo, "#1", ATag, 1, AMax, AOcorr, AValor);
}

TNFSeW_ISSSaoPaulo::No TNFSeW_ISSSaoPaulo::Documento(const std::string& ATag,
                                                     const std::string& ACpfCnpj) {
  // Null means there is no document at all; GerarXml relies on it to leave out the whole
  // intermediary block.
  if (SomenteNumeros(ACpfCnpj).empty()) return nullptr;
  No g = CriarElemento(ATag);
  Anexar(*g, GerarCampoCNPJCPF("#1", "#1", ACpfCnpj, true, true));
  return g;
}

TNFSeW_ISSSaoPaulo::No TNFSeW_ISSSaoPaulo::EnderecoTomador() {
  // Returns the element even when no address field is filled, and GerarXml appends it without a
  // test. Cidade carries the municipality code, not the name; LerEndereco reads the same tags
  // back.
  const TEndereco& e = NFSe().Tomador.Endereco;
  No g = CriarElemento("EnderecoTomador");
  Anexar(*g, Texto("TipoLogradouro", 1, 10, 0, e.TipoLogradouro));
  Anexar(*g, Texto("Logradouro", 1, 50, 0, e.Endereco));
  Anexar(*g, Texto("NumeroEndereco", 1, 9, 0, e.Numero));
  Anexar(*g, Texto("ComplementoEndereco", 1, 30, 0, e.Complemento));
  Anexar(*g, Texto("Bairro", 1, 50, 0, e.Bairro));
  Anexar(*g, Texto("Cidade", 1, 10, 0, e.CodigoMunicipio));
  Anexar(*g, Texto("UF", 1, 2, 0, e.UF));
  Anexar(*g, Texto("CEP", 1, 8, 0, SomenteNumeros(e.CEP)));
  return g;
}

bool TNFSeW_ISSSaoPaulo::GerarXml() {
  // The general rules come first so that the three options set below have the last word.
  DefinirRegrasEscrita();
  Opcoes().SuprimirDecimais = true;
  Opcoes().DecimalChar = '.';
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  // Alerts and document from an earlier call go, so the same writer can run again.
  ListaDeAlertas.clear();
  Document().Clear();

  TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  n.InfID.ID = n.IdentificacaoRps.Numero;
  No rps = CriarElemento("RPS");
  rps->SetNamespace(FpAOwner->ConfigMsgDados().LoteRps.xmlns);
  // The root now belongs to the document and rps is empty after the move; everything below goes
  // through r.
  TZUZaXmlNode& r = Document().SetRoot(std::move(rps));

  // Nothing is computed here: CalcularAssinatura must have filled this field from the same note
  // data.
  Anexar(r, Texto("Assinatura", 1, 2000, 1, n.Assinatura));
  No chave = CriarElemento("ChaveRPS");
  Anexar(*chave,
         Texto("InscricaoPrestador", 1, 11, 1,
               isssaopaulo::Inscricao(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal),
               "Inscrição Municipal"));
  Anexar(*chave, Texto("SerieRPS", 1, 5, 1, n.IdentificacaoRps.Serie, "Serie do RPS", "#2"));
  Anexar(*chave, Texto("NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS", "#2"));
  r.AppendChild(std::move(chave));
  Anexar(r, Texto("TipoRPS", 1, 5, 1, isssaopaulo::TipoRps(n.IdentificacaoRps.Tipo)));
  Anexar(r, GerarCampo(TZUZaTipoCampo::tcDat, "#1", "DataEmissao", 1, 10, 1, n.DataEmissao));
  Anexar(r, Texto("StatusRPS", 1, 1, 1, isssaopaulo::StatusRps(n.StatusRps)));
  Anexar(r, Texto("TributacaoRPS", 1, 1, 1, isssaopaulo::Tributacao(n.TipoTributacaoRPS)));
  Anexar(r, Dec("ValorServicos", TZUZaTipoCampo::tcDe2, 15, 1, v.ValorServicos));
  Anexar(r, Dec("ValorDeducoes", TZUZaTipoCampo::tcDe2, 15, 1, v.ValorDeducoes));
  Anexar(r, Dec("ValorPIS", TZUZaTipoCampo::tcDe2, 15, 0, v.ValorPis));
  Anexar(r, Dec("ValorCOFINS", TZUZaTipoCampo::tcDe2, 15, 0, v.ValorCofins));
  Anexar(r, Dec("ValorINSS", TZUZaTipoCampo::tcDe2, 15, 0, v.ValorInss));
  Anexar(r, Dec("ValorIR", TZUZaTipoCampo::tcDe2, 15, 0, v.ValorIr));
  Anexar(r, Dec("ValorCSLL", TZUZaTipoCampo::tcDe2, 15, 0, v.ValorCsll));
  Anexar(r,
         Texto("CodigoServico", 1, 5, 1, isssaopaulo::CodigoServico(n.Servico.ItemListaServico)));
  Anexar(r, Texto("AliquotaServicos", 1, 6, 1, isssaopaulo::AliquotaFracao(v.Aliquota)));
  Anexar(r, Texto("ISSRetido", 1, 5, 1, isssaopaulo::Retido(v.IssRetido)));

  const TIdentificacao& t = n.Tomador.IdentificacaoTomador;
  Anexar(r, Documento("CPFCNPJTomador", t.CpfCnpj));
  Anexar(r, Texto("InscricaoMunicipalTomador", 1, 8, 0, SomenteNumeros(t.InscricaoMunicipal)));
  Anexar(r, Texto("InscricaoEstadualTomador", 1, 19, 0, SomenteNumeros(t.InscricaoEstadual)));
  Anexar(r, Texto("RazaoSocialTomador", 1, 75, 0, n.Tomador.RazaoSocial));
  r.AppendChild(EnderecoTomador());
  Anexar(r, Texto("EmailTomador", 1, 75, 0, n.Tomador.Contato.Email));

  const TDadosIntermediario& i = n.Intermediario;
  if (No g = Documento("CPFCNPJIntermediario", i.Identificacao.CpfCnpj)) {
    r.AppendChild(std::move(g));
    Anexar(r, Texto("InscricaoMunicipalIntermediario", 1, 8, 0,
                    SomenteNumeros(i.Identificacao.InscricaoMunicipal)));
    Anexar(r, Texto("ISSRetidoIntermediario", 1, 5, 0, isssaopaulo::Retido(i.IssRetido)));
    Anexar(r, Texto("EmailIntermediario", 1, 75, 0, i.Contato.Email));
  }

  Anexar(r, Texto("Discriminacao", 1, 2000, 1, n.Servico.Discriminacao));
  Anexar(r,
         Dec("ValorCargaTributaria", TZUZaTipoCampo::tcDe2, 15, 0, n.Servico.ValorCargaTributaria));
  Anexar(r, Dec("PercentualCargaTributaria", TZUZaTipoCampo::tcDe4, 5, 0,
                n.Servico.PercentualCargaTributaria));
  Anexar(r, Texto("FonteCargaTributaria", 1, 10, 0, n.Servico.FonteCargaTributaria));
  Anexar(r, Texto("CodigoCEI", 1, 12, 0, n.ConstrucaoCivil.nCei));
  Anexar(r, Texto("MatriculaObra", 1, 12, 0, n.ConstrucaoCivil.nMatri));
  Anexar(r, Texto("NumeroEncapsulamento", 1, 12, 0, n.ConstrucaoCivil.nNumeroEncapsulamento));
  // For these three kinds of taxation the place of service is not written, even when the note
  // holds a municipality code.
  const TTipoTributacaoRPS tt = n.TipoTributacaoRPS;
  if (tt != TTipoTributacaoRPS::ttTribnoMun && tt != TTipoTributacaoRPS::ttTribnoMunIsento &&
      tt != TTipoTributacaoRPS::ttTribnoMunImune)
    Anexar(r, Texto("MunicipioPrestacao", 1, 7, 0, n.Servico.CodigoMunicipio));
  return true;
}
