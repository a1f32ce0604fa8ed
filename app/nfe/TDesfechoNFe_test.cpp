/*
 * Checks by value the verdict and stored status of each listed note outcome, and the reading of a
 * key out of a refusal's text. Both tests walk a table of named cases; SCOPED_TRACE puts the case
 * name in a failure, and EXPECT_EQ lets the remaining rows run after a mismatch. Neither a
 * database nor a service is used.
 */
#include "app/nfe/TDesfechoNFe.h"

#include <gtest/gtest.h>

#include "nfe/component/ZUZaNFeWSAutorizacao.h"

namespace {

// 203 and 205 are the edges around the hole at 204, 656 is another hole, and 217 is a code inside
// a refusal range that still has its own verdict.
TEST(DesfechoNFe, EachOutcomeOfANoteHasItsVerdictAndItsStatus) {
  struct TCaso {
    const char* name;
    TSituacaoNota situacao;
    int cStat;
    TVeredito veredito;
    const char* gravada;
  } casos[] = {
      {"autorizada", TSituacaoNota::snAutorizada, 100, TVeredito::vAutorizada, "1"},
      {"fora_de_prazo", TSituacaoNota::snAutorizada, 150, TVeredito::vAutorizada, "1"},
      {"denegada", TSituacaoNota::snDenegada, 302, TVeredito::vDenegada, "5"},
      {"digest_divergente", TSituacaoNota::snDigestDivergente, 100, TVeredito::vDivergente, "4"},
      {"chave_divergente", TSituacaoNota::snChaveDivergente, 100, TVeredito::vDivergente, "4"},
      {"duplicidade_204", TSituacaoNota::snRejeitada, 204, TVeredito::vDuplicidade, ""},
      {"numero_em_uso_539", TSituacaoNota::snRejeitada, 539, TVeredito::vNumeroEmUso, "0"},
      {"desconhecida_217", TSituacaoNota::snSemProtocolo, 217, TVeredito::vDesconhecida, ""},
      {"rejeitada_778", TSituacaoNota::snRejeitada, 778, TVeredito::vRejeitada, "0"},
      {"rejeitada_203", TSituacaoNota::snRejeitada, 203, TVeredito::vRejeitada, "0"},
      {"rejeitada_205", TSituacaoNota::snRejeitada, 205, TVeredito::vRejeitada, "0"},
      {"em_processamento_105", TSituacaoNota::snSemProtocolo, 105, TVeredito::vPendente, "4"},
      {"consumo_indevido_656", TSituacaoNota::snRejeitada, 656, TVeredito::vPendente, "4"},
      {"sem_status", TSituacaoNota::snSemProtocolo, 0, TVeredito::vPendente, "4"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // The situation and the code are the two fields VereditoDaNota reads, so nothing else is
    // filled in.
    TResultadoNota r;
    r.Situacao = c.situacao;
    r.cStat = c.cStat;
    EXPECT_EQ(VereditoDaNota(r), c.veredito);
    EXPECT_EQ(SituacaoDoVeredito(c.veredito), c.gravada);
  }
  EXPECT_EQ(SituacaoDoVeredito(TVeredito::vDenegada, "6"), "6") << "imported invoices";
  // VereditoDaNota does not return these two verdicts, so their stored status is checked outside
  // the table.
  EXPECT_EQ(SituacaoDoVeredito(TVeredito::vCancelada), "2");
  EXPECT_EQ(SituacaoDoVeredito(TVeredito::vSemResposta), "4");
}

TEST(DesfechoNFe, TheKeyA539NamesIsReadOnlyWhenItIsAKey) {
  // A key of 44 digits. The last case cuts it to 40 and adds dots, and the first dot makes the
  // function return empty.
  const std::string k = "35261211222333000181550010000001231123456780";
  struct TCaso {
    const char* name;
    std::string xMotivo, chave;
  } casos[] = {
      {"com_recibo",
       "Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso [chNFe:" + k +
           "][nRec:351000000000001]",
       k},
      {"sem_chave", "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso", ""},
      {"chave_curta", "[chNFe:3526121122233300018155001]", ""},
      {"texto_na_chave", "[chNFe:" + k.substr(0, 40) + "../x]", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChaveDaDuplicidade(c.xMotivo), c.chave);
  }
}

}  // namespace
