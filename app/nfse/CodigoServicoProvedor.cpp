/*
 * Converts a service's registered code to the form the provider takes, or builds the sentence that
 * tells the operator why it cannot. The overload taking the component only looks up the form and
 * the provider's name and passes them to the other one, which decides. ConfereCodigosServicoDaNota
 * runs this over the lines of a note and stops at the first refusal.
 */
#include "app/nfse/CodigoServicoProvedor.h"

#include "app/core/udm.h"
#include "app/nfse/internal/RegistroNFSe.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "platform/ZUZaUtil.h"

namespace {
using nfse_interno::Registros;
using nfse_interno::Texto;
}  // namespace

TFormaCodigoServico FormaCodigoServicoDoProvedor(TRAZeROVaZ& comp) {
  const auto& p = comp.Provider();
  return p ? p->ConfigGeral().FormaCodigoServico : TFormaCodigoServico::fcsItemLC116;
}

std::string NomeServicoNFSe(const std::string& codigo, const std::string& descricao) {
  const std::string c = Trim(codigo), d = Trim(descricao);
  if (c.empty() && d.empty()) return "sem cadastro";
  // At least one part is empty here, so joining them gives the other alone, without a stray " - ".
  if (c.empty() || d.empty()) return c + d;
  return c + " - " + d;
}

TCodigoServicoProvedor CodigoServicoParaProvedor(TFormaCodigoServico forma,
                                                 const std::string& provedor,
                                                 const std::string& codigo,
                                                 const std::string& servico) {
  TCodigoServicoProvedor r;
  r.Codigo = CodigoServicoParaForma(codigo, forma);
  if (r.Codigo) return r;
  // Reached only without a converted code, so Recusa stays empty whenever Codigo is set. With no
  // provider name the sentence reads "o provedor da NFS-e pede".
  r.Recusa = "O serviço " + servico +
             (Trim(codigo).empty() ? " não tem código de serviço"
                                   : " tem o código de serviço \"" + Trim(codigo) + "\"") +
             ", mas o provedor " + (provedor.empty() ? std::string("da NFS-e") : provedor) +
             " pede o " + DescricaoFormaCodigoServico(forma) +
             ". Corrija o código no Cadastro de Serviços.";
  return r;
}

TCodigoServicoProvedor CodigoServicoParaProvedor(TRAZeROVaZ& comp, const std::string& codigo,
                                                 const std::string& servico) {
  return CodigoServicoParaProvedor(FormaCodigoServicoDoProvedor(comp),
                                   comp.Configuracoes().Geral().xProvedor(), codigo, servico);
}

std::string ConfereCodigosServicoDaNota(Tdm& dm, TRAZeROVaZ& comp, int64_t idNFS) {
  // The outer join keeps a line whose service is not registered. It arrives with null columns and
  // still goes through the check, where an inner join would drop it unnoticed. Ordering by id
  // makes the first refusal the same on each call.
  const auto linhas = Registros(dm.FDConexao,
                                "select e.serv_codigo, e.serv_descricao, "
                                "e.serv_cod_tributacao_municipio from nfs_servicos s left outer "
                                "join servico e on (e.serv_id = s.nfserv_fk_servico) where "
                                "s.nfserv_fk_nfs = ? order by s.nfserv_id",
                                {TDBValue::Integer(idNFS)});
  for (const auto& l : linhas) {
    const TCodigoServicoProvedor c = CodigoServicoParaProvedor(
        comp, Texto(l, "SERV_COD_TRIBUTACAO_MUNICIPIO"),
        NomeServicoNFSe(Texto(l, "SERV_CODIGO"), Texto(l, "SERV_DESCRICAO")));
    if (!c.Codigo) return c.Recusa;
  }
  return "";
}
