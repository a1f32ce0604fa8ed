/*
 * Ties an entity's reader to the caller's connection variable, which must outlive the entity.
 */
#include "framework/KvSuperClass.h"

TKvSuperClass::TKvSuperClass(KvTipos::TPointerConnection& Connection)
    : FConnection(&Connection), Reader(std::make_unique<TKvQuery>(Connection)) {}
