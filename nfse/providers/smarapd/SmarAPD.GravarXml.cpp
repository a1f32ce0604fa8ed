/*
 * Builds the XML of one RPS as an nfd tree in Document(). GerarXml sets the writing options,
 * creates the root and appends the fields one after another, so the order of its statements is the
 * order of the elements in the message. The instalments and the service lines are built apart as
 * loose groups and hung on the root at their place. Nodes travel as unique_ptr: a node belongs to
 * the method that made it until it is moved into its parent. Problems are reported as alerts, not
 * through the result, which is always true.
 */
#include "nfse/providers/smarapd/SmarAPD.GravarXml.h"

#include <cstdio>

#include "platform/ZUZaUtil.h"

namespace smarapd {

std::string FatorGerador(const TDateTime& ACompetencia) {
  char buf[16];
  // Zero padding keeps the month at two digits, so the reader can cut the text at a fixed place:
  // March 2024 gives "032024".
  std::snprintf(buf, sizeof buf, "%02d%04d", ACompetencia.Month(), ACompetencia.Year());
  return buf;
}

std::string NumeroNfd(const std::string& ANumero) {
  // Leading zeros go too: " 00123 " gives "123", while "000", "12A" and an empty text all give
  // "0". GerarXml depends on this single spelling of "no number yet".
  const std::string t = Trim(ANumero);
  if (t.empty() || !EhNumerico(t)) return "0";
  const std::size_t zeros = t.find_first_not_of('0');
  return zeros == std::string::npos ? "0" : t.substr(zeros);
}

}  // namespace smarapd

TNFSeW_SmarAPD::No TNFSeW_SmarAPD::Campo(const std::string& AId, const std::string& ATag, int AMax,
                                         int AOcorr, const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, AId, ATag, 1, AMax, AOcorr, AValor);
}

std::string TNFSeW_SmarAPD::ImpostoRetido() {
  const TNFSe& n = NFSe();
  // The nature of the operation is tested first, so an exempt operation gives "i" even when its
  // ISS is marked as withheld.
  if (n.NaturezaOperacao == TnfseNaturezaOperacao::no400) return "i";
  // no ISS at all (stNenhum) is not ISS withheld
  return n.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao ? "true" : "false";
}

