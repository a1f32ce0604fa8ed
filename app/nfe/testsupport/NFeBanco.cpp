/*
 * Gives each test its own copy of the suite database, holding one complete invoice whose company,
 * product, recipient, operation, item and payment all have id 1. The constructor copies the file,
 * opens it through Tdm, sets the working context and then inserts the rows; the destructor undoes
 * this in reverse. Inserir and Alterar build the SQL for the fixture and for the tests that adjust
 * it. Apart from the database, EsquemaDaNota generates the XML of a component invoice and hands it
 * to ValidaEsquema, where an empty text means valid.
 */
#include "app/nfe/testsupport/NFeBanco.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/core/ContextoTrabalho.h"
#include "nfe/model/pcnNFeW.h"

TDBValue Txt(const std::string& s) { return TDBValue::Text(s); }
// Takes the number as text, so that 1.65 reaches TDecimal without passing through a binary
// floating-point literal.
TDBValue Num(const std::string& s) { return TDBValue::Decimal(TDecimal::FromString(s)); }
TDBValue Int(int64_t v) { return TDBValue::Integer(v); }
TDBValue Data(int a, int m, int d) { return TDBValue::Date(TDateTime::EncodeDate(a, m, d)); }

TNFeBanco::TNFeBanco() {
  // The copy must lie in Base before the connection is checked; its file name matches the name
  // given to Tdm.
  TSuiteFolder::CopySuiteDatabase(pasta.Folder() / "Base" / "TessalyNFe.fdb");
  dm = std::make_unique<Tdm>("TessalyNFe");
  if (!dm->VerificaConexaoBancoDados()) throw std::runtime_error("sem banco de teste");
  // The company id is kept in two places, and both have to agree with the EMP_ID inserted below.
  idEmpresa = "1";
  dm->idEmpresa = "1";
  regimeTributarioEmpresa = "N";
  ufEmpresa = "SP";
  dmNFe = std::make_unique<TdmNFe>(*dm);
  // A fixed clock, on the same day as NF_DATA_EMISSAO, keeps results independent of the day the
  // tests run.
  dmNFe->Agora = [] { return TDateTime::EncodeDateTime(2026, 12, 10, 10, 0, 0); };
  dmNFe->RespTec = {"11222333000181", "SUPORTE", "suporte@example.com", "1140041234"};

  // From here on a row goes in before the rows that carry its id: company before configuration,
  // NCM before product, invoice before item and payment. EMP_FK_MUNICIPIO is the key of a
  // municipality row, whereas the invoice stores the IBGE code itself.
  Inserir("EMPRESA", {{"EMP_ID", Int(1)},
                      {"EMP_REGIME_TRIBUTARIO", Txt("N")},
                      {"EMP_CNPJ", Txt("12345678000195")},
                      {"EMP_RAZAO", Txt("EMPRESA TESTE LTDA")},
                      {"EMP_FANTASIA", Txt("TESTE")},
                      {"EMP_IE", Txt("110042490114")},
                      {"EMP_TELEFONE", Txt("1133334444")},
                      {"EMP_LOGRADOURO", Txt("RUA DAS FLORES")},
                      {"EMP_NUMERO", Txt("100")},
                      {"EMP_CEP", Txt("01001000")},
                      {"EMP_BAIRRO", Txt("CENTRO")},
                      {"EMP_FK_MUNICIPIO", Int(3830)}});
  Inserir("CONFIGURACAO_SISTEMA", {{"CONFIG_FK_EMPRESA", Int(1)},
                                   {"CONFIG_TIPO_DANFE", Txt("R")},
                                   {"CONFIG_FONTE_INFO_LEI_TRASP", Txt(" Fonte: IBPT")}});
  Inserir("NCM", {{"NCM_ID", Int(1)},
                  {"NCM_CODIGO", Txt("6109.10.00")},
                  {"NCM_ALIQ_NAC", Num("13.45")},
                  {"NCM_ALIQ_IMP", Num("20")}});
  // unit 1 ("UN") comes with the suite's code tables
  Alterar("UNIDADE", "UND_ID", 1, {{"UND_DESCRICAO", Txt("UNIDADE")}});
  Inserir("PRODUTOS", {{"PROD_ID", Int(1)},
                       {"PROD_CODIGO", Txt("001")},
                       {"PROD_DESCRICAO", Txt("CAMISETA")},
                       {"PROD_FK_EMPRESA", Int(1)},
                       {"PROD_FK_NCM", Int(1)},
                       {"PROD_TIPO_PRODUTO", Txt("P")}});
  Inserir("DESTINATARIO", {{"DEST_ID", Int(1)},
                           {"DEST_FK_EMPRESA", Int(1)},
                           {"DEST_RAZAO", Txt("FULANO DE TAL")},
                           {"DEST_INDICADOR_IE", Txt("9")},
                           {"DEST_CNPJCPF", Txt("11144477735")}});
  Inserir("OPERACAO_FISCAL", {{"OF_ID", Int(1)},
                              {"OF_FK_EMPRESA", Int(1)},
                              {"OF_TIPO_OPERACAO", Txt("S")},
                              {"OF_DESCRICAO", Txt("VENDA")},
                              {"OF_SERVICO", Txt("N")}});
  // The invoice holds its own copy of the recipient's name and address, so altering DESTINATARIO
  // later does not change this row. Its totals repeat the single item below, and a test that
  // changes one side has to change the other.
  Inserir("NF", {{"NF_ID", Int(1)},
                 {"NF_NUMERO", Txt("1")},
                 {"NF_SERIE", Txt("1")},
                 {"NF_MODELO_DOC_FISCAL", Txt("55")},
                 {"NF_NATUREZA_OPERACAO", Txt("VENDA")},
                 {"NF_FK_EMPRESA", Int(1)},
                 {"NF_FK_OPERACAO_FISCAL", Int(1)},
                 {"NF_TIPO_OPERACAO", Txt("S")},
                 {"NF_AMBIENTE", Txt("H")},
                 {"NF_FINALIDADE_NFE", Txt("1")},
                 {"NF_CONSUMIDOR_FINAL", Txt("S")},
                 {"NF_INDICADOR_PRESENCA_COMP", Txt("1")},
                 {"NF_DATA_EMISSAO", Data(2026, 12, 10)},
                 {"NF_EMITIDA", Txt("0")},
                 {"NF_DEST_ID", Int(1)},
                 {"NF_DEST_RAZAO_SOCIAL", Txt("FULANO DE TAL")},
                 {"NF_DEST_CNPJCPF", Txt("11144477735")},
                 {"NF_DEST_LOGRADOURO", Txt("AV PAULISTA")},
                 {"NF_DEST_NUMERO", Txt("1000")},
                 {"NF_DEST_BAIRRO", Txt("BELA VISTA")},
                 {"NF_DEST_CEP", Txt("01310-100")},
                 {"NF_DEST_UF", Txt("SP")},
                 {"NF_DEST_MUNICIPIO", Txt("São Paulo")},
                 {"NF_DEST_COD_IBGE_MUNICIPIO", Txt("3550308")},
                 {"NF_FRETE_CONTA", Txt("S")},
                 {"NF_VALOR_TOTAL_PRODUTOS", Num("100")},
                 {"NF_ICMS_BASE", Num("100")},
                 {"NF_ICMS_VALOR", Num("18")},
                 {"NF_VALOR_TOTAL_NF", Num("100")},
                 {"NF_TOTAL_PIS", Num("1.65")},
                 {"NF_TOTAL_COFINS", Num("7.6")}});
  // The figures fit together: 1 x 100 = 100 as value and ICMS base, 18% of it is 18, 1.65% is 1.65
  // for PIS and 7.6% is 7.60 for COFINS.
  Inserir("NF_PRODUTO", {{"NFPROD_ID", Int(1)},
                         {"NFPROD_FK_PRODUTO", Int(1)},
                         {"NFPROD_FK_NF", Int(1)},
                         {"NFPROD_QUANTIDADE", Num("1")},
                         {"NFPROD_VALOR_UNITARIO", Num("100")},
                         {"NFPROD_VALOR_TOTAL", Num("100")},
                         {"NFPROD_FK_UNIDADE", Int(1)},
                         {"NFPROD_CST_ICMS", Txt("00")},
                         {"NFPROD_CST_ORIGEM_MERCADORIA", Txt("0")},
                         {"NFPROD_FK_CFOP", Txt("5.102")},
                         {"NFPROD_CST_PIS", Txt("01")},
                         {"NFPROD_CST_COFINS", Txt("01")},
                         {"NFPROD_ALIQ_ICMS", Num("18")},
                         {"NFPROD_VALOR_ICMS", Num("18")},
                         {"NFPROD_ICMS_BASE", Num("100")},
                         {"NFPROD_ALIQ_PIS", Num("1.65")},
                         {"NFPROD_VALOR_PIS", Num("1.65")},
                         {"NFPROD_ALIQ_COFINS", Num("7.6")},
                         {"NFPROD_VALOR_COFINS", Num("7.6")},
                         {"NFPROD_TIPO_TRIB_IPI", Txt("A")},
                         {"NFPROD_TIPO_TRIB_PIS", Txt("A")},
                         {"NFPROD_TIPO_TRIB_COFINS", Txt("A")}});
  // Pays exactly NF_VALOR_TOTAL_NF, 100, so no change or balance is left over.
  Inserir("NF_PAGAMENTO", {{"NFPAG_ID", Int(1)},
                           {"NFPAG_FK_NF", Int(1)},
                           {"NFPAG_FORMA_PAGTO", Txt("01")},
                           {"NFPAG_VALOR_PAGAMENTO", Num("100")}});
}

