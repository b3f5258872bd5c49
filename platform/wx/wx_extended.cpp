// The wx extended controls: wxGauge, wxSlider, wxStatusBar, wxToolBar, wxNotebook, wxListCtrl,
// wxTreeCtrl and wxGrid. Their items live in an ItemModel, the record of what the script wrote and
// what a person changed; the list view and the grid show the model directly (a virtual list and a
// grid table), the others are brought up to date after each change.
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/renderer.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <algorithm>

#include "platform/widget_rules.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widget_colours.h"
#include "platform/wx/wx_widgets.h"

// GTK's own call, declared here so that the GTK headers stay out of the build.
extern "C" void gtk_notebook_set_tab_pos(void* notebook, int position);

namespace wagora::platform {

using K = WidgetKind;
using P = WidgetProperty;
using E = WidgetEventKind;
using I = ItemProperty;

namespace {

// Tool bar buttons carry identifiers from here on, one per row.
constexpr int kFirstTool = 1000;

// Reads through the model and returns an empty string when the read fails or the value is not
// text. A missing item and an empty text therefore read the same.
ustring TextOf(const ItemModel& model, ItemAddress item, ItemProperty property = I::kText) {
  PropertyValue value;
  if (model.Get(item, property, value) != PropertyResult::kOk) return {};
  const ustring* text = std::get_if<ustring>(&value);
  return text ? *text : ustring();
}

// Returns 0 both on a failed read and on a value that is not an int. Callers compare with default
// colours and alignments, so a failed read only counts as the default when that default is 0.
int IntOf(const ItemModel& model, ItemAddress item, ItemProperty property) {
  PropertyValue value;
  if (model.Get(item, property, value) != PropertyResult::kOk) return 0;
  const int* number = std::get_if<int>(&value);
  return number ? *number : 0;
}

// False on a failed read or a non-bool value, so a missing flag reads as off.
bool BoolOf(const ItemModel& model, ItemAddress item, ItemProperty property) {
  PropertyValue value;
  if (model.Get(item, property, value) != PropertyResult::kOk) return false;
  const bool* flag = std::get_if<bool>(&value);
  return flag && *flag;
}

// A list view that shows its model's rows as they are: ten thousand rows cost nothing to add.
class ListView : public wxListView {
 public:
  // Virtual report mode: wx asks the callbacks below for the rows it paints, and SetItemCount
  // gives it the number of rows. Single selection holds until kMultiSelect clears wxLC_SINGLE_SEL.
  ListView(wxWindow* parent, wxPoint at, wxSize size, ItemModel& model)
      : wxListView(parent, wxID_ANY, at, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
        model_(model) {}

  // Called only for visible cells. The row comes from the list and the column from the header, so
  // column 0 reads cell (row, 0) of the model.
  wxString OnGetItemText(long item, long column) const override {
    return ToWx(
        TextOf(model_, {ItemPart::kCell, static_cast<int>(item), static_cast<int>(column)}));
  }
  // Asked only once check boxes are enabled, and reads the row's kChecked flag.
  bool OnGetItemIsChecked(long item) const override {
    return BoolOf(model_, {ItemPart::kRow, static_cast<int>(item)}, I::kChecked);
  }
  // Plain rows return nullptr, so wx draws them with its defaults. Other rows share the one
  // mutable attr_, which each call overwrites, so a returned pointer is good only until the next
  // call.
  wxItemAttr* OnGetItemAttr(long item) const override {
    const ItemAddress row{ItemPart::kRow, static_cast<int>(item)};
    const bool bold = BoolOf(model_, row, I::kBold);
    const int colour = IntOf(model_, row, I::kForeColor);
    if (!bold && colour == kColorWindowText) return nullptr;
    // The attribute is reset first so that a bold font left by the previous row does not carry
    // over to this one.
    attr_ = wxItemAttr();
    attr_.SetTextColour(ColourOf(colour));
    // Bold comes from the list's own font, so size and face follow whatever font the control has.
    if (bold) attr_.SetFont(GetFont().Bold());
    return &attr_;
  }

 private:
  // This reference stays valid after CreateExtended moves the owning unique_ptr into the widget
  // record, because moving the pointer does not move the ItemModel.
  ItemModel& model_;
  // Mutable so that the const OnGetItemAttr can fill it in.
  mutable wxItemAttr attr_;
};

// The node a tree item stands for.
class NodeData : public wxTreeItemData {
 public:
  // wxTreeCtrl owns the item data and deletes it along with its item. NodeOf reads it back.
  explicit NodeData(NodeId node) : node(node) {}
  NodeId node;
};

// The root is hidden, so the model's top-level nodes show as separate roots. TreeView keeps its
// own map from node to item, which ShowNewNodes and RemoveNode keep in step with the model.
class TreeView : public wxTreeCtrl {
 public:
  TreeView(wxWindow* parent, wxPoint at, wxSize size)
      : wxTreeCtrl(parent, wxID_ANY, at, size,
                   wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE) {
    // The root is created without data, so NodeOf returns kNoNode for it.
    root = AddRoot(wxString());
  }
  // Check boxes are the tree's state images: 0 unticked, 1 ticked, drawn as the theme draws them.
  void ShowCheckBoxes(bool on, const ItemModel& model) {
    // Kept apart from the model so that ShowCheck and ShowLook can tell whether to draw state
    // images at all.
    checkBoxes = on;
    // The two state images are drawn only once; turning check boxes off and on again reuses them.
    if (on && !GetStateImageList()) {
      const wxSize size(16, 16);
      // Two 16 by 16 images with masks. Index 0 is the unticked box and index 1 the ticked one,
      // which are the states ShowCheck sets.
      auto* images = new wxImageList(size.x, size.y, true, 2);
      for (const int flags : {0, static_cast<int>(wxCONTROL_CHECKED)}) {
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        // The bitmap is filled with the tree's background so that the corners around the drawn box
        // match the control.
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        wxRendererNative::Get().DrawCheckBox(this, dc, wxRect(size), flags);
        // The bitmap is taken out of the memory DC before it is added, because a bitmap still
        // selected into a DC should not be used elsewhere.
        dc.SelectObject(wxNullBitmap);
        images->Add(bitmap);
      }
      // Assign hands the image list to the tree, which deletes it.
      AssignStateImageList(images);
    }
    // Every shown node is updated in both directions, so turning check boxes off sets each node
    // back to wxTREE_ITEMSTATE_NONE.
    for (const auto& [node, item] : items) ShowCheck(node, item, model);
    Refresh();
  }
  void ShowCheck(NodeId node, const wxTreeItemId& item, const ItemModel& model) {
    // State 1 or 0 follows the node's kChecked; with check boxes off the state image is removed.
    SetItemState(item, checkBoxes ? (BoolOf(model, {ItemPart::kNode, node}, I::kChecked) ? 1 : 0)
                                  : wxTREE_ITEMSTATE_NONE);
  }
  bool checkBoxes = false;

