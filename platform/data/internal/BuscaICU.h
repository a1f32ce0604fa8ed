#pragma once
// The data layer's dlopen, which shortens the embedded engine's search for ICU (BuscaICU.cpp).
// Calling this from the engine's set-up links it into every program that opens a database.
void BuscaIcuLigada();
