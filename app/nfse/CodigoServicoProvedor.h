#pragma once
// The service code a note carries, in the form the company's provider takes: the national
// taxation code ("010501", the national standard) or the sub-item of the LC 116 list ("01.05",
// the ABRASF and most municipal layouts). A service is registered once with its code; each
// provider gets it converted where the conversion is exact (010501 -> 01.05) and refused, in the
// operator's words naming the service and the form expected, where it is not (an item for the
// national standard). Codes a municipality gives its own services go to item-form providers as
// they were typed.

#include <optional>
#include <string>

#include "nfse/tables/CodigoServicoNFSe.h"

class TRAZeROVaZ;
class Tdm;

// The form the component's provider takes; the item form without a provider.
TFormaCodigoServico FormaCodigoServicoDoProvedor(TRAZeROVaZ& comp);

// The code of service `servico` ("12 - CONSULTORIA") for the provider, or the refusal: "O
// serviço 12 - CONSULTORIA tem o código de serviço "01.05", mas o provedor PadraoNacional pede o
// código de tributação nacional de 6 dígitos (...). Corrija o código no Cadastro de Serviços."
struct TCodigoServicoProvedor {
  std::optional<std::string> Codigo;
  std::string Recusa;
};
TCodigoServicoProvedor CodigoServicoParaProvedor(TRAZeROVaZ& comp, const std::string& codigo,
                                                 const std::string& servico);
// The same for a provider named `provedor` that takes `forma`.
TCodigoServicoProvedor CodigoServicoParaProvedor(TFormaCodigoServico forma,
                                                 const std::string& provedor,
                                                 const std::string& codigo,
                                                 const std::string& servico);

// How a refusal names a service: "12 - CONSULTORIA" (a line without its service, "sem cadastro").
std::string NomeServicoNFSe(const std::string& codigo, const std::string& descricao);

// The first refusal among the services of note `idNFS` (empty when every code converts).
std::string ConfereCodigosServicoDaNota(Tdm& dm, TRAZeROVaZ& comp, int64_t idNFS);
