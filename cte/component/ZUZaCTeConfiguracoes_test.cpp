/*
 * Checks the CT-e settings through a whole TZUZaCTe component, so the parts under test are the
 * ones the component creates itself. One test reads the defaults and follows a model change into
 * its code and name. The next sends settings through GravarIni and LerIni into a second component
 * and through Assign into a third. The last one asks for document, event and voiding folders under
 * a temporary directory, so it touches the disk.
 */
#include "cte/component/ZUZaCTeConfiguracoes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cte/component/ZUZaCTe.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace cte {
namespace {

TEST(ZUZaCTeConfiguracoes, PadroesDeUmComponenteNovo) {
  TZUZaCTe c;
  TConfiguracoesCTe& conf = c.Configuracoes();
  EXPECT_EQ(conf.SessaoIni(), "CTe");
  EXPECT_EQ(conf.WebServices().ResourceName(), "ZUZaCTeServicos");
  EXPECT_EQ(conf.Geral().ModeloDF(), TModeloCTe::moCTe);
  EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 57);
  EXPECT_EQ(conf.Geral().VersaoDF(), TVersaoCTe::ve300);
  EXPECT_FALSE(conf.Arquivos().EmissaoPathCTe());
  EXPECT_FALSE(conf.Arquivos().SalvarApenasCTeProcessados());
  EXPECT_FALSE(conf.Arquivos().NormatizarMunicipios());
  // With moCTe last, the first row already has to move the code from 57 to 64; a setter that left
  // the code alone would fail at once.
  const struct {
    TModeloCTe modelo;
    int codigo;
    const char* nome;
  } modelos[] = {{TModeloCTe::moGTVe, 64, "GTVe"},
                 {TModeloCTe::moCTeOS, 67, "CTeOS"},
                 {TModeloCTe::moCTe, 57, "CTe"}};
  for (const auto& m : modelos) {
    SCOPED_TRACE(m.nome);
    conf.Geral().SetModeloDF(m.modelo);
    EXPECT_EQ(conf.Geral().ModeloDFCodigo(), m.codigo);
    EXPECT_EQ(c.GetNomeModeloDFe(), m.nome);
  }
}

// The INI keeps every setting of the CT-e parts, as the numbers the file has always held, and
// neither the certificate password nor the CSRT in the clear.
TEST(ZUZaCTeConfiguracoes, IniGuardaTudoMenosOsSegredos) {
  TZUZaCTe a;
  TConfiguracoesCTe& c = a.Configuracoes();
  // Model, version and the three switches get values other than their defaults, so a key that is
  // not written or not read back shows up as a default in the second component.
  c.Geral().SetModeloDF(TModeloCTe::moGTVe);
  c.Geral().SetVersaoDF(TVersaoCTe::ve400);
  c.Arquivos().SetPathCTe("/tmp/ctes");
  c.Arquivos().SetPathInu("/tmp/inu");
  c.Arquivos().SetPathEvento("/tmp/eventos");
  c.Arquivos().SetPathArquivoMunicipios("/tmp/municipios.csv");
  c.Arquivos().SetEmissaoPathCTe(true);
  c.Arquivos().SetSalvarApenasCTeProcessados(true);
  c.Arquivos().SetNormatizarMunicipios(true);
  c.Certificados().SetSenha("SenhaDoCertificado");
  c.RespTec().SetIdCSRT(1);
  c.RespTec().SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  TIniFile ini;
  c.GravarIni(ini);
  // Model and version are stored as ordinals: moGTVe is expected as 2, not as its code 64, and -1
  // would mean that the key is missing.
  EXPECT_EQ(ini.ReadInteger("CTe", "ModeloDF", -1), 2);
  EXPECT_EQ(ini.ReadInteger("CTe", "VersaoDF", -1), 2);
  EXPECT_EQ(ini.ReadString("CTe", "PathCTe", ""), "/tmp/ctes");
  const std::string texto = ini.GetText();
  EXPECT_EQ(texto.find("SenhaDoCertificado"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), std::string::npos) << texto;

  TZUZaCTe b;
  b.Configuracoes().LerIni(ini);
  const TConfiguracoesCTe& d = b.Configuracoes();
  EXPECT_EQ(d.Geral().ModeloDF(), TModeloCTe::moGTVe);
  EXPECT_EQ(d.Geral().ModeloDFCodigo(), 64);
  EXPECT_EQ(d.Geral().VersaoDF(), TVersaoCTe::ve400);
  EXPECT_EQ(d.Arquivos().PathCTe(), "/tmp/ctes");
  EXPECT_EQ(d.Arquivos().PathInu(), "/tmp/inu");
  EXPECT_EQ(d.Arquivos().PathEvento(), "/tmp/eventos");
  EXPECT_EQ(d.Arquivos().PathArquivoMunicipios(), "/tmp/municipios.csv");
  EXPECT_TRUE(d.Arquivos().EmissaoPathCTe());
  EXPECT_TRUE(d.Arquivos().SalvarApenasCTeProcessados());
  EXPECT_TRUE(d.Arquivos().NormatizarMunicipios());

  // a file without the CT-e keys, or with an ordinal out of range, changes nothing
  TIniFile outro;
  // 7 is no known version and the other keys are absent, so LerIni has to keep the values loaded
  // before (ve400, moGTVe, the path) and not return to the defaults.
  outro.WriteInteger("CTe", "VersaoDF", 7);
  b.Configuracoes().LerIni(outro);
  EXPECT_EQ(d.Geral().ModeloDF(), TModeloCTe::moGTVe);
  EXPECT_EQ(d.Geral().VersaoDF(), TVersaoCTe::ve400);
  EXPECT_EQ(d.Arquivos().PathCTe(), "/tmp/ctes");

  // the CT-e Assign copies the CT-e parts
  TZUZaCTe e;
  e.Configuracoes().Assign(a.Configuracoes());
  EXPECT_EQ(e.Configuracoes().Geral().ModeloDFCodigo(), 64);
  EXPECT_EQ(e.Configuracoes().Geral().VersaoDF(), TVersaoCTe::ve400);
  EXPECT_EQ(e.Configuracoes().Arquivos().PathCTe(), "/tmp/ctes");
  EXPECT_EQ(e.Configuracoes().Certificados().Senha(), "SenhaDoCertificado");
}