  // Appends the nodes added since the last time, parents before children as they were added,
  // with their look; then opens the nodes that are open and now have children to show.
  void ShowNewNodes(const ItemModel& model) {
    // Only nodes the tree has not shown yet are appended. Equal sizes mean nothing is new, which
    // holds only while RemoveNode erases gone nodes from items as the model drops them.
    const std::vector<NodeId>& order = model.NodeOrder();
    if (items.size() == order.size()) return;
    // Freeze holds off painting until Thaw, so a thousand appended nodes cost one repaint.
    Freeze();
    for (const NodeId node : order) {
      if (items.contains(node)) continue;
      const NodeId parent = model.ParentOf(node);
      // at() needs the parent to be shown already. This holds because order lists parents before
      // their children.
      const auto above = parent == kNoNode ? root : items.at(parent);
      const ItemAddress address{ItemPart::kNode, node};
      const wxTreeItemId item =
          AppendItem(above, ToWx(TextOf(model, address)), -1, -1, new NodeData(node));
      items[node] = item;
      ShowLook(node, item, model);
    }
    // Expanding waits until every new node is appended, because a node opens only once it has
    // children: Expand on a childless item shows nothing.
    for (const NodeId node : order) {
      if (BoolOf(model, {ItemPart::kNode, node}, I::kExpanded) && !IsExpanded(items.at(node)) &&
          ItemHasChildren(items.at(node)))
        Expand(items.at(node));
    }
    Thaw();
  }
  // Only looks that differ from the defaults are applied. A new item already has them, so a plain
  // node costs no calls.
  void ShowLook(NodeId node, const wxTreeItemId& item, const ItemModel& model) {
    const ItemAddress address{ItemPart::kNode, node};
    if (BoolOf(model, address, I::kBold)) SetItemBold(item, true);
    const int fore = IntOf(model, address, I::kForeColor);
    if (fore != kColorWindowText) SetItemTextColour(item, ColourOf(fore));
    const int back = IntOf(model, address, I::kBackColor);
    if (back != kColorWindow) SetItemBackgroundColour(item, ColourOf(back));
    if (checkBoxes) ShowCheck(node, item, model);
  }

  // Returns kNoNode for an invalid item and for the hidden root, which has no data.
  NodeId NodeOf(const wxTreeItemId& item) const {
    auto* data = item.IsOk() ? static_cast<NodeData*>(GetItemData(item)) : nullptr;
    return data ? data->node : kNoNode;
  }
  // The hidden root that every top-level node is appended under.
  wxTreeItemId root;
  // Maps each shown node to its tree item. It holds nodes appended by ShowNewNodes and loses them
  // in RemoveNode.
  std::unordered_map<NodeId, wxTreeItemId> items;
};

// The grid's cells are the model's: the grid asks for what it shows.
class GridTable : public wxGridTableBase {
 public:
  // The grid reads its row and column counts, cells and labels from the model on demand. Announce
  // tells it when those counts change.
  explicit GridTable(ItemModel& model) : model_(model) {}
  int GetNumberRows() override { return model_.RowCount(); }
  int GetNumberCols() override { return model_.ColumnCount(); }
  wxString GetValue(int row, int column) override {
    return ToWx(TextOf(model_, {ItemPart::kCell, row, column}));
  }
  // Called when a person edits a cell. The text goes into the model, and the result of Set is not
  // checked.
  void SetValue(int row, int column, const wxString& value) override {
    model_.Set({ItemPart::kCell, row, column}, I::kText, FromWx(value));
  }
  bool IsEmptyCell(int row, int column) override {
    return TextOf(model_, {ItemPart::kCell, row, column}).empty();
  }
  // An empty label falls back to wx's default column label.
  wxString GetColLabelValue(int column) override {
    const ustring label = TextOf(model_, {ItemPart::kColumn, column});
    return label.empty() ? wxGridTableBase::GetColLabelValue(column) : ToWx(label);
  }
  // When the cell is all defaults, including alignment 9, this returns nullptr and the grid uses
  // its default attribute. Otherwise a new attribute is returned, which the grid releases.
  wxGridCellAttr* GetAttr(int row, int column, wxGridCellAttr::wxAttrKind) override {
    const ItemAddress cell{ItemPart::kCell, row, column};
    const int fore = IntOf(model_, cell, I::kForeColor);
    const int back = IntOf(model_, cell, I::kBackColor);
    const bool bold = BoolOf(model_, cell, I::kBold);
    const bool italic = BoolOf(model_, cell, I::kItalic);
    const bool underline = BoolOf(model_, cell, I::kUnderline);
    const int align = IntOf(model_, cell, I::kAlignment);
    if (fore == kColorWindowText && back == kColorWindow && !bold && !italic && !underline &&
        align == 9)
      return nullptr;
    auto* attr = new wxGridCellAttr();
    attr->SetTextColour(ColourOf(fore));
    attr->SetBackgroundColour(ColourOf(back));
    if (bold || italic || underline) {
      // Without a view the font starts from wxNORMAL_FONT rather than the grid's cell font.
      wxFont font = GetView() ? GetView()->GetDefaultCellFont() : *wxNORMAL_FONT;
      if (bold) font.MakeBold();
      if (italic) font.MakeItalic();
      if (underline) font.MakeUnderlined();
      attr->SetFont(font);
    }
    // 左上 0 ... 右下 8, column by column as the words run: left, centre, right.
    if (align != 9) {
      static constexpr int kHorizontal[] = {wxALIGN_LEFT, wxALIGN_CENTRE, wxALIGN_RIGHT};
      static constexpr int kVertical[] = {wxALIGN_TOP, wxALIGN_CENTRE, wxALIGN_BOTTOM};
      attr->SetAlignment(kHorizontal[std::clamp(align / 3, 0, 2)],
                         kVertical[std::clamp(align % 3, 0, 2)]);
    }
    return attr;
  }
  // Tells the grid how many rows and columns were added or removed since it last knew.
  void Announce() {
    // Before SetTable attaches the table there is no view, and nothing is told.
    wxGrid* grid = GetView();
    if (!grid) return;
    // The batch makes the grid lay itself out once for all the messages and widths below.
    grid->BeginBatch();
    Tell(shownRows_, model_.RowCount(), wxGRIDTABLE_NOTIFY_ROWS_APPENDED,
         wxGRIDTABLE_NOTIFY_ROWS_DELETED);
    Tell(shownColumns_, model_.ColumnCount(), wxGRIDTABLE_NOTIFY_COLS_APPENDED,
         wxGRIDTABLE_NOTIFY_COLS_DELETED);
    // The loop runs after Tell has updated shownColumns_, so it sets widths for exactly the
    // columns the grid now knows.
    for (int c = 0; c < shownColumns_; ++c) {
      const int width = IntOf(model_, {ItemPart::kColumn, c}, I::kWidth);
      if (grid->GetColSize(c) != width) grid->SetColSize(c, width);
    }
    grid->EndBatch();
    grid->ForceRefresh();
  }

