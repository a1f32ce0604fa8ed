/*
 * Reads replies and builds request pieces for providers with an XML layout of their own. A
 * provider passes a reply's node to ColetarMensagens, which finds the items through Filho and
 * Filhos and adds their lines to the response; request text comes from Tag and
 * ElementoSemNamespace. The last two functions refuse a request by adding one error line and
 * returning false. Nodes are plain pointers into a parsed document, which must outlive them.
 */
#include "nfse/providers/proprio/Proprio.Comum.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "platform/ZUZaUtil.h"

namespace proprio {

// Looks one level down and compares the local name exactly, letter case included, unlike Procurar.
std::vector<No> Filhos(No n, const std::string& nome) {
  std::vector<No> r;
  if (!n) return r;
  for (int i = 0; i < n->Childrens().Count(); ++i) {
    No f = &n->Childrens()[i];
    if (f->LocalName() == nome) r.push_back(f);
  }
  return r;
}

// Searches depth first, so a match nested inside an earlier sibling wins over a later one that
// stands higher in the tree.
No Procurar(No ANo, const std::string& ANome) {
  if (!ANo) return nullptr;
  if (TextoIgualSemCaixa(ANo->LocalName(), ANome)) return ANo;
  for (int i = 0; i < ANo->Childrens().Count(); ++i)
    if (No r = Procurar(&ANo->Childrens()[i], ANome)) return r;
  return nullptr;
}

std::string Interno(No ANo) {
  std::string r;
  for (int i = 0; ANo && i < ANo->Childrens().Count(); ++i) r += ANo->Childrens()[i].OuterXml();
  return r;
}

int ColetarMensagens(No ANo, TNFSeWebserviceResponse& R, const TListaMensagens& L) {
  if (!ANo) return 0;
  No grupo = L.Grupo.empty() ? ANo : Filho(ANo, L.Grupo);
  // A reply may lack the named group; its items are then looked for directly under the node.
  if (!grupo) grupo = ANo;
  int linhas = 0;
  for (No item : Filhos(grupo, L.Item)) {
    const std::string codigo = L.Codigo.empty() ? "" : Texto(item, L.Codigo);
    std::string descricao = L.Descricao.empty() ? "" : Texto(item, L.Descricao);
    // without a description of its own the item's text is the message
    if (descricao.empty() && codigo.empty()) descricao = Trim(item->Content());
    // A code alone is enough: E9 without text is kept with an empty description, while a blank
    // item is skipped and not counted.
    if (codigo.empty() && descricao.empty()) continue;
    const std::string correcao = L.Correcao.empty() ? "" : Texto(item, L.Correcao);
    (L.Alertas ? R.Alertas : R.Erros).Adicionar(codigo, descricao, correcao);
    ++linhas;
  }
  return linhas;
}

std::string Tag(const std::string& ANome, const std::string& AValor) {
  return "<" + ANome + ">" + EscaparXml(AValor) + "</" + ANome + ">";
}

std::string CnpjEmitente(TRAZeROVaZProvider& AProvider) {
  return SomenteNumeros(AProvider.RAVeZAZa().Configuracoes().Geral().Emitente.CNPJ);
}

namespace {

No PrimeiroElemento(No ANo, const std::string& ANome) {
  if (!ANo) return nullptr;
  if (TextoIgualSemCaixa(ANo->LocalName(), ANome)) return ANo;
  for (int i = 0; i < ANo->Childrens().Count(); ++i)
    if (No r = PrimeiroElemento(&ANo->Childrens()[i], ANome)) return r;
  return nullptr;
}

}  // namespace

std::string ElementoSemNamespace(const std::string& AXml, const std::string& ANome) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(AXml);
  std::string conteudo;
  if (No e = PrimeiroElemento(doc.Root(), ANome))
    for (int i = 0; i < e->Childrens().Count(); ++i) conteudo += e->Childrens()[i].OuterXml();
  // The tags take the caller's spelling: asking for rps finds an RPS element but returns it as
  // rps.
  return "<" + ANome + ">" + conteudo + "</" + ANome + ">";
}

bool NumeroUsuarioESenha(TRAZeROVaZProvider& AProvider, TNFSeConsultaNFSeResponse& R) {
  const TEmitenteConfNFSe& e = AProvider.RAVeZAZa().Configuracoes().Geral().Emitente;
  if (R.InfConsultaNFSe.NumeroIniNFSe.empty())
    R.Erros.Adicionar("X108", nfse_erros::X108);
  else if (e.WSUser.empty())
    R.Erros.Adicionar("X119", "Emitente.WSUser não informado.");
  else if (e.WSSenha.empty())
    R.Erros.Adicionar("X120", "Emitente.WSSenha não informada.");
  else
    return true;
  return false;
}

bool NumeroEMotivo(TNFSeCancelaNFSeResponse& R) {
  if (R.InfCancelamento.NumeroNFSe.empty())
    R.Erros.Adicionar("X108", nfse_erros::X108);
  else if (R.InfCancelamento.MotCancelamento.empty())
    R.Erros.Adicionar("X110", nfse_erros::X110);
  else
    return true;
  return false;
}

}  // namespace proprio
