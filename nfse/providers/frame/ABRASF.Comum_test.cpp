#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/providers/frame/ABRASF.Comum.h"

namespace moldura_abrasf_teste {

// "code text correction" of each line.
std::vector<std::string> Linhas(const TNFSeEventoCollection& c) {
  std::vector<std::string> r;
  for (const auto& e : c) r.push_back(e.Codigo + " " + e.Descricao + " " + e.Correcao);
  return r;
}

// The ABRASF frame: X201 for nothing, X999 for what does not parse or raises while read, and
// Sucesso exactly when no error stands at the end; a reply holding no message and no result is
// the provider's to judge (no stand-in line here). Each message goes in by its code: "L000" is
// the batch taken (an alert), a message without text is none.
TEST(MolduraAbrasf, TheFrameJudgesTheReplyAndItsMessages) {
  struct {
    const char* Nome;
    std::string Retorno;
    bool Leu, Sucesso;
    std::vector<std::string> Erros, Alertas;
    std::string Protocolo;
  } casos[] = {
      {"empty reply", "", false, false, {"X201 WebService retornou um XML vazio. "}, {}, ""},
      {"no XML", "<r><Protocolo>1</r>", false, false, {"X999"}, {}, ""},
      {"result", "<r><Protocolo> 77 </Protocolo></r>", true, true, {}, {}, "77"},
      {"neither message nor result: no line of the frame's own", "<r/>", true, true, {}, {}, ""},
      {"HTML names and a byte-order mark are read as characters",
       "\xEF\xBB\xBF<r><Protocolo>Informa&ccedil;&atilde;o &amp; 1</Protocolo></r>",
       true,
       true,
       {},
       {},
       "Informação & 1"},
      {"messages in their order, the batch taken as an alert, one without text dropped",
       "<ns:r xmlns:ns=\"urn:x\"><ns:ListaMensagemRetorno><ns:MensagemRetorno>"
       "<ns:Codigo>E160</ns:Codigo><ns:Mensagem>CNPJ &lt;inválido&gt;</ns:Mensagem>"
       "<ns:Correcao>Corrija</ns:Correcao></ns:MensagemRetorno><ns:MensagemRetorno>"
       "<ns:Codigo>L000</ns:Codigo><ns:Mensagem>Lote recebido</ns:Mensagem></ns:MensagemRetorno>"
       "<ns:MensagemRetorno><ns:Codigo>E9</ns:Codigo><ns:Mensagem> </ns:Mensagem>"
       "</ns:MensagemRetorno><ns:MensagemRetorno><ns:Codigo>E4</ns:Codigo>"
       "<ns:Mensagem>RPS já enviado</ns:Mensagem></ns:MensagemRetorno></ns:ListaMensagemRetorno>"
       "<ns:Protocolo>77</ns:Protocolo></ns:r>",
       true,
       false,
       {"E160 CNPJ <inválido> Corrija", "E4 RPS já enviado "},
       {"L000 Lote recebido "},
       "77"},
      {"an alert alone is a success",
       "<r><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>ok</Mensagem>"
       "</MensagemRetorno></ListaMensagemRetorno><Protocolo>5</Protocolo></r>",
       true,
       true,
       {},
       {"L000 ok "},
       "5"},
      {"a number that is none raises inside the reading: X999",
       "<r><Protocolo>1</Protocolo><Quantidade>12x</Quantidade></r>",
       true,
       false,
       {"X999"},
       {},
       "1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    TNFSeEmiteResponse r;
    r.ArquivoRetorno = c.Retorno;
    bool leu = false;
    abrasf::Analisar(r, [&](abrasf::No raiz) {
      leu = true;
      ASSERT_NE(raiz, nullptr);
      if (abrasf::No l = abrasf::Filho(raiz, "ListaMensagemRetorno"))
        for (int i = 0; i < l->Childrens().Count(); ++i)
          abrasf::AdicionarMensagem(&l->Childrens()[i], r);
      r.Protocolo = abrasf::Texto(raiz, "Protocolo");
      (void)abrasf::Inteiro(raiz, "Quantidade");
    });
    EXPECT_EQ(leu, c.Leu);
    EXPECT_EQ(r.Sucesso, c.Sucesso);
    std::vector<std::string> erros = Linhas(r.Erros);
    for (std::string& e : erros)
      if (e.rfind("X999 ", 0) == 0) {
        EXPECT_EQ(e.rfind("X999 Erro de Conexão: ", 0), 0u) << e;
        e = "X999";
      }
    EXPECT_EQ(erros, c.Erros);
    EXPECT_EQ(Linhas(r.Alertas), c.Alertas);
    EXPECT_EQ(r.Protocolo, c.Protocolo);
  }
}

// A query by RPS answered with another RPS's note is refused once, whatever the zeros and marks
// in front; an empty side cannot be compared and passes.
TEST(MolduraAbrasf, TheNoteOfAnotherRpsIsRefused) {
  struct {
    const char* Pedido;
    const char* Retornado;
    bool Mesmo;
  } casos[] = {
      {"12", "12", true}, {"0012", "12", true}, {"A-12", "12", true}, {"12", "", true},
      {" ", "5", true},   {"12", "13", false},  {"0", "00", true},    {"120", "12", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Pedido) + " / " + c.Retornado);
    TNFSeConsultaNFSeporRpsResponse r;
    EXPECT_EQ(abrasf::ConferirRpsRetornado(r, c.Pedido, c.Retornado), c.Mesmo);
    EXPECT_EQ(r.RecusouNota, !c.Mesmo);
    if (c.Mesmo) {
      EXPECT_EQ(r.Erros.Count(), 0);
      continue;
    }
    EXPECT_FALSE(abrasf::ConferirRpsRetornado(r, c.Pedido, c.Retornado));
    ASSERT_EQ(r.Erros.Count(), 1) << "the same refusal twice is one line";
    EXPECT_EQ(r.Erros[0].Codigo, "X203");
    EXPECT_EQ(r.Erros[0].Correcao, std::string("A NFS-e devolvida é do RPS ") + c.Retornado +
                                       ", não do RPS " + c.Pedido + ".");
  }
}

// The competence as the municipal systems write it, the codes and the twice-escaped names.
TEST(MolduraAbrasf, CompetenceCodesAndNames) {
  struct {
    const char* Texto;
    int Ano, Mes, Dia;  // 0: zero date; -1: raises
  } competencias[] = {
      {"<c>2012-01</c>", 2012, 1, 1},
      {"<c>2012/12</c>", 2012, 12, 1},
      {"<c>2026-12-05</c>", 2026, 12, 5},
      {"<c/>", 0, 0, 0},
      {"<x/>", 0, 0, 0},
      {"<c>2012-13</c>", -1, 0, 0},
      {"<c>janeiro</c>", -1, 0, 0},
  };
  for (const auto& c : competencias) {
    SCOPED_TRACE(c.Texto);
    TZUZaXmlDocument d;
    d.LoadFromXml(std::string("<r>") + c.Texto + "</r>");
    if (c.Ano < 0) {
      EXPECT_ANY_THROW(abrasf::Competencia(d.Root(), "c"));
      continue;
    }
    const TDateTime t = abrasf::Competencia(d.Root(), "c");
    if (c.Ano == 0) {
      EXPECT_TRUE(t.IsZero());
      continue;
    }
    EXPECT_EQ(t.Year(), c.Ano);
    EXPECT_EQ(t.Month(), c.Mes);
    EXPECT_EQ(t.Day(), c.Dia);
  }
  EXPECT_EQ(abrasf::CodigoInteiro(" 4205407 "), 4205407);
  EXPECT_EQ(abrasf::CodigoInteiro("123456789"), 123456789);
  EXPECT_EQ(abrasf::CodigoInteiro("1234567890"), 0) << "no int overflow";
  EXPECT_EQ(abrasf::CodigoInteiro("42a"), 0);
  EXPECT_EQ(abrasf::CodigoInteiro("-1"), 0);
  EXPECT_EQ(abrasf::CodigoInteiro(""), 0);
  EXPECT_EQ(abrasf::SemAmp("Silva &amp; Filhos &amp;amp; Cia"), "Silva & Filhos &amp; Cia");
}

// A reader given a whole batch or list where one note belongs refuses it, counting the notes.
TEST(MolduraAbrasf, ABatchWhereOneNoteBelongsIsRefused) {
  TZUZaXmlDocument d;
  d.LoadFromXml(
      "<ns:ListaNfse xmlns:ns=\"urn:x\"><ns:CompNfse><ns:Nfse><ns:InfNfse/></ns:Nfse>"
      "</ns:CompNfse><ns:CompNfse><ns:Nfse><ns:InfNfse/></ns:Nfse></ns:CompNfse></ns:ListaNfse>");
  try {
    abrasf::RecusarLote(d.Root(), "InfNfse", "notas");
    ADD_FAILURE() << "accepted";
  } catch (const EZEVaVArException& e) {
    EXPECT_STREQ(e.what(),
                 "O XML é um lote ou uma resposta (<ListaNfse>) com 2 notas: esperava-se um só "
                 "documento.");
  }
  EXPECT_NO_THROW(abrasf::RecusarLote(d.Root(), "InfRps", "RPS"));
  EXPECT_NO_THROW(abrasf::RecusarLote(nullptr, "InfNfse", "notas"));
}

// The RPS text of a batch: UTF-8 declared, on one line; then without the declaration.
TEST(MolduraAbrasf, TheRpsOnOneLine) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  EXPECT_EQ(abrasf::RpsEmUmaLinha("<Rps>\r\n  <a>x</a>\n<b>\ry</b></Rps>"),
            decl + "<Rps>  <a>x</a><b>y</b></Rps>");
  const std::string proprio = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rps/>";
  EXPECT_EQ(abrasf::RpsEmUmaLinha(proprio), "<?xml version=\"1.0\" encoding=\"utf-8\"?><Rps/>");
  EXPECT_EQ(abrasf::SemDeclaracao(decl + "<Rps/>"), "<Rps/>");
  EXPECT_EQ(abrasf::SemDeclaracao("<Rps/>"), "<Rps/>");
  EXPECT_EQ(abrasf::SemDeclaracao("<?xml sem fim"), "<?xml sem fim");
}

}  // namespace moldura_abrasf_teste
