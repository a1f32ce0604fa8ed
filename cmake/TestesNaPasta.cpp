// The main of a test program shared by several folders (tessaly_test_program in Tessaly.cmake):
// every test suite runs from the folder of its own source file, as it would in a program of its
// folder, so its testdata/ is found by the same relative paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

class PastaDoTeste : public ::testing::EmptyTestEventListener {
 public:
  // before SetUpTestSuite, which may read the folder's files too
  void OnTestSuiteStart(const ::testing::TestSuite& suite) override {
    if (suite.total_test_count() > 0) Entra(suite.GetTestInfo(0)->file());
  }
  void OnTestStart(const ::testing::TestInfo& teste) override { Entra(teste.file()); }

 private:
  static void Entra(const char* arquivo) {
    const std::filesystem::path pasta = std::filesystem::path(arquivo).parent_path();
    if (pasta.empty() || pasta == atual_) return;
    std::error_code erro;
    std::filesystem::current_path(pasta, erro);
    if (erro) {
      // a test that then misses its files fails on its own; say why
      std::cerr << "cannot enter the folder of " << arquivo << ": " << erro.message() << "\n";
      return;
    }
    atual_ = pasta;
  }
  static inline std::filesystem::path atual_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PastaDoTeste);
  return RUN_ALL_TESTS();
}
