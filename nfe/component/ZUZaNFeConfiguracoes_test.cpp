/*
 * Checks the NF-e settings through a whole TZUZaNFe component, so the settings are reached the way
 * a program reaches them, by way of Configuracoes(). The tests cover the starting values, the
 * normalising of the security code, the trip through an in-memory INI and through Assign, and the
 * folder names. Each test builds its own component, so no settings pass from one to another. Only
 * the folder test touches the disk.
 */
#include "nfe/component/ZUZaNFeConfiguracoes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfe/component/ZUZaNFe.h"

namespace {

TEST(ZUZaNFeConfiguracoesTest, DefaultsOfAFreshConfiguration) {
  TZUZaNFe nfe;
  TConfiguracoesNFe& c = nfe.Configuracoes();
  EXPECT_EQ(c.SessaoIni(), "NFe");
  EXPECT_EQ(c.WebServices().ResourceName(), "ZUZaNFeServicos");
  EXPECT_EQ(c.Geral().ModeloDF(), TpcnModeloDF::moNFe);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 55);
  EXPECT_EQ(c.Geral().VersaoDF(), TpcnVersaoDF::ve400);
  EXPECT_EQ(c.Geral().VersaoQRCode(), TpcnVersaoQrCode::veqr200);
  EXPECT_TRUE(c.Geral().CamposFatObrigatorios());
  EXPECT_FALSE(c.Arquivos().EmissaoPathNFe());
  // Changing the model has to move the numeric code and the component's model name with it; both
  // are read back after this one call.
  c.Geral().SetModeloDF(TpcnModeloDF::moNFCe);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 65);
  EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFCe");
}

TEST(ZUZaNFeConfiguracoesTest, SecurityCodeSettings) {
  TZUZaNFe nfe;
  TGeralConfNFe& g = nfe.Configuracoes().Geral();
  struct Row {
    const char* name;
    std::string entrada, esperado;
  } rows[] = {{"a one", "1", "000001"},
              {"not a number", "abc", "000000"},
              {"six digits kept", "123456", "123456"},
              {"blanks around", " 42 ", "000042"}};
  // One settings object serves all rows because SetIdCSC replaces the earlier value; " 42 " is
  // read as 42 and padded to 000042.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    g.SetIdCSC(r.entrada);
    EXPECT_EQ(g.IdCSC(), r.esperado);
  }
  g.SetCSC("  SEGREDO  ");
  EXPECT_EQ(g.CSC(), "SEGREDO");
}

TEST(ZUZaNFeConfiguracoesTest, IniKeepsEverythingButTheSecret) {
  TZUZaNFe a;
  TConfiguracoesNFe& c = a.Configuracoes();
  c.Geral().SetModeloDF(TpcnModeloDF::moNFCe);
  c.Geral().SetVersaoDF(TpcnVersaoDF::ve310);
  c.Geral().SetIdCSC("7");
  c.Geral().SetCSC("SEGREDO");
  c.Geral().SetVersaoQRCode(TpcnVersaoQrCode::veqr100);
  c.Geral().SetForcarGerarTagRejeicao938(TForcarGeracaoTag::fgtSempre);
  c.Arquivos().SetPathNFe("/tmp/notas");
  c.Arquivos().SetSalvarEvento(true);
  TIniFile ini;
  c.GravarIni(ini);
  EXPECT_FALSE(ini.ValueExists("NFe", "CSC"));
  EXPECT_EQ(ini.ReadString("NFe", "IdCSC", ""), "000007");
  EXPECT_EQ(ini.ReadInteger("NFe", "TagNT2018005", -1), 3);

  // The secret is put in by hand because GravarIni left it out. The blanks around it show that
  // LerIni trims the value as SetCSC does.
  ini.WriteString("NFe", "CSC", " DO ARQUIVO ");
  TZUZaNFe b;
  b.Configuracoes().LerIni(ini);
  const TConfiguracoesNFe& d = b.Configuracoes();
  EXPECT_EQ(d.Geral().ModeloDFCodigo(), 65);
  EXPECT_EQ(d.Geral().VersaoDF(), TpcnVersaoDF::ve310);
  EXPECT_EQ(d.Geral().IdCSC(), "000007");
  EXPECT_EQ(d.Geral().CSC(), "DO ARQUIVO");
  EXPECT_EQ(d.Geral().VersaoQRCode(), TpcnVersaoQrCode::veqr100);
  EXPECT_EQ(d.Geral().ForcarGerarTagRejeicao938(), TForcarGeracaoTag::fgtSempre);
  EXPECT_EQ(d.Arquivos().PathNFe(), "/tmp/notas");
  EXPECT_TRUE(d.Arquivos().SalvarEvento());

  // Assign, unlike the INI, carries the CSC, so the copy must hold the SEGREDO set at the start
  // and not the text added to the INI.
  TZUZaNFe e;
  e.Configuracoes().Assign(a.Configuracoes());
  EXPECT_EQ(e.Configuracoes().Geral().ModeloDFCodigo(), 65);
  EXPECT_EQ(e.Configuracoes().Geral().CSC(), "SEGREDO");
  EXPECT_EQ(e.Configuracoes().Arquivos().PathNFe(), "/tmp/notas");
}

TEST(ZUZaNFeConfiguracoesTest, FoldersOfNotesEventsAndVoidings) {
  char tmpl[] = "/tmp/tessaly-conf-XXXXXX";
  // A real directory is needed because GetPathEvento creates the folder it returns. The checks are
  // EXPECT, not ASSERT, so a failed one still lets the test reach remove_all.
  std::string dir = mkdtemp(tmpl);
  TZUZaNFe nfe;
  TArquivosConfNFe& a = nfe.Configuracoes().Arquivos();
  a.SetPathNFe(dir + "/notas");
  a.SetPathEvento(dir + "/eventos");
  a.SetPathInu(dir + "/inu");
  a.SetAdicionarLiteral(true);
  a.SetSepararPorModelo(true);
  // The model folder already ends with the literal, which is not added again.
  EXPECT_EQ(a.GetPathNFe(TDateTime(), "", "", 65), dir + "/notas/NFCe/");
  // No model is passed here, so the component's default model gives the NFe folder; the literal
  // Evento and the event's short name follow it.
  EXPECT_EQ(a.GetPathEvento(TpcnTpEvento::teCancelamento),
            dir + "/eventos/NFe/Evento/" + TpEventoParaNome(TpcnTpEvento::teCancelamento) + "/");
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/eventos/NFe/Evento/" +
                                            TpEventoParaNome(TpcnTpEvento::teCancelamento)));
  EXPECT_EQ(a.GetPathInu(), dir + "/inu/NFe/Inu/");
  std::filesystem::remove_all(dir);
}

}  // namespace
