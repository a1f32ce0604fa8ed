#include "nfse/providers/siappa/Siappa.GravarXml.h"

#include "platform/ZUZaUtil.h"

namespace siappa {
std::string OpcaoExecucao(bool AHomologacao) { return AHomologacao ? "T" : "D"; }
}  // namespace siappa

TNFSeW_Siappa::No TNFSeW_Siappa::Campo(const std::string& ATag, int AMin, int AMax, int AOcorr,
                                       const std::string& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "#1", ATag, AMin, AMax, AOcorr, AValor);
}

TNFSeW_Siappa::No TNFSeW_Siappa::Valor(const std::string& ATag, int AMax, int AOcorr,
                                       const TDecimal& AValor) {
  return GerarCampo(TZUZaTipoCampo::tcDe2, "#1", ATag, 1, AMax, AOcorr, AValor);
}

bool TNFSeW_Siappa::GerarXml() {
  TNFSe& n = NFSe();
  DefinirRegrasEscrita();
  Opcoes().QuebraLinha = FpAOwner->ConfigGeral().QuebradeLinha;
  ListaDeAlertas.clear();
  Document().Clear();
  n.InfID.ID = n.IdentificacaoRps.Numero;
  TZUZaXmlNode& r = Document().SetRoot(CriarElemento("Sdt_ws_001_in_gera_nfse_token"));
  const TDadosTomador& t = n.Tomador;
  const TEndereco& e = t.Endereco;
  const TValores& v = n.Servico.Valores;
  const std::string tomador = SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
  Anexar(r, Campo("ws_001_in_prest_insc_seq", 1, 8, 1, Usuario));
  Anexar(r, Campo("ws_001_in_prest_cnpj", 14, 14, 1,
                  SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj)));
  Anexar(r, Campo("ws_001_in_prest_ws_senha", 1, 20, 1, Senha));
  Anexar(r, Campo("ws_001_in_prest_ws_token", 1, 20, 1, ChaveAutoriz));
  Anexar(r, Campo("ws_001_in_tom_nat", 1, 1, 1, tomador.size() < 12 ? "F" : "J"));
  Anexar(r, Campo("ws_001_in_tom_cpf_cnpj", 11, 14, 1, tomador));
  Anexar(r, Campo("ws_001_in_tom_nome_rso", 1, 50, 1, t.RazaoSocial));
  Anexar(r, Campo("ws_001_in_tom_end_log_tip", 1, 3, 1, e.TipoLogradouro));
  Anexar(r, Campo("ws_001_in_tom_end_log_des", 1, 50, 1, e.Endereco));
  Anexar(r, Campo("ws_001_in_tom_end_nro", 1, 5, 1, e.Numero));
  Anexar(r, Campo("ws_001_in_tom_end_compl", 1, 20, 1, e.Complemento));
  Anexar(r, Campo("ws_001_in_tom_end_bairro", 1, 20, 1, e.Bairro));
  Anexar(r, Campo("ws_001_in_tom_end_cidade", 1, 50, 1, e.xMunicipio));
  Anexar(r, Campo("ws_001_in_tom_end_uf", 2, 2, 1, e.UF));
  Anexar(r, Campo("ws_001_in_tom_end_cep", 8, 8, 1, e.CEP));
  Anexar(r, Campo("ws_001_in_tom_e_mail", 1, 100, 0, t.Contato.Email));
  Anexar(r, Campo("ws_001_in_nfse_cod_atividade", 1, 4, 1, n.Servico.ItemListaServico));
  Anexar(r, Campo("ws_001_in_nfse_desc_resumida", 1, 100, 1,
                  n.OutrasInformacoes.empty() ? "VIDE DESCRICAO DETALHADA" : n.OutrasInformacoes));
  Anexar(r, Campo("ws_001_in_nfse_desc_detalhada", 1, 1000, 1, n.Servico.Discriminacao));
  Anexar(r, Valor("ws_001_in_nfse_valor_bruto", 18, 1, v.ValorServicos));
  Anexar(r, Valor("ws_001_in_nfse_valor_deducoes", 18, 0, v.ValorDeducoes));
  const bool fora = e.CodigoMunicipio != n.Prestador.Endereco.CodigoMunicipio;
  Anexar(r, Campo("ws_001_in_nfse_local_retencao", 1, 1, 1, fora ? "N" : "S"));
  Anexar(r, Valor("ws_001_in_nfse_aliquota_aplicada", 8, 0, fora ? v.Aliquota : TDecimal()));
  Anexar(r,
         Campo("ws_001_in_nfse_opcao_envio_e_mail", 1, 1, 1, t.Contato.Email.empty() ? "N" : "S"));
  Anexar(r, Campo("ws_001_in_opcao_execucao", 1, 1, 1,
                  siappa::OpcaoExecucao(Ambiente == TZUZaTipoAmbiente::taHomologacao)));
  return true;
}
