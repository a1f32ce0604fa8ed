#pragma once
// A SOAP provider of the ABRASF family under test against the loopback service: the component on
// one provider and version, a hostile note, each service by name, and the referees of a request
// (golden file, xmllint on the message, xmlsec1 on its signatures, the hostile texts read back).
// A provider test names its cases in a table and calls Conferir for each.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"
#include "platform/ZUZaUtil.h"

namespace teste_provedor {

// The provider as its tests see it.
struct TAlvo {
  TnfseProvedor Provedor;
  TVersaoNFSe Versao;
  const char* Nome;      // as the services table writes it
  const char* Arquivos;  // prefix of its reply files and golden requests
  int Municipio;
};

// One service: what is run ("lote", "sincrono", "gerar", "situacao", "consulta-lote", "por-rps",
// "nfse", "faixa", "prestado", "tomado", "cancelar"), the operation as the server names it (the
// body's first element), the reply file, the element whose text (or, with no text, whose
// markup) is the message, its schema (empty: none handed over) and the element of its
// signatures' Ids (empty: unsigned).
struct TCaso {
  std::string Nome, Operacao, Resposta, Parte, Esquema, NoId;  // NoId: names joined by " "
};

inline std::vector<std::string> Separar(const std::string& ATexto) {
  std::vector<std::string> r;
  std::string atual;
  for (char ch : ATexto + " ") {
    if (ch != ' ') {
      atual += ch;
    } else if (!atual.empty()) {
      r.push_back(atual);
      atual.clear();
    }
  }
  return r;
}

// An ABRASF 2 operation as the fixture runs it: its name (as Rodar takes it), the operation's
// own name and the reply file's suffix.
struct TOp {
  const char* Nome;
  const char* Op;
  const char* Resposta;
};
inline constexpr TOp kOpsAbrasf2[] = {
    {"lote", "RecepcionarLoteRps", "enviar"},
    {"sincrono", "RecepcionarLoteRpsSincrono", "sincrono"},
    {"gerar", "GerarNfse", "gerar"},
    {"consulta-lote", "ConsultarLoteRps", "lote"},
    {"por-rps", "ConsultarNfsePorRps", "rps"},
    {"faixa", "ConsultarNfsePorFaixa", "faixa"},
    {"prestado", "ConsultarNfseServicoPrestado", "prestado"},
    {"tomado", "ConsultarNfseServicoTomado", "tomado"},
    {"cancelar", "CancelarNfse", "cancelar"},
};

// True when the blank-separated list names ANome ("*": every name).
inline bool Em(const std::string& ALista, const std::string& ANome) {
  if (ALista == "*") return true;
  for (const std::string& n : Separar(ALista))
    if (n == ANome) return true;
  return false;
}

// The message a request carries in the element of that local name: its text when it has
// children of text only (escaped or CDATA), else the element's own markup.
inline std::string Parte(const std::string& AEnvelope, const std::string& ANome) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AEnvelope);
  std::vector<const TZUZaXmlNode*> pilha = {d.Root()};
  while (!pilha.empty()) {
    const TZUZaXmlNode* n = pilha.back();
    pilha.pop_back();
    if (n->LocalName() == ANome || n->Name() == ANome)
      return n->Childrens().Count() == 0 ? n->Content() : n->OuterXml();
    for (int i = n->Childrens().Count() - 1; i >= 0; --i) pilha.push_back(&n->Childrens()[i]);
  }
  return "";
}

// Empty when xmlsec1 verifies signature AIndice (1: the first in document order) of the text
// against the test authority, the references resolved through the Id attribute of the
// elements ANos ("namespace:name" or name; "attr@..." for an attribute other than "Id").
inline std::string VerificarAssinatura(const std::string& AXml,
                                       const std::vector<std::string>& ANos, int AIndice) {
  teste_nfse::TArquivoTeste f(AXml);
  std::vector<std::string> args = {"xmlsec1", "--verify"};
  for (const std::string& n : ANos) {
    // "attr@name" names another Id attribute than "Id"
    const size_t arroba = n.find('@');
    args.push_back("--id-attr:" + (arroba == std::string::npos ? "Id" : n.substr(0, arroba)));
    args.push_back(arroba == std::string::npos ? n : n.substr(arroba + 1));
  }
  for (const std::string& a : {std::string("--node-xpath"),
                               "(//*[local-name()='Signature'])[" + std::to_string(AIndice) + "]",
                               std::string("--trusted-pem"), teste_rede::Pki().P("ca.pem"), f.Nome})
    args.push_back(a);
  if (teste_rede::Executar(args) == 0) return "";
  return "xmlsec1 recusou a assinatura " + std::to_string(AIndice) + ":\n" + AXml;
}