 private:
  // Example: shown 5 and now 3 sends a delete of 2 rows starting at position 3; shown 3 and now 5
  // sends an append of 2. Equal counts send nothing.
  void Tell(int& shown, int now, int appended, int deleted) {
    if (now > shown) {
      wxGridTableMessage message(this, appended, now - shown);
      GetView()->ProcessTableMessage(message);
    } else if (now < shown) {
      wxGridTableMessage message(this, deleted, now, shown - now);
      GetView()->ProcessTableMessage(message);
    }
    shown = now;
  }

  ItemModel& model_;
  // The counts the grid was last told, so that Announce sends only the difference.
  int shownRows_ = 0;
  int shownColumns_ = 0;
};

// Plain function callback for ChooseItem and ActOnItem. The owner pointer is the WxWidgets passed
// next to it as this.
bool RaiseFor(void* owner, WidgetEvent& event) {
  return static_cast<WxWidgets*>(owner)->RaiseEvent(event);
}

}  // namespace

// Each control starts at its kind's default width and height. Kinds not handled here return
// nullptr, which CreateExtended turns into kNoWidget.
wxWindow* MakeExtendedControl(WidgetKind kind, wxWindow* parent, ItemModel& model) {
  const wxPoint at(0, 0);
  const wxSize size(std::get<int>(DefaultValue(kind, P::kWidth)),
                    std::get<int>(DefaultValue(kind, P::kHeight)));
  switch (kind) {
    case K::kProgressBar:
      // The range of 100 lasts only until kValue, kMinimum or kMaximum is set, when SetExtended
      // sets a new range.
      return new wxGauge(parent, wxID_ANY, 100, at, size, wxGA_HORIZONTAL);
    case K::kSlider:
      // Starts at 0 on a range of 0 to 10, with ticks drawn along the bottom.
      return new wxSlider(parent, wxID_ANY, 0, 0, 10, at, size,
                          wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTTOM);
    case K::kStatusBar: {
      // A status bar of its own, placed by the docking of its window rather than by the frame.
      auto* bar = new wxStatusBar(parent, wxID_ANY, wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END);
      bar->SetSize(wxRect(at, size));
      return bar;
    }
    case K::kToolBar: {
      auto* bar = new wxToolBar(parent, wxID_ANY, at, size,
                                wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS | wxTB_NODIVIDER);
      // The bar is realised empty. SyncExtended clears and realises it again whenever its rows
      // change.
      bar->Realize();
      return bar;
    }
    case K::kTabStrip:
      return new wxNotebook(parent, wxID_ANY, at, size);
    case K::kListView:
      return new ListView(parent, at, size, model);
    case K::kTreeView:
      return new TreeView(parent, at, size);
    case K::kGrid: {
      auto* grid = new wxGrid(parent, wxID_ANY, at, size);
      // true gives the grid ownership of the table, so the table is deleted with the grid.
      grid->SetTable(new GridTable(model), true);
      // The label and row sizes are in pixels and are fixed here rather than taken from the theme.
      grid->SetRowLabelSize(40);
      grid->SetColLabelSize(22);
      grid->SetDefaultRowSize(18);
      return grid;
    }
    default:
      return nullptr;
  }
}

WidgetId WxWidgets::CreateExtended(WidgetKind kind, WidgetId parent, wxWindow* container) {
  // The model is made before the control because ListView and GridTable keep a reference to it.
  // When no control is made, the model is destroyed on return.
  auto model = std::make_unique<ItemModel>(kind);
  wxWindow* native = MakeExtendedControl(kind, container, *model);
  if (!native) return kNoWidget;
  // The id is registered before the model moves into the record, and SyncExtended then pushes the
  // model's starting state to the control.
  const WidgetId id = Register(kind, parent, native);
  WxWidget& w = widgets_[id];
  w.model = std::move(model);
  BindExtendedEvents(id, w);
  SyncExtended(w);
  return id;
}

// The id is checked again after delivery because an event procedure may destroy the widget. A
// false answer tells callers to stop raising further events for it.
bool WxWidgets::RaiseEvent(WidgetEvent& event) {
  const WidgetId widget = event.widget;
  if (!Exists(widget)) return false;
  Deliver(event);
  return Exists(widget);
}

// quiet_ is raised around every native change made here, so handlers that check it ignore the
// events wx sends back for them. It is a counter, so nested calls such as SetItem into
// SyncExtended stay quiet until the outermost one ends.
void WxWidgets::SyncExtended(WxWidget& w) {
  ItemModel& model = *w.model;
  ++quiet_;
  switch (w.kind) {
    case K::kStatusBar: {
      auto* bar = static_cast<wxStatusBar*>(w.window);
      // The bar keeps at least one field. A width of -1 makes a field take a share of the free
      // space, so with three rows the first two widths come from the model and the third fills the
      // rest.
      const int count = std::max(1, model.RowCount());
      std::vector<int> widths(count, -1);
      std::vector<int> styles(count, wxSB_SUNKEN);
      for (int i = 0; i < model.RowCount(); ++i) {
        // The last panel takes what is left, as a window's last panel does.
        if (i + 1 < model.RowCount()) widths[i] = IntOf(model, {ItemPart::kRow, i}, I::kWidth);
        const int bevel = IntOf(model, {ItemPart::kRow, i}, I::kBevel);
        // Bevel 0 gives a flat field, 2 a raised one, and any other value a sunken one.
        styles[i] = bevel == 0 ? wxSB_FLAT : bevel == 2 ? wxSB_RAISED : wxSB_SUNKEN;
      }
      bar->SetFieldsCount(count, widths.data());
      bar->SetStatusStyles(count, styles.data());
      // This runs over count rather than the row count, so the single field of an empty model gets
      // TextOf of a missing row, which is empty.
      for (int i = 0; i < count; ++i)
        bar->SetStatusText(ToWx(TextOf(model, {ItemPart::kRow, i})), i);
      break;
    }
    case K::kToolBar: {
      auto* bar = static_cast<wxToolBar*>(w.window);
      // Tools are rebuilt from nothing on every sync. Row i gets tool id kFirstTool + i, so row 4
      // is tool 1004, and separator rows use up an id too.
      bar->ClearTools();
      for (int i = 0; i < model.RowCount(); ++i) {
        const ItemAddress row{ItemPart::kRow, i};
        const int style = IntOf(model, row, I::kStyle);
        // Style 3 rows become separators and style 1 rows become check tools; any other style
        // makes a normal tool.
        if (style == 3) {
          bar->AddSeparator();
          continue;
        }
        const wxString caption = ToWx(TextOf(model, row));
        wxToolBarToolBase* tool = bar->AddTool(kFirstTool + i, caption, wxNullBitmap,
                                               ToWx(TextOf(model, row, I::kToolTip)),
                                               style == 1 ? wxITEM_CHECK : wxITEM_NORMAL);
        (void)tool;
      }
      // Enabled and ticked states are applied after Realize, in a second pass that skips
      // separators by the same style test.
      bar->Realize();
      for (int i = 0; i < model.RowCount(); ++i) {
        const ItemAddress row{ItemPart::kRow, i};
        if (IntOf(model, row, I::kStyle) == 3) continue;
        bar->EnableTool(kFirstTool + i, BoolOf(model, row, I::kEnabled));
        if (IntOf(model, row, I::kStyle) == 1)
          bar->ToggleTool(kFirstTool + i, BoolOf(model, row, I::kChecked));
      }
      break;
    }
    case K::kTabStrip: {
      auto* book = static_cast<wxNotebook*>(w.window);
      // Pages are empty panels, so the notebook serves only as a row of tabs. Extra pages are
      // removed from the end and missing ones appended.
      while (static_cast<int>(book->GetPageCount()) > model.RowCount())
        book->DeletePage(book->GetPageCount() - 1);
      while (static_cast<int>(book->GetPageCount()) < model.RowCount())
        book->AddPage(new wxPanel(book), wxString(), false);
      for (int i = 0; i < model.RowCount(); ++i) {
        const wxString caption = ToWx(TextOf(model, {ItemPart::kRow, i}));
        // Captions are compared before they are set, so unchanged tabs are not relabelled.
        if (book->GetPageText(i) != caption) book->SetPageText(i, caption);
      }
      const int chosen = model.SelectedRow();
      // ChangeSelection sends no page-changed event. A model without a selected row (-1) leaves
      // the current tab where it is.
      if (chosen >= 0 && book->GetSelection() != chosen) book->ChangeSelection(chosen);
      break;
    }
    case K::kListView: {
      auto* list = static_cast<ListView*>(w.window);
      const int columns = model.ColumnCount();
      while (list->GetColumnCount() > columns) list->DeleteColumn(list->GetColumnCount() - 1);
      while (list->GetColumnCount() < columns) list->AppendColumn(wxString());
      // Each column header is built from the model: its text, alignment and width.
      for (int c = 0; c < columns; ++c) {
        const ItemAddress column{ItemPart::kColumn, c};
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
        header.SetText(ToWx(TextOf(model, column)));
        const int align = IntOf(model, column, I::kAlignment);
        // Alignment 1 gives right, 2 gives centre, and anything else left.
        header.SetAlign(align == 1   ? wxLIST_FORMAT_RIGHT
                        : align == 2 ? wxLIST_FORMAT_CENTRE
                                     : wxLIST_FORMAT_LEFT);
        header.SetWidth(IntOf(model, column, I::kWidth));
        // Headers are given again only when they changed: every row added passes here.
        wxListItem shown;
        shown.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
        list->GetColumn(c, shown);
        if (shown.GetText() != header.GetText() || shown.GetAlign() != header.GetAlign() ||
            shown.GetWidth() != header.GetWidth())
          list->SetColumn(c, header);
      }
      // A list without columns shows its items in one column of its whole width.
      if (columns == 0 && model.RowCount() > 0) {
        // The filler column is as wide as the list's client area at this sync.
        list->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, list->GetClientSize().x);
      }
      // The count is compared first, so a sync without new rows does not reset the virtual list.
      if (list->GetItemCount() != model.RowCount()) list->SetItemCount(model.RowCount());
      const int chosen = model.SelectedRow();
      // Rows selected in the list but not in the model are cleared, and the model's chosen row is
      // then selected.
      for (long i = list->GetFirstSelected(); i != -1; i = list->GetNextSelected(i)) {
        if (!BoolOf(model, {ItemPart::kRow, static_cast<int>(i)}, I::kSelected))
          list->Select(i, false);
      }
      if (chosen >= 0 && !list->IsSelected(chosen)) list->Select(chosen, true);
      // The repaint makes the virtual list ask again for visible text and looks, which picks up
      // cell writes that SetItem deferred.
      list->Refresh();
      break;
    }
    case K::kTreeView: {
      auto* tree = static_cast<TreeView*>(w.window);
      // New nodes are appended first, so the chosen node can be found in items below.
      tree->ShowNewNodes(model);
      const NodeId chosen = model.SelectedNode();
      if (chosen == kNoNode) {
        // A model without a chosen node clears the tree's selection.
        tree->UnselectAll();
      } else if (auto found = tree->items.find(chosen); found != tree->items.end()) {
        if (tree->GetSelection() != found->second) tree->SelectItem(found->second);
        // The chosen node may have been renamed through the tree's own text.
        tree->SetItemText(found->second, ToWx(TextOf(model, {ItemPart::kNode, chosen})));
      }
      break;
    }
    case K::kGrid: {
      auto* grid = static_cast<wxGrid*>(w.window);
      // Announce brings the grid's row and column counts and column widths up to the model.
      static_cast<GridTable*>(grid->GetTable())->Announce();
      // The kept cursor is applied only when it lies within the grid and differs from where the
      // cursor is now.
      const int row = std::get<int>(w.kept[static_cast<int>(P::kCurrentRow)]);
      const int column = std::get<int>(w.kept[static_cast<int>(P::kCurrentColumn)]);
      if (row < grid->GetNumberRows() && column < grid->GetNumberCols() &&
          (grid->GetGridCursorRow() != row || grid->GetGridCursorCol() != column))
        grid->SetGridCursor(row, column);
      break;
    }
    default:
      break;
  }
  --quiet_;
}

// The shared raise captures the widget's id rather than its record, so a handler that runs after
// the widget is gone finds nothing through RaiseEvent. It returns whether the widget still exists.
void WxWidgets::BindExtendedEvents(WidgetId id, WxWidget& w) {
  wxWindow* native = w.window;
  ItemModel* model = w.model.get();
  auto raise = [this, id](E kind, int item = -1, ustring text = {}) {
    WidgetEvent event{.kind = kind, .widget = id};
    event.item = item;
    event.text = std::move(text);
    return RaiseEvent(event);
  };
  switch (w.kind) {
    case K::kSlider:
      // The thumb drag is raised even inside quiet_. Skip lets wx's own handling of the drag go
      // on.
      native->Bind(wxEVT_SCROLL_THUMBTRACK, [raise](wxScrollEvent& scroll) {
        scroll.Skip();
        raise(E::kScroll);
      });
      // Programmatic SetValue under quiet_ does not raise a value change.
      native->Bind(wxEVT_SLIDER, [this, raise](wxCommandEvent& command) {
        command.Skip();
        if (quiet_ == 0) raise(E::kValueChange);
      });
      break;
    case K::kToolBar:
      // Tool ids map back to rows by subtracting kFirstTool. A check tool's model flag is updated
      // before the click is raised, so the event procedure reads the new state.
      native->Bind(wxEVT_TOOL, [this, id, model](wxCommandEvent& command) {
        const int index = command.GetId() - kFirstTool;
        if (quiet_ > 0 || !model->Exists({ItemPart::kRow, index})) return;
        if (IntOf(*model, {ItemPart::kRow, index}, I::kStyle) == 1)
          model->Set({ItemPart::kRow, index}, I::kChecked, command.IsChecked());
        WidgetEvent event{.kind = E::kClick, .widget = id};
        event.item = index;
        RaiseEvent(event);
      });
      break;
    case K::kTabStrip:
      // The model's selection follows the tab first. The click is raised only when the widget
      // survived the selection-change event.
      native->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this, model, raise](wxBookCtrlEvent& book) {
        book.Skip();
        if (quiet_ > 0) return;
        const int index = book.GetSelection();
        model->SelectOnlyRow(index);
        if (raise(E::kSelectionChange, index)) raise(E::kClick, index);
      });
      break;
    case K::kListView: {
      auto* list = static_cast<ListView*>(native);
      // The clicked row becomes the model's only selected row before the events run.
      list->Bind(wxEVT_LIST_ITEM_SELECTED, [this, model, raise](wxListEvent& event) {
        event.Skip();
        if (quiet_ > 0) return;
        model->SelectOnlyRow(static_cast<int>(event.GetIndex()));
        if (raise(E::kSelectionChange, static_cast<int>(event.GetIndex())))
          raise(E::kClick, static_cast<int>(event.GetIndex()));
      });
      // wx sends item activation for a double click and for Enter, and both are raised as a double
      // click.
      list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [raise](wxListEvent& event) {
        event.Skip();
        raise(E::kDoubleClick, static_cast<int>(event.GetIndex()));
      });
      // Column clicks carry the header text along with the column index.
      list->Bind(wxEVT_LIST_COL_CLICK, [model, raise](wxListEvent& event) {
        event.Skip();
        const int column = event.GetColumn();
        raise(E::kColumnClick, column, TextOf(*model, {ItemPart::kColumn, column}));
      });
      // One handler serves both events; the event type tells ticking from unticking.
      auto checked = [this, model, raise](wxListEvent& event) {
        event.Skip();
        if (quiet_ > 0) return;
        const int index = static_cast<int>(event.GetIndex());
        model->Set({ItemPart::kRow, index}, I::kChecked,
                   event.GetEventType() == wxEVT_LIST_ITEM_CHECKED);
        raise(E::kItemCheck, index);
      };
      list->Bind(wxEVT_LIST_ITEM_CHECKED, checked);
      list->Bind(wxEVT_LIST_ITEM_UNCHECKED, checked);
      // Editing is vetoed when the widget is gone after the event or when the event procedure
      // cancelled it.
      list->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, [this, id](wxListEvent& event) {
        WidgetEvent start{.kind = E::kLabelEditStart, .widget = id};
        start.item = static_cast<int>(event.GetIndex());
        if (!RaiseEvent(start) || start.cancelled) event.Veto();
      });
      // An edit cancelled by the person raises nothing. An accepted one writes end.text into the
      // row's text only after the event procedure has let it stand.
      list->Bind(wxEVT_LIST_END_LABEL_EDIT, [this, id, model](wxListEvent& event) {
        if (event.IsEditCancelled()) return;
        WidgetEvent end{.kind = E::kLabelEditEnd, .widget = id};
        end.item = static_cast<int>(event.GetIndex());
        end.text = FromWx(event.GetLabel());
        if (!RaiseEvent(end) || end.cancelled) {
          event.Veto();
          return;
        }
        model->Set({ItemPart::kRow, end.item}, I::kText, end.text);
      });
      break;
    }
    case K::kTreeView: {
      auto* tree = static_cast<TreeView*>(native);
      // The model's selected node follows the tree. The click is raised only when the widget
      // survives the selection change.
      tree->Bind(wxEVT_TREE_SEL_CHANGED, [this, tree, model, raise](wxTreeEvent& event) {
        event.Skip();
        if (quiet_ > 0) return;
        const NodeId node = tree->NodeOf(event.GetItem());
        model->SelectNode(node);
        if (raise(E::kSelectionChange, node)) raise(E::kClick, node);
      });
      // A click on a state image toggles the model's flag and redraws it from the model. It is not
      // skipped, and it does nothing while check boxes are off.
      tree->Bind(wxEVT_TREE_STATE_IMAGE_CLICK, [this, tree, model, raise](wxTreeEvent& event) {
        const NodeId node = tree->NodeOf(event.GetItem());
        if (!tree->checkBoxes || node == kNoNode) return;
        const ItemAddress item{ItemPart::kNode, node};
        model->Set(item, I::kChecked, !BoolOf(*model, item, I::kChecked));
        tree->ShowCheck(node, event.GetItem(), *model);
        raise(E::kItemCheck, node);
      });
      tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [tree, raise](wxTreeEvent& event) {
        event.Skip();
        raise(E::kDoubleClick, tree->NodeOf(event.GetItem()));
      });
      // One handler records both opening and closing in kExpanded and raises the matching event.
      auto expanded = [this, tree, model, raise](wxTreeEvent& event) {
        event.Skip();
        if (quiet_ > 0) return;
        const NodeId node = tree->NodeOf(event.GetItem());
        const bool open = event.GetEventType() == wxEVT_TREE_ITEM_EXPANDED;
        model->Set({ItemPart::kNode, node}, I::kExpanded, open);
        raise(open ? E::kExpand : E::kCollapse, node);
      };
      tree->Bind(wxEVT_TREE_ITEM_EXPANDED, expanded);
      tree->Bind(wxEVT_TREE_ITEM_COLLAPSED, expanded);
      tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [this, id, tree](wxTreeEvent& event) {
        WidgetEvent start{.kind = E::kLabelEditStart, .widget = id};
        start.item = tree->NodeOf(event.GetItem());
        if (!RaiseEvent(start) || start.cancelled) event.Veto();
      });
      tree->Bind(wxEVT_TREE_END_LABEL_EDIT, [this, id, tree, model](wxTreeEvent& event) {
        if (event.IsEditCancelled()) return;
        WidgetEvent end{.kind = E::kLabelEditEnd, .widget = id};
        end.item = tree->NodeOf(event.GetItem());
        end.text = FromWx(event.GetLabel());
        if (!RaiseEvent(end) || end.cancelled) {
          event.Veto();
          return;
        }
        model->Set({ItemPart::kNode, end.item}, I::kText, end.text);
      });
      break;
    }
    case K::kGrid: {
      auto* grid = static_cast<wxGrid*>(native);
      // wx sends this event before the cursor moves, so the grid cursor still gives the cell being
      // left. A leave event whose widget is destroyed stops the move from being recorded.
      grid->Bind(wxEVT_GRID_SELECT_CELL, [this, id, grid](wxGridEvent& event) {
        event.Skip();
        if (quiet_ > 0) return;
        WidgetEvent leave{.kind = E::kCellLeave, .widget = id};
        leave.item = grid->GetGridCursorRow();
        leave.column = grid->GetGridCursorCol();
        if (!RaiseEvent(leave)) return;
        // The cursor moves after this event: the entered cell is told once it has.
        const int row = event.GetRow();
        const int column = event.GetCol();
        // The record is looked up again because the leave event may have changed the widget table.
        if (WxWidget* moved = Find(id)) {
          moved->kept[static_cast<int>(P::kCurrentRow)] = row;
          moved->kept[static_cast<int>(P::kCurrentColumn)] = column;
        }
        // Queued on the grid so that enter is raised once the cursor has reached the new cell.
        grid->CallAfter([this, id, row, column] {
          WidgetEvent enter{.kind = E::kCellEnter, .widget = id};
          enter.item = row;
          enter.column = column;
          RaiseEvent(enter);
        });
      });
      // A grid click reports only the row.
      grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [raise](wxGridEvent& event) {
        event.Skip();
        raise(E::kClick, event.GetRow());
      });
      grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [raise](wxGridEvent& event) {
        event.Skip();
        raise(E::kDoubleClick, event.GetRow());
      });
      // Only selecting ranges raise an event; deselecting does not.
      grid->Bind(wxEVT_GRID_RANGE_SELECTED, [this, raise](wxGridRangeSelectEvent& event) {
        event.Skip();
        if (quiet_ == 0 && event.Selecting()) raise(E::kSelectionChange);
      });
      grid->Bind(wxEVT_SCROLLWIN_THUMBTRACK, [raise](wxScrollWinEvent& event) {
        event.Skip();
        raise(E::kScroll);
      });
      break;
    }
    default:
      break;
  }
}

