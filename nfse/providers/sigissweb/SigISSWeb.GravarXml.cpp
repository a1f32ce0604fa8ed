/*
 * Builds the XML of one RPS by walking the TNFSe once, in a fixed order, and hanging each field
 * directly under a single root. Texto and Valor make the nodes through GerarCampo, and Anexar puts
 * them into the tree. The writing options have to be set and the old document cleared before the
 * first node is made. Problems with values do not stop the run: GerarXml goes on to its last
 * field.
 */
#include "nfse/providers/sigissweb/SigISSWeb.GravarXml.h"

#include "platform/ZUZaUtil.h"

// AMin and AMax are the length limits and AOcorr the occurrence passed on to GerarCampo. Phone and
// e-mail pass 0 here; the other fields pass 1.
TNFSeW_SigISSWeb::No TNFSeW_SigISSWeb::Texto(const std::string& ATag, int AMin, int AMax,
                                             int AOcorr, const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, AMin, AMax, AOcorr, AValor);
}

// Amounts and rates share the same two-decimal type and limits, so a rate of 2.5 is written as
// "2,50".
TNFSeW_SigISSWeb::No TNFSeW_SigISSWeb::Valor(const std::string& ATag, const TDecimal& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, 15, 1, AValor);
}

bool TNFSeW_SigISSWeb::GerarXml() {
  TNFSe& n = NFSe();
  DefinirRegrasEscrita();
  // Valor passes no separator of its own, so this must be set before the first amount is built.
  Opcoes().DecimalChar = ',';
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  // Alerts and tree are emptied so that a second run on the same writer does not add to the first.
  ListaDeAlertas.clear();
  Document().Clear();
  TZUZaXmlNode& r = Document().SetRoot(CriarElemento("notafiscal"));
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;
  const std::string& doc = t.IdentificacaoTomador.CpfCnpj;

  Anexar(r, Texto("cnpj_cpf_prestador", 11, 14, 1, n.Prestador.IdentificacaoPrestador.CpfCnpj));
  Anexar(r, Texto("exterior_dest", 1, 1, 1, doc.empty() ? "1" : "0"));
  if (!doc.empty()) {
    Anexar(r, Texto("cnpj_cpf_destinatario", 11, 14, 1, doc));
    // The kind is told from the length alone: 11 characters give "F", 14 give "J". The characters
    // are counted as stored, punctuation included, so the number is expected as bare digits.
    Anexar(r, Texto("pessoa_destinatario", 1, 1, 1, doc.size() < 14 ? "F" : "J"));
    Anexar(r, Texto("ie_destinatario", 1, 16, 1, t.IdentificacaoTomador.InscricaoEstadual));
    Anexar(r, Texto("im_destinatario", 1, 16, 1, t.IdentificacaoTomador.InscricaoMunicipal));
  }
  Anexar(r, Texto("razao_social_destinatario", 1, 60, 1, t.RazaoSocial));
  Anexar(r, Texto("endereco_destinatario", 1, 60, 1, t.Endereco.Endereco));
  Anexar(r, Texto("numero_ende_destinatario", 1, 10, 1, t.Endereco.Numero));
  Anexar(r, Texto("complemento_ende_destinatario", 1, 60, 1, t.Endereco.Complemento));
  Anexar(r, Texto("bairro_destinatario", 1, 60, 1, t.Endereco.Bairro));
  Anexar(r, Texto("cep_destinatario", 1, 8, 1, t.Endereco.CEP));
  Anexar(r, Texto("cidade_destinatario", 1, 60, 1, t.Endereco.xMunicipio));
  Anexar(r, Texto("uf_destinatario", 2, 2, 1, t.Endereco.UF));
  Anexar(r, Texto("pais_destinatario", 1, 60, 1, t.Endereco.xPais));
  Anexar(r, Texto("fone_destinatario", 1, 10, 0, t.Contato.Telefone));
  Anexar(r, Texto("email_destinatario", 1, 100, 0, t.Contato.Email));
  // The reader puts this element back into the same field for an RPS, but into ValoresNfse for a
  // note.
  Anexar(r, Valor("valor_nf", v.ValorLiquidoNfse));
  Anexar(r, Valor("deducao", v.ValorDeducoes));
  Anexar(r, Valor("valor_servico", v.ValorServicos));
  Anexar(r, GerarCampo(TZUZaTipoCampo::tcDatVcto, "", "data_emissao", 10, 10, 1, n.DataEmissao));
  Anexar(r, Texto("forma_de_pagamento", 1, 2, 1, ""));
  Anexar(r, Texto("descricao", 1, 100, 1, n.Servico.Discriminacao));
  Anexar(r, Texto("id_codigo_servico", 1, 5, 1, n.Servico.ItemListaServico));
  // A constant, since this document only issues; a cancellation travels as a request of its own.
  Anexar(r, Texto("cancelada", 1, 1, 1, "N"));
  Anexar(r, Texto("iss_retido", 1, 1, 1,
                  v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "S" : "N"));
  Anexar(r, Valor("aliq_iss", v.Aliquota));
  Anexar(r, Valor("valor_iss", v.ValorIss));
  // the same base for each federal tax, as the layout asks
  const struct {
    // The rows point into the TNFSe instead of copying it, so they hold only while it lives.
    const char* Nome;
    const TDecimal* Aliquota;
    const TDecimal* Valor;
  } impostos[] = {{"pis", &v.AliquotaPis, &v.ValorPis},
                  {"cofins", &v.AliquotaCofins, &v.ValorCofins},
                  {"csll", &v.AliquotaCsll, &v.ValorCsll},
                  {"irrf", &v.AliquotaIr, &v.ValorIr},
                  {"inss", &v.AliquotaInss, &v.ValorInss}};
  for (const auto& i : impostos) {
    // Three elements come out for each row: "pis" gives "bc_pis", "aliq_pis" and "valor_pis".
    // TNFSeR_SigISSWeb builds the same names, so a change to a row belongs in both tables.
    Anexar(r, Valor(std::string("bc_") + i.Nome, v.BaseCalculo));
    Anexar(r, Valor(std::string("aliq_") + i.Nome, *i.Aliquota));
    Anexar(r, Valor(std::string("valor_") + i.Nome, *i.Valor));
  }
  Anexar(r, Texto("sistema_gerador", 1, 60, 1, n.verAplic));
  Anexar(r, Texto("serie_rps", 1, 10, 1, n.IdentificacaoRps.Serie));
  Anexar(r, Texto("rps", 1, 10, 1, n.IdentificacaoRps.Numero));
  // The result says nothing about the data; a caller has to look at ListaDeAlertas for that.
  return true;
}
