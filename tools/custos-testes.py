#!/usr/bin/env python3
"""Writes a test program's costs file (cmake/Tessaly.cmake, tessaly_add_tests_por_custo): the
milliseconds each test suite took, from GoogleTest's JSON reports of a run of the test build
(one report, or one a shard of a run split by GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX).

  cd nfse/providers && ../../build/test/nfse/providers/nfse_providers_test \
      --gtest_output=json:/tmp/p.json
  tools/custos-testes.py nfse/providers/custos-testes.txt /tmp/p.json
"""
import json
import sys

# a suite of more than this many milliseconds is written test by test
LIMITE_SUITE_MS = 10000


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    custos = {}
    testes = {}
    for arquivo in sys.argv[2:]:
        with open(arquivo, encoding="utf-8") as f:
            relatorio = json.load(f)
        for suite in relatorio.get("testsuites", []):
            # the suite's own time holds its set-up and tear-down too; a suite split over
            # shards adds up
            ms = float(suite.get("time", "0s").rstrip("s")) * 1000
            if suite.get("tests", 0) > 0:
                custos[suite["name"]] = custos.get(suite["name"], 0) + max(1, round(ms))
            for t in suite.get("testsuite", []):
                nome = suite["name"] + "." + t["name"]
                testes[nome] = max(1, round(float(t.get("time", "0s").rstrip("s")) * 1000))
    # a suite longer than a part is named test by test, so that its tests go apart
    for suite in [s for s, ms in custos.items() if ms > LIMITE_SUITE_MS]:
        del custos[suite]
        for nome, ms in testes.items():
            if nome.startswith(suite + "."):
                custos[nome] = ms
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("# Milliseconds each test suite (or test, for a long suite) took in the sanitised "
                "test build\n# (one run, tools/custos-testes.py); the test parts are made from "
                "them (tessaly_add_tests_por_custo\n# in cmake/Tessaly.cmake).\n")
        for nome, ms in sorted(custos.items(), key=lambda c: (-c[1], c[0])):
            f.write(f"{nome} {ms}\n")


if __name__ == "__main__":
    main()
