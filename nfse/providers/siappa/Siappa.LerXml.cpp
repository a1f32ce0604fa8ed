#include "nfse/providers/siappa/Siappa.LerXml.h"

#include "nfse/providers/proprio/Proprio.Comum.h"
#include "nfse/providers/siappa/Siappa.Provider.h"
#include "platform/ZUZaUtil.h"

bool TNFSeR_Siappa::LerXml() {
  No raiz = AbrirArquivo();
  // the document element says what it is, not a text found inside it
  const bool rps = raiz->LocalName() == "Sdt_ws_001_in_gera_nfse_token";
  tpXML = rps ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  const bool r = rps ? LerXmlRps(raiz) : LerXmlNfse(raiz);
  Document().Clear();
  return r;
}

bool TNFSeR_Siappa::LerXmlRps(No R) {
  using proprio::Texto;
  TNFSe& n = NFSe();
  TDadosTomador& t = n.Tomador;
  TEndereco& e = t.Endereco;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(R, "ws_001_in_prest_cnpj");
  t.IdentificacaoTomador.CpfCnpj = Texto(R, "ws_001_in_tom_cpf_cnpj");
  t.RazaoSocial = Texto(R, "ws_001_in_tom_nome_rso");
  e.TipoLogradouro = Texto(R, "ws_001_in_tom_end_log_tip");
  e.Endereco = Texto(R, "ws_001_in_tom_end_log_des");
  e.Numero = Texto(R, "ws_001_in_tom_end_nro");
  e.Complemento = Texto(R, "ws_001_in_tom_end_compl");
  e.Bairro = Texto(R, "ws_001_in_tom_end_bairro");
  e.xMunicipio = Texto(R, "ws_001_in_tom_end_cidade");
  e.UF = Texto(R, "ws_001_in_tom_end_uf");
  e.CEP = Texto(R, "ws_001_in_tom_end_cep");
  t.Contato.Email = Texto(R, "ws_001_in_tom_e_mail");
  n.Servico.ItemListaServico = Texto(R, "ws_001_in_nfse_cod_atividade");
  const std::string resumo = Texto(R, "ws_001_in_nfse_desc_resumida");
  // the text the writer puts in place of empty remarks is no remark
  n.OutrasInformacoes = resumo == "VIDE DESCRICAO DETALHADA" ? "" : resumo;
  n.Servico.Discriminacao = Texto(R, "ws_001_in_nfse_desc_detalhada");
  TValores& v = n.Servico.Valores;
  v.ValorServicos = proprio::Valor(R, "ws_001_in_nfse_valor_bruto");
  v.ValorDeducoes = proprio::Valor(R, "ws_001_in_nfse_valor_deducoes");
  v.Aliquota = proprio::Valor(R, "ws_001_in_nfse_aliquota_aplicada");
  return true;
}

bool TNFSeR_Siappa::LerXmlNfse(No ARaiz) {
  using proprio::Texto;
  TNFSe& n = NFSe();
  if (No cab = proprio::Procurar(ARaiz, "cabecalho"))
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(cab, "Cab_CNPJ");
  No det = proprio::Procurar(ARaiz, "Detalhes_NFS_e");
  No r = proprio::Filho(det, "Reg_NFS_E");
  if (r) {
    n.DataEmissao = siappa::DataHora(Texto(r, "NFS_E_DATA_HORA_CAD"));
    n.Competencia = n.DataEmissao;
    n.Numero = Texto(r, "NFS_E_NRO");
    n.SeriePrestacao = Texto(r, "NFS_E_SERIE");
    n.CodigoVerificacao = Texto(r, "NFS_E_COD_VALIDACAO");
    n.SituacaoNfse =
        Texto(r, "NFS_E_STATUS") == "C" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    LerTomador(r);
    n.Servico.Discriminacao = Texto(r, "NFS_E_DES_DET");
    TValores& v = n.Servico.Valores;
    v.ValorServicos = v.ValorLiquidoNfse = proprio::Valor(r, "NFS_E_VLR_BRUTO");
    v.ValorIss = proprio::Valor(r, "NFS_E_VLR_ISSQN");
    v.BaseCalculo = proprio::Valor(r, "NFS_E_VLR_BASE_CALC");
    v.Aliquota = proprio::Valor(r, "NFS_E_ALQ_APL");
    n.OutrasInformacoes = Texto(r, "NFS_E_DES_RES");
  }
  LerCampoLink();
  return true;
}

void TNFSeR_Siappa::LerTomador(No r) {
  using proprio::Texto;
  TDadosTomador& t = NFSe().Tomador;
  TEndereco& e = t.Endereco;
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "NFS_E_TOM_CPF_CNPJ");
  t.RazaoSocial = Texto(r, "NFS_E_TOM_NOME_RSO");
  e.TipoLogradouro = Texto(r, "NFS_E_TOM_END_TLG");
  e.Endereco = Texto(r, "NFS_E_TOM_END_LOG");
  e.Numero = Texto(r, "NFS_E_TOM_END_NRO");
  e.Complemento = Texto(r, "NFS_E_TOM_END_COM");
  e.Bairro = Texto(r, "NFS_E_TOM_END_BAI");
  e.CEP = Texto(r, "NFS_E_TOM_END_CEP");
  e.xMunicipio = Texto(r, "NFS_E_TOM_END_CID");
  e.UF = Texto(r, "NFS_E_TOM_END_UF");
  e.xPais = Texto(r, "NFS_E_TOM_PAIS_NOM");
}
