#include "nfse/core/TNFSeRClass.h"

#include <nlohmann/json.hpp>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/ZUZaXmlBase.h"
#include "nfse/tables/ItemListaServico.h"
#include "platform/ZUZaUtil.h"

bool TNFSeRClass::LerXml() { throw EZEVaVArException(NomeClasse() + ".LerXml, não implementado"); }

bool TNFSeRClass::ContemInfNfse(const std::string& ATexto) {
  return Minusculas(RetirarPrefixosNamespace(ATexto)).find("/infnfse>") != std::string::npos;
}

std::string TNFSeRClass::NormalizarEntidades(const std::string& ATexto) {
  return DecodificarEntidadesHtml(ATexto);
}

std::string TNFSeRClass::FormatarItemServico(const std::string& ACodigo) {
  std::string d = SomenteNumeros(ACodigo);
  // The first digits decide; a code too long for a number keeps its first six.
  if (d.size() > 9) d = d.substr(0, 9);
  long long n = 0;
  for (char c : d) n = n * 10 + (c - '0');
  if (n < 100) n = n * 100 + 1;
  std::string s = std::to_string(n);
  if (s.size() < 4) s = std::string(4 - s.size(), '0') + s;
  return s.substr(0, 2) + "." + s.substr(2, 2);
}

TDecimal TNFSeRClass::NormalizarAliquota(const TDecimal& AAliquota) {
  if (AAliquota.Sign() > 0 && AAliquota < TDecimal(1)) return (AAliquota * 100).Normalized();
  return AAliquota;
}

void TNFSeRClass::NormalizarAliquotas(TNFSe& ANFSe) {
  for (TDecimal* a : {&ANFSe.Servico.Valores.Aliquota, &ANFSe.ValoresNfse.Aliquota,
                      &ANFSe.Servico.Valores.tribMun.pAliq})
    *a = NormalizarAliquota(*a);
  for (TItemServicoCollectionItem& i : ANFSe.Servico.ItemServico)
    i.Aliquota = NormalizarAliquota(i.Aliquota);
}

std::string TNFSeRClass::ObterDescricaoServico(const std::string& ACodigo) {
  std::string d = SomenteNumeros(ACodigo);
  if (FpAOwner && FpAOwner->ConfigGeral().TabServicosExt) return ItemListaServicoDescricaoExt(d);
  return ItemListaServicoDescricao(d);
}

std::string TNFSeRClass::TextoAparado(const TZUZaXmlNode& ANode) { return Trim(ANode.Content()); }

const TZUZaXmlNode* TNFSeRClass::AbrirArquivo() {
  if (Arquivo.empty()) throw EZEVaVArException("Arquivo xml não carregado.");
  ListaDeAlertas.clear();
  Arquivo = NormalizarEntidades(Arquivo);
  tpXML = ContemInfNfse(Arquivo) ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  Document().Clear();
  Document().LoadFromXml(Arquivo);
  const TZUZaXmlNode* raiz = Document().Root();
  if (!raiz) throw EZEVaVArException("Arquivo xml vazio.");
  NFSe().Clear();
  return raiz;
}

void TNFSeRClass::AlertarCodigo(const std::string& ATag, const std::string& ACodigo) {
  ListaDeAlertas.push_back(ATag + ": código \"" + ACodigo + "\" desconhecido.");
}

namespace {

TDecimal DecimalDoTexto(std::string v) {
  v = SubstituirTexto(Trim(v), ".", ",");
  v = SubstituirTexto(v, ",", ".");
  return TDecimal::Parse(v).value_or(TDecimal());
}

TDecimal DecimalJson(const nlohmann::json& o, const char* nome) {
  auto it = o.find(nome);
  if (it == o.end()) return TDecimal();
  if (it->is_number()) return TDecimal::FromDouble(it->get<double>(), 4).Round(4);
  if (it->is_string()) return DecimalDoTexto(it->get<std::string>()).Round(4);
  return TDecimal();
}

}  // namespace

void TNFSeRClass::LerItensDaDiscriminacao() {
  TConfigGeral* g = FpAOwner ? &FpAOwner->ConfigGeral() : nullptr;
  if (g) g->DetalharServico = false;
  const std::string& d = NFSe().Servico.Discriminacao;
  for (char c : std::string("[]{}"))
    if (d.find(c) == std::string::npos) return;
  if (g) g->DetalharServico = true;
  TItemServicoCollection& itens = NFSe().Servico.ItemServico;

  if (d.find("\":") != std::string::npos) {
    // A list that does not parse is left as description only.
    nlohmann::json j = nlohmann::json::parse(d, nullptr, false);
    if (!j.is_array()) return;
    for (const nlohmann::json& o : j) {
      if (!o.is_object()) continue;
      TItemServicoCollectionItem& i = itens.New();
      if (auto it = o.find("Descricao"); it != o.end() && it->is_string())
        i.Descricao = it->get<std::string>();
      i.ValorUnitario = DecimalJson(o, "ValorUnitario");
      i.Quantidade = DecimalJson(o, "Quantidade");
      i.ValorTotal = DecimalJson(o, "ValorTotal");
    }
    return;
  }

  size_t pos = 0;
  auto campo = [&](const std::string& nome) -> std::string {
    size_t i = d.find("[" + nome, pos);
    if (i == std::string::npos) return "";
    size_t ini = i + 1 + nome.size() + 1;  // the name and one separator
    size_t fim = d.find(']', ini);
    if (fim == std::string::npos) return "";
    pos = fim;
    return d.substr(ini, fim - ini);
  };
  for (;;) {
    std::string desc = campo("Descricao");
    std::string item = campo("ItemServico");
    std::string qtd = campo("Quantidade");
    std::string unit = campo("ValorUnitario");
    std::string serv = campo("ValorServico");
    std::string bc = campo("ValorBaseCalculo");
    std::string aliq = campo("Aliquota");
    if (desc.empty()) break;
    TItemServicoCollectionItem& i = itens.New();
    i.Descricao = desc;
    i.ItemListaServico = item;
    i.Quantidade = DecimalDoTexto(qtd);
    i.ValorUnitario = DecimalDoTexto(unit);
    i.ValorTotal = DecimalDoTexto(serv);
    i.ValorBCINSS = i.BaseCalculo = DecimalDoTexto(bc);
    i.Aliquota = DecimalDoTexto(aliq);
  }
}

void TNFSeRClass::LerCampoLink() {
  TNFSe& n = NFSe();
  if (!n.Link.empty()) return;
  std::string baixo = Minusculas(n.OutrasInformacoes);
  size_t i = baixo.find("http://");
  if (i == std::string::npos) i = baixo.find("https://");
  std::string link;
  if (i != std::string::npos) {
    size_t fim = n.OutrasInformacoes.find(' ', i);
    link = n.OutrasInformacoes.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
  } else if (FpAOwner) {
    TLinkNFSeParam p;
    p.Ambiente = FpAOwner->ConfigGeral().Ambiente == TZUZaTipoAmbiente::taProducao ? 0 : 1;
    p.ProLinkURL = FpAOwner->ConfigWebServices().Producao.LinkURL;
    p.HomLinkURL = FpAOwner->ConfigWebServices().Homologacao.LinkURL;
    p.xMunicipio = FpAOwner->ConfigGeral().xMunicipio;
    link = n.LinkNFSe(&p);
  }
  n.Link = Trim(link);
}
