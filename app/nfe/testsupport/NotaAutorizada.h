#pragma once
// Test helper: invoice `id` of the test database built as the component sends it, signed with the
// loopback PKI's certificate, and the text of it authorised (nfeProc with a protocol of status
// 100), as the emission stores it.

#include <string>
#include <vector>

#include "app/nfe/testsupport/NFeBanco.h"
#include "dfe/core/testsupport/SefazTeste.h"

struct TNotaTeste {
  std::string Chave;
  std::string Assinado;    // the signed NFe element with its declaration
  std::string Autorizado;  // the nfeProc
  std::string Protocolo;
};

// A protNFe of the loopback SEFAZ for the key.
std::string ProtNFeTeste(const std::string& chave, int cStat, const std::string& xMotivo,
                         const std::string& nProt, const std::string& digVal);
// Builds and signs invoice `id`; nothing is stored.
TNotaTeste MontaNotaTeste(TNFeBanco& banco, teste_sefaz::TSefazTeste& sefaz, int64_t id);
// Builds, signs and stores invoice `id` as authorised ("1", key, protocol, nfeProc).
TNotaTeste AutorizaNotaNoBanco(TNFeBanco& banco, teste_sefaz::TSefazTeste& sefaz, int64_t id);

// The consultations that settle a cancellation whose send failed, as both cancellation screens
// meet them: SEFAZ shows the invoice authorised (its status comes back) or does not answer (it
// stays in processing, "4"); `fim` ends the screen's message.
struct TConsultaAposFalha {
  const char* nome;
  std::vector<teste_sefaz::TRespostaSefaz> consulta;
  const char* situacao;
  const char* fim;
};
std::vector<TConsultaAposFalha> ConsultasAposFalha(const TNotaTeste& nota);
// The same after SEFAZ answered the cancellation with 573 (a cancellation it holds already):
// the consultation shows it (cancelled, "2", with the event's protocol 135260000000999) or shows
// the invoice authorised only (its status comes back).
std::vector<TConsultaAposFalha> ConsultasAposDuplicidade(const TNotaTeste& nota);
// The registered cancellation event of the key, as a consultation returns it.
std::string ProcEventoCancelamentoTeste(const std::string& chave, const std::string& nProtNFe,
                                        const std::string& nProtEvento);
// Has the SEFAZ that remembers authorise the note (the signed text as it is) and stores invoice
// `id` authorised with SEFAZ's protocol and nfeProc, and its file, as the emission stores it.
void AutorizaNaSefaz(TNFeBanco& banco, teste_sefaz::TSefazTeste& sefaz, int64_t id,
                     TNotaTeste& nota, const std::string& tabela = "NF");