// The signatures of a text.
inline int ContarAssinaturas(const std::string& AXml) {
  int n = 0;
  for (size_t p = 0; (p = AXml.find("SignatureValue>", p)) != std::string::npos; p += 15)
    if (AXml[p - 1] == '<') ++n;
  return n;
}

// Empty when every signature of the text verifies (see VerificarAssinatura); else the first
// refusal. The count is in AQuantas.
inline std::string VerificarAssinaturas(const std::string& AXml,
                                        const std::vector<std::string>& ANos, int& AQuantas) {
  AQuantas = ContarAssinaturas(AXml);
  for (int i = 1; i <= AQuantas; ++i) {
    std::string r = VerificarAssinatura(AXml, ANos, i);
    if (!r.empty()) return r;
  }
  return "";
}

// The SOAPAction header a request was sent with ("(ausente)" when none).
inline std::string Acao(const teste_nfse::TRequisicaoNFSe& r) {
  for (const auto& [k, v] : r.Cabecalhos)
    if (TextoIgualSemCaixa(k, "SOAPAction")) return v;
  return "(ausente)";
}

// A service no golden file covers ("prestado", "tomado" or "substituir"): the operation its
// request reaches and the action it carries, and the reply element in the row's path (Abre and
// Fecha around the escaped reply).
struct TServicoSemGolden {
  std::string Nome, Operacao, Acao, Resposta, Abre, Fecha;
};

