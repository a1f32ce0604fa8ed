#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/testsupport/ProvedorSoapTeste.h"
#include "nfse/providers/rlz/RLZ.Provider.h"

// RLZ 1.00 against the loopback service: its two operations byte for byte (no package of its
// own is at hand for xmllint, and it signs nothing), the server's verdicts, the note document
// written and read back, and the issuer's key kept out of every copy the program keeps.

namespace {

namespace fs = std::filesystem;
using teste_nfse::TRespostaNFSe;
using teste_provedor::TAlvo;

const std::string kPasta = std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/rlz/testdata/";
const TAlvo kAlvo{TnfseProvedor::proRLZ, TVersaoNFSe::ve100, "RLZ", "rlz", 3505500};
const std::string kChave = "Ch&ve<RLZ>42";

class TRLZTeste : public teste_provedor::TProvedorSoapFixture {
 protected:
  void SetUp() override {
    TProvedorSoapFixture::SetUp();
    RegistrarProvedorRLZ();
    Preparar(kAlvo);
    comp.Configuracoes().Geral().Emitente.WSChaveAcesso = kChave;
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  void Responder(const std::string& ATexto) {
    Servidor().Limpar();
    Servidor().Responder("*", {TRespostaNFSe::ComEnvelope(ATexto)});
  }
  std::string Arquivo(const std::string& ANome) {
    return Resposta(kPasta + "respostas/", "rlz-" + ANome);
  }
  // A reply whose escaped document is ATexto.
  static std::string Envelope(const std::string& AOp, const std::string& ATexto) {
    return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<SOAP-ENV:Body><ns1:" +
           AOp + "Response xmlns:ns1=\"urn:server.issqn\"><return>" + EscaparXml(ATexto) +
           "</return></ns1:" + AOp + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  }
  // Note 0 of the fixtures with two service items.
  void NotaComItens(int AItens = 2) {
    comp.NotasFiscais().Clear();
    CarregarNota();
    TNFSe& n = comp.NotasFiscais()[0].NFSe();
    for (int i = 0; i < AItens; ++i) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.Descricao = teste_nfse::kTextoHostil;
      it.Quantidade = TDecimal::FromString("2");
      it.ValorUnitario = TDecimal::FromString("500");
      it.ValorTotal = TDecimal::FromString("1000");
      it.ItemListaServico = "0105";
      it.Aliquota = TDecimal::FromString("5");
    }
  }
};

// The emission and the month query byte for byte, the key in the request only; no saved file
// nor the note's stored RPS holds it.
TEST_F(TRLZTeste, RequestsAreGoldenAndTheKeyIsKeptOut) {
  Responder(Arquivo("gerar"));
  NotaComItens();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  EXPECT_TRUE(e.Sucesso) << Erros(e);
  auto q = Servidor().Requisicoes();
  ASSERT_EQ(q.size(), 1u);
  teste_nfse::ConferirGolden(q[0], kPasta + "golden/rlz-gerar.txt");
  EXPECT_EQ(teste_provedor::Acao(q[0]), "urn:server.issqn#gravaNotaXML");
  const std::string m = teste_provedor::Parte(q[0].Corpo, "params");
  EXPECT_EQ(teste_provedor::Parte(m, "chave"), kChave);
  EXPECT_EQ(teste_provedor::Parte(m, "nome"), teste_nfse::kTextoHostil);
  EXPECT_EQ(teste_provedor::Parte(m, "atividade"), teste_nfse::kTextoHostil);
  EXPECT_EQ(comp.NotasFiscais()[0].XmlRps().find(EscaparXml(kChave)), std::string::npos);

  Responder(Arquivo("consulta"));
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2024, 3, 5),
                               TDateTime::EncodeDate(2024, 3, 9));
  q = Servidor().Requisicoes();
  ASSERT_EQ(q.size(), 1u) << Erros(comp.WebService().ConsultaNFSe);
  teste_nfse::ConferirGolden(q[0], kPasta + "golden/rlz-consulta.txt");
  EXPECT_EQ(teste_provedor::Parte(q[0].Corpo, "params"),
            "<notas><ano>2024</ano><mes>3</mes><cpfcnpj>11222333000181</cpfcnpj><inscricao>12345"
            "</inscricao><chave>" +
                EscaparXml(kChave) + "</chave></notas>");
  for (const auto& f : fs::recursive_directory_iterator(Servidor().Docs())) {
    if (!f.is_regular_file()) continue;
    const std::string t = teste_rede::LerArquivo(f.path().string());
    for (const std::string& s : {kChave, EscaparXml(kChave)})
      EXPECT_EQ(t.find(s), std::string::npos) << f.path();
  }
}