TEST(ZUZaCTeConfiguracoes, PastasDeDocumentosEventosEInutilizacoes) {
  teste::TPastaTemporaria pasta("cte_conf_");
  const std::string dir = pasta.Pasta().string();
  TZUZaCTe c;
  TArquivosConfCTe& a = c.Configuracoes().Arquivos();
  a.SetPathCTe(dir + "/ctes");
  a.SetPathEvento(dir + "/eventos");
  a.SetPathInu(dir + "/inu");
  a.SetAdicionarLiteral(true);
  a.SetSepararPorModelo(true);
  // modelo is the argument of GetPathCTe, configurado the component's own model. With 67 and moCTe
  // the argument decides; with 0 and moCTeOS the component does; 58 adds no folder of its own and
  // the path ends in CTe.
  const struct {
    const char* name;
    int modelo;
    TModeloCTe configurado;
    std::string pasta;
  } casos[] = {
      {"CT-e OS pelo numero, com o componente em CT-e", 67, TModeloCTe::moCTe, "/ctes/CTeOS/"},
      {"modelo 0: o do componente", 0, TModeloCTe::moCTeOS, "/ctes/CTeOS/"},
      {"GTV-e", 64, TModeloCTe::moCTe, "/ctes/GTVe/"},
      {"modelo desconhecido: sem pasta do literal", 58, TModeloCTe::moCTe, "/ctes/CTe/"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    c.Configuracoes().Geral().SetModeloDF(k.configurado);
    EXPECT_EQ(a.GetPathCTe(TDateTime(), "", "", k.modelo), dir + k.pasta);
  }
  // Event and voiding paths take no model argument, so the CTe folder expected below depends on
  // this setting and not on the last row of the table.
  c.Configuracoes().Geral().SetModeloDF(TModeloCTe::moCTe);
  const std::string cancelamento = TpEventoParaNome(TpcnTpEvento::teCancelamento);
  EXPECT_EQ(a.GetPathEvento(TpcnTpEvento::teCancelamento),
            dir + "/eventos/CTe/Evento/" + cancelamento + "/");
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/eventos/CTe/Evento/" + cancelamento));
  EXPECT_EQ(a.GetPathInu(), dir + "/inu/CTe/Inu/");
}

}  // namespace
}  // namespace cte