// Properties the model holds are answered by ModelWidgetValue first; the switch covers the rest.
bool WxWidgets::GetExtended(WxWidget& w, WidgetProperty property, PropertyValue& value) {
  if (ModelWidgetValue(*w.model, property, value)) return true;
  wxWindow* native = w.window;
  switch (property) {
    case P::kValue:
      // A slider's thumb may have been moved by a person; a gauge holds what was written.
      if (auto* slider = dynamic_cast<wxSlider*>(native)) {
        value = slider->GetValue();
      } else {
        value = w.kept[static_cast<int>(P::kValue)];
      }
      return true;
    case P::kCurrentRow:
    case P::kCurrentColumn:
      // Kept as written or as a person moved it; the grid's cursor follows at the next pump.
      value = w.kept[static_cast<int>(property)];
      return true;
    case P::kClientX:
    case P::kClientY:
    case P::kClientWidth:
    case P::kClientHeight: {
      if (w.kind != K::kTabStrip) return false;
      // Pending geometry is applied first so that the page rectangle read below is current.
      FlushGeometry(w);
      auto* book = static_cast<wxNotebook*>(native);
      // The pages' area: the first page's when there is one, else the inside of the frame.
      wxRect area = book->GetPageCount() > 0 ? book->GetPage(0)->GetRect()
                                             : wxRect(wxPoint(2, 2), book->GetClientSize());
      area.Offset(book->GetPosition());
      value = property == P::kClientX       ? area.x
              : property == P::kClientY     ? area.y
              : property == P::kClientWidth ? area.width
                                            : area.height;
      return true;
    }
    default:
      return false;
  }
}

