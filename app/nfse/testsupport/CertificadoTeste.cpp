/*
 * Stores the shared SEFAZ test certificate in the given database, under id 1.
 */
#include "app/nfe/testsupport/ZuzaSefaz.h"
#include "app/nfse/testsupport/NFSeBanco.h"

namespace teste_nfse_telas {

void GravaCertificadoTeste(Tdm& dm) { teste_sefaz::GravarCertificadoNoBanco(dm, 1); }

}  // namespace teste_nfse_telas
