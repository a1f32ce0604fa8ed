#include "nfse/providers/abrasf2itens/fintelISS.GravarXml.h"

#include "platform/ZUZaUtil.h"

void TNFSeW_fintelISS200::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  NrOcorrAliquota = NrOcorrCodigoPaisServico = 1;
  NrOcorrDataPagamento = 0;
}

void TNFSeW_fintelISS202::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  TagTomador = "TomadorServico";
  GerarIDDeclaracao = false;
  GerarIDRps = true;
  NrOcorrAliquota = NrOcorrCodigoPaisServico = NrOcorrValorPis = NrOcorrValorCofins = 1;
  NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  NrOcorrOutrasInformacoes = 0;
}

// The number and series as they are, no separator.
void TNFSeW_fintelISS202::DefinirIdRps() {
  const TIdentificacaoRps& r = NFSe().IdentificacaoRps;
  NFSe().InfID.ID = "rps" + r.Numero + r.Serie;
}

TNFSeW_fintelISS202::No TNFSeW_fintelISS202::EscreverListaServicos() {
  No lista = CriarElemento("ListaServicos");
  for (No& s : EscreverServicosDaLista()) Anexar(*lista, std::move(s));
  return lista;
}

// The description is escaped like every text, whatever the issuer's municipality.
TNFSeW_fintelISS202::TListaNos TNFSeW_fintelISS202::EscreverServicosDaLista() {
  TListaNos r;
  const TDadosServico& s = NFSe().Servico;
  IRAZeROVaZProvider& p = *FpAOwner;
  const std::string& quebra = p.ConfigGeral().QuebradeLinha;
  for (int k = 0; k < s.ItemServico.Count(); ++k) {
    No serv = CriarElemento("Servico");
    for (No& v : EscreverValoresItem(k)) Anexar(*serv, std::move(v));
    Anexar(*serv, Texto("#20", "IssRetido", 1, 1, NrOcorrIssRetido,
                        p.SituacaoTributariaToStr(s.Valores.IssRetido), "Indicador de ISS Retido"));
    Anexar(*serv, Texto("#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
                        s.ItemListaServico, "Lista Prestação de Serviços"));
    Anexar(*serv, Texto("#30", "CodigoCnae", 1, 7, NrOcorrCodigoCNAE, SomenteNumeros(s.CodigoCnae),
                        "Classificação Nacional de Atividades Econômicas"));
    Anexar(*serv,
           Texto("#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun_1,
                 s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio"));
    const std::string& desc = s.ItemServico[k].Descricao;
    Anexar(*serv, Texto("#32", "Discriminacao", 1, 2000, NrOcorrDiscriminacao_1,
                        quebra == ";" ? desc : SubstituirTexto(desc, ";", quebra),
                        "Discriminação do Serviço"));
    Anexar(*serv, Texto("#33", "CodigoMunicipio", 1, 7, 1, SomenteNumeros(s.CodigoMunicipio),
                        "Código do Município"));
    Anexar(*serv, GerarCampo(TZUZaTipoCampo::tcInt, "#34", "CodigoPais", 4, 4,
                             NrOcorrCodigoPaisServico, s.CodigoPais, "Código do País"));
    const std::string exig = p.ExigibilidadeISSToStr(s.ExigibilidadeISS);
    if (EhNumerico(exig))
      Anexar(*serv, GerarCampo(TZUZaTipoCampo::tcInt, "#35", "ExigibilidadeISS", NrMinExigISS,
                               NrMaxExigISS, NrOcorrExigibilidadeISS, std::stoi(exig),
                               "Indicador da Exigibilidade do ISS"));
    else
      Anexar(*serv, Texto("#35", "ExigibilidadeISS", NrMinExigISS, NrMaxExigISS,
                          NrOcorrExigibilidadeISS, exig, "Indicador da Exigibilidade do ISS"));
    Anexar(*serv, GerarCampo(TZUZaTipoCampo::tcInt, "#36", "MunicipioIncidencia", 7, 7,
                             NrOcorrMunIncid, s.MunicipioIncidencia, "Municipio de Incidencia"));
    Anexar(*serv, Texto("#37", "NumeroProcesso", 1, 30, NrOcorrNumProcesso, s.NumeroProcesso,
                        "Número do Processo"));
    r.push_back(std::move(serv));
  }
  return r;
}

TNFSeW_fintelISS202::TListaNos TNFSeW_fintelISS202::EscreverValoresItem(int AIndice) {
  const TItemServicoCollectionItem& i = NFSe().Servico.ItemServico[AIndice];
  No v = CriarElemento("Valores");
  Anexar(*v, Valor2("#13", "ValorServicos", 1, i.ValorTotal, "Valor do Serviço"));
  Anexar(*v, Valor2("#14", "ValorDeducoes", 1, i.ValorDeducoes, "Valor das deduções para ISSQN"));
  Anexar(*v, Valor2("#21", "ValorIss", 1, i.ValorISS, "Valor do Imposto sobre Serviço"));
  Anexar(*v, GerarCampo(TipoAliquota(), "#25", "Aliquota", 1, 5, 1,
                        AjustarAliquota(i.Aliquota, DivAliq100), "Alíquota"));
  Anexar(*v, Valor2("#13", "BaseCalculo", 1, i.BaseCalculo));
  TListaNos r;
  r.push_back(std::move(v));
  return r;
}

TNFSeW_fintelISS202::No TNFSeW_fintelISS202::EscreverValoresServico() {
  const TValores& v = NFSe().Servico.Valores;
  No g = CriarElemento("ValoresServico");
  Anexar(*g, Valor2("#15", "ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS"));
  Anexar(*g, Valor2("#16", "ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS"));
  Anexar(*g, Valor2("#17", "ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS"));
  Anexar(*g, Valor2("#18", "ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR"));
  Anexar(*g, Valor2("#19", "ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL"));
  Anexar(*g,
         Valor2("#21", "ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço"));
  Anexar(*g, Valor2("#13", "ValorLiquidoNfse", 1, v.ValorLiquidoNfse, "Valor Liquido da NFS-e"));
  Anexar(*g, Valor2("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço"));
  return g;
}
