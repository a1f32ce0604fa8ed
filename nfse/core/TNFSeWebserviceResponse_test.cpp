/*
 * Fills reply objects, calls Clear and checks what is left, so that a field a reset forgets shows
 * up as a failure. One table drives the main test: each row creates a kind behind a base pointer,
 * fills the kind's own fields and checks them afterwards, while two shared helpers do the same for
 * the base part. Both fills have to come before Clear and both checks after it. Two short tests
 * cover the second names of the XML texts and the condition under which a note counts as
 * cancelled.
 */
#include "nfse/core/TNFSeWebserviceResponse.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Gives the base fields listed here values other than those ConferirBase expects. A field already
// at its expected value would pass even if Clear skipped it, so a new check there needs a matching
// assignment here.
void Sujar(TNFSeWebserviceResponse& r) {
  r.Situacao = "4";
  r.DescSituacao = "x";
  r.NumeroLote = "1";
  r.Sucesso = true;
  r.NumeroNota = "2";
  r.SerieNota = "A";
  r.Data = TDateTime::EncodeDate(2024, 1, 1);
  r.DataCanc = r.Data;
  // Through a base reference these names reach the base's NumeroRps and SerieRps. The kinds that
  // declare fields of the same names keep their own ones untouched here; their rows fill those.
  r.idNota = r.Link = r.Protocolo = r.NumeroRps = r.SerieRps = "y";
  r.TNFSeWebserviceResponse::CodigoVerificacao = "c";
  r.idEvento = "e";
  // Differs from both teCancelamento and teNenhum, the two values the rows expect after Clear, so
  // a skipped reset shows in either case.
  r.tpEvento = TtpEvento::teRejeicaoTomador;
  r.nSeqEvento = 3;
  r.Erros.Adicionar("X1", "erro");
  r.Alertas.Adicionar("X2", "alerta");
  r.Resumos.New().NumeroNota = "9";
  r.EnvelopeEnvio = r.EnvelopeRetorno = r.ArquivoEnvio = r.ArquivoRetorno = r.HtmlRetorno = "z";
}

// The expected tpEvento is a parameter because the kinds do not agree on it after Clear. EXPECT
// macros carry on after a failure, so one run reports each base field that was not reset.
void ConferirBase(const TNFSeWebserviceResponse& r, TtpEvento tpEvento) {
  EXPECT_EQ(r.Situacao, "");
  EXPECT_EQ(r.DescSituacao, "");
  EXPECT_EQ(r.NumeroLote, "");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "");
  EXPECT_EQ(r.SerieNota, "");
  EXPECT_TRUE(r.Data.IsZero());
  EXPECT_TRUE(r.DataCanc.IsZero());
  // The joined text is empty only if each part is. With no reset at all, the failure would show
  // "yyyyye": five fields holding "y" and idEvento holding "e".
  EXPECT_EQ(r.idNota + r.Link + r.Protocolo + r.NumeroRps + r.SerieRps + r.idEvento, "");
  EXPECT_EQ(r.TNFSeWebserviceResponse::CodigoVerificacao, "");
  EXPECT_EQ(r.tpEvento, tpEvento);
  EXPECT_EQ(r.nSeqEvento, 0);
  // A count is never negative, so a sum of 0 means that all three lists are empty; Sujar leaves
  // the sum at 3.
  EXPECT_EQ(r.Erros.Count() + r.Alertas.Count() + r.Resumos.Count(), 0);
  EXPECT_EQ(r.EnvelopeEnvio + r.EnvelopeRetorno + r.ArquivoEnvio + r.ArquivoRetorno + r.HtmlRetorno,
            "");
}

