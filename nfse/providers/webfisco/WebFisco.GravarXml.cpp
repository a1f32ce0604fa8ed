/*
 * Builds the EnvNfe tree of one note and offers small helpers for messages put together as text.
 * GerarXml clears what an earlier note left, puts a new root in Document and appends the fields in
 * message order: Texto and Valor make them, Tipado types them and hangs them under FRaiz. Fields
 * with no source in the note go blank or zero. Credentials, environment and the municipality's
 * CNPJ are read from members that must be filled beforehand.
 */
#include "nfse/providers/webfisco/WebFisco.GravarXml.h"

#include <cstdio>

#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "platform/ZUZaUtil.h"

namespace webfisco {

// Only AValor is escaped, so "A & B" goes out as "A &amp; B"; ANome must already be a valid
// element name.
std::string Campo(const std::string& ANome, const std::string& AValor) {
  return "<" + ANome + " xsi:type=\"xsd:string\">" + EscaparConteudo(AValor) + "</" + ANome + ">";
}

std::string DataBR(const TDateTime& AData) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", AData.Day(), AData.Month(), AData.Year());
  return b;
}

// AConteudo goes in as it stands because it is markup already; text inside it must have been
// escaped before, as Campo does.
std::string Mensagem(const std::string& ANome, const std::string& AConteudo) {
  return "<" + ANome + " " + kNameSpaceXsi + " " + kNameSpaceXsd + ">" + AConteudo + "</" + ANome +
         ">";
}

}  // namespace webfisco

// FRaiz must already point at the current root, so GerarXml sets it before writing the first
// field.
void TNFSeW_WebFisco::Tipado(std::unique_ptr<TZUZaXmlNode> ACampo) {
  // an empty element is typed too: the service reads every one as a string
  if (ACampo) ACampo->SetAttribute("xsi:type", "xsd:string");
  Anexar(*FRaiz, std::move(ACampo));
}

void TNFSeW_WebFisco::Texto(const std::string& ATag, int AMax, const std::string& AValor) {
  Tipado(GerarCampo(TZUZaTipoCampo::tcStr, "", ATag, 1, AMax, 1, AValor));
}

void TNFSeW_WebFisco::Valor(const std::string& ATag, int AMax, const TDecimal& AValor) {
  Tipado(GerarCampo(TZUZaTipoCampo::tcDe2, "", ATag, 1, AMax, 1, AValor));
}

