/*
 * Fills a note from one of two documents, chosen by the name of the root element. An RPS written
 * by this provider is read back field by field, taker included, while a note generated by the
 * service only brings its number, its authenticator and its link. Elements are reached through
 * plain pointers into the open document, so that document is cleared last.
 */
#include "nfse/providers/egoverneiss/eGoverneISS.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

bool TNFSeR_eGoverneISS::LerXml() {
  No raiz = AbrirArquivo();
  TNFSe& n = NFSe();
  // the document element says what it is, not a text found inside it
  if (raiz->LocalName() == "NotaFiscal") {
    tpXML = TtpXML::txmlRPS;
    LerRps(raiz);
  } else {
    tpXML = TtpXML::txmlNFSe;
    n.Numero = proprio::Texto(raiz, "Numero");
    n.CodigoVerificacao = proprio::Texto(raiz, "Autenticador");
    // The link can still hold an escaped ampersand after parsing, so a=1&amp;b=2 is turned into
    // a=1&b=2.
    n.Link = SubstituirTexto(proprio::Texto(raiz, "Link"), "&amp;", "&");
    LerCampoLink();
  }
  Document().Clear();
  return true;
}

void TNFSeR_eGoverneISS::LerRps(No R) {
  using proprio::Texto;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  // Reverses the writer's flag. A missing element counts as production, since only "true" gives
  // snNao.
  n.Producao = Texto(R, "Homologacao") == "true" ? TnfseSimNao::snNao : TnfseSimNao::snSim;
  n.OutrasInformacoes = Texto(R, "InformacoesAdicionais");
  n.Servico.CodigoTributacaoMunicipio = Texto(R, "Atividade");
  n.IdentificacaoRps.Numero = Texto(R, "NumeroRecibo");
  // Without the element the note keeps the date it had.
  if (proprio::Filho(R, "DataRecibo"))
    n.DataEmissaoRps = proprio::Data(R, "DataRecibo", TZUZaTipoCampo::tcDat);
  v.Aliquota = proprio::Valor(R, "Aliquota", TZUZaTipoCampo::tcDe4);
  v.ValorServicos = proprio::Valor(R, "Valor");
  v.ValorCsll = proprio::Valor(R, "ValorCSLL");
  v.ValorCofins = proprio::Valor(R, "ValorCOFINS");
  v.ValorDeducoes = proprio::Valor(R, "ValorDeducao");
  v.ValorInss = proprio::Valor(R, "ValorINSS");
  v.ValorIr = proprio::Valor(R, "ValorIR");
  v.OutrasRetencoes = proprio::Valor(R, "ValorOutrosImpostos");
  v.ValorPis = proprio::Valor(R, "ValorPisPasep");
  v.ValorRepasse = proprio::Valor(R, "ValorRepasse");
  TEndereco& p = n.Prestador.Endereco;
  p.Endereco = Texto(R, "EnderecoPrestacaoServico");
  p.CEP = Texto(R, "CEPPrestacaoServico");
  p.xMunicipio = Texto(R, "CidadePrestacaoServico");
  p.UF = Texto(R, "EstadoPrestacaoServico");
  if (No t = proprio::Filho(R, "Tomador")) LerTomador(t);
  // Must come after LerTomador, which sets the country from the address and would overwrite this.
  // The writer then finds BRASIL and writes "false" again.
  if (Texto(R, "TomadorEstrangeiro") == "false") n.Tomador.Endereco.xPais = "BRASIL";
}

void TNFSeR_eGoverneISS::LerTomador(No T) {
  using proprio::Texto;
  TDadosTomador& t = NFSe().Tomador;
  t.RazaoSocial = Texto(T, "Nome");
  // The CNPJ is used when both are there.
  t.IdentificacaoTomador.CpfCnpj = Texto(T, "CNPJ").empty() ? Texto(T, "CPF") : Texto(T, "CNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(T, "InscricaoMunicipal");
  t.Contato.Email = Texto(T, "Email");
  // Joins what the writer split: 69 and 32221111 give 6932221111 again.
  t.Contato.Telefone = Texto(T, "DDD") + Texto(T, "Telefone");
  No e = proprio::Filho(T, "Endereco");
  // A taker without an address leaves the note's address untouched.
  if (!e) return;
  TEndereco& d = t.Endereco;
  d.Bairro = Texto(e, "Bairro");
  d.CEP = Texto(e, "CEP");
  d.xMunicipio = Texto(e, "Cidade");
  d.Complemento = Texto(e, "Complemento");
  d.UF = Texto(e, "Estado");
  d.Endereco = Texto(e, "Logradouro");
  d.Numero = Texto(e, "Numero");
  d.xPais = Texto(e, "Pais");
  d.TipoLogradouro = Texto(e, "TipoLogradouro");
}
