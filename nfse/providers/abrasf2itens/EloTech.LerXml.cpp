#include "nfse/providers/abrasf2itens/EloTech.LerXml.h"

#include "nfse/providers/frame/ABRASF.Comum.h"

namespace elotech {
using abrasf::Filho;
using abrasf::Texto;
using abrasf::Valor;
}  // namespace elotech

// The writer puts the list at the end of Servico; a list directly in the declaration is read too.
void TNFSeR_EloTech203::ObterListaServicos(No X) {
  No L = elotech::Filho(X, "ListaItensServico");
  if (!L) L = elotech::Filho(elotech::Filho(X, "Servico"), "ListaItensServico");
  if (L) ObterServicosDaLista(L);
}

// Each element fills the item it appends, so items the note already had stay as they were.
void TNFSeR_EloTech203::ObterServicosDaLista(No L) {
  IRAZeROVaZProvider& p = *FpAOwner;
  for (No S : L->Childrens().FindAllAnyNs("ItemServico")) {
    TItemServicoCollectionItem& i = NFSe().Servico.ItemServico.New();
    i.ItemListaServico = FormatarItemServico(elotech::Texto(S, "ItemListaServico"));
    i.CodigoCnae = elotech::Texto(S, "CodigoCnae");
    i.Descricao = elotech::Texto(S, "Descricao");
    Converter(i.Tributavel, S, "Tributavel",
              [&](bool& ok, const std::string& c) { return p.StrToSimNao(ok, c); });
    i.Quantidade = elotech::Valor(S, "Quantidade");
    i.ValorUnitario = elotech::Valor(S, "ValorUnitario");
    i.DescontoCondicionado = elotech::Valor(S, "ValorDesconto");
    i.ValorTotal = elotech::Valor(S, "ValorLiquido");
    if (No D = elotech::Filho(S, "DadosDeducao")) LerDadosDeducao(D, i.DadosDeducao);
  }
}

void TNFSeR_EloTech203::LerDadosDeducao(No D, TDadosDeducao& d) {
  bool ok = false;
  d.TipoDeducao = FpAOwner->StrToTipoDeducao(ok, elotech::Texto(D, "TipoDeducao"));
  d.CpfCnpj = elotech::Texto(D, "Cnpj");
  if (d.CpfCnpj.empty()) d.CpfCnpj = elotech::Texto(D, "Cpf");
  d.NumeroNotaFiscalReferencia = elotech::Texto(D, "NumeroNotaFiscalReferencia");
  d.ValorTotalNotaFiscal = elotech::Valor(D, "ValorTotalNotaFiscal");
  d.PercentualADeduzir = elotech::Valor(D, "PercentualADeduzir");
  d.ValorADeduzir = elotech::Valor(D, "ValorADeduzir");
}
