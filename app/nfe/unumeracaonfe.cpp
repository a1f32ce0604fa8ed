#include "app/nfe/unumeracaonfe.h"

#include <chrono>
#include <random>
#include <thread>

#include "app/core/TReservaNFe.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLQuery.h"

namespace {

TNumeroNFe Numera(TDBConnection& conexao, const char* procedimento, int64_t idNF) {
  const std::string prefixo = "Erro ao gerar a numeração da NF-e ID " + std::to_string(idNF) + ". ";
  if (conexao.InTransaction()) throw ENumeracaoNFe(prefixo + "Há uma transação aberta na conexão.");
  std::minstd_rand espera(static_cast<unsigned>(idNF));
  for (int tentativa = 0;; ++tentativa) {
    try {
      conexao.StartTransaction();
      TStoredProc sp(conexao);
      sp.StoredProcName = procedimento;
      sp.Inputs = {TDBValue::Integer(idNF)};
      sp.ExecProc();
      TNumeroNFe r;
      r.Numero = sp.Outputs().at(0).AsString();
      r.Serie = sp.Outputs().size() > 1 ? sp.Outputs()[1].AsString() : std::string();
      if (r.Numero.empty()) {
        conexao.Rollback();
        throw ENumeracaoNFe(prefixo + "NF-e ou configuração do sistema da empresa não encontrada.");
      }
      conexao.Commit();
      return r;
    } catch (const ENumeracaoNFe&) {
      throw;
    } catch (const std::exception& e) {
      if (conexao.InTransaction()) {
        try {
          conexao.Rollback();
        } catch (const std::exception&) {
        }
      }
      // another numbering holds the configuration row: wait a little and take the next number
      if (ConflitoDeTrava(e.what()) && tentativa < 200) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + espera() % 20));
        continue;
      }
      throw ENumeracaoNFe(prefixo + e.what());
    }
  }
}

}  // namespace

TNumeroNFe NumeraNFe(TDBConnection& conexao, int64_t idNF) {
  return Numera(conexao, "NUMERA_NFE", idNF);
}

TNumeroNFe NumeraImpNF(TDBConnection& conexao, int64_t idImpNF) {
  return Numera(conexao, "NUMERA_IMPNF", idImpNF);
}
