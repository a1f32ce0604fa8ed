#pragma once
// TProgressoDFe: what the distribution run and its screen share. The worker appends progress
// lines (upper-cased with their accents, each after CR LF) and the screen's timer copies the
// whole text; both go through one lock, so a copy never sees half a line. The stop request is
// an atomic flag the screen sets and the worker polls between steps; setting it interrupts
// nothing by itself. Progress-bar changes are only recorded here: the screen reads them on its
// own thread (Barra), the worker never touches a control.
//
// The worker also records why a run did not do what it was asked (Falha), which the screen tells
// the operator at the run's end.
//
// SituacaoCiencia, the awareness result letter of the document in hand, is the worker's alone.

#include <atomic>
#include <mutex>
#include <string>

class TProgressoDFe {
 public:
  // Appends CR LF and the line in upper case; an empty line appends CR LF only.
  void AdicionaLog(const std::string& linha);
  std::string TextoProgresso() const;
  // Empties the text and the reasons of failure.
  void Limpar();
  // One more reason why the run failed (kept as written); the reasons so far, one per line.
  void Falha(const std::string& motivo);
  std::string Falhas() const;

  std::atomic<bool> ConsultaInterrompida{false};
  std::string SituacaoCiencia = "S";

  // Progress bar: maximum and position.
  void DefineMaximo(int maximo) { FMaximo = maximo; }
  void Avanca() { ++FPosicao; }
  void Zera() { FPosicao = 0; }
  int Maximo() const { return FMaximo; }
  int Posicao() const { return FPosicao; }

 private:
  mutable std::mutex FTrava;
  std::string FTexto;
  std::string FFalhas;
  std::atomic<int> FMaximo{0};
  std::atomic<int> FPosicao{0};
};
