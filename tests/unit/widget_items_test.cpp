// Items of the extended controls keep together when their containers change shape, in both
// backends: a grid's cells survive growing and lose only what a shrink cuts off, a removed node
// takes its subtree and the choice inside it, a removed list view column takes its sub-items.
#include <gtest/gtest.h>

#include "tests/unit/widget_backend.h"

namespace wagora::testing {
namespace {

using platform::ItemAddress;
using platform::ItemPart;
using platform::ItemProperty;
using platform::NodeId;
using platform::PropertyResult;
using platform::PropertyValue;
using platform::WidgetId;
using platform::WidgetKind;
using platform::WidgetProperty;

// Returns "?" when GetItem refuses the address, so a test can tell a cell that no longer exists
// ("?") from one that exists but is empty (""); std::get throws if the text comes back as another
// alternative.
ustring Cell(platform::WidgetService* ui, WidgetId widget, ItemAddress item) {
  PropertyValue value;
  if (ui->GetItem(widget, item, ItemProperty::kText, value) != PropertyResult::kOk) return u"?";
  return std::get<ustring>(value);
}

TEST_P(WidgetBackendTest, GridCellsSurviveGrowingAndLoseOnlyWhatIsCutOff) {
  const WidgetId grid = ui->CreateControl(WidgetKind::kGrid, ShownWindow());
  ASSERT_EQ(ui->Set(grid, WidgetProperty::kColumnCount, 3), PropertyResult::kOk);
  ASSERT_EQ(ui->Set(grid, WidgetProperty::kRowCount, 2), PropertyResult::kOk);
  // Each cell holds its row digit followed by its column digit, so row 1, column 2 holds "12".
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      ui->SetItem(grid, {ItemPart::kCell, r, c}, ItemProperty::kText,
                  FromUtf8(std::to_string(r) + std::to_string(c)));
    }
  }
  // Bolds the cell that the later shrink to two columns cuts off, so that growing back can show
  // its formatting went with it.
  ui->SetItem(grid, {ItemPart::kCell, 1, 2}, ItemProperty::kBold, true);
  // Growing from 2 to 4 rows keeps the old cells, and the new row 3 reads empty rather than "?".
  ASSERT_EQ(ui->Set(grid, WidgetProperty::kRowCount, 4), PropertyResult::kOk);
  EXPECT_EQ(Cell(ui, grid, {ItemPart::kCell, 1, 2}), u"12");
  EXPECT_EQ(Cell(ui, grid, {ItemPart::kCell, 3, 0}), u"");
  // With two columns the valid indexes are 0 and 1, so address (1,2) is now refused and Cell
  // returns "?".
  ASSERT_EQ(ui->Set(grid, WidgetProperty::kColumnCount, 2), PropertyResult::kOk);
  EXPECT_EQ(Cell(ui, grid, {ItemPart::kCell, 1, 1}), u"11");
  EXPECT_EQ(Cell(ui, grid, {ItemPart::kCell, 1, 2}), u"?");
  // A column that comes back comes back empty and plain.
  ASSERT_EQ(ui->Set(grid, WidgetProperty::kColumnCount, 3), PropertyResult::kOk);
  EXPECT_EQ(Cell(ui, grid, {ItemPart::kCell, 1, 2}), u"");
  PropertyValue bold;
  ui->GetItem(grid, {ItemPart::kCell, 1, 2}, ItemProperty::kBold, bold);
  EXPECT_EQ(bold, PropertyValue(false));
  // The current cell stays inside the grid.
  EXPECT_EQ(ui->Set(grid, WidgetProperty::kCurrentRow, 4), PropertyResult::kBadValue);
  // With four rows the valid rows are 0 to 3, so 3 is the last row the current row may take.
  EXPECT_EQ(ui->Set(grid, WidgetProperty::kCurrentRow, 3), PropertyResult::kOk);
}

