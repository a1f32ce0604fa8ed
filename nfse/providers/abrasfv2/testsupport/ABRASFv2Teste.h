/*
 * Supplies what the ABRASF 2.x tests share: filled notes, a schema check and a provider with its
 * client. The provider is the base one with three creation methods replaced, so message building
 * and reply handling run as in the base class, while the writer can be adjusted and the client
 * posts to a chosen address. A call goes from the provider to a new client, which wraps the
 * message in its operation element and hands it to the SOAP 1.1 base.
 */
#pragma once
// Test pieces of the ABRASF 2.x layouts: three fixture notes, xmllint against the repository's
// ABRASF schemas, and a provider of the tests on the ABRASF 2.x base whose client speaks SOAP 1.1
// to a given address (the loopback NFS-e service). Header-only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZWebservice.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace teste_abrasf {

// Takes the amount as text, so a value such as 6.5 never passes through a binary floating-point
// number.
inline TDecimal D(const char* v) { return TDecimal::FromString(v); }

// Note 0: a company taker with address and contact, an intermediary and a building work.
// Note 1: an individual taker with only a name, ISS withheld by the taker, a discount.
// Note 2: no taker, Simples Nacional, an NBS code.
inline void PreencherNota(int k, TNFSe& n) {
  // Starts from an empty note, so the same object can be filled again with another k. What follows
  // are defaults for all fixtures, and the switch overrides some of them.
  n.Clear();
  // The number follows k even beyond the three cases: k = 5 would give RPS 106 with the content of
  // note 2.
  n.IdentificacaoRps.Numero = std::to_string(101 + k);
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = TDateTime::EncodeDate(2026, 12, 1);
  n.Competencia = TDateTime::EncodeDate(2026, 12, 1);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.IncentivadorCultural = TnfseSimNao::snNao;
  TDadosServico& s = n.Servico;
  s.CodigoMunicipio = "4205407";
  s.MunicipioIncidencia = 4205407;
  s.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  s.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  s.ResponsavelRetencao = TnfseResponsavelRetencao::rtNenhum;
  switch (k) {
    case 0:
      // The figures agree with each other: 5% of 1000 is the ISS of 50.
      s.Valores.ValorServicos = D("1000");
      s.Valores.ValorPis = D("6.5");
      s.Valores.ValorCofins = D("30");
      s.Valores.ValorIr = D("15");
      s.Valores.ValorCsll = D("10");
      s.Valores.ValorIss = D("50");
      s.Valores.Aliquota = D("5");
      s.ItemListaServico = "1.05";
      s.CodigoCnae = "6201-5/01";
      s.CodigoTributacaoMunicipio = "010501";
      s.Discriminacao = "Desenvolvimento de sistemas;Parcela 1/2";
      n.Tomador.IdentificacaoTomador.CpfCnpj = "44.555.666/0001-99";
      n.Tomador.RazaoSocial = "Cliente & Filhos Ltda";
      n.Tomador.Endereco.Endereco = "Rua das Flores";
      n.Tomador.Endereco.Numero = "100";
      n.Tomador.Endereco.Bairro = "Centro";
      n.Tomador.Endereco.CodigoMunicipio = "4205407";
      n.Tomador.Endereco.UF = "SC";
      n.Tomador.Endereco.CEP = "88010-000";
      n.Tomador.Contato.Telefone = "(48) 3222-1111";
      n.Tomador.Contato.Email = "fiscal@cliente.com.br";
      n.Intermediario.Identificacao.CpfCnpj = "123.456.789-09";
      n.Intermediario.RazaoSocial = "Joao Intermediario";
      n.Intermediario.CodigoMunicipio = "4205407";  // written from layout 2.03 on
      n.ConstrucaoCivil.CodigoObra = "OB1";
      n.ConstrucaoCivil.Art = "ART9";
      break;
    case 1:
      s.Valores.ValorServicos = D("200");
      // 2.5% of the full 200 gives 5; the discount of 10 is not taken off first.
      s.Valores.ValorIss = D("5");
      s.Valores.Aliquota = D("2.5");
      s.Valores.DescontoIncondicionado = D("10");
      // Set together with the retention party below; both replace the defaults above, which say
      // that nothing is withheld.
      s.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
      s.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
      s.ItemListaServico = "17.01";
      s.Discriminacao = "Consultoria";
      n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
      n.Tomador.IdentificacaoTomador.CpfCnpj = "987.654.321-00";
      n.Tomador.RazaoSocial = "Maria da Silva";
      break;
    default:
      s.Valores.ValorServicos = D("50");
      s.ItemListaServico = "14.01";
      s.CodigoNBS = "1.1502.20.00";
      s.Discriminacao = "Reparo";
      n.OptanteSimplesNacional = TnfseSimNao::snSim;
      break;
  }
}

