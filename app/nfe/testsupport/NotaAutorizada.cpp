/*
 * Builds signed and authorised invoices for tests, together with the SEFAZ replies that later
 * steps consult. MontaNotaTeste loads an invoice row, lets the component fill and sign the note,
 * and wraps the result with a protocol made here. AutorizaNotaNoBanco puts that text into the row
 * and into a file, without sending anything. AutorizaNaSefaz starts from a note already signed,
 * sends it and stores what came back. The two Consultas functions turn a note into tables of
 * replies with the status and message ending a screen should show.
 */
#include "app/nfe/testsupport/NotaAutorizada.h"

#include <filesystem>
#include <fstream>

#include "app/nfe/testsupport/EmissaoTeste.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"

// An empty protocol number or digest leaves its element out altogether instead of writing an empty
// one. The texts go in unescaped, so a reason holding "&" or "<" would break the XML.
std::string ProtNFeTeste(const std::string& chave, int cStat, const std::string& xMotivo,
                         const std::string& nProt, const std::string& digVal) {
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<chNFe>" +
         chave + "</chNFe><dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto>" +
         (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") +
         (digVal.empty() ? "" : "<digVal>" + digVal + "</digVal>") + "<cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>";
}

// The order matters: the component is pointed at the test server, the row is loaded into dmNFe,
// the note is filled from it, and then it is signed. Key and signed text are read last.
TNotaTeste MontaNotaTeste(TNFeBanco& banco, teste_sefaz::TSefazTeste& sefaz, int64_t id) {
  TZUZaNFe z;
  sefaz.Apontar(z);
  banco.dmNFe->CarregaNF(std::to_string(id));
  NotaFiscal& n = z.NotasFiscais().Add();
  banco.dmNFe->GerandoCabecalhoNFe(TpcnTipoEmissao::teNormal, n.NFe(), "");
  // The signature covers the content of the note, so any change to n.NFe() that matters must come
  // before this call.
  n.Assinar();
  TNotaTeste t;
  t.Chave = n.NumID();
  t.Assinado = n.XMLAssinado();
  // Gives a different protocol per invoice: id 1 becomes 135260000000101. The result keeps its 15
  // digits for ids up to 899.
  t.Protocolo = "135260000000" + std::to_string(100 + id);
  std::string corpo = t.Assinado;
  // An XML declaration may stand only at the very start of a document, and this text goes inside
  // nfeProc. The cut runs from the start to just past "?>"; a text without a declaration stays as
  // it is.
  if (corpo.rfind("<?xml", 0) == 0) corpo.erase(0, corpo.find("?>") + 2);
  // The protocol repeats the digest of the signature just made, so the two parts of the nfeProc
  // agree with each other.
  t.Autorizado =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
      "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
      corpo +
      ProtNFeTeste(t.Chave, 100, "Autorizado o uso da NF-e", t.Protocolo,
                   n.NFe().signature.DigestValue) +
      "</nfeProc>";
  return t;
}

namespace fs = std::filesystem;

// The row and the file get the same nfeProc text, and the returned note lets the test compare
// against both.
TNotaTeste AutorizaNotaNoBanco(TNFeBanco& banco, teste_sefaz::TSefazTeste& sefaz, int64_t id) {
  TNotaTeste t = MontaNotaTeste(banco, sefaz, id);
  banco.Alterar("NF", "NF_ID", id,
                {{"NF_EMITIDA", Txt("1")},
                 {"NF_CHAVE_NFE", Txt(t.Chave)},
                 {"NF_PROTOCOLO_AUTORIZACAO", Txt(t.Protocolo)},
                 {"NF_XML_AUTORIZADO", Txt(t.Autorizado)}});
  // and its file beside the documents, as the emission writes it
  const fs::path pasta = banco.pasta.Folder() / "NFe" / t.Chave.substr(6, 14);
  // Characters 6 to 19 of an access key are the issuer's CNPJ, after two digits of state and four
  // of year and month, so the folder carries the issuer's CNPJ.
  fs::create_directories(pasta);
  // Binary mode keeps the bytes exactly as they are in the row. The stream is a temporary, so the
  // file is closed when this statement ends.
  std::ofstream(pasta / (t.Chave + "-NF-e.xml"), std::ios::binary) << t.Autorizado;
  return t;
}

std::vector<TConsultaAposFalha> ConsultasAposFalha(const TNotaTeste& nota) {
  using teste_sefaz::TRespostaSefaz;
  // The first case answers with the note's own key and protocol, without a digest; the second
  // drops the connection, so nothing can be learnt from it.
  return {
      {"consulta_autorizada",
       {TRespostaSefaz::ComCorpo(teste_emissao::RetConsSit(
           100, "Autorizado o uso da NF-e", nota.Chave,
           ProtNFeTeste(nota.Chave, 100, "Autorizado o uso da NF-e", nota.Protocolo, "")))},
       "1",
       "A consulta mostrou a NF-e autorizada, sem cancelamento."},
      {"consulta_falha",
       {TRespostaSefaz::Queda()},
       "4",
       "A NF-e ficou em processamento: consulte-a no gerenciamento."},
  };
}

std::string ProcEventoCancelamentoTeste(const std::string& chave, const std::string& nProtNFe,
                                        const std::string& nProtEvento) {
  // The Id is "ID", the event type 110111, the 44-digit key and the two-digit sequence 01: 54
  // characters. nProtNFe names the authorisation being cancelled, while nProtEvento is the number
  // given to the event itself.
  return "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + chave +
         "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
         "</chNFe><dhEvento>2026-12-15T10:20:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
         "<descEvento>Cancelamento</descEvento><nProt>" +
         nProtNFe +
         "</nProt><xJust>Nota emitida com valores errados</xJust></detEvento></infEvento>"
         "</evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE"
         "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado "
         "a NF-e</xMotivo><chNFe>" +
         chave +
         "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1"
         "</nSeqEvento><dhRegEvento>2026-12-15T10:21:00-03:00</dhRegEvento><nProt>" +
         nProtEvento + "</nProt></infEvento></retEvento></procEventoNFe>";
}

std::vector<TConsultaAposFalha> ConsultasAposDuplicidade(const TNotaTeste& nota) {
  using teste_sefaz::TRespostaSefaz;
  // Both replies carry this authorisation. What sets the cancelled one apart is status 101 and the
  // event placed after the protocol.
  const std::string prot =
      ProtNFeTeste(nota.Chave, 100, "Autorizado o uso da NF-e", nota.Protocolo, "");
  return {
      {"consulta_cancelada",
       {TRespostaSefaz::ComCorpo(teste_emissao::RetConsSit(
           101, "Cancelamento de NF-e homologado", nota.Chave,
           prot + ProcEventoCancelamentoTeste(nota.Chave, nota.Protocolo, "135260000000999")))},
       "2",
       ""},
      {"consulta_autorizada",
       {TRespostaSefaz::ComCorpo(
           teste_emissao::RetConsSit(100, "Autorizado o uso da NF-e", nota.Chave, prot))},
       "1",
       "A consulta mostrou a NF-e autorizada, sem cancelamento."},
  };
}

// Changes the caller's note: protocol and authorised text are replaced by what SEFAZ returned,
// while key and signed text stay. A table name other than "NF" is taken as IMPORT_NF.
void AutorizaNaSefaz(TNFeBanco& banco, teste_sefaz::TSefazTeste& sefaz, int64_t id,
                     TNotaTeste& nota, const std::string& tabela) {
  TZUZaNFe z;
  sefaz.Apontar(z);
  z.NotasFiscais().LoadFromString(nota.Assinado, false);
  z.WebServices().Envia(int64_t{1}, true, false);
  std::string xml;
  // Read after the send, when the note holds the protocol SEFAZ gave it.
  z.NotasFiscais()[0].GravarStream(xml);
  nota.Protocolo = z.NotasFiscais()[0].NFe().procNFe.nProt;
  nota.Autorizado = xml;
  if (tabela == "NF")
    banco.Alterar("NF", "NF_ID", id,
                  {{"NF_EMITIDA", Txt("1")},
                   {"NF_CHAVE_NFE", Txt(nota.Chave)},
                   {"NF_PROTOCOLO_AUTORIZACAO", Txt(nota.Protocolo)},
                   {"NF_XML_AUTORIZADO", Txt(xml)}});
  else
    banco.Alterar("IMPORT_NF", "IMPNF_ID", id,
                  {{"IMPNF_SITUACAO", Txt("1")},
                   {"IMPNF_CHAVE_NFE", Txt(nota.Chave)},
                   {"IMPNF_PROTOCOLO_AUTORIZACAO", Txt(nota.Protocolo)},
                   {"IMPNF_XML_AUTORIZADO", Txt(xml)}});
  // Same folder and file name as in AutorizaNotaNoBanco, built from the CNPJ within the key.
  const fs::path pasta = banco.pasta.Folder() / "NFe" / nota.Chave.substr(6, 14);
  fs::create_directories(pasta);
  std::ofstream(pasta / (nota.Chave + "-NF-e.xml"), std::ios::binary) << xml;
}
