#pragma once
// Test pieces of the national standard: fixture notes, a component on the national provider,
// and the outside referees (xmllint with the repository's national schemas, xmlsec1 with the
// loopback PKI). Header-only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "dfe/xml/TimeZoneConf.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace teste_nacional {

inline TDecimal D(const char* v) { return TDecimal::FromString(v); }

// Note 0: a company provider in São Paulo, a company taker in Florianópolis, federal taxes and
// the approximate totals in value. Note 1: a provider with a CPF who opts for Simples Nacional
// (ME/EPP), a foreign taker, an intermediary, deductions with two documents, discounts, a road
// toll and complementary data. Note 2: only what a DPS needs.
inline void PreencherNota(int k, TNFSe& n) {
  n.Clear();
  n.IdentificacaoRps.Numero = std::to_string(123 + k);
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 10, 20, 30);
  n.Competencia = TDateTime::EncodeDate(2026, 12, 1);
  n.verAplic = "Tessaly 1.0";
  n.tpEmit = TtpEmit::tePrestador;
  TDadosPrestador& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  p.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  p.RazaoSocial = "Prestadora de Servicos Ltda";
  p.Endereco.Endereco = "Avenida Paulista";
  p.Endereco.Numero = "1000";
  p.Endereco.Bairro = "Bela Vista";
  p.Endereco.CodigoMunicipio = "3550308";
  p.Endereco.UF = "SP";
  p.Endereco.CEP = "01310100";
  p.Contato.Telefone = "1133334444";
  p.Contato.Email = "fiscal@prestadora.com.br";
  n.OptanteSN = TOptanteSN::osnNaoOptante;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retNenhum;
  TDadosServico& s = n.Servico;
  s.CodigoMunicipio = "3550308";
  s.ItemListaServico = "010101";
  s.Discriminacao = "Desenvolvimento de sistemas";
  s.CodigoNBS = "115022000";
  s.Valores.ValorServicos = D("1000");
  s.Valores.tribMun.tribISSQN = TtribISSQN::tiOperacaoTributavel;
  s.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trNaoRetido;
  switch (k) {
    case 0:
      s.CodigoTributacaoMunicipio = "001";
      n.Tomador.IdentificacaoTomador.CpfCnpj = "44555666000199";
      n.Tomador.RazaoSocial = "Cliente & Filhos Ltda";
      n.Tomador.Endereco.Endereco = "Rua das Flores";
      n.Tomador.Endereco.Numero = "100";
      n.Tomador.Endereco.Complemento = "Sala 2";
      n.Tomador.Endereco.Bairro = "Centro";
      n.Tomador.Endereco.CodigoMunicipio = "4205407";
      n.Tomador.Endereco.CEP = "88010000";
      n.Tomador.Contato.Email = "compras@cliente.com.br";
      s.Valores.tribMun.pAliq = D("2");
      s.Valores.tribFed.CST = TCST::cst01;
      s.Valores.tribFed.vBCPisCofins = D("1000");
      s.Valores.tribFed.pAliqPis = D("0.65");
      s.Valores.tribFed.pAliqCofins = D("3");
      s.Valores.tribFed.vPis = D("6.5");
      s.Valores.tribFed.vCofins = D("30");
      s.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcNaoRetido;
      s.Valores.tribFed.vRetIRRF = D("15");
      s.Valores.totTrib.vTotTribFed = D("51.5");
      s.Valores.totTrib.vTotTribEst = D("0");
      s.Valores.totTrib.vTotTribMun = D("20");
      break;
    case 1: {
      p.IdentificacaoPrestador.CpfCnpj = "52998224725";
      n.OptanteSN = TOptanteSN::osnOptanteMEEPP;
      n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
      n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retSociedadeProfissionais;
      n.Tomador.IdentificacaoTomador.Nif = "DE123456789";
      n.Tomador.RazaoSocial = "Kunde GmbH";
      n.Tomador.Endereco.CodigoPais = 230;  // Germany
      n.Tomador.Endereco.CEP = "10115";
      n.Tomador.Endereco.xMunicipio = "Berlin";
      n.Tomador.Endereco.UF = "Berlin";
      n.Tomador.Endereco.Endereco = "Unter den Linden";
      n.Tomador.Endereco.Numero = "5";
      n.Tomador.Endereco.Bairro = "Mitte";
      n.Intermediario.Identificacao.CpfCnpj = "11222333000181";
      n.Intermediario.RazaoSocial = "Intermediaria Ltda";
      s.Valores.DescontoIncondicionado = D("10");
      s.Valores.AliquotaDeducoes = D("5");
      s.Valores.ValorDeducoes = D("50");
      TDocDeducaoCollectionItem& d1 = s.Valores.DocDeducao.New();
      d1.chNFe = "35261211222333000181550010000001231000001234";
      d1.tpDedRed = TtpDedRed::drMateriais;
      d1.dtEmiDoc = TDateTime::EncodeDate(2026, 11, 20);
      d1.vDedutivelRedutivel = D("40");
      d1.vDeducaoReducao = D("40");
      TDocDeducaoCollectionItem& d2 = s.Valores.DocDeducao.New();
      d2.nDoc = "REC-77";
      d2.tpDedRed = TtpDedRed::drOutrasDeducoes;
      d2.xDescOutDed = "Taxas de terceiros";
      d2.dtEmiDoc = TDateTime::EncodeDate(2026, 11, 21);
      d2.vDedutivelRedutivel = D("10");
      d2.vDeducaoReducao = D("10");
      d2.fornec.Identificacao.CpfCnpj = "44555666000199";
      d2.fornec.RazaoSocial = "Fornecedor SA";
      s.ExplRod.categVeic = TcategVeic::cvCaminhao;
      s.ExplRod.nEixos = 3;
      s.ExplRod.rodagem = Trodagem::trDupla;
      s.ExplRod.sentido = "1";
      s.ExplRod.placa = "ABC1234";
      s.ExplRod.codAcessoPed = "1234567890";
      s.ExplRod.codContrato = "C001";
      s.infoCompl.xInfComp = "Pedido 998";
      s.Valores.tribMun.tpRetISSQN = TtpRetISSQN::trRetidoPeloTomador;
      s.Valores.totTrib.indTotTrib = TindTotTrib::indSim;
      s.Valores.totTrib.pTotTribSN = D("6");
      break;
    }
    default:
      p.Contato = TContato();
      s.Valores.ValorServicos = D("50");
      break;
  }
}