bool TNFSeW_SmarAPD::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  // Set before the first decimal field is made, because GerarCampo turns the value into text at
  // that moment.
  Opcoes().DecimalChar = ',';
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  // Alerts and tree of an earlier run are dropped, so writing the same note again does not pile up
  // on the old result.
  ListaDeAlertas.clear();
  Document().Clear();
  No raiz = CriarElemento("nfd");
  raiz->SetNamespace(smarapd::kServico, "");
  // The document owns the root from here on; raiz is empty after the move and nfd refers to the
  // node inside the document.
  TZUZaXmlNode& nfd = Document().SetRoot(std::move(raiz));
  // RPS number "123" with series "A" gives "123A". LerXmlRps builds the ID by the same formula, so
  // the two must change together.
  n.InfID.ID = SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;

  const TDadosTomador& t = n.Tomador;
  const TEndereco& e = t.Endereco;
  const std::string documento = SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
  // The foreign municipality code wins over the document: "9999999" gives "O" whatever the length.
  // Otherwise 11 digits (a CPF) give "F", and any other length, an empty document included, gives
  // "J".
  const std::string tipoPessoa = e.CodigoMunicipio == "9999999" ? "O"
                                 : documento.size() == 11       ? "F"
                                                                : "J";
  const std::string numero = smarapd::NumeroNfd(n.Numero);
  Anexar(nfd, Campo("#1", "numeronfd", 12, 1, numero));
  Anexar(nfd, Campo("#2", "codseriedocumento", 12, 1, n.IdentificacaoRps.Serie));
  Anexar(nfd, Campo("#2", "codnaturezaoperacao", 12, 1, NaturezaOperacaoToStr(n.NaturezaOperacao)));
  Anexar(nfd, Campo("#2", "codigocidade", 1, 1, "3"));
  Anexar(nfd, Campo("#2", "inscricaomunicipalemissor", 11, 1,
                    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  Anexar(nfd, GerarCampo(TZUZaTipoCampo::tcDatVcto, "#2", "dataemissao", 1, 21, 1, n.DataEmissao));
  Anexar(nfd, Campo("#2", "razaotomador", 120, 1, t.RazaoSocial));
  Anexar(nfd, Campo("#2", "tppessoa", 1, 1, tipoPessoa));
  Anexar(nfd, Campo("#2", "nomefantasiatomador", 120, 1, t.NomeFantasia));
  Anexar(nfd, Campo("#2", "enderecotomador", 50, 1, e.Endereco));
  Anexar(nfd, Campo("#2", "numeroendereco", 50, 1, e.Numero));
  Anexar(nfd, Campo("#2", "cidadetomador", 50, 1, e.xMunicipio));
  Anexar(nfd, Campo("#2", "estadotomador", 50, 1, e.UF));
  Anexar(nfd, Campo("#2", "paistomador", 50, 1, e.xPais));
  Anexar(nfd, Campo("#2", "fonetomador", 50, 1, t.Contato.Telefone));
  Anexar(nfd, Campo("#2", "ceptomador", 8, 1, SomenteNumeros(e.CEP)));
  Anexar(nfd, Campo("#2", "bairrotomador", 50, 1, e.Bairro));
  Anexar(nfd, Campo("#2", "emailtomador", 50, 1, t.Contato.Email));
  Anexar(nfd, Campo("#2", "cpfcnpjtomador", 14, 1, documento));
  Anexar(nfd, Campo("#2", "inscricaoestadualtomador", 14, 1,
                    SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual)));
  Anexar(nfd, Campo("#2", "inscricaomunicipaltomador", 14, 0,
                    SomenteNumeros(t.IdentificacaoTomador.InscricaoMunicipal)));
  Anexar(nfd, Campo("#2", "observacao", 50, 1, n.OutrasInformacoes));
  // The group is left out when there are no instalments, whereas tbservico is written even without
  // lines.
  if (n.CondicaoPagamento.Parcelas.Count() > 0) Anexar(nfd, EscreverTbFatura());
  Anexar(nfd, EscreverTbServico());

  const TDadosTransportadora& tr = n.Transportadora;
  Anexar(nfd, Campo("#2", "razaotransportadora", 255, 0, tr.xNomeTrans));
  Anexar(nfd, Campo("#2", "cpfcnpjtransportadora", 20, 0, SomenteNumeros(tr.xCpfCnpjTrans)));
  Anexar(nfd, Campo("#2", "enderecotransportadora", 255, 0, tr.xEndTrans));
  Anexar(nfd, Campo("#2", "tipofrete", 1, 1, "2"));
  Anexar(nfd, Campo("#2", "pesoliquido", 1, 1, "0"));
  Anexar(nfd, Campo("#2", "pesobruto", 1, 1, "0"));
  const TValores& v = n.Servico.Valores;
  // Fixes what the money fields share, two decimals and the limit of 15; the caller chooses the
  // tag, the value and the occurrence: 1 for the taxes, 0 for the deductions.
  const auto valor = [&](const char* ATag, const TDecimal& AValor, int AOcorr) {
    Anexar(nfd, GerarCampo(TZUZaTipoCampo::tcDe2, "#2", ATag, 1, 15, AOcorr, AValor));
  };
  valor("pis", v.ValorPis, 1);
  valor("cofins", v.ValorCofins, 1);
  valor("csll", v.ValorCsll, 1);
  valor("irrf", v.ValorIr, 1);
  valor("inss", v.ValorInss, 1);
  Anexar(nfd, Campo("#2", "descdeducoesconstrucao", 500, 0, v.JustificativaDeducao));
  valor("totaldeducoesconstrucao", v.ValorDeducoes, 0);
  Anexar(nfd, Campo("#1", "tributadonomunicipio", 5, 1,
                    n.TipoTributacaoRPS == TTipoTributacaoRPS::ttTribnoMun ? "true" : "false"));
  // the RPS identifies a note that has no number yet
  if (numero == "0") {
    Anexar(nfd, Campo("#2", "numerort", 2, 1, n.IdentificacaoRps.Numero));
    Anexar(nfd, Campo("#2", "codigoseriert", 2, 1, n.IdentificacaoRps.Serie));
    Anexar(nfd, GerarCampo(TZUZaTipoCampo::tcDatVcto, "#2", "dataemissaort", 1, 21, 1,
                           n.DataEmissaoRps));
  }
  // A note without a competence gets no fatorgerador at all, since a zero date has no month to
  // write.
  if (!n.Competencia.IsZero())
    Anexar(nfd, Campo("#2", "fatorgerador", 21, 1, smarapd::FatorGerador(n.Competencia)));
  return true;
}

