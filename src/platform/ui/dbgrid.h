#pragma once

#include "ui/form.h"

#include "db/query.h"

#include <QColor>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class DBGrid;
class GridModel;
class GridStrip;
class GridBandHeader;
class GridFooter;
class GridFilterRow;

enum class SortOrder { None, Ascending, Descending };
enum class SummaryKind { None, Sum, Count };
enum class Alignment { Default, Left, Right, Center };

// What a typed cell's validate event gets: the text typed, and what the handler decided. A
// refused text is not stored and the cell goes back to the field's value; a handler that stored
// the value itself (and perhaps posted or reopened the dataset) says so, and the grid writes
// nothing more. Otherwise the grid stores the text as for any cell.
struct CellValidation {
    std::string text;
    bool refuse = false;
    bool stored = false;
};

// The display mask of a column that shows the date of a date and time.
inline constexpr const char *kDateMask = "dd/mm/yyyy";

// A column of a grid: the field it shows and how. Changing a setting repaints the grid.
class GridColumn {
public:
    GridColumn(DBGrid &grid, std::string fieldName, std::string caption, int width);

    DBGrid &grid() const { return *grid_; }
    int index() const;
    const std::string &fieldName() const { return fieldName_; }
    void setFieldName(std::string name);
    const std::string &caption() const { return caption_; }
    void setCaption(std::string caption);
    // The width the form gave, or the one the user dragged. On screen the column is at least
    // as wide as its caption, its values and its footer need (shownWidth), unless the user
    // sized it.
    int width() const { return width_; }
    void setWidth(int width);
    int shownWidth() const;
    // Off, the column keeps the width it was given whatever its values (a longer one is cut);
    // its neighbours keep their places.
    bool fitsValues() const { return fitsValues_; }
    void setFitsValues(bool on);
    // A stretching column takes the width the other columns leave in the grid, never less
    // than its caption needs; its values are cut to it.
    bool stretches() const { return stretches_; }
    void setStretches(bool on);
    // Default: numbers right, everything else left.
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    // A number mask such as ",0.00" (pt-BR separators); empty: the field's own display format.
    // A number mask (",0.00"); kDateMask: a date and time shows its date only; an edit mask of
    // 9s and literals ("999.999.999.999"): the value's digits in the places of the 9s.
    const std::string &displayMask() const { return mask_; }
    void setDisplayMask(std::string mask);
    bool visible() const { return visible_; }
    void setVisible(bool on);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    // Items an editable cell offers in a drop-down list.
    const std::vector<std::string> &pickList() const { return pickList_; }
    void setPickList(std::vector<std::string> items) { pickList_ = std::move(items); }

    // The band over this column in the banded view (-1: none).
    int band() const { return band_; }
    void setBand(int band);

    SortOrder sortOrder() const { return sort_; }
    void setSortOrder(SortOrder order);

    // The footer summary of the column, formatted with `mask` ("Total:,0", " ,0.00;- ,0.00").
    SummaryKind summaryKind() const { return summary_; }
    const std::string &summaryMask() const { return summaryMask_; }
    void setSummary(SummaryKind kind, std::string mask = {});
    // Runs when the user ends typing in one of the column's cells, before anything is stored.
    std::function<void(CellValidation &)> onValidate;

    // A check box: a click stores the other of the two values and posts the row at once.
    bool checkBox() const { return checkBox_; }
    void setCheckBox(db::Value checked, db::Value unchecked);
    bool isChecked(const db::Value &v) const;
    const db::Value &checkedValue() const { return checked_; }
    const db::Value &uncheckedValue() const { return unchecked_; }

    // A button at the right of the cell's editor; the editor closes without storing its text
    // before the handler runs. clickButton() runs it as the button does.
    std::function<void()> onButtonClick;
    void clickButton();

    // The cells' background (invalid: the grid's own).
    const QColor &background() const { return background_; }
    void setBackground(QColor c);