// The message a reader raises for the text, or "" when it reads it.
inline std::string ErroDaLeitura(TNFSeRClass& ALeitor, const std::string& xml) {
  // The reader is left holding this text. Only exceptions derived from std::exception become a
  // message; others pass through to the test.
  ALeitor.Arquivo = xml;
  try {
    ALeitor.LerXml();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// xmllint --schema of Schemas/NFSe/<esquema>; empty when the text validates, else the report.
inline std::string ValidarNoEsquemaNFSe(const std::string& xml, const std::string& esquema) {
  std::string modelo = ::testing::TempDir() + "nfse_esquema_XXXXXX";
  // mkstemp replaces the six X characters in place, so from here on modelo is the name of a real,
  // unique file. The descriptor is closed because the text is written through a stream.
  int fd = mkstemp(modelo.data());
  if (fd < 0) return "mkstemp falhou";
  close(fd);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before xmllint reads it.
  std::ofstream(modelo, std::ios::binary) << xml;
  // Error output is merged into the pipe because xmllint prints its verdict there, both the line
  // saying the file validates and the messages about what is wrong.
  const std::string comando = "xmllint --noout --nonet --schema " +
                              std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFSe/" + esquema + " " +
                              modelo + " 2>&1";
  std::string saida;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) saida += buf;
    pclose(p);
  }
  std::remove(modelo.c_str());
  while (!saida.empty() && (saida.back() == '\n' || saida.back() == '\r')) saida.pop_back();
  // Success is recognised by the exact line xmllint prints, the file path followed by the word
  // validates, after the line end has been trimmed. A warning printed beside it would therefore
  // count as a report.
  return saida == modelo + " validates" ? "" : saida;
}

// The ABRASF 2 operations over SOAP 1.1: the message inside <nfse:Operation>.
class TClienteABRASFv2 : public TRAZeROVaZWebserviceSoap11 {
 public:
  using TRAZeROVaZWebserviceSoap11::TRAZeROVaZWebserviceSoap11;
// Defines one override per operation. Operacao must be a string literal, since it is joined at
// compile time into the action and the element: GerarNfse gives urn:GerarNfse and nfse:GerarNfse.
// The prefix is declared through the last argument, and the unwrapped message is kept in
// FPMsgOrig.
#define ABRASF_OPERACAO(Metodo, Operacao)                                                         \
  std::string Metodo(const std::string& ACab, const std::string& AMSG) override {                 \
    FPMsgOrig = AMSG;                                                                             \
    return Executar("urn:" Operacao, "<nfse:" Operacao ">" + AMSG + "</nfse:" Operacao ">", ACab, \
                    {"outputXML"}, {"xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""});         \
  }
  // The second argument is the name under which the loopback tests queue replies and count
  // requests. It can differ from the method's name and from the root element of the message.
  ABRASF_OPERACAO(Recepcionar, "RecepcionarLoteRps")
  ABRASF_OPERACAO(RecepcionarSincrono, "RecepcionarLoteRpsSincrono")
  ABRASF_OPERACAO(GerarNFSe, "GerarNfse")
  ABRASF_OPERACAO(ConsultarLote, "ConsultarLoteRps")
  ABRASF_OPERACAO(ConsultarSituacao, "ConsultarSituacaoLoteRps")
  ABRASF_OPERACAO(ConsultarNFSePorRps, "ConsultarNfsePorRps")
  ABRASF_OPERACAO(ConsultarNFSe, "ConsultarNfse")
  ABRASF_OPERACAO(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa")
  ABRASF_OPERACAO(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado")
  ABRASF_OPERACAO(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado")
  ABRASF_OPERACAO(Cancelar, "CancelarNfse")
  ABRASF_OPERACAO(SubstituirNFSe, "SubstituirNfse")
#undef ABRASF_OPERACAO
};

// Must be owned by a shared_ptr, because the writer and reader factories call shared_from_this,
// which throws for an object that is not.
class TProviderABRASFv2Teste : public TRAVeZAZaProviderABRASFv2 {
 public:
  using TRAVeZAZaProviderABRASFv2::ColetarMensagensRetorno;
  using TRAVeZAZaProviderABRASFv2::TRAVeZAZaProviderABRASFv2;

  // Optional; when set, it runs on each new writer before the writer is used.
  std::function<void(TNFSeW_ABRASFv2&)> AjustarEscritor;
  std::string Url;  // where the client posts

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    auto w = std::make_unique<TNFSeW_ABRASFv2>(shared_from_this(), aNFSe);
    if (AjustarEscritor) AjustarEscritor(*w);
    return w;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeR_ABRASFv2>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    // The address is passed at creation, so a change of Url affects the clients created
    // afterwards.
    return std::make_unique<TClienteABRASFv2>(&RAVeZAZa(), AMetodo, Url);
  }
};

}  // namespace teste_abrasf
