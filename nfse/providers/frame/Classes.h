#pragma once
// The writer classes a provider names without code of its own: a layout's writer (TBase) under
// the provider's rules (ARegras, the settings after the base's), with the provider's class name
// in the messages that name the writer. Declared in one line where the provider is:
//   void RegrasGovBr(TNFSeW_ABRASFv1& w);
//   class TNFSeW_GovBr final : public TEscritorRegras<TNFSeW_GovBr, TNFSeW_ABRASFv1, RegrasGovBr> {
//    public: using TEscritorRegras::TEscritorRegras; };
// A reader that is its layout's as it is derives from that reader with its constructors.

#include <memory>
#include <string>
#include <typeinfo>

#include "nfse/core/IRAZeROVaZProvider.h"
#include "nfse/core/TNFSe.h"

namespace frame {
// The name of a class as written in the code ("TNFSeW_GovBr").
std::string NomeDaClasse(const std::type_info& ATipo);
// The rules of a writer that keeps its base's.
template <class TBase>
void SemRegras(TBase&) {}
}  // namespace frame

template <class TClasse, class TBase, void (*ARegras)(TBase&) = &frame::SemRegras<TBase>>
class TEscritorRegras : public TBase {
 public:
  TEscritorRegras(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TBase(std::move(AOwner), ANFSe) {
    // the base's constructor ran the base's rules only
    TEscritorRegras::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return frame::NomeDaClasse(typeid(TClasse)); }

 protected:
  void DefinirRegrasEscrita() override {
    TBase::DefinirRegrasEscrita();
    ARegras(*this);
  }
};