    // The user's filter on this column: only rows whose cell text contains it (letter case
    // aside) are shown.
    const std::string &filterText() const { return filterText_; }
    void setFilterText(std::string text);

private:
    friend class DBGrid;
    // Stores a setting the grid must lay its columns out again for.
    template <class T> void change(T &setting, T value);
    DBGrid *grid_;
    std::string fieldName_, caption_, mask_, summaryMask_;
    int width_;
    Alignment alignment_ = Alignment::Default;
    bool visible_ = true, readOnly_ = false;
    bool userSized_ = false;
    bool fitsValues_ = true, stretches_ = false;
    // The header's width for the caption as last measured: the grid lays its columns out again
    // at every column it is given.
    mutable QString measuredCaption_;
    mutable int captionWidth_ = 0;
    std::vector<std::string> pickList_;
    bool checkBox_ = false;
    db::Value checked_, unchecked_;
    QColor background_;
    std::string filterText_;
    int band_ = -1;
    SortOrder sort_ = SortOrder::None;
    SummaryKind summary_ = SummaryKind::None;
};

// A grid over a data source: one row per record of the dataset, the current record selected.
// Without columns of its own it shows every field of the dataset. The banded view draws band
// captions over groups of columns. Numbers render with pt-BR separators whatever the locale.
class DBGrid : public QWidget {
    Q_OBJECT
public:
    enum class View { Table, Banded };

    DBGrid(QWidget *parent, const std::string &name);
    ~DBGrid() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return source_; }
    db::Query *dataset() const;

    View view() const { return view_; }
    void setView(View v);

    GridColumn &addColumn(std::string fieldName, std::string caption = {}, int width = 80);
    int columnCount() const { return static_cast<int>(columns_.size()); }
    GridColumn &column(int index) const;
    GridColumn *columnByField(std::string_view fieldName) const;
    void clearColumns();

    int addBand(std::string caption);
    int bandCount() const { return static_cast<int>(bands_.size()); }
    const std::string &bandCaption(int band) const;
    void setBandCaption(int band, std::string caption);

    bool footerVisible() const { return footerVisible_; }
    void setFooterVisible(bool on);
    // The footer text under a column ("" when it has no summary).
    std::string footerText(int column) const;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);

    // The selected column (a column index; -1 when none is visible) and the Enter rule's step.
    int selectedColumn() const;
    void setSelectedColumn(int column);
    void selectNextColumn();

    // The filter boxes above the columns, where the user narrows the rows shown.
    bool filterRowVisible() const;
    void setFilterRowVisible(bool on);
    // True while a column's filter hides rows.
    bool filtered() const;
    // The dataset row (0-based, as valueAt reads it) a shown row stands for; -1 for the row
    // being inserted or a row out of range.
    int recordIndex(int row) const;
    // A click on a check-box cell (outside Qt: its exception reaches the caller).
    void toggleCheck(int row, int column);

    // What the grid shows: rows of the dataset and the text of one cell.
    int rowCount() const;
    std::string cellText(int row, int column) const;
    // The text shown when the dataset has no rows.
    std::string emptyText() const;

    QTableView *tableView() const { return view_widget_; }
    // Reads the dataset again (the grid does it by itself on dataset changes).
    void refresh();

    // Title click on a column (left button on the header); the form decides what to do.
    std::function<void(GridColumn &column)> onTitleClick;
    Event onDblClick, onEnter, onExit;
    KeyDownEvent onKeyDown;

    // Used by the model and the header bands.
    void columnsChanged();
    void repaintSummaries();
    void currentRowChanged(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listen(db::DataEvent e, db::Field *f);
    // Sizes every visible column to what its texts need, never below its own width.
    void applyColumnWidths();
    int fittedWidth(int column) const;
    void followDataset();

    db::DataSource *source_ = nullptr;
    int listenerId_ = 0;
    View view_ = View::Table;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    std::vector<std::string> bands_;
    bool footerVisible_ = false;
    bool readOnly_ = false;
    bool following_ = false;
    bool autoColumns_ = false;
    bool sizing_ = false;
    QTableView *view_widget_;
    GridBandHeader *bandHeader_;
    GridFooter *footer_;
    GridFilterRow *filterRow_;
    std::unique_ptr<GridModel> model_;
};

} // namespace ui
