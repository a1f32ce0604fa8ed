/*
 * Drives the file-name checks with tables of accepted and refused values, then joins names to
 * folders. For each table value the yes-or-no test and the raising function are both called, so
 * the two cannot drift apart; refusals there are also compared by their exact message.
 */
#include "platform/NomeArquivo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NomeArquivoSeguro, KeepsValidValuesAsTheyAre) {
  struct Caso {
    const char* nome;
    std::string valor, esperado;
  } casos[] = {
      {"note number", "123", "123"},
      {"number and series", "12A1", "12A1"},
      {"access key", std::string(44, '3'), std::string(44, '3')},
      {"blanks around", "  77 \r\n", "77"},
      {"hyphen, underscore and dot inside", "ID110111-1_a.b", "ID110111-1_a.b"},
      {"the longest", std::string(kTamanhoMaximoNomeArquivo, '9'),
       std::string(kTamanhoMaximoNomeArquivo, '9')},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(NomeArquivoValido(c.valor));
    EXPECT_EQ(NomeArquivoSeguro(c.valor), c.esperado);
  }
}

TEST(NomeArquivoSeguro, RefusesWhatCouldLeaveTheFolderOrCollide) {
  // mensagem is the quoted part after the fixed prefix: control characters show as a question
  // mark, and a value of 121 digits shows its first 60 and then three dots. The row with a NUL
  // gives its length, since the string would otherwise end at that byte.
  struct Caso {
    const char* nome;
    std::string valor, mensagem;
  } casos[] = {
      {"parent folders", "../../x", "\"../../x\""},
      {"root", "/x", "\"/x\""},
      {"subfolder", "a/b", "\"a/b\""},
      {"backslash", "a\\b", "\"a\\b\""},
      {"a dot alone", ".", "\".\""},
      {"two dots", "..", "\"..\""},
      {"hidden file", ".bashrc", "\".bashrc\""},
      {"an option to a command", "-rf", "\"-rf\""},
      {"empty", "", "\"\""},
      {"blanks only", "   ", "\"   \""},
      {"blank inside", "12 3", "\"12 3\""},
      {"NUL inside", std::string("12\0x", 4), "\"12?x\""},
      {"line break inside", "1\n2", "\"1?2\""},
      {"accented letter", "ação", "\"ação\""},
      {"shell characters", "a;rm", "\"a;rm\""},
      {"too long", std::string(kTamanhoMaximoNomeArquivo + 1, '9'),
       "\"" + std::string(60, '9') + "...\""},
      {"300-character number", std::string(300, '1'), "\"" + std::string(60, '1') + "...\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_FALSE(NomeArquivoValido(c.valor));
    try {
      NomeArquivoSeguro(c.valor);
      ADD_FAILURE() << "accepted";
    } catch (const ENomeArquivoInvalido& e) {
      EXPECT_EQ(e.what(), "Nome de arquivo inválido: " + c.mensagem);
    }
  }
}

TEST(CaminhoNaPasta, JoinsABareNameInsideTheFolder) {
  EXPECT_EQ(CaminhoNaPasta("/tmp/salvar", "12-nfse.xml"), "/tmp/salvar/12-nfse.xml");
  // A folder that already ends in a slash gets no second one.
  EXPECT_EQ(CaminhoNaPasta("/tmp/salvar/", "12-nfse.xml"), "/tmp/salvar/12-nfse.xml");
  EXPECT_EQ(CaminhoNaPasta("rel/pasta", "a.xml"), "rel/pasta/a.xml");
  EXPECT_EQ(CaminhoNaPasta("", "a.xml"), "a.xml");
  for (const char* nome :
       {"../x.xml", "/x.xml", "a/b.xml", "..", ".", "", "x\ny.xml", "-nfse.xml"}) {
    SCOPED_TRACE(nome);
    EXPECT_THROW(CaminhoNaPasta("/tmp/salvar", nome), ENomeArquivoInvalido);
  }
  // The whole name may be longer than a value, never longer than a file name.
  EXPECT_NO_THROW(CaminhoNaPasta("/p", std::string(255, 'a')));
  // 255 letters pass and 256 fail under the same folder, because the bound counts the bytes of the
  // name alone, not of the joined path.
  EXPECT_THROW(CaminhoNaPasta("/p", std::string(256, 'a')), ENomeArquivoInvalido);
}

}  // namespace
