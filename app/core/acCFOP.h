#pragma once
// TacCFOP: reads one row of the CFOP table on a connection of the caller, for the screens that
// take a CFOP code (the fiscal operations). Created with a code, it reads that code at once;
// `find` reads again with a condition of the program's own whose values are bound (":name"
// markers with `params`), or `findCodigo` by a code. The getters answer the row read last, or
// "" when that read found nothing. Database failures raise EDatabaseError.

#include <memory>
#include <string>

#include "platform/data/TDBValue.h"

class TDBConnection;
class TSQLQuery;

class TacCFOP {
 public:
  explicit TacCFOP(TDBConnection& conexao, const std::string& codigo = "");
  ~TacCFOP();
  TacCFOP(const TacCFOP&) = delete;
  TacCFOP& operator=(const TacCFOP&) = delete;

  // `pCondicao` follows "where " ("CFOP_CODIGO = :pCodigo").
  bool find(const std::string& pCondicao, const TParams& params = TParams());
  bool findCodigo(const std::string& codigo);

  std::string getCodigo() const { return Campo("CFOP_CODIGO"); }
  std::string getDescricao() const { return Campo("CFOP_DESCRICAO"); }
  std::string getFatura() const { return Campo("CFOP_FATURA"); }
  std::string getTipo() const { return Campo("CFOP_TIPO"); }

 private:
  std::string Campo(const std::string& nome) const;
  std::unique_ptr<TSQLQuery> query_;
};