// To be called once per object: without an overwrite option, copy throws when a file is already
// there.
void TNFeBanco::CopiaRelatorios() {
  std::filesystem::copy(std::filesystem::path(TESSALY_SOURCE_DIR) / "Report",
                        pasta.Folder() / "Report", std::filesystem::copy_options::recursive);
}

// dmNFe was built on a reference to *dm, so it goes first. Both are released here because pasta,
// which holds the database file, is destroyed only after this body ends.
TNFeBanco::~TNFeBanco() {
  dmNFe.reset();
  dm.reset();
  LimpaContexto();
}

// Names, marks and values are gathered in one pass, so the n-th mark belongs to the n-th column:
// two columns A and B give "(A, B) values (?, ?)". Table and column names enter the statement as
// text and only the values are bound. At least one column is needed.
void TNFeBanco::Inserir(const std::string& tabela, const TColunas& colunas) {
  std::string nomes, marcas;
  std::vector<TDBValue> v;
  for (const auto& [c, valor] : colunas) {
    nomes += (nomes.empty() ? "" : ", ") + c;
    marcas += marcas.empty() ? "?" : ", ?";
    v.push_back(valor);
  }
  TSQLQuery::Exec(dm->FDConexao,
                  "insert into " + tabela + " (" + nomes + ") values (" + marcas + ")", v);
}