// The expected values are the ones Clear sets, which need not be the member initialisers. A new
// emission reply has ModoEnvio meAutomatico but meLoteAssincrono after Clear; NSU goes from 0 to
// -1 and tpParamMunic from pmAliquota to pmConvenio.
TEST(TNFSeWebserviceResponse, ClearOfEveryKind) {
  struct Caso {
    const char* nome;
    // A factory, because replies cannot be copied into a table. The unique_ptr of the kind
    // converts to one of the base, whose virtual destructor then frees the whole object.
    std::function<std::unique_ptr<TNFSeWebserviceResponse>()> criar;
    std::function<void(TNFSeWebserviceResponse&)> sujar;  // the kind's own fields
    std::function<void(const TNFSeWebserviceResponse&)> conferir;
    // Rows that leave out this last value get teCancelamento; the event query is the one that
    // names teNenhum.
    TtpEvento tpEvento = TtpEvento::teCancelamento;
  };
  const Caso casos[] = {
      {"emission", [] { return std::make_unique<TNFSeEmiteResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         // The cast is unchecked and holds only because criar in the same row made this type. When
         // a row is copied for a new kind, the type has to change in all three lambdas.
         auto& r = static_cast<TNFSeEmiteResponse&>(b);
         r.MaxRps = 5;
         r.ModoEnvio = TmodoEnvio::meUnitario;
         r.CodigoVerificacao = r.NomeArq = "x";
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeEmiteResponse&>(b);
         EXPECT_EQ(r.MaxRps, 0);
         EXPECT_EQ(r.ModoEnvio, TmodoEnvio::meLoteAssincrono);
         EXPECT_EQ(r.CodigoVerificacao + r.NomeArq, "");
       }},
      {"batch status", [] { return std::make_unique<TNFSeConsultaSituacaoResponse>(); },
       [](TNFSeWebserviceResponse&) {}, [](const TNFSeWebserviceResponse&) {}},
      {"batch query", [] { return std::make_unique<TNFSeConsultaLoteRpsResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         static_cast<TNFSeConsultaLoteRpsResponse&>(b).CodigoVerificacao = "x";
       },
       [](const TNFSeWebserviceResponse& b) {
         EXPECT_EQ(static_cast<const TNFSeConsultaLoteRpsResponse&>(b).CodigoVerificacao, "");
       }},
      {"query by RPS", [] { return std::make_unique<TNFSeConsultaNFSeporRpsResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         auto& r = static_cast<TNFSeConsultaNFSeporRpsResponse&>(b);
         r.NumeroRps = r.SerieRps = r.TipoRps = r.CodigoVerificacao = r.NumNotaSubstituidora = "x";
         r.Cancelamento.Motivo = "m";
         r.Cancelamento.DataHora = TDateTime::EncodeDate(2024, 1, 1);
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeConsultaNFSeporRpsResponse&>(b);
         EXPECT_EQ(r.NumeroRps + r.SerieRps + r.TipoRps + r.CodigoVerificacao +
                       r.NumNotaSubstituidora + r.Cancelamento.Motivo,
                   "");
         EXPECT_FALSE(r.Cancelamento.Cancelada());
       }},
      {"note query", [] { return std::make_unique<TNFSeConsultaNFSeResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         auto& r = static_cast<TNFSeConsultaNFSeResponse&>(b);
         r.Metodo = TMetodo::tmConsultarNFSePorFaixa;
         r.InfConsultaNFSe.Pagina = 7;
         r.InfConsultaNFSe.tpRetorno = TtpRetorno::trPDF;
         r.InfConsultaNFSe.NumeroIniNFSe = "1";
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeConsultaNFSeResponse&>(b);
         EXPECT_EQ(r.Metodo, TMetodo::tmConsultarNFSe);
         // The page goes back to 1, not 0, so zeroing the query record would not be a correct
         // reset.
         EXPECT_EQ(r.InfConsultaNFSe.Pagina, 1);
         EXPECT_EQ(r.InfConsultaNFSe.tpRetorno, TtpRetorno::trXml);
         EXPECT_EQ(r.InfConsultaNFSe.NumeroIniNFSe, "");
       }},
      {"cancellation", [] { return std::make_unique<TNFSeCancelaNFSeResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         auto& r = static_cast<TNFSeCancelaNFSeResponse&>(b);
         r.CodigoVerificacao = r.InfCancelamento.NumeroNFSe = r.RetCancelamento.Sucesso = "x";
         // An empty item is enough, as the check looks at the count alone.
         r.RetCancelamento.NotasCanceladas.New();
         r.RetCancelamento.Pedido.CodigoCancelamento = "1";
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeCancelaNFSeResponse&>(b);
         EXPECT_EQ(r.CodigoVerificacao + r.InfCancelamento.NumeroNFSe + r.RetCancelamento.Sucesso +
                       r.RetCancelamento.Pedido.CodigoCancelamento,
                   "");
         EXPECT_EQ(r.RetCancelamento.NotasCanceladas.Count(), 0);
       }},
      {"replacement", [] { return std::make_unique<TNFSeSubstituiNFSeResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         auto& r = static_cast<TNFSeSubstituiNFSeResponse&>(b);
         r.NumeroRps = r.SerieRps = r.TipoRps = r.CodigoVerificacao = r.PedCanc =
             r.NumNotaSubstituida = r.NumNotaSubstituidora = "x";
         // InfCancelamento is inherited from the cancellation reply, so this shows whether the
         // replacement's Clear also resets the part it inherits.
         r.InfCancelamento.CodCancelamento = "1";
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeSubstituiNFSeResponse&>(b);
         EXPECT_EQ(r.NumeroRps + r.SerieRps + r.TipoRps + r.CodigoVerificacao + r.PedCanc +
                       r.NumNotaSubstituida + r.NumNotaSubstituidora +
                       r.InfCancelamento.CodCancelamento,
                   "");
       }},
      {"token", [] { return std::make_unique<TNFSeGerarTokenResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         auto& r = static_cast<TNFSeGerarTokenResponse&>(b);
         r.Token = "t";
         r.DataExpiracao = TDateTime::EncodeDate(2024, 1, 1);
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeGerarTokenResponse&>(b);
         EXPECT_EQ(r.Token, "");
         EXPECT_TRUE(r.DataExpiracao.IsZero());
       }},
      {"event keeps its request", [] { return std::make_unique<TNFSeEnviarEventoResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         auto& r = static_cast<TNFSeEnviarEventoResponse&>(b);
         r.Token = "t";
         r.InfEvento.pedRegEvento.chNFSe = "K";
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeEnviarEventoResponse&>(b);
         EXPECT_EQ(r.Token, "");
         // Here a value must survive Clear, the reverse of the other checks; resetting InfEvento
         // would fail this row.
         EXPECT_EQ(r.InfEvento.pedRegEvento.chNFSe, "K");
       }},
      {"event query", [] { return std::make_unique<TNFSeConsultarEventoResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         static_cast<TNFSeConsultarEventoResponse&>(b).ChaveNFSe = "K";
       },
       [](const TNFSeWebserviceResponse& b) {
         EXPECT_EQ(static_cast<const TNFSeConsultarEventoResponse&>(b).ChaveNFSe, "");
       },
       TtpEvento::teNenhum},
      {"DF-e query", [] { return std::make_unique<TNFSeConsultarDFeResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         auto& r = static_cast<TNFSeConsultarDFeResponse&>(b);
         r.NSU = 9;
         r.ChaveNFSe = "K";
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeConsultarDFeResponse&>(b);
         EXPECT_EQ(r.NSU, -1);
         EXPECT_EQ(r.ChaveNFSe, "");
       }},
      {"parameters", [] { return std::make_unique<TNFSeConsultarParamResponse>(); },
       [](TNFSeWebserviceResponse& b) {
         auto& r = static_cast<TNFSeConsultarParamResponse&>(b);
         r.tpParamMunic = TParamMunic::pmBeneficios;
         r.CodigoMunicipio = 1;
         r.CodigoServico = r.NumeroBeneficio = "x";
         r.Parametros.push_back("p");
       },
       [](const TNFSeWebserviceResponse& b) {
         auto& r = static_cast<const TNFSeConsultarParamResponse&>(b);
         EXPECT_EQ(r.tpParamMunic, TParamMunic::pmConvenio);
         EXPECT_EQ(r.CodigoMunicipio, 0);
         EXPECT_EQ(r.CodigoServico + r.NumeroBeneficio, "");
         EXPECT_TRUE(r.Parametros.empty());
       }},
  };
  for (const Caso& c : casos) {
    // Adds the row's name to failures raised in this scope, including those inside ConferirBase,
    // which does not know the row.
    SCOPED_TRACE(c.nome);
    auto r = c.criar();
    Sujar(*r);
    c.sujar(*r);
    // A virtual call through the base pointer, so the override of the row's kind runs.
    r->Clear();
    ConferirBase(*r, c.tpEvento);
    c.conferir(*r);
  }
}