// The note's fields: fixed texts, "Sim"/"Nao", what is left out when empty or zero, digits only
// where the layout asks, every item written and an alert beyond ten.
TEST_F(TRLZTeste, NoteDocument) {
  NotaComItens(11);
  TNFSe& n = comp.NotasFiscais()[0].NFSe();
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.OutrasInformacoes.clear();
  n.Servico.Valores.Aliquota = TDecimal();
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Prestador.Endereco.CEP = "14.780-000";
  const std::string x = comp.NotasFiscais()[0].GerarXML();
  for (const char* t :
       {"<modelo>Eletronica</modelo>", "<situacao>Emitida</situacao>", "<optante>Sim</optante>",
        "<cpfcnpj>12345678909</cpfcnpj>", "<cep>14.780-000</cep>"})
    EXPECT_NE(x.find(t), std::string::npos) << t << "\n" << x;
  for (const char* t : {"<texto>", "<fatura>", "<orcamento>", "</servicos><aliquota>"})
    EXPECT_EQ(x.find(t), std::string::npos) << t;
  EXPECT_EQ(x.find("<aliquota>", x.find("</servicos>")), std::string::npos);
  size_t k = 0;
  for (size_t i = x.find("<servico>"); i != std::string::npos; i = x.find("<servico>", i + 1)) ++k;
  EXPECT_EQ(k, 11u);
  EXPECT_NE(comp.NotasFiscais()[0].Alertas().find("Máximo 10"), std::string::npos);
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  EXPECT_NE(comp.NotasFiscais()[0].GerarXML().find("<optante>Nao</optante>"), std::string::npos);
}