// Model-held properties go to SetModelWidgetValue, and the control is synced only when the write
// succeeded.
bool WxWidgets::SetExtended(WxWidget& w, WidgetProperty property, const PropertyValue& value,
                            PropertyResult& result) {
  ItemModel& model = *w.model;
  wxWindow* native = w.window;
  auto kept = [&](P which) -> PropertyValue& { return w.kept[static_cast<int>(which)]; };
  if (SetModelWidgetValue(model, property, value, result)) {
    if (result == PropertyResult::kOk) SyncExtended(w);
    return true;
  }
  result = PropertyResult::kOk;
  switch (property) {
    case P::kValue:
    case P::kMinimum:
    case P::kMaximum: {
      // Only gauges and sliders take these; other kinds return false.
      if (w.kind != K::kProgressBar && w.kind != K::kSlider) return false;
      kept(property) = value;
      // Minimum and maximum may arrive in either order: a minimum of 10 and a maximum of 0 give a
      // low of 0 and a high of 10.
      const int low = std::min(std::get<int>(kept(P::kMinimum)), std::get<int>(kept(P::kMaximum)));
      const int high = std::max(std::get<int>(kept(P::kMinimum)), std::get<int>(kept(P::kMaximum)));
      int current = std::get<int>(kept(P::kValue));
      // When a limit changes, a slider keeps the position a person may have moved it to. Example:
      // a thumb at 70 with a new maximum of 50 becomes 50.
      if (auto* slider = dynamic_cast<wxSlider*>(native); slider && property != P::kValue)
        current = slider->GetValue();
      current = std::clamp(current, low, high);
      kept(P::kValue) = current;
      if (auto* gauge = dynamic_cast<wxGauge*>(native)) {
        // A gauge runs from 0: the runtime's minimum is taken off.
        gauge->SetRange(std::max(1, high - low));
        gauge->SetValue(current - low);
      } else if (auto* slider = dynamic_cast<wxSlider*>(native)) {
        slider->SetRange(low, high);
        slider->SetValue(current);
      }
      return true;
    }
    case P::kSmallChange:
    case P::kLargeChange:
    case P::kTickFrequency:
      if (auto* slider = dynamic_cast<wxSlider*>(native)) {
        kept(property) = value;
        const int number = std::get<int>(value);
        if (property == P::kSmallChange) slider->SetLineSize(number);
        if (property == P::kLargeChange) slider->SetPageSize(number);
        // A negative tick frequency becomes 0.
        if (property == P::kTickFrequency) slider->SetTickFreq(std::max(number, 0));
        return true;
      }
      return false;
    case P::kCurrentRow:
    case P::kCurrentColumn: {
      // Values at or past the model's count are refused with kBadValue. Accepted values are kept,
      // and the grid cursor follows at the next pump.
      const int limit = property == P::kCurrentRow ? model.RowCount() : model.ColumnCount();
      if (std::get<int>(value) >= limit) {
        result = PropertyResult::kBadValue;
        return true;
      }
      kept(property) = value;
      Defer(ids_[native], w, kItemsChanged);
      return true;
    }
    case P::kCheckBoxes:
      kept(property) = value;
      // A list enables native check boxes, and a tree draws state images; other kinds only keep
      // the value.
      if (w.kind == K::kListView)
        static_cast<ListView*>(native)->EnableCheckBoxes(std::get<bool>(value));
      if (w.kind == K::kTreeView)
        static_cast<TreeView*>(native)->ShowCheckBoxes(std::get<bool>(value), model);
      return true;
    case P::kLabelEdit:
    case P::kGridLines:
    case P::kFullRowSelect: {
      kept(property) = value;
      const bool on = std::get<bool>(value);
      long style = native->GetWindowStyleFlag();
      long bit = 0;
      // Each kind gets the style bit it has. A property with no bit for the kind, such as grid
      // lines on a tree, is only kept.
      if (w.kind == K::kListView) {
        bit = property == P::kLabelEdit   ? wxLC_EDIT_LABELS
              : property == P::kGridLines ? (wxLC_HRULES | wxLC_VRULES)
                                          : 0;
      } else if (w.kind == K::kTreeView) {
        bit = property == P::kLabelEdit       ? wxTR_EDIT_LABELS
              : property == P::kFullRowSelect ? wxTR_FULL_ROW_HIGHLIGHT
                                              : 0;
      }
      if (bit != 0) {
        native->SetWindowStyleFlag(on ? style | bit : style & ~bit);
        native->Refresh();
      }
      return true;
    }
    case P::kMultiSelect:
      kept(property) = value;
      if (w.kind == K::kListView) {
        const long style = native->GetWindowStyleFlag();
        // Turning multi-select off cuts the model's selection down to its chosen row, and the sync
        // then deselects the rest in the list.
        native->SetWindowStyleFlag(std::get<bool>(value) ? style & ~wxLC_SINGLE_SEL
                                                         : style | wxLC_SINGLE_SEL);
        if (!std::get<bool>(value)) model.SelectOnlyRow(model.SelectedRow());
        SyncExtended(w);
      }
      return true;
    case P::kTabPosition: {
      kept(property) = value;
      // GTK reads a notebook's style only when it is made: the side of the tabs is GTK's own
      // setting (GtkPositionType: left 0, right 1, top 2, bottom 3).
      static constexpr int kSides[] = {2, 3, 0, 1};
      gtk_notebook_set_tab_pos(native->GetHandle(), kSides[std::clamp(std::get<int>(value), 0, 3)]);
      return true;
    }
    default:
      return false;
  }
}