// Writes through one name and reads through the other, in both directions. Had XmlEnvio handed out
// a copy, the first expectation would already fail.
TEST(TNFSeWebserviceResponse, XmlEnvioAndArquivoEnvioAreOneText) {
  TNFSeEmiteResponse r;
  r.XmlEnvio() = "<a/>";
  EXPECT_EQ(r.ArquivoEnvio, "<a/>");
  r.ArquivoEnvio = "<b/>";
  EXPECT_EQ(r.XmlEnvio(), "<b/>");
  r.XmlRetorno() = "<c/>";
  EXPECT_EQ(r.ArquivoRetorno, "<c/>");
  r.ArquivoRetorno = "<d/>";
  EXPECT_EQ(r.XmlRetorno(), "<d/>");
}

TEST(TNFSeWebserviceResponse, CanceladaNeedsDateAndReason) {
  TNFSeCancelamento c;
  c.Motivo = "motivo";
  EXPECT_FALSE(c.Cancelada());
  c.DataHora = TDateTime::EncodeDate(2024, 1, 1);
  EXPECT_TRUE(c.Cancelada());
  // Blanks are not an empty text, so a plain test for emptiness would wrongly give true here, the
  // date being still set.
  c.Motivo = "   ";
  EXPECT_FALSE(c.Cancelada());
}

}  // namespace