// Date-times written with -03:00 whatever the state and the season.
inline void FusoFixo(TRAZeROVaZ& comp) {
  TTimeZoneConf& t = comp.Configuracoes().WebServices().TimeZoneConf();
  t.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  t.SetTimeZoneStr("-03:00");
}

// An NFS-e of the national environment around a DPS (its text without declaration): key of 50
// digits, number, the issuer and the computed values.
inline std::string MontarNFSe(const std::string& ADps, const std::string& AChave,
                              const std::string& ANumero) {
  std::string dps = ADps;
  if (dps.rfind("<?xml", 0) == 0) dps = dps.substr(dps.find("?>") + 2);
  return "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infNFSe Id=\"NFS" +
         AChave + "\"><xLocEmi>Sao Paulo</xLocEmi><xLocPrestacao>Sao Paulo</xLocPrestacao><nNFSe>" +
         ANumero +
         "</nNFSe><cLocIncid>3550308</cLocIncid><xLocIncid>Sao Paulo</xLocIncid>"
         "<xTribNac>Analise e desenvolvimento de sistemas</xTribNac><verAplic>SefinNac 1.0"
         "</verAplic><ambGer>2</ambGer><tpEmis>1</tpEmis><procEmi>1</procEmi><cStat>100</cStat>"
         "<dhProc>2026-12-01T10:21:00-03:00</dhProc><nDFSe>987</nDFSe><emit><CNPJ>"
         "11222333000181</CNPJ><IM>12345</IM><xNome>Prestadora de Servicos Ltda</xNome>"
         "<enderNac><xLgr>Avenida Paulista</xLgr><nro>1000</nro><xBairro>Bela Vista</xBairro>"
         "<cMun>3550308</cMun><UF>SP</UF><CEP>01310100</CEP></enderNac><fone>1133334444</fone>"
         "<email>fiscal@prestadora.com.br</email></emit><valores><vBC>1000.00</vBC>"
         "<pAliqAplic>2.00</pAliqAplic><vISSQN>20.00</vISSQN><vTotalRet>0.00</vTotalRet>"
         "<vLiq>1000.00</vLiq></valores>" +
         dps + "</infNFSe></NFSe>";
}

inline std::string Rodar(const std::string& comando) {
  std::string saida;
  if (FILE* p = popen((comando + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) saida += buf;
    int rc = pclose(p);
    if (rc == 0) return "";
  }
  return saida.empty() ? "falhou: " + comando : saida;
}

inline std::string ArquivoTemporario(const std::string& conteudo) {
  std::string modelo = ::testing::TempDir() + "nacional_XXXXXX";
  int fd = mkstemp(modelo.data());
  if (fd < 0) return "";
  close(fd);
  std::ofstream(modelo, std::ios::binary) << conteudo;
  return modelo;
}

// xmllint --schema of Schemas/NFSe/<esquema>; empty when the text validates, else the report.
inline std::string ValidarNoEsquema(const std::string& xml, const std::string& esquema) {
  std::string arq = ArquivoTemporario(xml);
  std::string r = Rodar("xmllint --noout --nonet --schema " + std::string(TESSALY_SOURCE_DIR) +
                        "/Schemas/NFSe/" + esquema + " " + arq);
  std::remove(arq.c_str());
  return r;
}

// Empty when xmlsec1 verifies the signature of the element ANo (by its Id) against the loopback
// PKI's authority; else its output.
inline std::string VerificarAssinatura(const std::string& xml, const std::string& ANo) {
  std::string arq = ArquivoTemporario(xml);
  std::string r = Rodar("xmlsec1 --verify --id-attr:Id " + ANo + " --trusted-pem " +
                        teste_rede::Pki().P("ca.pem") + " " + arq);
  std::remove(arq.c_str());
  return r;
}

}  // namespace teste_nacional
