/*
 * Fills a caller's TNFSe with fixed provider, service and taker data, so notes made with the same
 * place arguments differ by RPS number alone.
 */
#pragma once
// The note of the NFS-e benchmarks: a company taker with an address, the usual taxes.

#include <string>

#include "nfse/core/TNFSe.h"

namespace bench_nfse {

inline void PreencherNota(TNFSe& n, int k, const std::string& AMunicipio = "4205407",
                          const std::string& AUF = "SC", const std::string& ACep = "88010000") {
  auto D = [](const char* v) { return TDecimal::FromString(v); };
  // The one field that depends on k: 0 gives "1000" and 5 gives "1005", so distinct k keep the RPS
  // numbers of a batch distinct.
  n.IdentificacaoRps.Numero = std::to_string(1000 + k);
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = n.Competencia = TDateTime::EncodeDate(2026, 12, 1);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Servico.Valores.ValorServicos = D("1000");
  n.Servico.Valores.ValorPis = D("6.5");
  // The tax amounts are given, not computed: 50 is 5% of 1000, so a new ValorServicos or Aliquota
  // needs a new ValorIss.
  n.Servico.Valores.ValorIss = D("50");
  n.Servico.Valores.Aliquota = D("5");
  n.Servico.ItemListaServico = "1.05";
  n.Servico.CodigoTributacaoMunicipio = "010501";
  n.Servico.Discriminacao = "Desenvolvimento de sistemas;Parcela 1/2";
  n.Servico.CodigoMunicipio = AMunicipio;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "44555666000199";
  n.Tomador.RazaoSocial = "Cliente Ltda";
  n.Tomador.Endereco.Endereco = "Rua das Flores";
  n.Tomador.Endereco.Numero = "100";
  n.Tomador.Endereco.Bairro = "Centro";
  n.Tomador.Endereco.CodigoMunicipio = AMunicipio;
  n.Tomador.Endereco.UF = AUF;
  n.Tomador.Endereco.CEP = ACep;
}

}  // namespace bench_nfse
