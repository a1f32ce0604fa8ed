/*
 * Gathers the provider headers and runs their registration functions, so that a program includes
 * one header and makes one call before selecting a provider; a new provider needs both its include
 * and its call here.
 */
#pragma once
// The providers of this folder, registered in one call.

#include "nfse/providers/abrasfconfig/Abaco.Provider.h"
#include "nfse/providers/abrasfconfig/SSInformatica.Provider.h"
#include "nfse/providers/abrasfconfig/SilTecnologia.Provider.h"
#include "nfse/providers/abrasfconfig/Sintese.Provider.h"
#include "nfse/providers/abrasfconfig/Sistemas4R.Provider.h"
#include "nfse/providers/abrasfconfig/Sudoeste.Provider.h"
#include "nfse/providers/abrasfconfig/SystemPro.Provider.h"
#include "nfse/providers/abrasfconfig/TcheInfo.Provider.h"
#include "nfse/providers/abrasfconfig/Tiplan.Provider.h"
#include "nfse/providers/abrasfconfig/Tributus.Provider.h"
#include "nfse/providers/abrasfconfig/VersaTecnologia.Provider.h"
#include "nfse/providers/abrasfconfig/Virtual.Provider.h"

// The test fixture calls this before each test, so registering again must stay harmless. SysISS
// and SisPMJP have no call named after them, yet are available after this one.
inline void RegistrarProvedoresConfigurados() {
  RegistrarProvedoresAbaco();
  RegistrarProvedoresSilTecnologia();
  RegistrarProvedorTributus();
  RegistrarProvedorVirtual();
  RegistrarProvedoresVersaTecnologia();
  RegistrarProvedorSSInformatica();
  RegistrarProvedorSudoeste();
  RegistrarProvedorSystemPro();
  RegistrarProvedoresSintese();
  RegistrarProvedorSistemas4R();
  RegistrarProvedorTcheInfo();
  RegistrarProvedoresTiplan();
}