// Written and read back: every field the layout carries; reading twice adds no item twice.
TEST_F(TRLZTeste, NoteWrittenAndReadBack) {
  NotaComItens();
  TNFSe& n = comp.NotasFiscais()[0].NFSe();
  n.OutrasInformacoes = "Obs";
  n.Vencimento = TDateTime::EncodeDate(2027, 1, 10);
  const std::string x = comp.NotasFiscais()[0].GerarXML();
  TNotaFiscal& l = comp.NotasFiscais().New();
  for (int vez = 0; vez < 2; ++vez) l.LerXML(x);
  const TNFSe& r = l.NFSe();
  EXPECT_EQ(r.DataEmissao, TDateTime::EncodeDate(2026, 12, 1));
  EXPECT_EQ(r.Vencimento, n.Vencimento);
  EXPECT_EQ(r.IdentificacaoRps.Serie, n.IdentificacaoRps.Serie);
  EXPECT_EQ(r.OptanteSimplesNacional, n.OptanteSimplesNacional);
  EXPECT_EQ(r.OutrasInformacoes, "Obs");
  EXPECT_EQ(r.Servico.Valores.ValorPis, n.Servico.Valores.ValorPis);
  EXPECT_EQ(r.Servico.Valores.ValorCofins, n.Servico.Valores.ValorCofins);
  EXPECT_EQ(r.Servico.Valores.ValorIr, n.Servico.Valores.ValorIr);
  EXPECT_EQ(r.Servico.Valores.ValorCsll, n.Servico.Valores.ValorCsll);
  ASSERT_EQ(r.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(r.Servico.ItemServico[0].Descricao, teste_nfse::kTextoHostil);
  EXPECT_EQ(r.Servico.ItemServico[0].Quantidade, TDecimal::FromString("2"));
  EXPECT_EQ(r.Servico.ItemServico[0].ValorUnitario, TDecimal::FromString("500"));
  EXPECT_EQ(r.Servico.ItemServico[0].ValorTotal, TDecimal::FromString("1000"));
  EXPECT_EQ(r.Servico.ItemServico[0].ItemListaServico, "0105");
  EXPECT_EQ(r.Prestador.IdentificacaoPrestador.CpfCnpj,
            SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  EXPECT_EQ(r.Tomador.RazaoSocial, teste_nfse::kTextoHostil);
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj,
            SomenteNumeros(n.Tomador.IdentificacaoTomador.CpfCnpj));
  EXPECT_EQ(r.Tomador.Endereco.Endereco, n.Tomador.Endereco.Endereco);
  EXPECT_EQ(r.Tomador.Endereco.Bairro, n.Tomador.Endereco.Bairro);
  EXPECT_EQ(r.Tomador.Endereco.UF, n.Tomador.Endereco.UF);
  EXPECT_EQ(r.Tomador.Contato.Email, n.Tomador.Contato.Email);
}

// The server's verdicts and the notes of its replies.
TEST_F(TRLZTeste, Replies) {
  const std::string nota = SubstituirTexto(teste_rede::LerArquivo(kPasta + "conformidade/nfse.xml"),
                                           "{{NUMERO}}", "123");
  struct {
    const char* Nome;
    std::string Resposta, Erros;
  } casos[] = {
      {"accepted", nota, ""},
      {"refused", SubstituirTexto(nota, "<codigo>1</codigo>", "<codigo>E10</codigo>"),
       "E10 Nota gravada|"},
      {"no code", SubstituirTexto(nota, "<codigo>1</codigo>", ""), " Nota gravada|"},
      {"no number", SubstituirTexto(nota, "<numero>123</numero>", ""),
       "X203 Não foi retornado nenhuma NFSe.|"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Responder(Envelope("gravaNotaXML", c.Resposta));
    NotaComItens();
    comp.Emitir("1", TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = comp.WebService().Emite;
    std::string erros;
    for (int i = 0; i < r.Erros.Count(); ++i)
      erros += r.Erros[i].Codigo + " " + r.Erros[i].Descricao + "|";
    EXPECT_EQ(erros, c.Erros);
    EXPECT_EQ(r.Sucesso, c.Erros.empty());
    if (c.Erros.empty()) {
      EXPECT_EQ(r.NumeroNota, "123");
      EXPECT_EQ(r.Protocolo, "G555");
      EXPECT_EQ(r.Link, "https://nfse.exemplo/nota?n=123&c=CV");
      // the note goes into the RPS sent, read as an issued note
      ASSERT_EQ(comp.NotasFiscais().Count(), 1);
      EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
      EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Servico.ItemServico.Count(), 1);
      EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Prestador.Endereco.xMunicipio, "Barretos");
      EXPECT_FALSE(comp.NotasFiscais()[0].XmlNfse().empty());
    }
  }

  // a reply whose body is the note itself: its verdict counts
  Responder(
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<SOAP-ENV:Body>" +
      SubstituirTexto(nota, "<codigo>1</codigo><mensagem>Nota gravada</mensagem>",
                      "<codigo>E5</codigo><mensagem>Recusada</mensagem>") +
      "</SOAP-ENV:Body></SOAP-ENV:Envelope>");
  NotaComItens();
  comp.Emitir("1", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(Erros(comp.WebService().Emite), "E5 Recusada|");
  EXPECT_FALSE(comp.WebService().Emite.Sucesso);

  // a month query: the notes loaded; an empty list is X203; no start date is X108 and nothing
  // is sent
  Responder(Arquivo("consulta"));
  comp.NotasFiscais().Clear();
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2024, 3, 5),
                               TDateTime::EncodeDate(2024, 3, 9));
  EXPECT_TRUE(comp.WebService().ConsultaNFSe.Sucesso) << Erros(comp.WebService().ConsultaNFSe);
  EXPECT_EQ(comp.NotasFiscais().Count(), 2);
  Responder(Envelope("listarNotasXML", "<notas/>"));
  comp.ConsultarNFSePorPeriodo(TDateTime::EncodeDate(2024, 3, 5),
                               TDateTime::EncodeDate(2024, 3, 9));
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X203 Não foi retornado nenhuma NFSe.|");
  Servidor().Limpar();
  comp.ConsultarNFSePorPeriodo(TDateTime(), TDateTime());
  EXPECT_EQ(Erros(comp.WebService().ConsultaNFSe), "X108 Data inicial da consulta não informada.|");
  EXPECT_TRUE(Servidor().Requisicoes().empty());
}

// Barretos serves RLZ in 2.03; a 1.00 component gets this provider, another version none.
TEST_F(TRLZTeste, VersionsOfTheLayout) {
  EXPECT_NE(dynamic_cast<TRAVeZAZaProviderRLZ*>(comp.Provider().get()), nullptr);
  TRAZeROVaZ outro;
  outro.SetProvedor(TnfseProvedor::proRLZ, TVersaoNFSe::ve201);
  EXPECT_EQ(outro.Provider(), nullptr);
}

}  // namespace