// result is set in every case: kNoSuchWidget, kNotForKind for a widget without a model, or kOk
// with the model.
ItemModel* WxWidgets::ModelOf(WidgetId widget, WxWidget*& w, PropertyResult& result) {
  w = Find(widget);
  result = !w          ? PropertyResult::kNoSuchWidget
           : !w->model ? PropertyResult::kNotForKind
                       : PropertyResult::kOk;
  return result == PropertyResult::kOk ? w->model.get() : nullptr;
}

// Only lists and grids take columns. The sync runs at once so that the control learns the new
// column count.
PropertyResult WxWidgets::InsertColumn(WidgetId widget, int index, ustring_view text) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  if (w->kind != K::kListView && w->kind != K::kGrid) return PropertyResult::kNotForKind;
  result = model->InsertColumn(index, text);
  SyncExtended(*w);
  return result;
}

// The sync runs whatever the result, so the control matches the model either way.
PropertyResult WxWidgets::RemoveColumn(WidgetId widget, int index) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  result = model->RemoveColumn(index);
  SyncExtended(*w);
  return result;
}

// The new node reaches the tree at the next pump, through ShowNewNodes.
PropertyResult WxWidgets::InsertNode(WidgetId widget, NodeId parent, ustring_view text,
                                     NodeId& node) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  if (w->kind != K::kTreeView) return PropertyResult::kNotForKind;
  result = model->InsertNode(parent, text, node);
  if (result != PropertyResult::kOk) return result;
  // The tree shows its new nodes at the next pump, all at once.
  Defer(widget, *w, kItemsChanged);
  return PropertyResult::kOk;
}

