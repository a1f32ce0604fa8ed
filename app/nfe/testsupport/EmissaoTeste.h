#pragma once
// Test helpers of the emission run: the test database made ready to emit against the loopback
// SEFAZ (company with the loopback certificate's CNPJ, configuration, copy folders, the report
// templates and a recording stand-in of the e-mail program in the program folder), the replies
// SEFAZ gives, and the access key a run with a fixed numeric code produces.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "app/nfe/TEmissaoNFe.h"
#include "app/nfe/testsupport/NFeBanco.h"
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"

namespace teste_emissao {

namespace fs = std::filesystem;

inline const std::string kCNPJ = "11222333000181";
inline const std::string kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
constexpr int kCodigo = 48215937;

// The key of invoice number `nNF`, series 1, December 2026, with the fixed code.
inline std::string Chave(int nNF, int tpEmis = 1, int cUF = 35, const std::string& cnpj = kCNPJ) {
  char b[64];
  std::snprintf(b, sizeof b, "%02d2612%s55001%09d%d%08d", cUF, cnpj.c_str(), nNF, tpEmis, kCodigo);
  int dv = 0;
  CalcularDigitoChaveAcesso(dv, b);
  return std::string(b) + std::to_string(dv);
}

inline std::string ProtNFe(const std::string& chave, int cStat, const std::string& xMotivo,
                           const std::string& nProt) {
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<chNFe>" +
         chave + "</chNFe><dhRecbto>2026-12-10T10:05:00-03:00</dhRecbto>" +
         (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") + "<cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>";
}
inline std::string RetEnviNFe103(const std::string& nRec = "351000000000042") {
  return "<retEnviNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>103</cStat>"
         "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2026-12-10T10:05:00-03:00</dhRecbto><infRec><nRec>" +
         nRec + "</nRec><tMed>1</tMed></infRec></retEnviNFe>";
}
inline std::string RetEnviNFe(int cStat, const std::string& xMotivo, const std::string& prot = "") {
  return "<retEnviNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-10T10:05:00-03:00</dhRecbto>" + prot +
         "</retEnviNFe>";
}
inline std::string RetConsReci(int cStat, const std::string& xMotivo,
                               const std::string& prots = "") {
  return "<retConsReciNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<nRec>351000000000042</nRec><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-10T10:05:01-03:00</dhRecbto>" + prots +
         "</retConsReciNFe>";
}
inline std::string RetConsSit(int cStat, const std::string& xMotivo, const std::string& chave,
                              const std::string& prot = "") {
  return "<retConsSitNFe " + kNs +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo +
         "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-10T11:00:00-03:00</dhRecbto><chNFe>" + chave +
         "</chNFe>" + prot + "</retConsSitNFe>";
}

// The reply to a batch of one cancellation event of the key (nProt only when given).
inline std::string RetEnvEventoCanc(const std::string& chave, int cStat, const std::string& xMotivo,
                                    const std::string& nProt) {
  return "<retEnvEvento " + kNs +
         " versao=\"1.00\"><idLote>1</idLote><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>"
         "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><chNFe>" + chave +
         "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1"
         "</nSeqEvento><dhRegEvento>2026-12-15T10:21:00-03:00</dhRegEvento>" +
         (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") +
         "</infEvento></retEvento></retEnvEvento>";
}

inline std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The invoice of NFeBanco (id 1) ready to emit: not numbered, the configuration's last number
// 41, series 1, automatic e-mail on, one XML and one DANFE copy folder.
class TBancoEmissao : public TNFeBanco {
 public:
  explicit TBancoEmissao(const std::string& uf = "SP") {
    const fs::path p = pasta.Folder();
    Alterar("EMPRESA", "EMP_ID", 1, {{"EMP_CNPJ", Txt(kCNPJ)}});
    if (uf == "BA") {
      // a company of Salvador selling inside its state
      TSQLQuery::Exec(dm->FDConexao,
                      "update empresa set emp_fk_municipio = (select mi_id from municipios_ibge "
                      "where mi_codigo = '2927408'), emp_ie = '12345663' where emp_id = 1",
                      {});
      Alterar("NF", "NF_ID", 1,
              {{"NF_DEST_UF", Txt("BA")},
               {"NF_DEST_MUNICIPIO", Txt("Salvador")},
               {"NF_DEST_COD_IBGE_MUNICIPIO", Txt("2927408")}});
    }
    TSQLQuery::Exec(dm->FDConexao,
                    "update configuracao_sistema set config_ambiente = 'H', "
                    "config_fk_uf_web_service = (select uf_id from uf where uf_sigla = ?), "
                    "config_ultimo_numero_nfe = '41', config_serie_nfe = '1', "
                    "config_envio_danfe = 'S' where config_fk_empresa = 1",
                    {Txt(uf)});
    teste_sefaz::GravarCertificadoNoBanco(*dm, 1);
    Alterar("NF", "NF_ID", 1, {{"NF_NUMERO", TDBValue()}, {"NF_SERIE", TDBValue()}});
    fs::create_directories(p / "copias-xml");
    fs::create_directories(p / "copias-danfe");
    Inserir("CONFIGURACAO_COPIA_XML", {{"CCXML_ID", Int(1)},
                                       {"CCXML_FK_CONFIG", Int(1)},
                                       {"CCXML_LOCAL", Txt((p / "copias-xml").string())}});
    Inserir("CONFIGURACAO_COPIA_DANFE", {{"CCDANFE_ID", Int(1)},
                                         {"CCDANFE_FK_CONFIG", Int(1)},
                                         {"CCDANFE_LOCAL", Txt((p / "copias-danfe").string())}});
    fs::create_directory_symlink(fs::path(TESSALY_SOURCE_DIR) / "Report", p / "Report");
    // the e-mail program's stand-in records its argument vector, one "[arg]" a line
    const fs::path lume = p / "Lumeport";
    {
      std::ofstream f(lume);
      f << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \""
        << (p / "lumeport.tmp").string() << "\"\nmv \"" << (p / "lumeport.tmp").string() << "\" \""
        << (p / "lumeport.txt").string() << "\"\n";
    }
    fs::permissions(lume, fs::perms::owner_all);
  }
  // What the stand-in recorded (waits a little for the detached process); empty when not run.
  std::string ArgumentosLumeport(int esperaMs = 3000) const {
    const fs::path a = pasta.Folder() / "lumeport.txt";
    for (int i = 0; i < esperaMs / 50 && !fs::exists(a); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(a) ? Ler(a) : "";
  }
  TRow Nota(int64_t id = 1) {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm->FDConexao,
                     "select nf_emitida, nf_numero, nf_serie, nf_chave_nfe, "
                     "nf_protocolo_autorizacao, nf_tipo_emissao, nf_xml_autorizado from nf "
                     "where nf_id = ?",
                     {Int(id)}, campos, linhas);
    return linhas.at(0);
  }
  std::string UltimoNumero() {
    std::vector<TFieldDef> campos;
    std::vector<TRow> linhas;
    TSQLQuery::Fetch(dm->FDConexao,
                     "select config_ultimo_numero_nfe from configuracao_sistema where "
                     "config_fk_empresa = 1",
                     {}, campos, linhas);
    return linhas.at(0).at(0).AsString();
  }
};

// A run over the test database, against the loopback SEFAZ whose address table is given (the
// server may belong to another process), with no real pauses.
inline void Prepara(TEmissaoNFe& run, std::vector<std::string> tabela, int timeoutMs = 10000) {
  run.AposConfigurar = [tabela = std::move(tabela), timeoutMs](TZUZaNFe& z) {
    teste_sefaz::ApontarEnderecos(tabela, z);
    z.WebServices().Retorno().Aguardar = [](unsigned) {};
    z.Configuracoes().WebServices().SetTimeOut(timeoutMs);
  };
  run.CodigoNumerico = [](int) { return kCodigo; };
  run.Agora = [] { return TDateTime::EncodeDateTime(2026, 12, 10, 10, 0, 0); };
}
inline void Prepara(TEmissaoNFe& run, const teste_sefaz::TSefazTeste& sefaz,
                    int timeoutMs = 10000) {
  Prepara(run, sefaz.TabelaServicos(), timeoutMs);
}

// Copies the rows of `tabela` where `coluna` is 1, with the given columns changed.
inline void Clona(TDBConnection& c, const std::string& tabela, const std::string& coluna,
                  const std::map<std::string, TDBValue>& troca) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(c, "select * from " + tabela + " where " + coluna + " = 1", {}, campos, linhas);
  for (const auto& l : linhas) {
    std::string nomes, marcas;
    std::vector<TDBValue> valores;
    for (size_t i = 0; i < campos.size(); ++i) {
      nomes += (i ? ", " : "") + campos[i].Name;
      marcas += i ? ", ?" : "?";
      auto it = troca.find(campos[i].Name);
      valores.push_back(it == troca.end() ? l[i] : it->second);
    }
    TSQLQuery::Exec(c, "insert into " + tabela + " (" + nomes + ") values (" + marcas + ")",
                    valores);
  }
}

// Invoice 1 with its items and payments copied as invoices `de`..`ate`.
inline void ClonaNotas(TDBConnection& c, int64_t de, int64_t ate) {
  for (int64_t id = de; id <= ate; ++id) {
    Clona(c, "NF", "NF_ID", {{"NF_ID", TDBValue::Integer(id)}});
    Clona(c, "NF_PRODUTO", "NFPROD_FK_NF",
          {{"NFPROD_ID", TDBValue::Integer(id)}, {"NFPROD_FK_NF", TDBValue::Integer(id)}});
    Clona(c, "NF_PAGAMENTO", "NFPAG_FK_NF",
          {{"NFPAG_ID", TDBValue::Integer(id)}, {"NFPAG_FK_NF", TDBValue::Integer(id)}});
  }
}

}  // namespace teste_emissao
