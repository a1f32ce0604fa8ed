/*
 * Supplies the DACTE tests with filled objects: documents parsed from XML fixtures, and events and
 * a voiding reply set field by field in code. The dates and protocols are constants, so the same
 * arguments give the same printed data on each run.
 */
#include "cte/component/testsupport/DACTeFixtures.h"

#include <fstream>
#include <sstream>

#include "cte/model/pcteCTeR.h"
#include "cte/model/testsupport/CTeExemplo.h"

std::unique_ptr<cte::TCTe> LerCTeDACTe(const std::string& Nome) {
  auto c = std::make_unique<cte::TCTe>();
  // The reader fills the document through this reference and is gone on return; the caller owns
  // the document.
  cte::TCTeR r(*c);
  r.Leitor.Arquivo = LerFixtureCTe(Nome);
  r.LerXml();
  return c;
}

TDACTeEventoItem EventoDACTe(TpcnTpEvento Tipo, const std::string& Chave) {
  TDACTeEventoItem e;
  TDACTeInfEvento& i = e.InfEvento;
  i.chCTe = Chave;
  i.cOrgao = 35;
  i.tpAmb = TpcnTipoAmbiente::taHomologacao;
  i.dhEvento = TDateTime::EncodeDateTime(2024, 1, 16, 9, 15, 0);
  i.tpEvento = Tipo;
  e.RetInfEvento.cStat = 135;
  e.RetInfEvento.xMotivo = "Evento registrado e vinculado a CT-e";
  e.RetInfEvento.dhRegEvento = TDateTime::EncodeDateTime(2024, 1, 16, 9, 15, 30);
  // Each case sets TipoEvento, which the Id below needs. Any type other than cancellation or
  // correction gets the disagreement data, while i.tpEvento still holds the type passed in.
  switch (Tipo) {
    case TpcnTpEvento::teCancelamento: {
      i.TipoEvento = "110111";
      i.DescEvento = "Cancelamento";
      i.DescricaoTipoEvento = "CANCELAMENTO";
      i.detEvento.nProt = "135240000012345";
      i.detEvento.xJust = "Frete contratado em duplicidade pelo tomador";
      e.RetInfEvento.nProt = "135240000099999";
      // Only the cancellation carries XML. Binary mode keeps the bytes as they are on disk, and a
      // file that cannot be opened leaves e.XML empty without an error.
      std::ifstream f(std::string(TESSALY_SOURCE_DIR) +
                          "/cte/component/testdata/procEventoCTe_cancelamento.xml",
                      std::ios::binary);
      std::ostringstream ss;
      ss << f.rdbuf();
      e.XML = ss.str();
      break;
    }
    case TpcnTpEvento::teCCe:
      i.TipoEvento = "110110";
      i.DescEvento = "Carta de Correcao";
      i.DescricaoTipoEvento = "CARTA DE CORREÇÃO ELETRÔNICA";
      i.nSeqEvento = 2;
      i.detEvento.xCondUso =
          "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89";
      i.detEvento.infCorrecao = {{"ide", "natOp", "PRESTACAO DE SERVICO DE TRANSPORTE", 0},
                                 {"compl", "xObs", "ENTREGAR NA DOCA 3", 0},
                                 {"infQ", "qCarga", "1250.5000", 2}};
      e.RetInfEvento.nProt = "135240000099998";
      break;
    default:
      i.TipoEvento = "610110";
      i.DescEvento = "Prestacao do Servico em Desacordo";
      i.DescricaoTipoEvento = "PRESTAÇÃO DO SERVIÇO EM DESACORDO";
      i.detEvento.xOBS = "Mercadoria entregue com avarias no destino";
      e.RetInfEvento.nProt = "135240000099997";
      break;
  }
  // The sequence is padded to three digits: the correction letter's 2 becomes 002, and 12 would
  // become 012. The padding holds up to 99.
  i.Id =
      "ID" + i.TipoEvento + Chave + (i.nSeqEvento < 10 ? "00" : "0") + std::to_string(i.nSeqEvento);
  return e;
}

TDACTeInutilizacao InutilizacaoDACTe() {
  TDACTeInutilizacao i;
  // The Id repeats the state, year, model, series and range set below, with series 1 as 001 and
  // numbers 10 and 20 as 000000010 and 000000020. Change them together.
  i.Id = "ID35241122233300018157001000000010000000020";
  i.CNPJ = "1222333000181";  // 13 digits: the mask pads it
  i.nProt = "135240000077777";
  i.Modelo = 57;
  i.Serie = 1;
  i.ano = 24;
  i.nCTIni = 10;
  i.nCTFin = 20;
  i.xJust = "Falha no sistema de emissao pulou a numeracao";
  i.versao = "4.00";
  i.tpAmb = TpcnTipoAmbiente::taHomologacao;
  i.verAplic = "SP-CTe-1.0";
  i.cStat = 102;
  i.xMotivo = "Inutilizacao de numero homologado";
  i.cUF = 35;
  i.dhRecbto = TDateTime::EncodeDateTime(2024, 1, 16, 10, 0, 0);
  return i;
}
