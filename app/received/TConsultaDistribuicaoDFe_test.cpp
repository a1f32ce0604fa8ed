// The distribution run against the loopback SEFAZ (distribution by NSU and by key, events; the
// docZip items gzipped and Base64-encoded by the server) on a real database, embedded and on the
// run's server: one table of cases, each checking the stored documents, the NSU counters, the
// lock row and the exact progress transcript (golden files in testdata/distribuicao).
// Qt's keyword macro would swallow the document models' "emit" groups.
#undef emit
#include "app/received/TConsultaDistribuicaoDFe.h"

#include <gtest/gtest.h>
#include <unistd.h>

// Qt (included above) defines it again.
#undef emit

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"
#include "app/core/uconfigsistema.h"
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "app/received/testsupport/ConsultaBanco.h"
#include "app/received/testsupport/DocumentosTeste.h"
#include "dfe/core/testsupport/SefazTeste.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/crypto/testsupport/TokenTeste.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/BaseTeste.h"
#include "platform/data/testsupport/Trabalhadores.h"

namespace {

namespace fs = std::filesystem;
using teste_sefaz::TDistribuicaoSefaz;
using teste_sefaz::TRespostaSefaz;

// The same company appears masked as 99.888.777/0001-50 in the database row and in the run's
// context, so the cases also check that only the digits reach requests and folder names.
const std::string kEmpresa = "99888777000150";  // the recipient (the active company)
// Declared before the key constants further down, which are built from it during static
// initialisation; within one source file that follows the order of definition.
const std::string kEmitente = "11222333000181";
const std::string kTransportadora = "44555666000172";

using teste_recebidos::Chave;
using teste_recebidos::RetEvento;

// Builds an NF-e summary. Situation 1 is expected to be stored as R and 3 as C, while 9 is the
// unknown one that must be skipped. The date 2026-12-14 and the value 1234.56 come back in the
// expected rows, and the escaped ampersand and the accents in the name exercise parsing and text
// conversion.
std::string ResNFe(const std::string& chave, const std::string& cSit = "1",
                   const std::string& cnpj = kEmitente) {
  return "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + chave +
         "</chNFe><CNPJ>" + cnpj +
         "</CNPJ><xNome>Peças &amp; Serviços Ltda</xNome><IE>110042490114</IE><dhEmi>"
         "2026-12-14T09:30:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1234.56</vNF><digVal>"
         "q8Zp2mJ6C1b0Wg3wN5mH2kQ0f3s=</digVal><dhRecbto>2026-12-14T09:31:05-03:00</dhRecbto>"
         "<nProt>135260000000001</nProt><cSitNFe>" +
         cSit + "</cSitNFe></resNFe>";
}

// Builds a complete NF-e with its protocol. Its date (2026-12-13) and value (510.25) differ on
// purpose from those of ResNFe, so a stored row tells which of the two documents wrote it.
std::string ProcNFe(const std::string& chave) {
  return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
         "Id=\"NFe" +
         chave +
         "\" versao=\"4.00\"><ide><cUF>35</cUF><mod>55</mod><serie>1</serie><dhEmi>"
         "2026-12-13T08:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>" +
         kEmitente +
         "</CNPJ><xNome>Indústria Exemplo S/A</xNome><IE>110042490114</IE></emit><dest><CNPJ>" +
         kEmpresa +
         "</CNPJ></dest><total><ICMSTot><vNF>510.25</vNF></ICMSTot></total></infNFe></NFe>"
         "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" +
         chave +
         "</chNFe><dhRecbto>2026-12-13T08:00:10-03:00</dhRecbto><nProt>135260000000002</nProt>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
         "</nfeProc>";
}

// Builds an event summary. The default type 110111 is the cancellation, the event that turns a
// stored document's situation into C.
std::string ResEvento(const std::string& chave, const std::string& tpEvento = "110111") {
  return "<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>35"
         "</cOrgao><CNPJ>" +
         kEmitente + "</CNPJ><chNFe>" + chave +
         "</chNFe><dhEvento>2026-12-14T11:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>"
         "2026-12-14T11:00:02-03:00</dhRecbto><nProt>135260000000009</nProt></resEvento>";
}

// Builds a complete cancellation event with its registration. Unlike ResEvento it names a
// recipient, so a case can send one whose recipient is not the active company and check that the
// stored document stays as it was.
std::string ProcEventoNFe(const std::string& chave, const std::string& cnpjDest) {
  return "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento "
         "versao=\"1.00\"><infEvento Id=\"ID110111" +
         chave + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>" + kEmitente + "</CNPJ><chNFe>" +
         chave +
         "</chNFe><dhEvento>2026-12-14T15:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
         "<descEvento>Cancelamento</descEvento><nProt>135260000000002</nProt><xJust>Erro de "
         "digitação</xJust></detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
         "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>"
         "Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
         chave + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><CNPJDest>" +
         cnpjDest +
         "</CNPJDest><dhRegEvento>2026-12-14T15:00:05-03:00</dhRegEvento><nProt>"
         "135260000000010</nProt></infEvento></retEvento></procEventoNFe>";
}

// Builds a CT-e summary. It carries no taker, so the expected row has taker flag N, and its value
// 99.90 reads back from the database as 99.9.
std::string ResCTe(const std::string& chave) {
  return "<resCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><chCTe>" + chave +
         "</chCTe><CNPJ>" + kTransportadora +
         "</CNPJ><xNome>Transportes Exemplo</xNome><IE>110042490114</IE><dhEmi>"
         "2026-12-10T07:45:00-03:00</dhEmi><vNF>99.90</vNF><cSitCTe>1</cSitCTe></resCTe>";
}

// A complete CT-e whose taker is another party (toma4) with `tomador`'s CNPJ; the sender is
// the carrier's customer.
std::string ProcCTe(const std::string& chave, const std::string& tomador) {
  // The taker's CNPJ is the only party that varies. With the active company there, the expected
  // row gets taker flag S, although the company is neither the carrier nor the sender.
  return "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte "
         "Id=\"CTe" +
         chave +
         "\" versao=\"4.00\"><ide><cUF>35</cUF><mod>57</mod><serie>1</serie><dhEmi>"
         "2026-12-10T07:45:00-03:00</dhEmi><toma4><toma>4</toma><CNPJ>" +
         tomador + "</CNPJ><xNome>Tomador</xNome></toma4></ide><emit><CNPJ>" + kTransportadora +
         "</CNPJ><IE>110042490114</IE><xNome>Transportes Exemplo</xNome></emit><rem><CNPJ>" +
         kEmitente +
         "</CNPJ><xNome>Remetente</xNome></rem><vPrest><vTPrest>870.40</vTPrest><vRec>870.40"
         "</vRec></vPrest></infCte></CTe><protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
         "<chCTe>" +
         chave +
         "</chCTe><dhRecbto>2026-12-10T07:45:09-03:00</dhRecbto><nProt>135260000000555</nProt>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>"
         "</cteProc>";
}

// Keys are built from model, issuer and number. The number fills nine digits from position 25 of
// the 44, so 101 here appears as 000000101 in the expected rows. Consecutive numbers from one
// issuer also keep the rows in the order A, B, C, D when they are sorted by key.
const std::string kChaveA = Chave("55", kEmitente, 101);
const std::string kChaveB = Chave("55", kEmitente, 102);
const std::string kChaveC = Chave("55", kEmitente, 103);
const std::string kChaveD = Chave("55", kEmitente, 104);
// An NF-e issued by the active company itself; the run is expected to leave it out of the received
// documents.
const std::string kChaveProprio = Chave("55", kEmpresa, 7);
// The CT-e keys use model 57 and the carrier as issuer, so their rows end with the carrier's CNPJ.
const std::string kChaveCTeA = Chave("57", kTransportadora, 201);
const std::string kChaveCTeB = Chave("57", kTransportadora, 202);

// A moment of December 2026 with zero seconds: Momento(15, 10, 30) is 2026-12-15T10:30:00. Locks,
// waits and event dates in the expectations are worked out from these moments, so changing one
// means recalculating them.
TDateTime Momento(int d, int h, int m) { return TDateTime::EncodeDateTime(2026, 12, d, h, m, 0); }

// One row of the table: the state of the database before the run, the replies the server hands
// out, the moments at which runs are made, and what must be found afterwards. The defaults
// describe a single run at 10:00 on an empty store with no awareness events.
struct TCaso {
  // Names the golden file as well, so renaming a case means renaming its file in
  // testdata/distribuicao.
  std::string nome;
  int64_t nsuNFe = 0, nsuCTe = 0;
  // With S the run sends the awareness event for new summaries, and the case then needs replies in
  // eventos; with N no event may leave.
  std::string autoCiencia = "N";
  // a lock row before the run: new form (momento) or the old text form (data + hora)
  TDateTime trava;
  // The time of day as text. Prepara takes only the date from trava and the hour from here,
  // because the old form of the row has no full date and time.
  std::string travaHoraAntiga;
  // They are inserted with fixed values (date 2026-12-01, value 10, situation R, manifestation S),
  // so a change made by the run stands out in the expected row.
  std::vector<std::string> guardadas;  // NF-e keys stored before the run
  // Replies per service, in the order they are used up. Batches and downloads by key share the nfe
  // list, so a download's reply must stand exactly where the run asks for it. Some cases list
  // fewer replies than requests and count on the last one being given again.
  std::vector<TRespostaSefaz> nfe, eventos, cte;
  // One run for each moment, all on the same database and the same server queues, so a later run
  // sees the counters, locks and waits left by the earlier ones.
  std::vector<TDateTime> rodadas = {Momento(15, 10, 0)};
  // Raises the stop request from inside the 50 ms pause, when the batch has been stored and the
  // next one has not been asked for.
  bool pararNoPrimeiroLote = false;
  // expected
  std::string dfe;  // chave|numero|serie|emissao|valor|doc|manifesto|tipo|tomador|emitente
  // A document listed in dfe but not here must have been stored as a summary only.
  std::string xml;  // chave per document with XML
  // Compared in every case, so a counter that must not move has to be repeated here: a case
  // starting at 50 that stays there sets 50 again.
  int64_t nsuNFeFinal = 0, nsuCTeFinal = 0;
  // the lock row: data_hora|data|hora|data_hora_cte|espera_nfe|espera_cte
  std::string controle;
  // Requests of all the runs of the case in order, with their 15 digits including the leading
  // zeros. Downloads by key are not counted here.
  std::vector<std::string> ultNSUsPedidos;  // NF-e requests by last NSU
  int eventosEnviados = 0;
  // The 50 ms pause follows an NF-e reply that is not a refusal; the CT-e query adds none. A case
  // whose NF-e query is refused or locked therefore expects an empty list, and one with three NF-e
  // batches expects three entries.
  std::vector<int> esperas = {50};  // pauses asked for, in ms
  // False in the cases where no batch came in and in the one stopped half-way; the table of last
  // queries must then be empty.
  bool ultimaConsulta = true;       // the run recorded its completed query
  TDateTime ultimaConsultaEm;       // when not the last run's moment
};

// Builds the table anew at each call. In the expected text NF-e rows come before CT-e rows,
// because the query sorts the document type in descending order (N, then C), and by key within
// each type. A case that leaves controle empty expects no lock row at all.
std::vector<TCaso> Casos() {
  std::vector<TCaso> c;
  {
    TCaso k;
    k.nome = "primeira_execucao";
    // Last and maximum NSU are equal in this reply, so one request empties the queue and no hour's
    // wait is recorded. The second summary has situation 3 and must be stored as C.
    k.nfe = {TDistribuicaoSefaz(138, "000000000000002", "000000000000002")
                 .Doc("000000000000001", "resNFe_v1.01.xsd", ResNFe(kChaveA))
                 .Doc("000000000000002", "resNFe_v1.01.xsd", ResNFe(kChaveB, "3"))
                 .Resposta()};
    // The batch mixes a complete CT-e with a summary. Only the first brings its XML and the taker
    // flag S, and no request by key is needed for it.
    k.cte = {TDistribuicaoSefaz(138, "000000000000002", "000000000000002")
                 .Doc("000000000000001", "procCTe_v4.00.xsd", ProcCTe(kChaveCTeA, kEmpresa))
                 .Doc("000000000000002", "resCTe_v1.00.xsd", ResCTe(kChaveCTeB))
                 .Resposta()};
    k.dfe = kChaveA + "|000000101|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n" + kChaveB +
            "|000000102|001|2026-12-14|1234.56|C|S|N|N|" + kEmitente + "\n" + kChaveCTeA +
            "|000000201|001|2026-12-10|870.4|R|S|C|S|" + kTransportadora + "\n" + kChaveCTeB +
            "|000000202|001|2026-12-10|99.9|R|S|C|N|" + kTransportadora + "\n";
    k.xml = kChaveCTeA + "\n";
    k.nsuNFeFinal = 2;
    k.nsuCTeFinal = 2;
    // An empty counter still goes out as 15 zeros.
    k.ultNSUsPedidos = {"000000000000000"};
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "status_137_com_nsu_maximo_igual";
    k.nsuNFe = 50;
    k.nsuCTe = 7;
    k.nfe = {
        TDistribuicaoSefaz(137, "000000000000050", "000000000000050", "Nenhum documento localizado")
            .Resposta()};
    k.cte = {
        TDistribuicaoSefaz(137, "000000000000007", "000000000000007", "Nenhum documento localizado")
            .Resposta()};
    k.nsuNFeFinal = 50;
    k.nsuCTeFinal = 7;
    k.ultNSUsPedidos = {"000000000000050"};
    k.ultimaConsulta = false;
    // Both queries found nothing at 10:00, so both waits end at 11:00. The date column is filled,
    // while the two lock moments and the old hour text stay empty, as there was no refusal.
    k.controle = "|2026-12-15|||2026-12-15T11:00:00|2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    // "nothing found" below the maximum: the counter takes the reply's last NSU, one request
    TCaso k;
    k.nome = "status_137_abaixo_do_maximo";
    k.nsuNFe = 5;
    k.nsuCTe = 3;
    k.nfe = {
        TDistribuicaoSefaz(137, "000000000000040", "000000000000040", "Nenhum documento localizado")
            .Resposta()};
    k.cte = {
        TDistribuicaoSefaz(137, "000000000000009", "000000000000009", "Nenhum documento localizado")
            .Resposta()};
    // The counter jumps from 5 to 40 with no document received: the range between them holds
    // nothing for this company, and asking from 5 again would repeat the same empty query.
    k.nsuNFeFinal = 40;
    k.nsuCTeFinal = 9;
    k.ultNSUsPedidos = {"000000000000005"};
    k.ultimaConsulta = false;
    k.controle = "|2026-12-15|||2026-12-15T11:00:00|2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    // a service that keeps answering "nothing found" below its maximum: one request, then the
    // hour's wait (the second run asks nothing), then asked again once the hour has passed
    TCaso k;
    k.nome = "status_137_abaixo_do_maximo_sem_fim";
    k.nsuNFe = 5;
    k.nfe = {
        TDistribuicaoSefaz(137, "000000000000005", "000000000000040", "Nenhum documento localizado")
            .Resposta()};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    // The first run sets the wait to 11:00. The run at 10:30 falls inside it and sends nothing;
    // the one at 11:01 falls outside, asks again and moves the wait to 12:01. That makes two
    // requests and two pauses for three runs.
    k.rodadas = {Momento(15, 10, 0), Momento(15, 10, 30), Momento(15, 11, 1)};
    // The reply names 5 as its last NSU and 40 as the maximum. The counter must stay at 5, because
    // taking the maximum would skip documents that have not been delivered.
    k.nsuNFeFinal = 5;
    k.ultNSUsPedidos = {"000000000000005", "000000000000005"};
    k.esperas = {50, 50};
    k.ultimaConsulta = false;
    k.controle = "|2026-12-15|||2026-12-15T12:01:00|2026-12-15T12:01:00\n";
    c.push_back(k);
  }
  {
    // the awareness is confirmed but the complete NF-e is not released yet: the summary is kept
    // as "XML pendente" and the next run (in the hour's wait for new batches) fetches it by key
    TCaso k;
    k.nome = "xml_pendente_buscado_na_proxima_execucao";
    k.autoCiencia = "S";
    k.nfe = {TDistribuicaoSefaz(138, "000000000000001", "000000000000001")
                 .Doc("000000000000001", "resNFe_v1.01.xsd", ResNFe(kChaveA))
                 .Resposta(),
             // three downloads by key refused, then the next run's batch
             TDistribuicaoSefaz(137, "000000000000001", "000000000000001").Resposta(),
             TDistribuicaoSefaz(137, "000000000000001", "000000000000001").Resposta(),
             TDistribuicaoSefaz(137, "000000000000001", "000000000000001").Resposta(),
             TDistribuicaoSefaz(137, "000000000000001", "000000000000001").Resposta(),
             TDistribuicaoSefaz(138, "000000000000000", "000000000000000")
                 .Doc("000000000000000", "procNFe_v4.00.xsd", ProcNFe(kChaveA))
                 .Resposta()};
    // One event for two runs: the second run goes straight to the download by key, because the
    // awareness was already confirmed and must not be sent twice.
    k.eventos = {RetEvento(135, kChaveA)};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.rodadas = {Momento(15, 10, 0), Momento(15, 10, 30)};
    k.dfe = kChaveA + "|000000101|001|2026-12-14|1234.56|R|C|N|N|" + kEmitente + "\n";
    k.xml = kChaveA + "\n";
    k.nsuNFeFinal = 1;
    // The second request starts from NSU 1, which shows that the first batch was committed
    // although its complete NF-e could not be fetched.
    k.ultNSUsPedidos = {"000000000000000", "000000000000001"};
    k.eventosEnviados = 1;
    k.esperas = {50, 50};
    k.ultimaConsultaEm = Momento(15, 10, 0);  // the second run saw no batch
    // The two waits come from different runs. CT-e found nothing at 10:00 and waits until 11:00,
    // so the second run does not ask for it; NF-e found nothing only at 10:30 and waits until
    // 11:30.
    k.controle = "|2026-12-15|||2026-12-15T11:30:00|2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "tres_lotes_ate_nsu_120";
    // The cancellation at NSU 39 refers to a key that is not stored. It must neither create a row
    // nor stop the batch, whose counter still reaches 40.
    k.nfe = {TDistribuicaoSefaz(138, "000000000000040", "000000000000120")
                 .Doc("000000000000039", "resEvento_v1.01.xsd", ResEvento(kChaveD))
                 .Doc("000000000000040", "resNFe_v1.01.xsd", ResNFe(kChaveA))
                 .Resposta(),
             TDistribuicaoSefaz(138, "000000000000080", "000000000000120")
                 .Doc("000000000000080", "resNFe_v1.01.xsd", ResNFe(kChaveB))
                 .Resposta(),
             TDistribuicaoSefaz(138, "000000000000120", "000000000000120")
                 .Doc("000000000000120", "resNFe_v1.01.xsd", ResNFe(kChaveC))
                 .Resposta()};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.dfe = kChaveA + "|000000101|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n" + kChaveB +
            "|000000102|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n" + kChaveC +
            "|000000103|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n";
    k.nsuNFeFinal = 120;
    // Each request starts where the previous batch ended: 0, 40, 80. After the third reply the
    // counter equals the maximum of 120, so there is no fourth request.
    k.ultNSUsPedidos = {"000000000000000", "000000000000040", "000000000000080"};
    k.esperas = {50, 50, 50};  // one after each batch
    k.controle = "|2026-12-15||||2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "propria_empresa_situacao_desconhecida_e_chave_hostil";
    // Three documents that must not be stored and a good one after them. The third carries a path
    // in place of the key, which must not become a file name or a row. Storing the fourth proves
    // that the batch goes on after each of them.
    k.nfe = {
        TDistribuicaoSefaz(138, "000000000000004", "000000000000004")
            .Doc("000000000000001", "resNFe_v1.01.xsd", ResNFe(kChaveProprio, "1", kEmpresa))
            .Doc("000000000000002", "resNFe_v1.01.xsd", ResNFe(kChaveA, "9"))
            .Doc("000000000000003", "resNFe_v1.01.xsd", ResNFe("../../../../tmp/tessaly-hostil"))
            .Doc("000000000000004", "resNFe_v1.01.xsd", ResNFe(kChaveB))
            .Resposta()};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.dfe = kChaveB + "|000000102|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n";
    // The skipped documents count as well, so the counter passes all four and the next run does
    // not receive them again.
    k.nsuNFeFinal = 4;
    k.ultNSUsPedidos = {"000000000000000"};
    k.controle = "|2026-12-15||||2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "documento_completo_guardado_com_seu_xml";
    k.nfe = {TDistribuicaoSefaz(138, "000000000000001", "000000000000001")
                 .Doc("000000000000001", "procNFe_v4.00.xsd", ProcNFe(kChaveC))
                 .Resposta()};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    // The row takes the date 2026-12-13 and the value 510.25 from the complete NF-e, as no summary
    // came before it. The manifestation stays S because no awareness event was sent.
    k.dfe = kChaveC + "|000000103|001|2026-12-13|510.25|R|S|N|N|" + kEmitente + "\n";
    k.xml = kChaveC + "\n";
    k.nsuNFeFinal = 1;
    k.ultNSUsPedidos = {"000000000000000"};
    k.controle = "|2026-12-15||||2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "mesma_chave_duas_vezes";
    k.nfe = {TDistribuicaoSefaz(138, "000000000000002", "000000000000002")
                 .Doc("000000000000001", "resNFe_v1.01.xsd", ResNFe(kChaveA))
                 .Doc("000000000000002", "procNFe_v4.00.xsd", ProcNFe(kChaveA))
                 .Resposta()};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    // The date and value are still those of the summary: the second document of the same key adds
    // its XML to the existing row and neither rewrites the row nor adds another.
    k.dfe = kChaveA + "|000000101|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n";
    k.xml = kChaveA + "\n";  // the complete NF-e joins the summary
    k.nsuNFeFinal = 2;
    k.ultNSUsPedidos = {"000000000000000"};
    k.controle = "|2026-12-15||||2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "ciencia_135_596_e_575";
    k.autoCiencia = "S";
    // The by-key reply stands second because distribution and download use the same service. Only
    // key A has its event confirmed, so only one download happens and the queue needs no more
    // entries.
    k.nfe = {TDistribuicaoSefaz(138, "000000000000003", "000000000000003")
                 .Doc("000000000000001", "resNFe_v1.01.xsd", ResNFe(kChaveA))
                 .Doc("000000000000002", "resNFe_v1.01.xsd", ResNFe(kChaveB))
                 .Doc("000000000000003", "resNFe_v1.01.xsd", ResNFe(kChaveC))
                 .Resposta(),
             // the download of kChaveA by key
             TDistribuicaoSefaz(138, "000000000000000", "000000000000000")
                 .Doc("000000000000000", "procNFe_v4.00.xsd", ProcNFe(kChaveA))
                 .Resposta()};
    // The replies follow the order of the summaries. After 135 the row gets manifestation C and
    // its XML; after 596 the summary stays with S and no XML; after 575 the expected table has no
    // row for key C, yet the counter still reaches 3.
    k.eventos = {RetEvento(135, kChaveA), RetEvento(596, kChaveB), RetEvento(575, kChaveC)};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.dfe = kChaveA + "|000000101|001|2026-12-14|1234.56|R|C|N|N|" + kEmitente + "\n" + kChaveB +
            "|000000102|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n";
    k.xml = kChaveA + "\n";
    k.nsuNFeFinal = 3;
    k.ultNSUsPedidos = {"000000000000000"};
    k.eventosEnviados = 3;
    k.controle = "|2026-12-15||||2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "ciencia_656_sem_nova_tentativa_e_status_indefinido_repetido";
    k.autoCiencia = "S";
    k.nfe = {TDistribuicaoSefaz(138, "000000000000002", "000000000000002")
                 .Doc("000000000000001", "resNFe_v1.01.xsd", ResNFe(kChaveA))
                 .Doc("000000000000002", "resNFe_v1.01.xsd", ResNFe(kChaveB))
                 .Resposta()};
    // Two replies serve five events. The 656 answers the single event of key A, which must not be
    // repeated; the 999 answers the four tries allowed for key B.
    k.eventos = {RetEvento(656, kChaveA), RetEvento(999, kChaveB)};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.dfe = kChaveA + "|000000101|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n" + kChaveB +
            "|000000102|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n";
    k.nsuNFeFinal = 2;
    k.ultNSUsPedidos = {"000000000000000"};
    k.eventosEnviados = 5;
    // Four tries have three pauses between them, 2000 ms each, and none after the last; the
    // closing 50 is the pause after the batch.
    k.esperas = {2000, 2000, 2000, 50};
    // The first column stays empty: a 656 on the awareness event does not write the lock that a
    // 656 on the distribution query writes.
    k.controle = "|2026-12-15||||2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "cancelamento_de_documento_guardado";
    k.nsuNFe = 10;
    // Key C is left out on purpose, so its cancellation in this batch finds no stored document.
    k.guardadas = {kChaveA, kChaveB};
    k.nfe = {TDistribuicaoSefaz(138, "000000000000013", "000000000000013")
                 .Doc("000000000000011", "resEvento_v1.01.xsd", ResEvento(kChaveA))
                 .Doc("000000000000012", "resEvento_v1.01.xsd", ResEvento(kChaveC))
                 .Doc("000000000000013", "procEventoNFe_v1.00.xsd",
                      ProcEventoNFe(kChaveB, "12345678000195"))
                 .Resposta()};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    // Only A turns into C. B keeps R because its event names another recipient, and C gets no row
    // because a cancellation alone does not create a document.
    k.dfe = kChaveA + "|000000101|001|2026-12-01|10|C|S|N|N|" + kEmitente + "\n" + kChaveB +
            "|000000102|001|2026-12-01|10|R|S|N|N|" + kEmitente + "\n";
    k.nsuNFeFinal = 13;
    k.ultNSUsPedidos = {"000000000000010"};
    k.controle = "|2026-12-15||||2026-12-15T11:00:00\n";
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "parada_durante_um_lote";
    k.pararNoPrimeiroLote = true;
    k.nfe = {TDistribuicaoSefaz(138, "000000000000010", "000000000000020")
                 .Doc("000000000000010", "resNFe_v1.01.xsd", ResNFe(kChaveA))
                 .Resposta()};
    // This reply must remain unused. Had the CT-e query run after the stop, its 137 would have
    // recorded a wait, and the expected lock row is empty.
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.dfe = kChaveA + "|000000101|001|2026-12-14|1234.56|R|S|N|N|" + kEmitente + "\n";
    // The batch already received is kept with its counter, although the maximum is 20. The next
    // run would go on from 10.
    k.nsuNFeFinal = 10;
    k.ultNSUsPedidos = {"000000000000000"};
    k.ultimaConsulta = false;
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "recusa_656_e_nova_execucao_na_mesma_hora";
    k.nsuNFe = 5;
    k.nfe = {
        TDistribuicaoSefaz(656, "000000000000005", "000000000000005", "Rejeição: Consumo Indevido")
            .Resposta()};
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.rodadas = {Momento(15, 10, 0), Momento(15, 10, 30)};
    k.nsuNFeFinal = 5;
    // The refusal fills the full moment and also the old pair of date and hour text. No NF-e wait
    // is set, since the lock does that work; the CT-e query still ran and has a wait of its own.
    k.controle = "2026-12-15T10:00:00|2026-12-15|10:00:00|||2026-12-15T11:00:00\n";
    // One request for two runs: at 10:30 only 30 of the 60 minutes have passed, so the second run
    // is held before it sends anything.
    k.ultNSUsPedidos = {"000000000000005"};
    k.esperas = {};
    k.ultimaConsulta = false;
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "recusa_656_na_consulta_ct_e";
    k.nfe = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.cte = {
        TDistribuicaoSefaz(656, "000000000000000", "000000000000000", "Rejeição: Consumo Indevido")
            .Resposta()};
    // The second run comes 59 minutes after the first, the last whole minute inside both the CT-e
    // lock and the NF-e wait, so neither service is asked again.
    k.rodadas = {Momento(15, 10, 0), Momento(15, 10, 59)};
    // The CT-e refusal goes to its own column and leaves the NF-e lock columns empty; a refusal of
    // one query must not hold the other.
    k.controle = "|2026-12-15||2026-12-15T10:00:00|2026-12-15T11:00:00|\n";
    k.ultNSUsPedidos = {"000000000000000"};
    k.esperas = {50};
    k.ultimaConsulta = false;
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "trava_das_23_30_vale_depois_da_meia_noite";
    // Only the date of this moment is stored; the hour goes in as text below. The run starts at
    // 00:15 on the 16th, 45 minutes later, so the lock must still hold. Comparing the hours alone
    // would take 00:15 as earlier than 23:30.
    k.trava = Momento(15, 23, 30);
    k.travaHoraAntiga = "23:30:00";
    k.cte = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    k.rodadas = {Momento(16, 0, 15)};
    // The old row is kept in its old form, with the full moment still empty, and only gains the
    // CT-e wait, which ends an hour after 00:15.
    k.controle = "|2026-12-15|23:30:00|||2026-12-16T01:15:00\n";
    k.esperas = {};
    k.ultimaConsulta = false;
    c.push_back(k);
  }
  {
    TCaso k;
    k.nome = "nsu_acima_de_2147483647";
    // The largest value of a signed 32-bit integer. The next NSU would overflow if any step, from
    // database column to request text, held the counter in 32 bits.
    k.nsuNFe = 2147483647;
    k.nsuCTe = 3000000000;
    // The reply gives 2147483648 as its last NSU, but its second document carries 2147483649. The
    // case expects the counter at the higher one after a single request, so the NSU of the
    // documents counts too. That second document cancels the NF-e stored just before it in the
    // same batch, hence the situation C.
    k.nfe = {TDistribuicaoSefaz(138, "000002147483648", "000002147483649")
                 .Doc("000002147483648", "resNFe_v1.01.xsd", ResNFe(kChaveA))
                 .Doc("000002147483649", "resEvento_v1.01.xsd", ResEvento(kChaveA))
                 .Resposta()};
    k.cte = {TDistribuicaoSefaz(138, "000003000000001", "000003000000001")
                 .Doc("000003000000001", "resCTe_v1.00.xsd", ResCTe(kChaveCTeB))
                 .Resposta()};
    k.dfe = kChaveA + "|000000101|001|2026-12-14|1234.56|C|S|N|N|" + kEmitente + "\n" + kChaveCTeB +
            "|000000202|001|2026-12-10|99.9|R|S|C|N|" + kTransportadora + "\n";
    k.nsuNFeFinal = 2147483649;
    k.nsuCTeFinal = 3000000001;
    k.ultNSUsPedidos = {"000002147483647"};
    c.push_back(k);
  }
  return c;
}

// Empty when the command accepts the XML (given as its last argument); else its output.
std::string Ferramenta(const std::string& comando, const std::string& xml) {
  // mkstemp replaces the six X in place, so this must be a writable array and not a literal. The
  // unique name keeps tests running in parallel from overwriting each other's file.
  char nome[] = "/tmp/tessaly-evento-XXXXXX";
  const int fd = mkstemp(nome);
  if (fd < 0) return "mkstemp";
  const ssize_t n = write(fd, xml.data(), xml.size());
  close(fd);
  if (n != static_cast<ssize_t>(xml.size())) return "write";
  std::string saida;
  // The shell runs the command with the file name appended, and error output is joined to normal
  // output so that a tool's complaint shows up in the failed assertion.
  FILE* p = popen((comando + " " + nome + " 2>&1").c_str(), "r");
  std::array<char, 4096> buf{};
  size_t lidos;
  // The output is read to its end before pclose; a tool that still had text to write could
  // otherwise block on a full pipe or die from it.
  while (p && (lidos = std::fread(buf.data(), 1, buf.size(), p)) > 0)
    saida.append(buf.data(), lidos);
  const int st = p ? pclose(p) : -1;
  std::remove(nome);
  return st == 0 ? "" : saida;
}

// Reads the expected transcript from the source tree. A missing file gives an empty text, so a new
// case fails on the comparison until its golden file has been recorded.
std::string Golden(const std::string& nome) {
  std::ifstream in(std::string(TESSALY_SOURCE_DIR) + "/app/received/testdata/distribuicao/" + nome +
                   ".txt");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Drops carriage returns, so that transcripts compare equal to golden files and literals written
// with plain line feeds.
std::string SemCR(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

// The value of the ultNSU element of a request.
std::string UltNSU(const std::string& corpo) {
  // Gives the digits as sent, leading zeros included, or an empty text when the element is absent.
  // The text is not turned into a number, so the padding to 15 digits is checked too.
  std::smatch m;
  return std::regex_search(corpo, m, std::regex("<ultNSU>([0-9]*)</ultNSU>")) ? m[1].str() : "";
}

// The fixture: one loopback server for the whole suite, and a fresh folder, database and
// connection for each set-up. Prepara fills the database and queues the replies, and Roda makes
// one run. FConexao belongs to the test, which uses it to prepare and inspect; the run opens
// another.
class DistribuicaoDFe : public TTesteBase {
 protected:
  // The server outlives the single tests, so SetUp has to clear its queued replies and recorded
  // requests, or one case would count the requests of another.
  static void SetUpTestSuite() { FSefaz = new teste_sefaz::TSefazTeste(); }
  static void TearDownTestSuite() {
    delete FSefaz;
    FSefaz = nullptr;
  }
  // Called by the framework and again by the tests for each row of their tables, so it must also
  // work on a fixture already in use. The connection is dropped before its base, and everything
  // old goes before the new folder is made.
  void SetUp() override {
    TTesteBase::SetUp();
    // A skip inside the base class only leaves that function. Without this check the rest would go
    // on preparing a base that is not there.
    if (IsSkipped()) return;
    FSefaz->Limpar();
    FEsperas.clear();
    FConexao.reset();
    FBase.reset();
    FPasta.reset();
    FPasta = std::make_unique<TSuiteFolder>();
    // The run's set-up looks for these folders and refuses to start without the NF-e one. They may
    // be empty here, because the hooks in Roda then point the components at the schemas of the
    // source tree.
    fs::create_directories(FPasta->Folder() / "Schemas" / "NFe");
    fs::create_directories(FPasta->Folder() / "Schemas" / "CTe");
    FBase = std::make_unique<TBaseTeste>(GetParam(), "TessalyNFe.fdb");
    // The prepared database has to be in place before the first connection opens it.
    TSuiteFolder::CopySuiteDatabase(FBase->Arquivo());
    FConexao = FBase->Conecta();
  }
  // The CA file is a setting of the whole process, made by the CT-e hook in Roda; clearing it
  // keeps it from reaching later tests.
  void TearDown() override { TDFeSSLHttpClass::DefinirArquivoCA(""); }

  void Exec(const std::string& sql, const std::vector<TDBValue>& v) {
    TSQLQuery::Exec(*FConexao, sql, v);
  }

  // Writes the company, its configuration and the earlier state of the case, then queues the
  // replies. It needs the open FConexao of SetUp and is called once per set-up, as the company has
  // the fixed id 1 that the run also uses.
  void Prepara(const TCaso& k) {
    const auto& pki = teste_rede::Pki();
    Exec("insert into empresa (emp_id, emp_cnpj, emp_razao) values (1, ?, 'EMPRESA TESTE')",
         {TDBValue::Text("99.888.777/0001-50")});
    // The certificate goes in as bytes and its password encrypted with the installation's key, the
    // form in which the run expects to read them. SSL type 5 is one the run accepts. Tests that
    // need other settings update this row afterwards.
    Exec(
        "insert into configuracao_sistema (config_fk_empresa, config_fk_uf_web_service, "
        "config_ambiente_manifesto, config_auto_ciencia, config_ssllib, config_ssltype, "
        "config_usa_cert_bd, config_certificado, config_senha_certificado, config_nsu_nfe, "
        "config_nsu_cte) values (1, 26, 'H', ?, '0', '5', 'S', ?, ?, ?, ?)",
        {TDBValue::Text(k.autoCiencia), TDBValue::Bytes(pki.PfxBytes("cliente")),
         TDBValue::Text(
             TacUtils::CriptDecript("E", pki.SenhaPfx, TfrmConfigSistema::ChaveSenhaCertificado())),
         TDBValue::Integer(k.nsuNFe), TDBValue::Integer(k.nsuCTe)});
    // Writes the lock in its old form, date and hour text only. The run has to work out the moment
    // from these two.
    if (!k.trava.IsZero())
      Exec(
          "insert into dfe_controla_hora_consulta (dfecontrol_id, dfecontrol_fk_empresa, "
          "dfecontrol_data, dfecontrol_hora) values (1, 1, ?, ?)",
          {TDBValue::Date(k.trava.DateOnly()), TDBValue::Text(k.travaHoraAntiga)});
    // Ids start at 901, away from the low numbers. The document number is cut from the key at
    // position 25, so key A gives 000000101, the same text that a run would store.
    int n = 900;
    for (const auto& chave : k.guardadas)
      Exec(
          "insert into dfe_manifesto (dfe_id, dfe_fk_empresa, dfe_numero, dfe_serie, dfe_chave, "
          "dfe_data_emissao, dfe_data_consulta, dfe_valor, dfe_situacao_documento, "
          "dfe_situacao_manifesto, dfe_cnpj_emitente, dfe_tipo_documento, dfe_tomador_cte) "
          "values (?, 1, ?, '001', ?, '2026-12-01', '2026-12-01', 10, 'R', 'S', ?, 'N', 'N')",
          {TDBValue::Integer(++n), TDBValue::Text(chave.substr(25, 9)), TDBValue::Text(chave),
           TDBValue::Text(kEmitente)});
    // An empty list queues nothing for that service. The prefix on the CT-e name keeps its replies
    // apart from the NF-e ones, as both requests use the element distDFeInt.
    if (!k.nfe.empty()) FSefaz->Responder("distDFeInt", k.nfe);
    if (!k.eventos.empty()) FSefaz->Responder("envEvento", k.eventos);
    if (!k.cte.empty()) FSefaz->Responder("cte:distDFeInt", k.cte);
  }

  // One run as the screen's worker makes it, on a connection of its own.
  std::string Roda(const TCaso& k, const TDateTime& agora) {
    // A separate connection, as the run's transactions must not mix with what the test reads
    // through FConexao. It is declared before the objects that use it and therefore closes after
    // them.
    auto conexao = FBase->Conecta();
    TdmDFe dm(*conexao, 1);
    // The store and the run get the same frozen clock, so locks, waits, event dates and transcript
    // lines all derive from one known moment.
    dm.Agora = [agora] { return agora; };
    TProgressoDFe progresso;
    TContextoConsultaDFe ctx;
    ctx.IdEmpresa = 1;
    ctx.CNPJEmpresa = "99.888.777/0001-50";
    ctx.UFEmpresa = "SP";
    ctx.NomeUsuario = "OPERADOR";
    ctx.PastaPrograma = FPasta->Folder().string() + "/";
    TConsultaDistribuicaoDFe run(dm, progresso, ctx);
    run.Agora = dm.Agora;
    // Records the pause without sleeping, which keeps the retries fast. The 50 ms pause comes
    // after a stored NF-e batch, so a stop raised here is seen before the next request.
    run.Esperar = [&](int ms) {
      FEsperas.push_back(ms);
      if (ms == 50 && k.pararNoPrimeiroLote) progresso.ConsultaInterrompida = true;
    };
    const std::string schemas = std::string(TESSALY_SOURCE_DIR) + "/Schemas/";
    // The hook runs after the set-up has written the addresses and folders, so what it sets wins
    // over the configuration. The real schemas are used because the components validate and choose
    // versions from them.
    run.AposConfigurarNFe = [&](TZUZaNFe& z) {
      teste_sefaz::ApontarEnderecos(*FSefaz, z);
      z.Configuracoes().Arquivos().SetPathSchemas(schemas + "NFe");
    };
    run.AposConfigurarCTe = [&](IDistribuicaoCTe& c) {
      TDFeSSLHttpClass::DefinirArquivoCA(teste_rede::Pki().P("ca.pem"));
      c.Componente().Configuracoes().Arquivos().SetPathSchemas(schemas + "CTe");
      c.DefinirURLServico(FSefaz->Base() + "/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
    };
    // These lines are written before the run starts and therefore open every golden transcript.
    progresso.AdicionaLog("iniciando consulta df-e.");
    progresso.AdicionaLog("");
    progresso.AdicionaLog("configurando dados para consulta nf-e.");
    // Runs on the calling thread, so the transcript is complete when it returns.
    run.Executar();
    return progresso.TextoProgresso();
  }

  static inline teste_sefaz::TSefazTeste* FSefaz = nullptr;
  // Members are destroyed in reverse order, so the connection goes first, then the base, then the
  // folder. Keep this order when adding members.
  std::unique_ptr<TSuiteFolder> FPasta;
  std::unique_ptr<TBaseTeste> FBase;
  std::unique_ptr<TDBConnection> FConexao;
  // Cleared only by SetUp, so it gathers the pauses of all the runs of a case.
  std::vector<int> FEsperas;
};

TEST_P(DistribuicaoDFe, TableOfRuns) {
  // With this environment variable set, the test rewrites the golden files before comparing, so
  // the transcripts match by construction and the differences must be read in version control. The
  // checks on the database and the requests still apply.
  const bool gravar = std::getenv("TESSALY_GRAVAR_ESPERADO") != nullptr;
  for (const TCaso& k : Casos()) {
    SCOPED_TRACE(k.nome);
    // The framework has already called SetUp once; calling it here gives each case its own
    // database and empty server queues.
    SetUp();
    Prepara(k);
    std::string transcricao;
    // All runs of a case make one transcript, with a heading between them, so a single golden file
    // also shows what a second run says while a lock or wait holds.
    for (size_t i = 0; i < k.rodadas.size(); ++i)
      transcricao += (i ? "\n=== nova execução ===\n" : "") + SemCR(Roda(k, k.rodadas[i]));
    if (gravar) {
      std::ofstream(std::string(TESSALY_SOURCE_DIR) + "/app/received/testdata/distribuicao/" +
                    k.nome + ".txt")
          << transcricao;
    }
    EXPECT_EQ(transcricao, Golden(k.nome));
    EXPECT_EQ(Linhas(*FConexao,
                     "select d.dfe_chave, d.dfe_numero, d.dfe_serie, d.dfe_data_emissao, "
                     "d.dfe_valor, d.dfe_situacao_documento, d.dfe_situacao_manifesto, "
                     "d.dfe_tipo_documento, d.dfe_tomador_cte, d.dfe_cnpj_emitente from "
                     "dfe_manifesto d where d.dfe_fk_empresa = 1 order by d.dfe_tipo_documento "
                     "desc, d.dfe_chave"),
              k.dfe);
    // Joined through the document's id, so an XML without its document would not be listed, and a
    // second XML for one document would show the key twice.
    EXPECT_EQ(Linhas(*FConexao,
                     "select d.dfe_chave from dfe_xml x join dfe_manifesto d on d.dfe_id = "
                     "x.dfexml_fk_dfe order by d.dfe_chave"),
              k.xml);
    EXPECT_EQ(Linhas(*FConexao,
                     "select config_nsu_nfe, config_nsu_cte from configuracao_sistema where "
                     "config_fk_empresa = 1"),
              std::to_string(k.nsuNFeFinal) + "|" + std::to_string(k.nsuCTeFinal) + "\n");
    // No filter by company: a second row would appear as an extra line and fail the case.
    EXPECT_EQ(Linhas(*FConexao,
                     "select c.dfecontrol_data_hora, c.dfecontrol_data, c.dfecontrol_hora, "
                     "c.dfecontrol_data_hora_cte, c.dfecontrol_espera_nfe, "
                     "c.dfecontrol_espera_cte from dfe_controla_hora_consulta c"),
              k.controle);
    // No case may end with an NF-e still waiting for its XML. For the pending case this shows that
    // the second run cleared the mark after the download.
    EXPECT_EQ(Linhas(*FConexao, "select count(*) from dfe_manifesto where dfe_xml_pendente = 'S'"),
              "0\n");
    // Downloads by key reach the same service but carry no distNSU element, so they are filtered
    // out here and only requests for batches are compared.
    std::vector<std::string> pedidos;
    for (const auto& r : FSefaz->Requisicoes("distDFeInt"))
      if (r.Corpo.find("<distNSU>") != std::string::npos) pedidos.push_back(UltNSU(r.Corpo));
    EXPECT_EQ(pedidos, k.ultNSUsPedidos);
    EXPECT_EQ(FEsperas, k.esperas);
    // The moment is cut to 19 characters, which is 2026-12-15T10:00:00 without fractions. The
    // expected one is that of the last run unless the case names another.
    EXPECT_EQ(Linhas(*FConexao,
                     "select u.dfeult_fk_empresa, u.dfeult_data_hora from dfe_ultima_consulta u"),
              k.ultimaConsulta
                  ? "1|" +
                        (k.ultimaConsultaEm.IsZero() ? k.rodadas.back() : k.ultimaConsultaEm)
                            .IsoDateTime()
                            .substr(0, 19) +
                        "\n"
                  : "");
    const auto eventos = FSefaz->Requisicoes("envEvento");
    EXPECT_EQ(eventos.size(), static_cast<size_t>(k.eventosEnviados));
    for (const auto& r : eventos) {
      // the signed awareness event as it reached SEFAZ: schema and signature by outside tools
      std::smatch m;
      // The pattern uses a class that also matches line breaks, which a plain dot does not. The
      // text is cut from the request as received, because any reformatting would break the
      // signature. A failed ASSERT here ends the whole table, not just this case.
      ASSERT_TRUE(std::regex_search(r.Corpo, m, std::regex("<envEvento[\\s\\S]*</envEvento>")));
      const std::string env = m.str();
      EXPECT_EQ(Ferramenta("xmllint --noout --nonet --schema " + std::string(TESSALY_SOURCE_DIR) +
                               "/Schemas/NFe/envConfRecebto_v1.00.xsd",
                           env),
                "");
      // The file has no DTD to declare identifiers, so the tool must be told that Id identifies
      // infEvento; otherwise it cannot resolve the signature's reference. The signer's certificate
      // must also chain to the test CA.
      EXPECT_EQ(Ferramenta("xmlsec1 --verify --id-attr:Id infEvento --trusted-pem " +
                               teste_rede::Pki().P("ca.pem"),
                           env),
                "");
      EXPECT_NE(env.find("<tpEvento>210210</tpEvento>"), std::string::npos);
      // The author of the awareness event is the recipient, not the issuer whose CNPJ is inside
      // the key.
      EXPECT_NE(env.find("<CNPJ>" + kEmpresa + "</CNPJ>"), std::string::npos);
      // Holds for the runs made at 10:00, which are the ones that send events; a case sending
      // events at another moment would need this text to follow it.
      EXPECT_NE(env.find("<dhEvento>2026-12-15T09:59:00"), std::string::npos);  // now - 1 min
    }
    // the last query is recorded once per run in which a batch came in
    TearDown();
  }
}

// A password kept under the key of earlier versions opens the certificate and is moved to the
// installation's own key; TLS settings below 1.2 stop the run before any request.
TEST_P(DistribuicaoDFe, SetUpMovesAnOldPasswordAndRefusesOldTls) {
  // Each row changes one setting of an otherwise valid configuration and says whether a request
  // may reach the server. An empty chave means that the password is stored under the
  // installation's own key.
  struct {
    std::string nome, ssltype, chave;
    bool pedido;        // a request reached SEFAZ with the client certificate
    bool migrada;       // the stored password opens with the installation's key afterwards
    std::string linha;  // the refusal's line
    bool a3 = false;    // the client certificate on a token, opened by the stored PIN
  } casos[] = {
      {"old key moved", "5", "#RoseValid417", true, true, ""},
      {"A3 on a token", "5", "", true, true, "", true},
      {"installation key kept", "6", "", true, true, ""},
      {"TLS 1.0 refused", "3", "", false, true,
       "VERSÃO DE SSL/TLS ABAIXO DE TLS 1.2 NÃO É ACEITA. AJUSTE O TIPO SSL NA CONFIGURAÇÃO DO "
       "SISTEMA."},
      {"schema folder missing", "5", "", false, true, "PASTA SCHEMA NF-E NÃO LOCALIZADA."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    TCaso k;
    k.nfe = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
    // Both services get the same "nothing found" reply, so a run that passes its set-up ends after
    // one query of each kind.
    k.cte = k.nfe;
    Prepara(k);
    const auto& pki = teste_rede::Pki();
    const std::string chave =
        c.chave.empty() ? TfrmConfigSistema::ChaveSenhaCertificado() : c.chave;
    // Prepara stored a valid type and password; this replaces them before the run reads the row.
    Exec("update configuracao_sistema set config_ssltype = ?, config_senha_certificado = ?",
         {TDBValue::Text(c.ssltype),
          TDBValue::Text(TacUtils::CriptDecript("E", pki.SenhaPfx, chave))});
    if (c.nome == "schema folder missing") fs::remove_all(FPasta->Folder() / "Schemas" / "NFe");
    // The certificate bytes are removed from the row and the token's serial number and encrypted
    // PIN take their place, so the connection can only succeed through the PKCS#11 module
    // registered here.
    if (c.a3) {
      const std::string serie =
          teste_token::Token(pki.P("cliente.key"), pki.P("cliente.pem")).Serie;
      TacUtils::escreveKey("moduloPKCS11", teste_token::kModuloSoftHSM);
      Exec(
          "update configuracao_sistema set config_certificado_a3 = 'S', config_certificado = null, "
          "config_certificado_digital = ?, config_pin_certificado_a3 = ?",
          {TDBValue::Text(serie),
           TDBValue::Text(TacUtils::CriptDecript("E", teste_token::kPin,
                                                 TfrmConfigSistema::ChaveSenhaCertificado()))});
    }
    const std::string texto = SemCR(Roda(k, Momento(15, 10, 0)));
    // a refused set-up makes no folder
    EXPECT_EQ(fs::exists(FPasta->Folder() / "DFe" / kEmpresa / "NFe"), c.pedido);
    const auto pedidos = FSefaz->Requisicoes("distDFeInt");
    EXPECT_EQ(!pedidos.empty(), c.pedido);
    // The subject is that of the client certificate seen by the server; an empty one would mean
    // that the connection came without a certificate.
    if (!pedidos.empty()) EXPECT_NE(pedidos[0].Sujeito, "");
    if (c.a3) {
      // no file left in the row: only the token can have authenticated
      for (const auto& p : pedidos)
        EXPECT_EQ(p.Sujeito.rfind("commonName=EMPRESA TESTE LTDA:11222333000181", 0), 0u);
    }
    if (!c.linha.empty()) {
      // The line must stand alone right after the error heading, so the check fails when the
      // message is reworded or merely contained in a longer line.
      EXPECT_NE(texto.find("\nERRO...\n" + c.linha + "\n"), std::string::npos) << texto;
    }
    // Linhas ends each row with a line feed, which is cut off before decrypting. The check runs
    // for the refused rows as well: a refused set-up must leave the stored password readable.
    const std::string guardada =
        Linhas(*FConexao, "select config_senha_certificado from configuracao_sistema");
    EXPECT_EQ(TacUtils::CriptDecript("D", guardada.substr(0, guardada.size() - 1),
                                     TfrmConfigSistema::ChaveSenhaCertificado()),
              pki.SenhaPfx);
    TearDown();
  }
}

// The screen's road: a worker thread with a connection of its own, the end step back on the
// interface thread; a stop asked while no run was going does not stop the next run.
TEST_P(DistribuicaoDFe, WorkerRunsOnItsOwnConnectionAndEndsOnTheInterfaceThread) {
  TCaso k;
  k.nfe = {TDistribuicaoSefaz(137, "000000000000000", "000000000000000").Resposta()};
  k.cte = k.nfe;
  Prepara(k);
  TProgressoDFe progresso;
  // Set before the start, as if the stop button had been pressed while idle. The start has to
  // clear it, or the worker would end without asking anything.
  progresso.ConsultaInterrompida = true;
  TContextoConsultaDFe ctx;
  ctx.IdEmpresa = 1;
  ctx.CNPJEmpresa = "99.888.777/0001-50";
  ctx.UFEmpresa = "SP";
  ctx.PastaPrograma = FPasta->Folder().string() + "/";
  // Created on this thread, so it stands for the screen: the end step must be delivered here and
  // not on the worker.
  QObject tela;
  bool fimNaTela = false;
  bool terminou = false;
  // The lambdas hold references to locals of this test, which is sound only because the thread is
  // joined before they go out of scope.
  std::thread t = IniciarConsultaDFe(
      [&] { return FBase->Conecta(); }, progresso, ctx, &tela,
      [&] {
        fimNaTela = QThread::currentThread() == tela.thread();
        terminou = true;
      },
      [&](TConsultaDistribuicaoDFe& run) {
        // The clock is left at its default here, so this test checks nothing that depends on the
        // moment; only the pauses are removed.
        run.Esperar = [](int) {};
        run.AposConfigurarNFe = [&](TZUZaNFe& z) {
          teste_sefaz::ApontarEnderecos(*FSefaz, z);
          z.Configuracoes().Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) +
                                                      "/Schemas/NFe");
        };
        run.AposConfigurarCTe = [&](IDistribuicaoCTe& c) {
          // the CT-e component picks the service version from the schemas the program ships
          c.Componente().Configuracoes().Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) +
                                                                   "/Schemas/CTe");
          c.DefinirURLServico(FSefaz->Base() + "/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
        };
      });
  QElapsedTimer relogio;
  relogio.start();
  // The end step arrives as an event of this thread while the worker waits for it, so events must
  // be processed before joining; joining first would leave both waiting for each other. The flag
  // can be a plain bool because the end step sets it on this same thread. The limit is 120
  // seconds.
  while (!terminou && relogio.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 100);
  t.join();
  EXPECT_TRUE(terminou);
  EXPECT_TRUE(fimNaTela);
  EXPECT_FALSE(progresso.ConsultaInterrompida);
  EXPECT_EQ(FSefaz->Requisicoes("distDFeInt").size(), 1u);
  EXPECT_EQ(FSefaz->Requisicoes("cte:distDFeInt").size(), 1u);
  const std::string fim = "\n\nPROCESSO CONCLUIDO...\n\n************* END-PROC ************\n";
  const std::string texto = SemCR(progresso.TextoProgresso());
  // Guards the subtraction below, which would wrap around with a text shorter than the expected
  // ending.
  ASSERT_GT(texto.size(), fim.size());
  EXPECT_EQ(texto.substr(texto.size() - fim.size()), fim);
}

// The worker's connection to the task's base.
void AbreBaseDaTarefa(TDBConnection& c, const TTarefa& t) {
  // User, password and path are set before Open. The worker is a separate process and gets them
  // through its task, as it shares no objects with the test.
  c.User_Name = t.Usuario;
  c.Password = t.Senha;
  c.Database = t.Local;
  c.Open();
}

// Stores one complete NF-e with its XML; with Quantidade 1 the program dies (SIGKILL, as a power
// cut) between the document's row and its XML.
const bool kCompletoECai = RegistraTrabalho("dfe-completo-e-cai", [](const TTarefa& t) {
  // The registration happens while globals are initialised, so the worker process can find this
  // job by its name. The constant exists only to make that call.
  TDBConnection c;
  AbreBaseDaTarefa(c, t);
  TdmDFe dm(c, 1);
  // The hook fires when the row has been written and its XML has not. The report goes out before
  // the kill, or the parent would have no proof that the point was reached. SIGKILL runs no
  // destructors or handlers, so nothing in the program can roll back; the database has to discard
  // the open transaction itself.
  dm.AntesDoXML = [&] {
    Relata("linha gravada");
    if (t.Quantidade == 1) raise(SIGKILL);
  };
  TNovoDFe novo;
  novo.Chave = kChaveC;
  novo.CNPJEmitente = kEmitente;
  novo.RazaoEmitente = "Indústria Exemplo S/A";
  dm.InsereDFeComXML(novo, ProcNFe(kChaveC));
  Relata("fim");
});

// Runs the worker `trabalho` on the base once, killed at its point (`cai` 1) or running on (0):
// the first thing it reports is `relato`.
void RodaMorrendoOuNao(const TBaseTeste& base, const std::string& trabalho, int cai,
                       const std::string& relato) {
  // Hands the base to one worker process and checks both its first report and its exit: the code
  // must be zero exactly when it was not told to die.
  TTarefa t;
  t.Local = base.Local();
  t.Usuario = base.Usuario();
  t.Senha = base.Senha();
  t.Quantidade = cai;
  const auto r = ExecutaTrabalhadores(trabalho, 1, t);
  // A failed ASSERT leaves only this function, which is why the callers check HasFatalFailure
  // before they go on.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Linhas.front(), relato) << r[0].Saida;
  EXPECT_EQ(r[0].Codigo == 0, cai == 0) << r[0].Saida;
}

// A program killed between a complete NF-e's row and its XML leaves neither; one that runs on
// leaves both.
TEST_P(DistribuicaoDFe, AKillBetweenACompleteNFeAndItsXmlLeavesBothOrNeither) {
  TCaso k;
  Prepara(k);
  // Closes the test's own connection, so the worker process does not share the base with it.
  FConexao.reset();
  // The killed round comes first. It must leave the base untouched, so the second round starts
  // from the same state and its counts are exact.
  for (const int cai : {1, 0}) {
    SCOPED_TRACE(cai ? "killed" : "runs on");
    RodaMorrendoOuNao(*FBase, "dfe-completo-e-cai", cai, "linha gravada");
    if (HasFatalFailure()) return;
    // Opened after the worker has ended and closed at the end of the round, so it sees what really
    // reached the base and is gone before the next worker starts.
    auto c = FBase->Conecta();
    const std::string n = cai ? "0\n" : "1\n";
    EXPECT_EQ(Linhas(*c, "select count(*) from dfe_manifesto"), n);
    EXPECT_EQ(Linhas(*c, "select count(*) from dfe_xml"), n);
  }
}

// Stores a batch as the run does (two summaries, a complete NF-e with its XML, the NSU counter)
// in one TLoteDFe; with Quantidade 1 the program dies between the batch's documents and its
// counter.
const bool kLoteECai = RegistraTrabalho("dfe-lote-e-cai", [](const TTarefa& t) {
  TDBConnection c;
  AbreBaseDaTarefa(c, t);
  TdmDFe dm(c, 1);
  // The hook fires inside the call that saves the counter, when the three documents are written
  // but the batch is not confirmed.
  dm.AntesDoNSU = [&] {
    Relata("documentos gravados");
    if (t.Quantidade == 1) raise(SIGKILL);
  };
  // Opened before the first insert, so that every write below joins its transaction; none of them
  // is final until Confirmar.
  TLoteDFe lote(dm);
  for (const std::string& chave : {kChaveA, kChaveB}) {
    TNovoDFe novo;
    novo.Chave = chave;
    novo.CNPJEmitente = kEmitente;
    dm.InsereDFe(novo);
  }
  TNovoDFe completo;
  completo.Chave = kChaveC;
  completo.CNPJEmitente = kEmitente;
  // Storing a complete NF-e with its XML must not commit by itself inside a batch, or the killed
  // round would find this document.
  dm.InsereDFeComXML(completo, ProcNFe(kChaveC));
  dm.setNSUConfiguracaoNFe(3);
  lote.Confirmar();
  Relata("fim");
});

// A program killed between a batch's documents and its NSU counter keeps none of the batch and
// the old counter (the next run asks for the batch again); one that runs on keeps all of it.
TEST_P(DistribuicaoDFe, AKillBetweenABatchAndItsCounterLeavesAllOrNothing) {
  TCaso k;
  Prepara(k);
  FConexao.reset();
  for (const int cai : {1, 0}) {
    SCOPED_TRACE(cai ? "killed" : "runs on");
    RodaMorrendoOuNao(*FBase, "dfe-lote-e-cai", cai, "documentos gravados");
    if (HasFatalFailure()) return;
    auto c = FBase->Conecta();
    // Three documents but a single XML, as two of them are summaries. In the killed round all
    // three counts are zero, and the counter is still the 0 that Prepara wrote.
    EXPECT_EQ(Linhas(*c, "select count(*) from dfe_manifesto"), cai ? "0\n" : "3\n");
    EXPECT_EQ(Linhas(*c, "select count(*) from dfe_xml"), cai ? "0\n" : "1\n");
    EXPECT_EQ(Linhas(*c, "select config_nsu_nfe from configuracao_sistema"), cai ? "0\n" : "3\n");
  }
}

// Creates every test of the fixture once for each kind of base; GetParam in SetUp tells which one
// is in use.
TESSALY_BASES_EMBUTIDA_E_SERVIDOR(DistribuicaoDFe);

}  // namespace