class TProvedorSoapFixture : public teste_nfse::TNFSeServidorFixture {
 protected:
  // The component on the provider, its addresses on the loopback service (AEndereco empty: none).
  void Preparar(const TAlvo& a, const std::string& AEndereco = "/ws") {
    Servidor().Apontar(comp);
    const std::string url = AEndereco.empty() ? "" : Servidor().Base() + AEndereco;
    comp.Configuracoes().WebServices().Params() = {"[" + std::string(a.Nome) + "]",
                                                   "ProRecepcionar=" + url,
                                                   "HomRecepcionar=" + url,
                                                   "[" + std::to_string(a.Municipio) + "]",
                                                   "Nome=Cidade",
                                                   "UF=SC",
                                                   "Provedor=" + std::string(a.Nome),
                                                   "Versao=" + VersaoNFSeToStr(a.Versao)};
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.SetCodigoMunicipio(a.Municipio);
    g.SetSalvar(false);
    g.ConsultaLoteAposEnvio = false;
    comp.Configuracoes().WebServices().SetSalvar(false);
    comp.Configuracoes().Arquivos().SetSalvar(true);
    comp.Aguardar = [](unsigned) {};
    comp.SetProvedor(a.Provedor, a.Versao);
  }
  // Note k of the ABRASF fixtures with the hostile texts, as RPS 101 series A.
  void CarregarNota(int k = 0) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_abrasf::PreencherNota(k, n.NFSe());
    n.NFSe().DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    n.NFSe().Competencia = TDateTime::EncodeDate(2026, 12, 1);
    n.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
    if (SemIntermediario) n.NFSe().Intermediario = TDadosIntermediario();
    n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
    if (AjustarNota) AjustarNota(n.NFSe());
  }
  // Runs a service by its name; its reply object.
  const TNFSeWebserviceResponse& Rodar(const std::string& ANome) {
    TWebServices& w = comp.WebService();
    auto emitir = [&](TmodoEnvio m) -> const TNFSeWebserviceResponse& {
      comp.NotasFiscais().Clear();
      CarregarNota();
      comp.Emitir("1", m, false);
      return w.Emite;
    };
    if (ANome == "lote") return emitir(TmodoEnvio::meLoteAssincrono);
    if (ANome == "sincrono") return emitir(TmodoEnvio::meLoteSincrono);
    if (ANome == "gerar") return emitir(TmodoEnvio::meUnitario);
    if (ANome == "situacao") {
      comp.ConsultarSituacao("1234567", "1");
      return w.ConsultaSituacao;
    }
    if (ANome == "consulta-lote") {
      comp.ConsultarLoteRps("1234567", "1");
      return w.ConsultaLoteRps;
    }
    if (ANome == "por-rps") {
      comp.ConsultarNFSePorRps("45", "1", "1");
      return w.ConsultaNFSeporRps;
    }
    if (ANome == "nfse") {
      comp.ConsultarNFSePorNumero("123");
      return w.ConsultaNFSe;
    }
    if (ANome == "faixa") {
      comp.ConsultarNFSePorFaixa("123", "124");
      return w.ConsultaNFSe;
    }
    if (ANome == "prestado") {
      comp.ConsultarNFSeServicoPrestadoPorNumero("123");
      return w.ConsultaNFSe;
    }
    if (ANome == "tomado") {
      comp.ConsultarNFSeServicoTomadoPorNumero("123");
      return w.ConsultaNFSe;
    }
    TInfCancelamento ic;
    ic.NumeroNFSe = "123";
    ic.CodCancelamento = "1";
    ic.MotCancelamento = teste_nfse::kTextoHostil;
    comp.CancelarNFSe(ic);
    return w.CancelaNFSe;
  }
  // A reply file of the provider's folder, {{NUMERO}} as 123.
  std::string Resposta(const std::string& APasta, const std::string& AArquivo) {
    return SubstituirTexto(teste_rede::LerArquivo(APasta + AArquivo + ".xml"), "{{NUMERO}}", "123");
  }
  // The case run against its canned reply: the request byte for byte against the golden file,
  // the message through xmllint and xmlsec1, the hostile texts read back unchanged. The message.
  std::string Conferir(const TAlvo& a, const TCaso& c, const std::string& ARespostas,
                       const std::string& AGolden, const std::string& AEsquemas) {
    SCOPED_TRACE(c.Nome);
    Servidor().Limpar();
    Servidor().Responder(c.Operacao, {teste_nfse::TRespostaNFSe::ComEnvelope(
                                         Resposta(ARespostas, a.Arquivos + ("-" + c.Resposta)))});
    const TNFSeWebserviceResponse& r = Rodar(c.Nome);
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    const std::vector<teste_nfse::TRequisicaoNFSe> q = Servidor().Requisicoes(c.Operacao);
    if (q.size() != 1u) {
      ADD_FAILURE() << q.size() << " pedidos de " << c.Operacao;
      for (const auto& x : Servidor().Requisicoes()) ADD_FAILURE() << x.Servico;
      return "";
    }
    teste_nfse::TRequisicaoNFSe g = q[0];
    if (AjustarGolden) AjustarGolden(g);
    teste_nfse::ConferirGolden(g, AGolden + a.Arquivos + "-" + c.Nome + ".txt");
    const std::string mensagem = Parte(q[0].Corpo, c.Parte);
    EXPECT_FALSE(mensagem.empty()) << q[0].Corpo;
    if (!c.Esquema.empty())
      EXPECT_EQ(teste_nfse::ValidarNoEsquema(mensagem, AEsquemas + c.Esquema), "");
    if (!c.NoId.empty()) {
      int n = 0;
      EXPECT_EQ(VerificarAssinaturas(mensagem, Separar(c.NoId), n), "");
      EXPECT_GE(n, 1) << mensagem;
    }
    if (c.Nome == "lote" || c.Nome == "sincrono" || c.Nome == "gerar") {
      EXPECT_EQ(Parte(mensagem, TagRazaoSocial), teste_nfse::kTextoHostil);
      EXPECT_EQ(Parte(mensagem, "Discriminacao"), teste_nfse::kTextoHostil);
    }
    return mensagem;
  }
  // The query by RPS fills the number, the verification code and the note, whose "&" stays;
  // the error line of a batch query keeps its code and its "&" too.
  void ConferirRespostas(const TAlvo& a, const std::string& ARespostas) {
    Servidor().Limpar();
    Servidor().Responder("*", {teste_nfse::TRespostaNFSe::ComEnvelope(
                                  Resposta(ARespostas, a.Arquivos + std::string("-rps")))});
    comp.ConsultarNFSePorRps("45", "1", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = comp.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(r.Sucesso) << Erros(r);
    EXPECT_EQ(r.NumeroNota, "123");
    EXPECT_EQ(r.CodigoVerificacao, "CV123");
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Servico.Discriminacao, "Desenvolvimento & testes");

    Servidor().Limpar();
    Servidor().Responder("*", {teste_nfse::TRespostaNFSe::ComEnvelope(
                                  Resposta(ARespostas, a.Arquivos + std::string("-lote-erro")))});
    comp.ConsultarLoteRps("1234567", "1");
    const TNFSeConsultaLoteRpsResponse& l = comp.WebService().ConsultaLoteRps;
    EXPECT_FALSE(l.Sucesso);
    ASSERT_GE(l.Erros.Count(), 1);
    EXPECT_EQ(l.Erros[0].Codigo, "E10");
    EXPECT_EQ(l.Erros[0].Descricao, "RPS já informado: A & B.");
  }
  // After an emission: the note 123 of the reply loaded into the one RPS sent, and saved as
  // "-nfse.xml".
  void ConferirNotaCarregada() {
    EXPECT_TRUE(comp.WebService().Emite.Sucesso) << Erros(comp.WebService().Emite);
    ASSERT_EQ(comp.NotasFiscais().Count(), 1);
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().Numero, "123");
    EXPECT_EQ(comp.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV123");
    bool salva = false;
    for (const auto& f : std::filesystem::recursive_directory_iterator(Servidor().Docs()))
      if (f.path().filename().string().find("-nfse.xml") != std::string::npos) salva = true;
    EXPECT_TRUE(salva);
  }
  // The asynchronous batch end to end against the operations of the server AEnvio, ASituacao
  // (answered "2" and then "4") and ALote, each reply AResposta("enviar" ...): the protocol,
  // the status polled twice, the batch query, the note loaded and saved.
  void LoteAssincronoPontaAPonta(
      const std::string& AEnvio, const std::string& ASituacao, const std::string& ALote,
      const std::function<teste_nfse::TRespostaNFSe(const std::string&)>& AResposta) {
    Servidor().Responder(AEnvio, {AResposta("enviar")});
    Servidor().Responder(ASituacao, {AResposta("situacao2"), AResposta("situacao4")});
    Servidor().Responder(ALote, {AResposta("lote")});
    comp.Configuracoes().Geral().ConsultaLoteAposEnvio = true;
    comp.Configuracoes().WebServices().SetTentativas(5);
    CarregarNota();
    comp.NotasFiscais()[0].NFSe().IdentificacaoRps.Serie = "1";
    comp.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(comp.WebService().Emite.Protocolo, "1234567");
    EXPECT_EQ(Servidor().Requisicoes(ASituacao).size(), 2u);
    EXPECT_TRUE(comp.WebService().ConsultaLoteRps.Sucesso)
        << Erros(comp.WebService().ConsultaLoteRps);
    ConferirNotaCarregada();
  }
  // Each service reaches its operation with its action, and an error reply (in AMensagens'
  // namespace) at the row's path is read back with its code and its "&".
  void ConferirServicosSemGolden(const std::vector<TServicoSemGolden>& AServicos,
                                 const std::string& AMensagens) {
    for (const TServicoSemGolden& s : AServicos) {
      SCOPED_TRACE(s.Nome);
      const std::string erro =
          "<" + s.Resposta + " xmlns=\"" + AMensagens +
          "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E99</Codigo><Mensagem>A &amp; B"
          "</Mensagem></MensagemRetorno></ListaMensagemRetorno></" +
          s.Resposta + ">";
      Servidor().Limpar();
      Servidor().Responder(
          s.Operacao, {teste_nfse::TRespostaNFSe::ComCorpo(s.Abre + EscaparXml(erro) + s.Fecha)});
      comp.NotasFiscais().Clear();
      CarregarNota();
      if (s.Nome == "substituir")
        comp.SubstituirNFSe("501", "", "1", teste_nfse::kTextoHostil);
      else if (s.Nome == "prestado")
        comp.ConsultarNFSeServicoPrestadoPorNumero("123");
      else
        comp.ConsultarNFSeServicoTomadoPorNumero("123");
      const TNFSeWebserviceResponse& r =
          s.Nome == "substituir"
              ? static_cast<const TNFSeWebserviceResponse&>(comp.WebService().SubstituiNFSe)
              : comp.WebService().ConsultaNFSe;
      const auto q = Servidor().Requisicoes(s.Operacao);
      ASSERT_EQ(q.size(), 1u) << Erros(r);
      EXPECT_EQ(Acao(q[0]), s.Acao);
      EXPECT_EQ(Erros(r).substr(0, 10), "E99 A & B|");
    }
  }
  TRAZeROVaZ comp;
  bool SemIntermediario = false;  // the note of CarregarNota without its intermediary
  // What varies from call to call in a request (a nonce, a time), made fixed for its golden file.
  std::function<void(teste_nfse::TRequisicaoNFSe&)> AjustarGolden;
  std::function<void(TNFSe&)> AjustarNota;     // what a provider's cases add to that note
  std::string TagRazaoSocial = "RazaoSocial";  // where the layout writes the taker's name
};

}  // namespace teste_provedor
