/*
 * Tests the own-layout base through a small provider that records what the emission hook receives.
 * Most cases set up notes and configuration on the component, call one of its services, then
 * compare the recorded parameters, the reply's errors and the text kept in each note. Substitution
 * and the two text helpers are called on the provider directly. The fixture registers and
 * configures the provider before each test, so changes made through prov last for one test only.
 */
#include "nfse/providers/proprio/TRAVeZAZaProviderProprio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ProviderTeste.h"
#include "nfse/providers/proprio/testsupport/ProprioTeste.h"
#include "platform/net/testsupport/ServidorTeste.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace {

// An own-layout provider of the tests: the test writer and reader, a client that sends nothing,
// and the prepared parameters of the emission kept.
class TProviderProprioTeste : public TRAVeZAZaProviderProprio {
 public:
  using TRAVeZAZaProviderProprio::MontarPedidoSubstituiNFSe;
  using TRAVeZAZaProviderProprio::TRAVeZAZaProviderProprio;
  TNFSeParamsResponse Params;
  // Tells a hook that was never reached from one that received empty parameters.
  bool Montou = false;

 protected:
  // shared_from_this needs the provider to be owned by a shared_ptr, which the fixture's
  // make_shared provides.
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<teste_nfse::TEscritorTeste>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<teste_nfse::TLeitorTeste>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    return std::make_unique<teste_nfse::TClienteFalso>(&RAVeZAZa(), AMetodo, "https://prov/x");
  }
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override {
    // Copied because P is a local of MontarPedidoEmite and is gone once the emission returns.
    Params = P;
    Montou = true;
    R.ArquivoEnvio = "<Lote>" + P.Xml + "</Lote>";
  }
};

class ProviderProprio : public teste_proprio::TFixtureProvider<TProviderProprioTeste> {
 protected:
  // Numbers the notes from "1" on each call, so a second call in one test would repeat numbers.
  void Notas(int quantas) {
    for (int i = 0; i < quantas; ++i)
      comp.NotasFiscais().New().NFSe().IdentificacaoRps.Numero = std::to_string(i + 1);
  }
  void Certificado() {
    TConfiguracoesNFSe& c = comp.Configuracoes();
    c.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    c.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
    c.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
  }
  // Joins each error as code, blank, text and "|", so one comparison checks content, order and
  // count.
  static std::string Erros(const TNFSeWebserviceResponse& r) {
    std::string s;
    for (const auto& e : r.Erros) s += e.Codigo + " " + e.Descricao + "|";
    return s;
  }
};

TEST_F(ProviderProprio, OwnLayout) { EXPECT_EQ(prov->ConfigGeral().Layout, TLayout::loProprio); }

TEST_F(ProviderProprio, MoreNotesThanTheBatchTakesBuildsNothing) {
  // One more than the limit of 50, the smallest count that is refused.
  Notas(51);
  comp.Emitir("9", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(Erros(comp.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51|");
  EXPECT_FALSE(prov->Montou);
  // The empty text shows that the count is checked before any RPS is generated.
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps(), "");
  EXPECT_EQ(comp.Status(), TStatusRAVeZAZa::stNFSeIdle);
}

TEST_F(ProviderProprio, BatchContentAndTheNamespaceRule) {
  Notas(2);
  TConfigMsgDados& m = prov->ConfigMsgDados();
  // A prefix on the message element leaves the default xmlns free, so the differing RPS namespace
  // is declared there and Prefixo2 stays empty.
  m.Prefixo = "P";
  m.LoteRps.xmlns = "urn:a";
  m.XmlRps.xmlns = "urn:b";
  prov->ConfigWebServices().AtribVerLote = "versao";
  prov->ConfigWebServices().VersaoDados = "3.00";
  comp.Emitir("9", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "");
  const TNFSeParamsResponse& p = prov->Params;
  EXPECT_EQ(p.TagEnvio, "EnviarLoteRpsEnvio");
  EXPECT_EQ(p.NameSpace, " xmlns:P=\"urn:a\" xmlns=\"urn:b\"");
  EXPECT_EQ(p.Prefixo, "P:");
  EXPECT_EQ(p.Prefixo2, "");
  EXPECT_EQ(p.NameSpace2, "");
  EXPECT_EQ(p.IdAttr, " Id=\"Lote_9\"");
  EXPECT_EQ(p.Versao, " versao=\"3.00\"");
  // Each RPS without declaration, renamed, on one line.
  EXPECT_EQ(p.Xml, "<Rps><Numero>1</Numero></Rps><Rps><Numero>2</Numero></Rps>");
  // The note keeps its declaration; only the copy joined into the batch loses it.
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps><Numero>1</Numero></Rps>");
}

TEST_F(ProviderProprio, SigningOfTheRpsByMode) {
  Certificado();
  Notas(1);
  prov->ConfigAssinar().Rps = true;
  // Rps stays on while the single mode is tested, which proves that this mode does not follow it.
  prov->ConfigAssinar().RpsGerarNFSe = false;
  comp.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "");
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps().find("<Signature"), std::string::npos);

  // The signed emission gets an element name and an ID first; the unsigned one above went through
  // without them.
  prov->ConfigMsgDados().XmlRps.InfElemento = "Rps";
  comp.NotasFiscais()[0].NFSe().InfID.ID = "r1";
  comp.Emitir("2", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "");
  EXPECT_NE(comp.NotasFiscais()[0].XmlRps().find("<Signature"), std::string::npos);
}

