/*
 * Prepares the DANFE component for printing and holds the helpers for the company's document
 * folder, file writing, event reading and key checking. Templates and documents are both found
 * under the program's folder. The choice of template and of folder depends on the active company,
 * taken from the working context and the data module, so the company has to be set before these
 * functions are called.
 */
#include "app/nfe/internal/gerencianfe.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/pcnEnvEventoNFe.h"

namespace gerencianfe {

// The companies whose DANFE uses the "_Modelo" templates (installation setting).
static bool EmpresaDanfeModelo() {
  if (numeroRegistroEmpresa.empty()) return false;
  const std::string lista = TacUtils::leKey("empresasDanfeModelo", "");
  std::string item;
  // Runs one step past the end and treats it as a ';', so the last item is compared like the
  // others. For "12; 34,56" the items are trimmed to 12, 34 and 56 and compared whole: company 3
  // does not match 34.
  for (size_t i = 0; i <= lista.size(); ++i) {
    const char c = i < lista.size() ? lista[i] : ';';
    if (c == ';' || c == ',') {
      const size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
      if (a != std::string::npos && item.substr(a, b - a + 1) == numeroRegistroEmpresa) return true;
      item.clear();
    } else {
      item += c;
    }
  }
  return false;
}

// Invoices take the first branch, events ("2") the second; any other `emitida` with Modelo other
// than 2 leaves templates and margins as they were.
void PreparaDanfe(Tdm& dm, TZUZaNFeDANFEFR& Danfe, int Modelo, const std::string& emitida) {
  TClientDataSet& emp = dm.cdsEmpresa;
  // The component may have been used before; without this, a company with no logo would print the
  // previous one.
  Danfe.Logo.clear();
  if (!emp.IsEmpty() && emp.FindField("EMP_LOGO") && !emp.FieldByName("EMP_LOGO").IsNull())
    Danfe.Logo = emp.FieldByName("EMP_LOGO").AsString();
  dm.CarregaConfiguracao();
  TClientDataSet& cfg = dm.cdsConfig;
  auto config = [&](const char* c) {
    // With no configuration row the answer is empty, which leads to the landscape template below.
    return cfg.IsEmpty() ? std::string() : cfg.FieldByName(c).AsString();
  };
  const std::string report = TacUtils::PathEXE() + "Report/";
  auto margens = [&Danfe] {
    Danfe.MargemSuperior = 5.0;
    Danfe.MargemEsquerda = 5.0;
    Danfe.MargemDireita = 8.0;
  };
  // Modelo 2 prints the full invoice whatever `emitida` says; Modelo 1 gives the label, and only
  // with `emitida` "1".
  if (emitida == "1" || Modelo == 2) {
    if (Modelo == 1) {
      Danfe.SetFastFile(report + "DANFeSimplificado-Etiqueta.fr3");
    } else if (config("CONFIG_TIPO_DANFE") == "R") {
      Danfe.SetFastFile(report +
                        (EmpresaDanfeModelo() ? "DANFeRetrato_Modelo.fr3" : "DANFeRetrato.fr3"));
      Danfe.SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
    } else {
      Danfe.SetFastFile(
          report + (EmpresaDanfeModelo() ? "DANFePaisagem_Modelo.fr3" : "DANFePaisagem_Basic.fr3"));
      Danfe.SetTipoDANFE(TpcnTipoImpressao::tiPaisagem);
    }
    // Without a configuration row the component keeps the decimal places it already had.
    if (!cfg.IsEmpty()) {
      Danfe.CasasDecimais.SetvUnCom(
          static_cast<int>(cfg.FieldByName("CONFIG_CASAS_DECIMAIS").AsInteger()));
      Danfe.CasasDecimais.SetqCom(
          static_cast<int>(cfg.FieldByName("CONFIG_CASAS_DECIMAIS_QTD").AsInteger()));
    }
    margens();
  } else if (emitida == "2") {
    margens();
    Danfe.SetFastFileEvento(report + "EVENTOS.fr3");
  }
}

std::string SoDigitosCNPJ(const std::string& cnpj) {
  std::string r;
  // Drops only these four marks, so "12.345.678/0001-90" becomes "12345678000190"; spaces and
  // letters would stay.
  for (char c : cnpj)
    if (c != '.' && c != ',' && c != '-' && c != '/') r += c;
  return r;
}

// Ends in a slash, ready for a file name. The folder is only named here, not created.
std::string PastaDocumentosEmpresa() {
  return TacUtils::PathEXE() + "NFe/" + SoDigitosCNPJ(cnpjEmpresa) + "/";
}

void GravaArquivo(const std::string& arquivo, const std::string& conteudo) {
  // written beside and renamed, so a failed write never leaves half a file
  const std::string temp = arquivo + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << conteudo;
    // Closed before the test because buffered data may fail to reach the disk only now; the
    // stream's state then covers opening, writing and closing.
    f.close();
    if (!f) {
      std::remove(temp.c_str());
      throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo);
    }
  }
  std::error_code ec;
  // The temporary file sits in the same folder, so this is a plain rename that replaces an
  // existing file; until it succeeds the old content stays whole. The error code form lets a
  // failure end in the same message as a failed write.
  std::filesystem::rename(temp, arquivo, ec);
  if (ec) {
    std::remove(temp.c_str());
    throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo);
  }
}