bool TNFSeW_WebFisco::GerarXml() {
  TNFSe& n = NFSe();
  IRAZeROVaZProvider& p = *FpAOwner;
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = p.ConfigGeral().QuebradeLinha;
  Opcoes().DecimalChar = '.';
  ListaDeAlertas.clear();
  // Cleared before the item check, so a note that fails it leaves an empty document and not the
  // previous note's message.
  Document().Clear();
  const TItemServicoCollection& itens = n.Servico.ItemServico;
  if (itens.Count() == 0) {
    // the description goes in the first item's place: without one there is no message
    GerarAlerta("", "txt", "Descrição do serviço", webfisco::kSemItens);
    return false;
  }
  No raiz = CriarElemento("EnvNfe");
  raiz->SetNamespace("http://www.w3.org/2001/XMLSchema-instance", "xsi");
  raiz->SetNamespace("http://www.w3.org/2001/XMLSchema", "xsd");
  // Document owns the root; FRaiz only borrows it, until the next Clear or SetRoot.
  FRaiz = &Document().SetRoot(std::move(raiz));

  const bool optante = n.OptanteSimplesNacional == TnfseSimNao::snSim;
  const bool producao = Ambiente == TZUZaTipoAmbiente::taProducao;
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;
  const TDecimal zero;
  Texto("usuario", 6, Usuario);
  // a password out of its size is an alert that does not show it
  if (TamanhoUTF8(Senha) > 6) GerarAlerta("", "pass", "", "Tamanho maior que o máximo permitido");
  // The limit of 1048576 leaves the length check to the line above, whose alert leaves the
  // password out.
  Texto("pass", 1 << 20, Senha);
  Texto("prf", 18, producao ? CNPJPrefeitura : webfisco::kCnpjPrefeituraTeste);
  Texto("usr", 18,
        producao  ? n.Prestador.IdentificacaoPrestador.CpfCnpj
        : optante ? webfisco::kCnpjOptanteTeste
                  : webfisco::kCnpjNaoOptanteTeste);
  Texto("ctr", 8, n.IdentificacaoRps.Numero);
  Texto("cnpj", 18, t.IdentificacaoTomador.CpfCnpj);
  Texto("cnpjn", 60, t.RazaoSocial);
  Texto("ie", 20, t.IdentificacaoTomador.InscricaoEstadual);
  Texto("im", 15, t.IdentificacaoTomador.InscricaoMunicipal);
  Texto("lgr", 60, t.Endereco.Endereco);
  Texto("num", 6, t.Endereco.Numero);
  Texto("cpl", 20, t.Endereco.Complemento);
  Texto("bai", 40, t.Endereco.Bairro);
  Texto("cid", 40, t.Endereco.xMunicipio);
  Texto("est", 2, t.Endereco.UF);
  Texto("cep", 8, t.Endereco.CEP);
  Texto("fon", 12, t.Contato.Telefone);
  Texto("mail", 50, t.Contato.Email);
  Tipado(GerarCampo(TZUZaTipoCampo::tcDatVcto, "", "dat", 1, 10, 1, n.DataEmissao));
  // The invoice slots are sent blank in two runs, 1 to 6 here and 7 to 12 at the very end; slot 1
  // gives f1n, f1d and f1v.
  auto faturas = [&](int de, int ate) {
    for (int k = de; k <= ate; ++k) {
      const std::string s = std::to_string(k);
      Texto("f" + s + "n", 15, "");
      Texto("f" + s + "d", 10, "");
      Texto("f" + s + "v", 12, "");
    }
  };
  faturas(1, 6);
  // One loop per field keeps the order item1, item2, item3, aliq1 and so on. With two items, item3
  // is blank and aliq3 and val3 are zero; items after the third are not listed.
  for (int k = 0; k < 3; ++k)
    Texto("item" + std::to_string(k + 1), 5, k < itens.Count() ? itens[k].ItemListaServico : "");
  for (int k = 0; k < 3; ++k)
    Valor("aliq" + std::to_string(k + 1), 5, k < itens.Count() ? itens[k].Aliquota : zero);
  for (int k = 0; k < 3; ++k)
    Valor("val" + std::to_string(k + 1), 12, k < itens.Count() ? itens[k].ValorUnitario : zero);
  // "0000" means the tax is due in the issuer's own municipality: the text "3550308" against the
  // number 3550308 gives "0000", while a different number sends the service's municipality code.
  Texto("loc", 4,
        n.Prestador.Endereco.CodigoMunicipio == std::to_string(n.Servico.MunicipioIncidencia)
            ? "0000"
            : n.Servico.CodigoMunicipio);
  Texto("ret", 3, v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "SIM" : "NAO");
  Texto("txt", 720, itens[0].Descricao);
  Valor("val", 12, v.ValorServicos);
  Valor("valtrib", 12, v.ValorServicos);
  Valor("iss", 12, v.ValorIss);
  Valor("issret", 12, v.ValorIssRetido);
  Valor("desci", 12, v.DescontoIncondicionado);
  Valor("desco", 12, v.DescontoCondicionado);
  for (const char* b : {"binss", "birrf", "bcsll", "bpis", "bcofins"}) Valor(b, 12, zero);
  for (const char* a : {"ainss", "airrf", "acsll", "apis", "acofins"}) Valor(a, 6, zero);
  Valor("inss", 12, v.ValorInss);
  Valor("irrf", 12, zero);
  Valor("csll", 12, zero);
  Valor("pis", 12, v.ValorPis);
  Valor("cofins", 12, v.ValorCofins);
  for (int k = 4; k <= 8; ++k) Texto("item" + std::to_string(k), 5, "");
  for (int k = 4; k <= 8; ++k) Valor("aliq" + std::to_string(k), 5, zero);
  for (int k = 4; k <= 8; ++k) Valor("val" + std::to_string(k), 5, zero);
  // Only an optant fills these, and only in slot 1. LerXmlRps relies on it: a filled iteser1 is
  // how it recognises an optant.
  for (int k = 1; k <= 8; ++k)
    Texto("iteser" + std::to_string(k), 5, k == 1 && optante ? n.Servico.ItemListaServico : "");
  for (int k = 1; k <= 8; ++k)
    Valor("alqser" + std::to_string(k), 5, k == 1 && optante ? v.Aliquota : zero);
  for (int k = 1; k <= 8; ++k)
    Valor("valser" + std::to_string(k), 12, k == 1 && optante ? v.ValorServicos : zero);
  Texto("paisest", 60, "");
  Valor("ssrecbr", 12, optante ? n.Prestador.ValorReceitaBruta : zero);
  Texto("ssanexo", 15, optante ? n.Prestador.Anexo : "");
  if (optante && !n.Prestador.DataInicioAtividade.IsZero()) {
    Texto("ssdtini", 10, webfisco::DataBR(n.Prestador.DataInicioAtividade));
  } else {
    // "no date" is one blank, which the writer's trimming would take away
    No branco = CriarElemento("ssdtini");
    branco->SetContent(" ");
    Tipado(std::move(branco));
  }
  Texto("percded", 6, "");
  for (int k = 1; k <= 5; ++k)
    for (const char* s : {"itemsac", "itemsaq", "itemsav", "itemsat"})
      Texto(s + std::to_string(k), 60, "");
  Texto("sslimite", 6, "NAO");
  if (v.OutrosDescontos > zero)
    Valor("descoutros", 12, v.OutrosDescontos);
  else
    Texto("descoutros", 12, "");
  faturas(7, 12);
  return true;
}