TEST_P(WidgetBackendTest, RemovedNodeTakesItsSubtreeAndTheChoiceInside) {
  const WidgetId tree = ui->CreateControl(WidgetKind::kTreeView, ShownWindow());
  // Zero is only a starting value; InsertNode writes the new node's id into the last argument.
  NodeId fruit = 0, apple = 0, green = 0, vegetable = 0;
  // A parent of kNoNode makes a top-level node; fruit, apple and green form a chain three deep.
  ASSERT_EQ(ui->InsertNode(tree, platform::kNoNode, u"果物", fruit), PropertyResult::kOk);
  ASSERT_EQ(ui->InsertNode(tree, fruit, u"りんご", apple), PropertyResult::kOk);
  ASSERT_EQ(ui->InsertNode(tree, apple, u"青", green), PropertyResult::kOk);
  ASSERT_EQ(ui->InsertNode(tree, platform::kNoNode, u"野菜", vegetable), PropertyResult::kOk);
  // The choice is placed on the deepest node, two levels under the node that is about to be
  // removed.
  ASSERT_EQ(ui->Set(tree, WidgetProperty::kSelectedNode, green), PropertyResult::kOk);
  // Removing fruit must also remove apple and green, which leaves vegetable as the only node.
  ASSERT_EQ(ui->RemoveNode(tree, fruit), PropertyResult::kOk);
  std::vector<NodeId> nodes;
  ui->AllNodes(tree, nodes);
  EXPECT_EQ(nodes, std::vector<NodeId>{vegetable});
  PropertyValue chosen;
  ui->Get(tree, WidgetProperty::kSelectedNode, chosen);
  // The selection resets to kNoNode instead of keeping the id of the removed green.
  EXPECT_EQ(chosen, PropertyValue(platform::kNoNode));
  std::vector<NodeId> children;
  // Ids of removed nodes are refused, both for reading children and as a parent for a new node.
  EXPECT_EQ(ui->NodeChildren(tree, apple, children), PropertyResult::kBadValue);
  NodeId orphan = 0;
  EXPECT_EQ(ui->InsertNode(tree, green, u"孤児", orphan), PropertyResult::kBadValue);
  PropertyValue count;
  ui->Get(tree, WidgetProperty::kItemCount, count);
  // The item count covers every node that is left, here one.
  EXPECT_EQ(count, PropertyValue(1));
}

TEST_P(WidgetBackendTest, RemovedListViewColumnTakesItsSubItems) {
  const WidgetId list = ui->CreateControl(WidgetKind::kListView, ShownWindow());
  // Index -1 appends, so the headers sit at columns 0, 1 and 2.
  for (const char16_t* header : {u"名前", u"値段", u"産地"}) ui->InsertColumn(list, -1, header);
  ui->InsertItem(list, -1, u"りんご");
  // Column indexes above 0 address sub-items, and column 0 holds the row's own text.
  ui->SetItem(list, {ItemPart::kCell, 0, 1}, ItemProperty::kText, ustring(u"120"));
  ui->SetItem(list, {ItemPart::kCell, 0, 2}, ItemProperty::kText, ustring(u"青森"));
  // Removing column 1 drops the price and moves the origin sub-item from index 2 down to 1.
  ASSERT_EQ(ui->RemoveColumn(list, 1), PropertyResult::kOk);
  EXPECT_EQ(Cell(ui, list, {ItemPart::kCell, 0, 0}), u"りんご");
  EXPECT_EQ(Cell(ui, list, {ItemPart::kCell, 0, 1}), u"青森");
  // A kColumn address with one index names a header, which also shifted from 2 to 1.
  EXPECT_EQ(Cell(ui, list, {ItemPart::kColumn, 1}), u"産地");
  // Items out of range and values of the wrong type are refused, leaving nothing behind.
  EXPECT_EQ(ui->SetItem(list, {ItemPart::kRow, 1}, ItemProperty::kText, ustring(u"x")),
            PropertyResult::kBadValue);
  // Row 0 exists, but kChecked refuses a text value, just as the earlier write to the missing row
  // 1 is refused.
  EXPECT_EQ(ui->SetItem(list, {ItemPart::kRow, 0}, ItemProperty::kChecked, ustring(u"x")),
            PropertyResult::kBadValue);
  // A negative column width is refused instead of being clamped.
  EXPECT_EQ(ui->SetItem(list, {ItemPart::kColumn, 0}, ItemProperty::kWidth, -5),
            PropertyResult::kBadValue);
  PropertyValue text;
  // The count is still 1, so the refused write to row 1 did not create a row.
  ui->Get(list, WidgetProperty::kItemCount, text);
  EXPECT_EQ(text, PropertyValue(1));
}

}  // namespace
}  // namespace wagora::testing
