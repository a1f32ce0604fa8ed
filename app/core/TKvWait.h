#pragma once
// TKvWait: the waiting animation shown over one or more controls (usually a "carregando"
// panel) while a long task runs. Creating it writes the animation file "KvWait.gif" to the
// program's temporary folder when it is not there yet; Enabled(true) shows one animator per
// registered control, in order of registration, named "Loading1", "Loading2", ..., filling
// and centred on its control; Enabled(false) removes them. With the file missing nothing is
// shown and nothing raises. The registered controls are not owned; they must outlive the wait.

#include <string>
#include <vector>

class QLabel;
class QWidget;

class TKvWait {
 public:
  TKvWait();
  ~TKvWait();
  TKvWait(const TKvWait&) = delete;
  TKvWait& operator=(const TKvWait&) = delete;

  void AddParents(QWidget* controle);
  void SetEnabled(bool ativo);
  // Applies to animators created later.
  bool Stretch = false;

  const std::vector<QLabel*>& Animadores() const { return animadores_; }
  // The animation file written at creation.
  static std::string Arquivo();

 private:
  std::vector<QWidget*> pais_;
  std::vector<QLabel*> animadores_;
};