// Descendants are collected breadth first. Example: node 1 with children 2 and 3, where 2 has
// child 4, gives 1, 2, 3, 4. All of them leave items so that its size keeps matching NodeOrder.
PropertyResult WxWidgets::RemoveNode(WidgetId widget, NodeId node) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  if (!model->HasNode(node)) return PropertyResult::kBadValue;
  auto* tree = static_cast<TreeView*>(w->window);
  // The nodes below go with it, from the model and from the map of tree items.
  std::vector<NodeId> gone = {node};
  for (size_t i = 0; i < gone.size(); ++i) {
    if (const std::vector<NodeId>* children = model->Children(gone[i]))
      gone.insert(gone.end(), children->begin(), children->end());
  }
  if (const auto shown = tree->items.find(node); shown != tree->items.end()) {
    // Deleting a shown item may make wx send selection events, which quiet_ keeps from reaching
    // the script.
    ++quiet_;
    tree->Delete(shown->second);
    --quiet_;
  }
  for (NodeId id : gone) tree->items.erase(id);
  return model->RemoveNode(node);
}

PropertyResult WxWidgets::NodeChildren(WidgetId widget, NodeId parent,
                                       std::vector<NodeId>& children) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  // A parent the model does not know gives kBadValue.
  const std::vector<NodeId>* found = model->Children(parent);
  if (!found) return PropertyResult::kBadValue;
  children = *found;
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::NodeParent(WidgetId widget, NodeId node, NodeId& parent) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  if (!model->HasNode(node)) return PropertyResult::kBadValue;
  parent = model->ParentOf(node);
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::AllNodes(WidgetId widget, std::vector<NodeId>& nodes) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  nodes = model->NodeOrder();
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::GetItem(WidgetId widget, ItemAddress item, ItemProperty property,
                                  PropertyValue& value) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  // A column a person dragged wider reads as wide as it shows.
  if (w->kind == K::kListView && item.part == ItemPart::kColumn && property == I::kWidth &&
      model->Exists(item)) {
    if (w->pending & kItemsChanged) {
      w->pending &= ~kItemsChanged;
      SyncExtended(*w);
    }
    value = static_cast<ListView*>(w->window)->GetColumnWidth(item.index);
    return PropertyResult::kOk;
  }
  return model->Get(item, property, value);
}