TEST_F(ProviderProprio, SubstitutionWithoutCancellationReportsOnlyThat) {
  // The note list is empty as well, yet X002 must not appear: the missing cancellation ends the
  // method first.
  TNFSeSubstituiNFSeResponse r;
  prov->MontarPedidoSubstituiNFSe(r);
  EXPECT_EQ(Erros(r), "X107 Pedido de Cancelamento não informado.|");
  Notas(2);
  // Drops the X107 of the first call, which would otherwise stop the second one and show up in its
  // errors; PedCanc is filled afterwards.
  r.Clear();
  r.PedCanc = "<Pedido/>";
  prov->MontarPedidoSubstituiNFSe(r);
  EXPECT_EQ(Erros(r),
            "X003 Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2|");
}

TEST_F(ProviderProprio, ServicesNotOfferedRefuseBeforeSending) {
  // Gives the exception's text, or "nada" when nothing was thrown, so a service that does not
  // refuse fails the comparison. The idle status is checked on the way.
  auto recusa = [this](const std::function<void()>& f) {
    try {
      f();
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(comp.Status(), TStatusRAVeZAZa::stNFSeIdle);
      return std::string(e.what());
    }
    return std::string("nada");
  };
  const std::string texto = "Serviço não implementado para este provedor.";
  EXPECT_EQ(recusa([&] { comp.ConsultarNFSePorNumero("1"); }), texto);
  EXPECT_EQ(recusa([&] { comp.ConsultarSituacao("1"); }), texto);
  EXPECT_EQ(recusa([&] { comp.ConsultarLoteRps("1"); }), texto);
  EXPECT_EQ(recusa([&] { comp.ConsultarDFe(1); }), texto);
  // The query by number is refused in the type switch itself, this one by the default range hook
  // behind it.
  EXPECT_EQ(recusa([&] { comp.ConsultarNFSePorFaixa("1", "2"); }), texto);

  TInfConsultaNFSe i;
  // This type falls to the default of the switch, so the call returns normally and the error is
  // read from the reply.
  i.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
  comp.ConsultarNFSeGenerico(i);
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X001 Serviço não implementado pelo Provedor.|");
}

TEST_F(ProviderProprio, LineBreaksAndTheUtf8Declaration) {
  struct Caso {
    const char* nome;
    std::string texto, marca, esperado;
  };
  // CR LF has to count as one break: handled character by character, the second text would give
  // "a;;b;c;d" with the ";" marker.
  const Caso casos[] = {
      {"blanks stay", "   ", "", "   "},
      {"every kind removed", "a\r\nb\rc\nd", "", "abcd"},
      {"every kind becomes the marker", "a\r\nb\rc\nd", ";", "a;b;c;d"},
      {"LF as the marker keeps LF", "a\r\nb\rc", "\n", "a\nb\nc"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(prov->AjustarQuebraDeLinha(c.texto, c.marca), c.esperado);
  }
  // Lower-case "utf-8" checks that the declaration is recognised in either case and comes back as
  // it was written.
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>";
  EXPECT_EQ(prov->ConverterXmlParaUtf8(utf8), utf8);
  EXPECT_EQ(prov->ConverterXmlParaUtf8("<a/>"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
}

}  // namespace
