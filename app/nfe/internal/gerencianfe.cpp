#include "app/nfe/internal/gerencianfe.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "nfe/component/pcnEnvEventoNFe.h"

namespace gerencianfe {

std::string SoDigitosCNPJ(const std::string& cnpj) {
  std::string r;
  for (char c : cnpj)
    if (c != '.' && c != ',' && c != '-' && c != '/') r += c;
  return r;
}

std::string PastaDocumentosEmpresa() {
  return TacUtils::PathEXE() + "NFe/" + SoDigitosCNPJ(cnpjEmpresa) + "/";
}

void GravaArquivo(const std::string& arquivo, const std::string& conteudo) {
  // written beside and renamed, so a failed write never leaves half a file
  const std::string temp = arquivo + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << conteudo;
    f.close();
    if (!f) {
      std::remove(temp.c_str());
      throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, arquivo, ec);
  if (ec) {
    std::remove(temp.c_str());
    throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo);
  }
}

TDANFeEventos EventosDoXML(const std::string& xml) {
  TDANFeEventos r;
  TEventoNFe ev;
  if (xml.empty() || !ev.LerXMLFromString(xml)) return r;
  for (int i = 0; i < ev.Evento.Count(); ++i) {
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
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", dia, m, a, h, n, s);
  return buf;
}

}  // namespace gerencianfe