void TNFeBanco::Alterar(const std::string& tabela, const std::string& chave, int64_t id,
                        const TColunas& colunas) {
  std::string sets;
  std::vector<TDBValue> v;
  for (const auto& [c, valor] : colunas) {
    sets += (sets.empty() ? "" : ", ") + c + " = ?";
    v.push_back(valor);
  }
  // The id is bound last because its mark stands in the where clause, after those of the set list.
  // An id that matches no row updates nothing, which SQL does not treat as an error.
  v.push_back(Int(id));
  TSQLQuery::Exec(dm->FDConexao, "update " + tabela + " set " + sets + " where " + chave + " = ?",
                  v);
}

// Overwrites these fields and leaves the others as they are, so a test wanting another emitter
// number or country must set it after this call.
void PreparaNotaComponente(TNFe& n, bool homologacao) {
  n.infNFe.SetVersao(4.0);
  n.Ide.tpAmb = homologacao ? TpcnTipoAmbiente::taHomologacao : TpcnTipoAmbiente::taProducao;
  n.Ide.tpNF = TpcnTipoNFe::tnSaida;
  n.Ide.verProc = "ZUZaNFe";
  n.Emit.EnderEmit.cPais = 1058;
  n.Emit.EnderEmit.xPais = "BRASIL";
  n.Dest.EnderDest.cPais = 1058;
  n.Dest.EnderDest.xPais = "BRASIL";
  n.Emit.EnderEmit.nro = "SEM NUMERO";
}

// Returns an empty text for a valid document and otherwise what xmllint printed. The verdict rests
// on that text, not on the exit code, so a missing xmllint shows up as the shell's own message.
std::string ValidaEsquema(const std::string& xml) {
  std::string modelo = ::testing::TempDir() + "udmnfe_XXXXXX";
  // mkstemp replaces the XXXXXX inside modelo, which from here on is the real file name. The
  // descriptor is closed at once, since the file is written by name.
  int fd = mkstemp(modelo.data());
  if (fd < 0) return "mkstemp falhou";
  close(fd);
  // The unnamed stream is destroyed at the end of this statement, so the text is flushed before
  // xmllint reads the file.
  std::ofstream(modelo, std::ios::binary) << xml;
  // 2>&1 brings the error stream into the pipe, where the schema messages are written; --nonet
  // keeps xmllint from fetching anything over the network.
  const std::string comando = "xmllint --noout --nonet --schema " +
                              std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/nfe_v4.00.xsd " +
                              modelo + " 2>&1";
  std::string saida;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) saida += buf;
    pclose(p);
  }
  std::remove(modelo.c_str());
  while (!saida.empty() && (saida.back() == '\n' || saida.back() == '\r')) saida.pop_back();
  // Compared whole: "/tmp/udmnfe_a1B2c3 validates" becomes empty, while any additional line makes
  // the full output come back.
  return saida == modelo + " validates" ? "" : saida;
}

// The signature fields are filled so that the XML can meet the schema, which checks their form and
// not the cryptography. They are written into the caller's n and stay there afterwards.
std::string EsquemaDaNota(TNFe& n) {
  n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.signature.SignatureValue = "AAAA";
  n.signature.X509Certificate = "AAAA";
  TNFeW w(n);
  // When generation fails, the first alert is returned in place of a schema message, so a caller
  // expecting an empty text sees the cause.
  if (!w.GerarXml())
    return w.Gerador.ListaDeAlertas.empty() ? "GerarXml falhou" : w.Gerador.ListaDeAlertas[0];
  return ValidaEsquema(w.Gerador.ArquivoFormatoXML);
}
