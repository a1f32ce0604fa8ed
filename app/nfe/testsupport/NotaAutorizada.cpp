#include "app/nfe/testsupport/NotaAutorizada.h"

#include "app/nfe/testsupport/EmissaoTeste.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"

std::string ProtNFeTeste(const std::string& chave, int cStat, const std::string& xMotivo,
                         const std::string& nProt, const std::string& digVal) {
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<chNFe>" +
         chave + "</chNFe><dhRecbto>2026-12-15T10:05:00-03:00</dhRecbto>" +
         (nProt.empty() ? "" : "<nProt>" + nProt + "</nProt>") +
         (digVal.empty() ? "" : "<digVal>" + digVal + "</digVal>") + "<cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>";
}

TNotaTeste MontaNotaTeste(TNFeBanco& banco, teste_sefaz::TSefazTeste& sefaz, int64_t id) {
  TZUZaNFe z;
  sefaz.Apontar(z);
  banco.dmNFe->CarregaNF(std::to_string(id));
  NotaFiscal& n = z.NotasFiscais().Add();
  banco.dmNFe->GerandoCabecalhoNFe(TpcnTipoEmissao::teNormal, n.NFe(), "");
  n.Assinar();
  TNotaTeste t;
  t.Chave = n.NumID();
  t.Assinado = n.XMLAssinado();
  t.Protocolo = "135260000000" + std::to_string(100 + id);
  std::string corpo = t.Assinado;
  if (corpo.rfind("<?xml", 0) == 0) corpo.erase(0, corpo.find("?>") + 2);
  t.Autorizado =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
      "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
      corpo +
      ProtNFeTeste(t.Chave, 100, "Autorizado o uso da NF-e", t.Protocolo,
                   n.NFe().signature.DigestValue) +
      "</nfeProc>";
  return t;
}

TNotaTeste AutorizaNotaNoBanco(TNFeBanco& banco, teste_sefaz::TSefazTeste& sefaz, int64_t id) {
  TNotaTeste t = MontaNotaTeste(banco, sefaz, id);
  banco.Alterar("NF", "NF_ID", id,
                {{"NF_EMITIDA", Txt("1")},
                 {"NF_CHAVE_NFE", Txt(t.Chave)},
                 {"NF_PROTOCOLO_AUTORIZACAO", Txt(t.Protocolo)},
                 {"NF_XML_AUTORIZADO", Txt(t.Autorizado)}});
  return t;
}

std::vector<TConsultaAposFalha> ConsultasAposFalha(const TNotaTeste& nota) {
  using teste_sefaz::TRespostaSefaz;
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
