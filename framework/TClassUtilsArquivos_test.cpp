// Folders, files, INI files and settings of the framework's utility class.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "framework/TClassUtils.h"
#include "platform/testsupport/SaidaComando.h"
#include "platform/ui/TMensagem.h"

namespace fs = std::filesystem;

namespace {

using kv::TClassUtils;
using KvTipos::TTipoTela;

void Escreve(const fs::path& p, const std::string& texto) { std::ofstream(p) << texto; }
std::string Le(const fs::path& p) {
  std::ifstream f(p);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class TClassUtilsArquivos : public ::testing::Test {
 protected:
  TSuiteFolder pasta_;
  std::string Exe() const { return pasta_.Folder().string() + "/"; }
};

TEST_F(TClassUtilsArquivos, FoldersUnderTheProgramFolder) {
  struct Row {
    const char* name;
    std::string (*pasta)();
    std::string esperado;
    bool criada;
  } rows[] = {
      {"program", TClassUtils::PathEXE, "", true},
      {"config", TClassUtils::PathConfig, "config/", true},
      {"customised", TClassUtils::PathCustomizado, "kvCustomizado/", false},
      {"help", TClassUtils::PathHelp, "help/", true},
      {"log", TClassUtils::PathLogSistema, "LOG/", true},
      {"reports", TClassUtils::PathRelatorio, "kvrlt/", false},
      {"customised reports", TClassUtils::PathRelatorioCustomizado, "kvCustomizado/kvrltcust/",
       false},
      {"photos", TClassUtils::PathFotosSistema, "FotosSistema/", true},
      {"equipment photos", TClassUtils::PathFotosEquipamentos, "FotosSistema/Equipamento/", true},
      {"temp", TClassUtils::PathTemp, "Temp/", true},
      {"temp NF-e", TClassUtils::PathTempNFe, "tmp_nfe/", true},
      {"temp NFS-e", TClassUtils::PathTempNFSe, "Temp_NFSe/", true},
      {"temp CT-e", TClassUtils::PathTempCTe, "Temp_CTe/", true},
      {"temp send", TClassUtils::PathTempEnvioArq, "Temp_Envio_Arq/", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.pasta(), Exe() + r.esperado);
    EXPECT_EQ(fs::is_directory(Exe() + r.esperado), r.criada);
  }
  EXPECT_EQ(TClassUtils::PathConfigTela(false), Exe() + "conf_tela/");
  EXPECT_TRUE(fs::is_directory(Exe() + "conf_tela"));
  EXPECT_EQ(TClassUtils::PathConfigTela(true), Exe() + "kvCustomizado/conf_tela/");
  EXPECT_FALSE(fs::exists(Exe() + "kvCustomizado"));
  EXPECT_EQ(TClassUtils::PathAVI(), Exe() + "bar.avi");
  EXPECT_EQ(TClassUtils::PathTessaly(), pasta_.Folder().parent_path().string() + "/");

  fs::remove_all(Exe() + "Temp");
  EXPECT_EQ(TClassUtils::PathWaitGif(), "");
  EXPECT_TRUE(fs::is_directory(Exe() + "Temp")) << "the temporary folder is made all the same";
  Escreve(Exe() + "Temp/KvWait.gif", "GIF89a");
  EXPECT_EQ(TClassUtils::PathWaitGif(), Exe() + "Temp/KvWait.gif");
  EXPECT_EQ(TClassUtils::AjustaPath("/dados"), "/dados/");
  EXPECT_EQ(TClassUtils::AjustaPath("/dados/"), "/dados/");
  EXPECT_EQ(TClassUtils::AjustaPath(""), "");
}

TEST_F(TClassUtilsArquivos, SettingsLiveWithTheSuitesOwn) {
  // the database location where every program of the suite reads it
  EXPECT_EQ(TClassUtils::PathBD("TessalyNFe.exe"), "");
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, "/dados/base.fdb", TacUtils::kAplicacao);
  EXPECT_EQ(TClassUtils::PathBD("TessalyNFe.exe"), "/dados/base.fdb");
  EXPECT_EQ(TClassUtils::leKey("nomeUsuario", "ninguém"), "ninguém");
  TacUtils::escreveKey("nomeUsuario", "Ana", TacUtils::kAplicacao);
  EXPECT_EQ(TClassUtils::leKey("nomeUsuario", "ninguém"), "Ana");

  EXPECT_EQ(TClassUtils::FrequenciaIntegracao(), 60000);
  EXPECT_EQ(TacUtils::leKey(TClassUtils::kFrequenciaIntegracao, "", TacUtils::kAplicacao), "60000")
      << "the default is written back";
  TClassUtils::SetaFrequenciaIntegracao(0);
  EXPECT_EQ(TClassUtils::FrequenciaIntegracao(), 60000);
  TClassUtils::SetaFrequenciaIntegracao(1500);
  EXPECT_EQ(TClassUtils::FrequenciaIntegracao(), 1500);
  TacUtils::escreveKey(TClassUtils::kFrequenciaIntegracao, "rápido", TacUtils::kAplicacao);
  try {
    TClassUtils::FrequenciaIntegracao();
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'rápido' não é um valor inteiro válido.");
  }
}

TEST_F(TClassUtilsArquivos, IniFiles) {
  EXPECT_EQ(TClassUtils::LeArquivoIni(Exe(), "usr.ini", "Tela", "Largura"), "NNN");
  TClassUtils::EscreveArquivoIni(Exe(), "usr.ini", "Tela", "Largura", "1366");
  EXPECT_EQ(TClassUtils::LeArquivoIni(Exe(), "usr.ini", "Tela", "Largura"), "1366");
  EXPECT_EQ(TClassUtils::LeArquivoIni(Exe(), "usr.ini", "Tela", "Altura"), "NNN");
  EXPECT_EQ(TClassUtils::LeArquivoIni(Exe(), "usr.ini", "Outra", "Largura"), "NNN");
  EXPECT_EQ(Le(Exe() + "usr.ini"), "[Tela]\nLargura=1366\n");
}

TEST_F(TClassUtilsArquivos, CopyMoveDeleteAndDigest) {
  const fs::path dir = pasta_.Folder() / "arq";
  fs::create_directories(dir / "sub");
  Escreve(dir / "a.xml", "abc");
  Escreve(dir / "b.txt", "b");
  Escreve(dir / ".oculto", "o");
  Escreve(dir / "sub" / "c.xml", "c");

  EXPECT_FALSE(TClassUtils::copiaArquivo((dir / "nada").string(), (dir / "x").string(), false));
  try {
    TClassUtils::copiaArquivo((dir / "nada").string(), (dir / "x").string(), true);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Arquivo não encontrado.");
  }
  EXPECT_TRUE(
      TClassUtils::copiaArquivo((dir / "a.xml").string(), (dir / "copia.xml").string(), false));
  EXPECT_EQ(Le(dir / "copia.xml"), "abc");
  EXPECT_TRUE(TClassUtils::copiaArquivo((dir / "a.xml").string(), (dir / "sub").string(), false));
  EXPECT_EQ(Le(dir / "sub" / "a.xml"), "abc") << "a folder as target takes the file's name";
  EXPECT_FALSE(
      TClassUtils::copiaArquivo((dir / "a.xml").string(), (dir / "falta" / "x").string(), false));
  EXPECT_FALSE(fs::exists(dir / "falta"));

  {
    TMensagensGravadas msgs;
    EXPECT_FALSE(TClassUtils::MoveArquivo((dir / "nada").string(), (dir / "y").string()));
    ASSERT_EQ(msgs.Exibidas.size(), 1u);
    EXPECT_EQ(msgs.Exibidas[0].Titulo, "Erro.");
    EXPECT_EQ(msgs.Exibidas[0].Texto, "Arquivo não encontrado.");
    EXPECT_EQ(msgs.Exibidas[0].Icone, TMsgIcone::miErro);
    EXPECT_TRUE(
        TClassUtils::MoveArquivo((dir / "copia.xml").string(), (dir / "movida.xml").string()));
    EXPECT_FALSE(fs::exists(dir / "copia.xml"));
    EXPECT_EQ(Le(dir / "movida.xml"), "abc");
  }

  // the MD5 of the file's bytes, as md5sum writes it (in upper case)
  const std::string md5 = teste::SaidaDoComando("md5sum '" + (dir / "a.xml").string() + "'");
  EXPECT_EQ(TClassUtils::MD5Arquivo((dir / "a.xml").string()),
            QString::fromStdString(md5.substr(0, 32)).toUpper().toStdString());
  EXPECT_EQ(TClassUtils::MD5Arquivo((dir / "a.xml").string()), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_THROW(TClassUtils::MD5Arquivo((dir / "nada").string()), std::runtime_error);

  TClassUtils::ApagaArquivos(dir.string() + "/", "*.xml");
  EXPECT_FALSE(fs::exists(dir / "a.xml"));
  EXPECT_FALSE(fs::exists(dir / "movida.xml"));
  EXPECT_TRUE(fs::exists(dir / "b.txt"));
  TClassUtils::ApagaArquivos(dir.string() + "/", "*.*");
  EXPECT_FALSE(fs::exists(dir / "b.txt"));
  EXPECT_TRUE(fs::exists(dir / ".oculto")) << "hidden files stay";
  EXPECT_TRUE(fs::exists(dir / "sub" / "c.xml")) << "sub-folders stay";
}

TEST_F(TClassUtilsArquivos, AddOnFilesAreLookedForByName) {
  Escreve(Exe() + "kvCadastro.so", "");
  fs::create_directories(Exe() + "kvCustomizado");
  Escreve(Exe() + "kvCustomizado/kvTela.so", "");
  EXPECT_TRUE(TClassUtils::DLLExiste("kvCadastro", TTipoTela::ttNormal));
  EXPECT_TRUE(TClassUtils::DLLExiste("kvCadastro.so", TTipoTela::ttNormal));
  EXPECT_FALSE(TClassUtils::DLLExiste("kvCadastro", TTipoTela::ttCustomizada));
  EXPECT_TRUE(TClassUtils::DLLExiste("kvTela", TTipoTela::ttCustomizada));
  EXPECT_FALSE(TClassUtils::DLLExiste("kvCadastro", TTipoTela::ttNenhum));
  EXPECT_FALSE(TClassUtils::DLLExiste("kvCustomizado/kvTela", TTipoTela::ttNormal));
}

}  // namespace
