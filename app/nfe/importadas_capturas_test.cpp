// Pictures of the imported-invoice screens with data, for a person to look at: written only when
// TESSALY_CAPTURAS names a folder (run under a virtual X server to see the real window style).
#include <gtest/gtest.h>

#include "app/core/ContextoTrabalho.h"
#include "app/nfe/testsupport/EmissaoTeste.h"
#include "app/nfe/testsupport/TelaTeste.h"
#include "app/nfe/ugerarqnfe.h"
#include "app/nfe/ulistanfref.h"
#include "app/nfe/uresumonfeimportado.h"
#include "platform/ui/TMensagem.h"

namespace {

using teste_emissao::Chave;
using teste_emissao::Ler;

TEST(CapturasImportadas, GridSummaryAndReferences) {
  // Only the presence of the variable is tested here; the pictures below are given a name and no
  // folder.
  if (!std::getenv("TESSALY_CAPTURAS")) GTEST_SKIP() << "TESSALY_CAPTURAS não definido";
  TNFeBanco banco;
  TMensagensGravadas msgs;
  tituloEmpresa = MontaTituloEmpresa("EMPRESA TESTE LTDA", "TESTE");
  // Matches the company key of the rows inserted below.
  idEmpresa = "1";
  // The same XML goes into all seven rows, so the numbers and names in the columns differ from row
  // to row while the stored file does not.
  const std::string arquivo =
      Ler(std::string(TESSALY_SOURCE_DIR) + "/app/nfe/testdata/importar_nfe.xml");
  // Read at i - 1. The rows with "0", the first and the sixth, get a null protocol; the second
  // gets 13526000000 followed by 1002, 15 digits in all.
  const char* situacoes[] = {"0", "1", "2", "4", "6", "0", "1"};
  const char* razoes[] = {"COMERCIAL SANTOS LTDA", "MERCADO BOA VISTA", "D'AVILA & FILHOS",
                          "DISTRIBUIDORA NORTE SUL", "FULANO DE TAL"};
  // Numbers run from 121 to 127, and the key is made from the same number. Row 3 alone has purpose
  // "4" and row 7 alone has emission type "2", so that the grid shows those cases too.
  for (int i = 1; i <= 7; ++i)
    banco.Inserir(
        "IMPORT_NF",
        {{"IMPNF_ID", Int(i)},
         {"IMPNF_FK_EMPRESA", Int(1)},
         {"IMPNF_NUMERO", Txt(std::to_string(120 + i))},
         {"IMPNF_SERIE", Txt("1")},
         {"IMPNF_CHAVE_NFE", Txt(Chave(120 + i))},
         {"IMPNF_SITUACAO", Txt(situacoes[i - 1])},
         {"IMPNF_AMBIENTE", Txt("H")},
         {"IMPNF_TIPO_EMISSAO", Txt(i == 7 ? "2" : "1")},
         {"IMPNF_FINALIDADE_NFE", Txt(i == 3 ? "4" : "1")},
         {"IMPNF_NATUREZA_OPERACAO", Txt("VENDA DE MERCADORIA")},
         {"IMPNF_DEST_RAZAO", Txt(razoes[i % 5])},
         {"IMPNF_DEST_FANTASIA", Txt(razoes[i % 5])},
         {"IMPNF_DEST_CNPJ", Txt("11222333000181")},
         {"IMPNF_DEST_EMAIL", Txt("compras@cliente.com.br")},
         {"IMPNF_VALOR_TOTAL_NF", Num(std::to_string(150 * i) + ".90")},
         {"IMPNF_PROTOCOLO_AUTORIZACAO",
          situacoes[i - 1][0] == '0' ? TDBValue() : Txt("13526000000" + std::to_string(1000 + i))},
         {"IMPNF_DATA_LANCAMENTO", TDBValue::Date(TDateTime::Today())},
         {"IMPNF_DATA_SAIDA", Data(2026, 12, 20)},
         {"IMPNF_ARQ_IMPORTADO", TDBValue::Bytes(arquivo)}});
  // Hangs on imported invoice 1, the row that is current when the references screen is opened at
  // the end.
  banco.Inserir("IMPORT_NF_REF", {{"IMPNFREF_ID", Int(1)},
                                  {"IMPNFREF_FK_IMPORTNF", Int(1)},
                                  {"IMPNFREF_CHAVE_ACESSO", Txt(Chave(99))},
                                  {"IMPNFREF_DATA_EMISSAO", Data(2026, 12, 1)}});
  TfrmGerArqNFe grade(*banco.dm);
  grade.show();
  TClientDataSet& g = banco.dm->cdsGridImpNF;
  // MarcaLinhaAtual works on the current row, so the cursor is moved first. Row 6 is marked before
  // row 1 to leave the cursor on row 1; both have situation "0".
  g.Locate("IMPNF_ID", {Int(6)});
  grade.MarcaLinhaAtual();
  g.Locate("IMPNF_ID", {Int(1)});
  grade.MarcaLinhaAtual();
  // The condition is never met, so the wait runs to its limit and the window gets time to paint.
  teste_tela::Espera([] { return false; }, 200);
  teste_tela::Captura(grade, "importadas_gerenciamento");
  // Set before the two menu actions below, which open the dialogs. Each picture takes the object
  // name of its dialog, so two dialogs with the same name would write the same picture.
  grade.OnTela = [](QDialog& tela) {
    tela.show();
    teste_tela::Espera([] { return false; }, 200);
    teste_tela::Captura(tela, tela.objectName().toStdString());
  };
  grade.AlteraraFinalidadedaNFe1Click();
  grade.ReferenciarNotas1Click();
}

}  // namespace
