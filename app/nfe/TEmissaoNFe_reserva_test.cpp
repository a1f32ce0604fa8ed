// The claims of app/core (TReservaNFe) on the NF-e road's invoice rows, with the writes of the
// emission run that name them: here, where the scripted invoice database is.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/core/TReservaNFe.h"
#include "app/nfe/TEmissaoNFe.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "platform/data/TSQLQuery.h"

namespace {

class ReservaTest : public ::testing::Test {
 protected:
  TRow Linha() {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(banco.dm->FDConexao,
                     "select nf_emitida, nf_reserva_dono, nf_pendencia, nf_xml_autorizado, "
                     "nf_reserva_data from nf where nf_id = 1",
                     {}, campos, linhas);
    return linhas.at(0);
  }
  // The invoice held by `dono` since `minutos` ago, in processing with a signed text.
  void ComDono(const std::string& dono, int minutos) {
    TSQLQuery::Exec(banco.dm->FDConexao,
                    "update nf set nf_emitida = '4', nf_pendencia = 'E', nf_xml_autorizado = "
                    "'<NFe/>', nf_reserva_dono = ?, nf_reserva_data = dateadd(? minute to "
                    "current_timestamp) where nf_id = 1",
                    {TDBValue::Text(dono), TDBValue::Integer(-minutos)});
  }
  static std::string Maquina() {
    char b[256] = {};
    gethostname(b, sizeof b - 1);
    return b;
  }
  TNFeBanco banco;
};

TEST_F(ReservaTest, AnInvoiceIsTakenForSendingOnceAndLetGoAsItStands) {
  TSQLQuery::Exec(banco.dm->FDConexao, "update nf set nf_xml_autorizado = 'antigo' where nf_id = 1",
                  {});
  TReservaNFe a(banco.dm->FDConexao, kTabelaNF), b(banco.dm->FDConexao, kTabelaNF);
  ASSERT_NE(a.Dono(), b.Dono()) << "every run is an owner of its own";
  EXPECT_TRUE(a.ReservaEnvio(1));
  EXPECT_FALSE(b.ReservaEnvio(1)) << "taken already";
  TRow l = Linha();
  EXPECT_EQ(l[0].AsString(), "4");
  EXPECT_EQ(l[1].AsString(), a.Dono());
  EXPECT_EQ(l[2].AsString(), "E");
  EXPECT_TRUE(l[3].IsNull()) << "a text of an earlier attempt is not the one that leaves";
  EXPECT_FALSE(l[4].IsNull());
  // nothing left yet: letting go gives it back as not issued; another owner's Libera is a no-op
  b.Libera(1);
  EXPECT_EQ(Linha()[0].AsString(), "4");
  a.Libera(1);
  l = Linha();
  EXPECT_EQ(l[0].AsString(), "0");
  EXPECT_TRUE(l[1].IsNull());
  EXPECT_TRUE(l[2].IsNull());
  // once a text left it stays in processing, free for anyone to settle
  ASSERT_TRUE(a.ReservaEnvio(1));
  TSQLQuery::Exec(banco.dm->FDConexao, "update nf set nf_xml_autorizado = '<NFe/>' where nf_id = 1",
                  {});
  a.Libera(1);
  l = Linha();
  EXPECT_EQ(l[0].AsString(), "4");
  EXPECT_TRUE(l[1].IsNull());
  EXPECT_EQ(l[2].AsString(), "E");
  EXPECT_TRUE(b.ReservaPendente(1));
}

TEST_F(ReservaTest, AFreshClaimOfAnotherRunIsLeftAloneAndOneWhoseOwnerIsGoneIsTaken) {
  const std::string vivo = TReservaNFe::DonoNovo();  // this process: alive
  struct TCaso {
    const char* name;
    std::string dono;
    int minutos;
    bool tomada;
  } casos[] = {
      {"este_pc_processo_vivo", vivo, 60, false},
      {"este_pc_processo_morto", Maquina() + ":999999999:1:1", 0, true},
      {"este_pc_pid_reusado", Maquina() + ":" + std::to_string(getpid()) + ":1:1", 0, true},
      {"outro_pc_recente", "outro-pc:123:456:1", 5, false},
      {"outro_pc_antigo", "outro-pc:123:456:1", 20, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    ComDono(c.dono, c.minutos);
    TReservaNFe r(banco.dm->FDConexao, kTabelaNF);
    std::string outro;
    EXPECT_EQ(r.ReservaPendente(1, &outro), c.tomada);
    EXPECT_EQ(Linha()[1].AsString(), c.tomada ? r.Dono() : c.dono);
    EXPECT_EQ(outro, c.tomada ? "" : c.dono);
  }
}

TEST_F(ReservaTest, AWriteOfAStaleRunNeverOverwritesWhatAnotherStored) {
  TReservaNFe velho(banco.dm->FDConexao, kTabelaNF);
  ASSERT_TRUE(velho.ReservaEnvio(1));
  // another PC took it over and stored it authorised
  TSQLQuery::Exec(banco.dm->FDConexao,
                  "update nf set nf_emitida = '1', nf_protocolo_autorizacao = '135260000000001', "
                  "nf_reserva_dono = null where nf_id = 1",
                  {});
  try {
    GravaAutorizacaoNFe(*banco.dm, 1, "", "0", TDateTime(), "", "", tpNFeEmissao::tpnfeNormal,
                        velho.Guarda());
    ADD_FAILURE() << "stored over another's outcome";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Erro ao gravar a situação da NF-e. A NF-e foi alterada por outro processo.");
  }
  EXPECT_EQ(Linha()[0].AsString(), "1");
  EXPECT_FALSE(NovaNumeracaoNFe(banco.dm->FDConexao, 1));
}

}  // namespace