// Empty or unreadable XML gives an empty list, not an exception, so the caller has to look at the
// count.
TDANFeEventos EventosDoXML(const std::string& xml) {
  TDANFeEventos r;
  TEventoNFe ev;
  if (xml.empty() || !ev.LerXMLFromString(xml)) return r;
  for (int i = 0; i < ev.Evento.Count(); ++i) {
    // Each printed event joins two halves of the item: what was sent (InfEvento) and SEFAZ's
    // answer (RetInfEvento).
    const TInfEventoCollectionItem& it = ev.Evento.Items(i);
    const TInfEvento& inf = it.InfEvento;
    TDANFeEvento d;
    d.tpEvento = inf.tpEvento;
    d.DescricaoTipoEvento = TInfEvento::DescricaoTipoEvento(inf.tpEvento);
    d.chNFe = inf.chNFe;
    d.cOrgao = inf.cOrgao();
    d.tpAmb = inf.tpAmb;
    d.dhEvento = inf.dhEvento;
    d.TipoEvento = inf.TipoEvento();
    d.DescEvento = inf.DescEvento();
    d.nSeqEvento = inf.nSeqEvento;
    // An XML without the version keeps the default of TDANFeEvento.
    if (!inf.versaoEvento.empty()) d.versaoEvento = inf.versaoEvento;
    d.xJust = inf.detEvento.xJust;
    d.xCorrecao = inf.detEvento.xCorrecao;
    d.cStat = it.RetInfEvento.cStat;
    d.xMotivo = it.RetInfEvento.xMotivo;
    d.nProt = it.RetInfEvento.nProt;
    d.dhRegEvento = it.RetInfEvento.dhRegEvento;
    d.Id = inf.id;
    r.Evento.push_back(d);
  }
  return r;
}

std::string TextoDataHora(const TDateTime& d) {
  int a, m, dia, h, n, s, ms;
  d.DecodeDate(a, m, dia);
  d.DecodeTime(h, n, s, ms);
  char buf[32];
  // Milliseconds are decoded but not shown.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", dia, m, a, h, n, s);
  return buf;
}

bool ChaveAcessoValida(const std::string& chave) {
  // The order matters: ValidarChaveAcesso is reached only with exactly 44 digits. The characters
  // pass as unsigned char because isdigit is undefined for negative values, which accented bytes
  // could be.
  return chave.size() == 44 &&
         std::all_of(chave.begin(), chave.end(), [](unsigned char c) { return std::isdigit(c); }) &&
         ValidarChaveAcesso(chave);
}

}  // namespace gerencianfe