PropertyResult WxWidgets::SetItem(WidgetId widget, ItemAddress item, ItemProperty property,
                                  const PropertyValue& value) {
  WxWidget* w = nullptr;
  PropertyResult result;
  ItemModel* model = ModelOf(widget, w, result);
  if (!model) return result;
  PropertyValue v;
  // The value is normalised before the item is checked for, so a bad value is reported even for a
  // missing item.
  if (PropertyResult r = NormaliseItemValue(property, value, v); r != PropertyResult::kOk) return r;
  if (!model->Exists(item)) return PropertyResult::kBadValue;
  // Selecting a row, except in a multi-select list, clears every other row's selection in the
  // model. Deselecting goes through an ordinary Set.
  if (property == I::kSelected && item.part == ItemPart::kRow && std::get<bool>(v) &&
      !(w->kind == K::kListView && std::get<bool>(w->kept[static_cast<int>(P::kMultiSelect)]))) {
    model->SelectOnlyRow(item.index);
  } else {
    result = model->Set(item, property, v);
    if (result != PropertyResult::kOk) return result;
  }
  // Tree nodes that are already shown are changed in place under quiet_ rather than at the next
  // pump.
  if (w->kind == K::kTreeView && item.part == ItemPart::kNode) {
    auto* tree = static_cast<TreeView*>(w->window);
    const auto shown = tree->items.find(item.index);
    // A node not shown yet takes its look when it is.
    if (shown == tree->items.end()) {
      // Other properties need no deferral, because ShowLook reads them when the node is appended.
      if (property == I::kSelected || property == I::kExpanded) Defer(widget, *w, kItemsChanged);
      return PropertyResult::kOk;
    }
    const wxTreeItemId node = shown->second;
    ++quiet_;
    switch (property) {
      case I::kText:
        tree->SetItemText(node, ToWx(std::get<ustring>(v)));
        break;
      case I::kBold:
        tree->SetItemBold(node, std::get<bool>(v));
        break;
      case I::kForeColor:
        tree->SetItemTextColour(node, ColourOf(std::get<int>(v)));
        break;
      case I::kBackColor:
        tree->SetItemBackgroundColour(node, ColourOf(std::get<int>(v)));
        break;
      case I::kChecked:
        tree->ShowCheck(item.index, node, *model);
        break;
      case I::kExpanded:
        if (std::get<bool>(v)) {
          tree->Expand(node);
        } else {
          tree->Collapse(node);
        }
        break;
      case I::kSelected:
        // The sync selects the model's chosen node in the tree.
        SyncExtended(*w);
        break;
      default:
        break;
    }
    --quiet_;
    // Children not shown yet open with it at the next pump.
    if (property == I::kExpanded) Defer(widget, *w, kItemsChanged);
    return PropertyResult::kOk;
  }
  // The views ask the model for what they show: they are brought up to date once, at the next
  // pump, however many items the script writes meanwhile.
  Defer(widget, *w, kItemsChanged);
  return PropertyResult::kOk;
}

// Slider: the value is clamped into range, so 15 on a range of 0 to 10 becomes 10. It is set under
// quiet_ so wx's own slider event is not raised as well. The value change is raised only when the
// widget survives the scroll event.
bool WxWidgets::SelectExtended(WidgetId widget, WxWidget& w, int index) {
  if (w.kind == K::kSlider) {
    // Dragging the thumb: it moves, then the value is told changed.
    auto* slider = static_cast<wxSlider*>(w.window);
    ++quiet_;
    slider->SetValue(std::clamp(index, slider->GetMin(), slider->GetMax()));
    --quiet_;
    w.kept[static_cast<int>(P::kValue)] = slider->GetValue();
    if (!Raise({.kind = E::kScroll, .widget = widget})) return true;
    Raise({.kind = E::kValueChange, .widget = widget});
    return true;
  }
  // When PressFocus reports false nothing is chosen, and the call still returns true.
  if (!PressFocus(widget)) return true;
  // The record is looked up again because focusing may have run event procedures that changed the
  // widget table.
  WxWidget& found = widgets_[widget];
  const bool checks = KindHasProperty(found.kind, P::kCheckBoxes) &&
                      std::get<bool>(found.kept[static_cast<int>(P::kCheckBoxes)]);
  const bool edits = KindHasProperty(found.kind, P::kLabelEdit) &&
                     std::get<bool>(found.kept[static_cast<int>(P::kLabelEdit)]);
  // The choice is made against the model, with check boxes and label editing taken into account.
  // The control is synced afterwards if the widget still exists.
  const bool done = ChooseItem({widget, *found.model, checks, edits, RaiseFor, this}, index);
  if (WxWidget* after = Find(widget)) SyncExtended(*after);
  return done;
}

bool WxWidgets::SimulateItem(WidgetId widget, WidgetEventKind action, ItemAddress item,
                             ustring_view text) {
  // Widgets that cannot be reached, or that have no model, act on nothing and return false.
  if (!Reachable(widget)) return false;
  WxWidget& w = widgets_[widget];
  if (!w.model) return false;
  const bool checks = KindHasProperty(w.kind, P::kCheckBoxes) &&
                      std::get<bool>(w.kept[static_cast<int>(P::kCheckBoxes)]);
  const bool edits = KindHasProperty(w.kind, P::kLabelEdit) &&
                     std::get<bool>(w.kept[static_cast<int>(P::kLabelEdit)]);
  const bool done =
      ActOnItem({widget, *w.model, checks, edits, RaiseFor, this}, action, item, text);
  if (WxWidget* after = Find(widget)) {
    // The sync comes first, so a node added by the action is in the tree's map before it is looked
    // up below.
    SyncExtended(*after);
    // Nodes show their new text and state.
    if (after->kind == K::kTreeView && item.part == ItemPart::kNode &&
        after->model->HasNode(item.index)) {
      auto* tree = static_cast<TreeView*>(after->window);
      ++quiet_;
      const wxTreeItemId node = tree->items[item.index];
      tree->SetItemText(node, ToWx(TextOf(*after->model, item)));
      if (tree->checkBoxes) tree->ShowCheck(item.index, node, *after->model);
      if (BoolOf(*after->model, item, I::kExpanded)) {
        tree->Expand(node);
      } else {
        tree->Collapse(node);
      }
      --quiet_;
    }
  }
  return done;
}

}  // namespace wagora::platform
