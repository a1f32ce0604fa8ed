#pragma once
// TRetConsCad: reader of the taxpayer-register reply ("retConsCad") with one item per registered
// establishment (one empty item when the reply lists none). CNPJ and CPF are left-filled with
// zeros to 14 and 11 digits; an empty one stays empty.
//
// LerXML never raises: false when the reply group is missing (nothing is changed then) or a
// field cannot be read (the fields and items read before it keep their values).

#include <memory>
#include <string>

#include "dfe/xml/pcnLeitor.h"
#include "platform/DateTime.h"
#include "platform/ZUDEdAzuvavEzez.h"

class TInfCadCollectionItem {
 public:
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  std::string UF;
  int cSit = 0;
  int indCredNFe = 0;
  int indCredCTe = 0;
  std::string xNome;
  std::string xFant;
  std::string xRegApur;
  int CNAE = 0;
  TDateTime dIniAtiv;
  TDateTime dUltSit;
  TDateTime dBaixa;
  std::string IEUnica;
  std::string IEAtual;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;

  void Assign(const TInfCadCollectionItem& Source) { *this = Source; }
};

class TInfCadCollection : public ZUDEdAzuvavEzez<TInfCadCollectionItem> {
 public:
  TInfCadCollectionItem& GetItem(int Index) { return Items(Index); }
  const TInfCadCollectionItem& GetItem(int Index) const { return Items(Index); }
  void SetItem(int Index, const TInfCadCollectionItem& Value) {
    Set(Index, std::make_unique<TInfCadCollectionItem>(Value));
  }
  void Assign(const TInfCadCollection& Source) {
    if (this == &Source) return;
    Clear();
    for (const auto& item : Source) New().Assign(item);
  }
};

class TRetConsCad {
 public:
  TLeitor Leitor;
  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string UF;
  std::string IE;
  std::string CNPJ;  // of the query (infCons), not of an establishment
  std::string CPF;
  TDateTime dhCons;
  int cUF = 0;

  TInfCadCollection& InfCad() { return FInfCad; }
  const TInfCadCollection& InfCad() const { return FInfCad; }
  void SetInfCad(const TInfCadCollection& Value) { FInfCad.Assign(Value); }

  bool LerXML();

 private:
  TInfCadCollection FInfCad;
};