TNFSeW_SmarAPD::No TNFSeW_SmarAPD::EscreverTbFatura() {
  No g = CriarElemento("tbfatura");
  for (No& f : EscreverFaturas()) Anexar(*g, std::move(f));
  return g;
}

std::vector<TNFSeW_SmarAPD::No> TNFSeW_SmarAPD::EscreverFaturas() {
  std::vector<No> r;
  for (const TParcelasCollectionItem& i : NFSe().CondicaoPagamento.Parcelas) {
    No f = CriarElemento("fatura");
    Anexar(*f, Campo("#55", "numfatura", 12, 1, i.Parcela));
    Anexar(*f, GerarCampo(TZUZaTipoCampo::tcDatVcto, "#56", "vencimentofatura", 1, 12, 1,
                          i.DataVencimento));
    Anexar(*f, GerarCampo(TZUZaTipoCampo::tcDe2, "#57", "valorfatura", 1, 12, 1, i.Valor));
    r.push_back(std::move(f));
  }
  // More than 10 instalments only raise an alert; the nodes past the tenth are still returned and
  // written.
  if (r.size() > 10)
    GerarAlerta("#54", "fatura", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return r;
}

TNFSeW_SmarAPD::No TNFSeW_SmarAPD::EscreverTbServico() {
  No g = CriarElemento("tbservico");
  for (No& s : EscreverServicos()) Anexar(*g, std::move(s));
  return g;
}

std::vector<TNFSeW_SmarAPD::No> TNFSeW_SmarAPD::EscreverServicos() {
  std::vector<No> r;
  // Withholding is a fact of the whole note, so it is worked out once and repeated in every line;
  // LerServicos counts on the lines agreeing.
  const std::string retido = ImpostoRetido();
  for (const TItemServicoCollectionItem& i : NFSe().Servico.ItemServico) {
    No s = CriarElemento("servico");
    Anexar(*s, GerarCampo(TZUZaTipoCampo::tcDe2, "#55", "quantidade", 1, 15, 1, i.Quantidade));
    Anexar(*s, Campo("#56", "descricao", 255, 1, i.Descricao));
    Anexar(*s, Campo("#57", "codatividade", 20, 1, i.CodServ));
    Anexar(*s,
           GerarCampo(TZUZaTipoCampo::tcDe4, "#57", "valorunitario", 1, 15, 1, i.ValorUnitario));
    Anexar(*s, GerarCampo(TZUZaTipoCampo::tcDe2, "#57", "aliquota", 1, 15, 1, i.Aliquota));
    Anexar(*s, Campo("#57", "impostoretido", 5, 1, retido));
    r.push_back(std::move(s));
  }
  if (r.size() > 10)
    GerarAlerta("#54", "servico", "",
                "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return r;
}
