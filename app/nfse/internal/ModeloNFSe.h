#pragma once
// The NFS-e component for the Qt units of the screens: the note model has a member named "emit"
// (the national layout's issuer), which Qt's keyword macro would erase; the screens use Q_EMIT.
#ifdef emit
#undef emit
#endif
#include "nfse/core/TRAZeROVaZ.h"
