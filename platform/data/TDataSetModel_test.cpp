/*
 * Runs the model against a small in-memory data set and checks what a view would get: counts,
 * headers, cell texts, edits and refreshes. Each test builds its own fixture before the model, so
 * the data set is destroyed after the model that listens to it.
 */
#include "platform/data/TDataSetModel.h"

#include <gtest/gtest.h>

namespace {

// Two records over three fields. OCULTO is hidden, so the model should show two columns, and only
// CODIGO gets its own label, which leaves VALOR to show its field name.
struct Fixture {
  TClientDataSet cds;
  Fixture() {
    cds.AddFieldDef({"CODIGO", TFieldType::ftString, 10, 0, "", false});
    cds.AddFieldDef({"VALOR", TFieldType::ftFMTBcd, 15, 2, "", false});
    cds.AddFieldDef({"OCULTO", TFieldType::ftInteger, 0, 0, "", false});
    cds.CreateDataSet();
    cds.FieldByName("CODIGO").DisplayLabel = "Código";
    cds.FieldByName("OCULTO").Visible = false;
    for (auto [c, v] : {std::pair{"A", "1.50"}, std::pair{"B", "2"}}) {
      cds.Append();
      cds.FieldByName("CODIGO").SetAsString(c);
      cds.FieldByName("VALOR").SetAsString(v);
      cds.Post();
    }
  }
};

}  // namespace

TEST(TDataSetModel, ShowsVisibleFieldsWithTheirLabels) {
  Fixture f;
  TDataSetModel m(f.cds);
  EXPECT_EQ(m.rowCount(), 2);
  EXPECT_EQ(m.columnCount(), 2);
  EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString().toStdString(), "Código");
  EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString().toStdString(), "VALOR");
  // shown as the operator reads an amount; the editor gets the value's own text
  EXPECT_EQ(m.data(m.index(0, 1)).toString().toStdString(), "1,50");
  EXPECT_EQ(m.data(m.index(0, 1), Qt::EditRole).toString().toStdString(), "1.5");
  EXPECT_EQ(m.data(m.index(1, 0)).toString().toStdString(), "B");
}

TEST(TDataSetModel, EditsGoThroughTheDataSetAndBadValuesAreRefused) {
  Fixture f;
  TDataSetModel m(f.cds);
  EXPECT_TRUE(m.setData(m.index(1, 1), QString("3.25")));
  // Record 2 is model row 1, the row just edited.
  f.cds.SetRecNo(2);
  EXPECT_EQ(f.cds.FieldByName("VALOR").AsDecimal(), TDecimal::FromString("3.25"));
  // The refused text must leave both the browse state and the 3.25 posted before it.
  EXPECT_FALSE(m.setData(m.index(1, 1), QString("três")));
  EXPECT_EQ(f.cds.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(f.cds.FieldByName("VALOR").AsDecimal(), TDecimal::FromString("3.25"));
}

TEST(TDataSetModel, FollowsTheDataSet) {
  Fixture f;
  TDataSetModel m(f.cds);
  f.cds.Append();
  f.cds.FieldByName("CODIGO").SetAsString("C");
  f.cds.Post();
  EXPECT_EQ(m.rowCount(), 3);
  f.cds.OnFilterRecord = [](TClientDataSet& d) {
    return d.FieldByName("CODIGO").AsString() != "A";
  };
  // Without "A" the records B and C remain, so row 0 is now B.
  f.cds.SetFiltered(true);
  EXPECT_EQ(m.rowCount(), 2);
  EXPECT_EQ(m.data(m.index(0, 0)).toString().toStdString(), "B");
  f.cds.Close();
  EXPECT_EQ(m.rowCount(), 0);
}
