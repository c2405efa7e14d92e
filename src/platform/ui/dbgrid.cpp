#include "ui/dbgrid.h"

#include "ui/application.h"
#include "ui/datalink.h"
#include "ui/gridtexts.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/numtext.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace ui {

namespace {

QString q(const std::string &s) {
    return QString::fromStdString(s);
}

bool numericType(db::DataType t) {
    return t == db::DataType::Integer || t == db::DataType::Float;
}

// A column is sized to the values of this many rows at most, so that a large dataset opens as
// fast as a small one; and a value widens its column up to this many pixels at most.
constexpr int kMeasuredRows = 500;

// An edit mask of digits and literals: "999.999.999.999".
bool isEditMask(const std::string &mask) {
    return !mask.empty() && mask.front() == '9' && mask.find_first_of("#,%") == std::string::npos;
}

// A mask for numbers (",0.00"), not for dates or edit masks.
bool isNumberMask(const std::string &mask) {
    return !mask.empty() && mask != kDateMask && !isEditMask(mask);
}

// The digits of `text` put into the places of the mask's 9s; a text with another count of
// digits (or one already written with the literals) stays as it is.
std::string withEditMask(const std::string &text, const std::string &mask) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else
            return text;
    }
    if (static_cast<size_t>(std::count(mask.begin(), mask.end(), '9')) != digits.size())
        return text;
    std::string out;
    size_t d = 0;
    for (char c : mask)
        out += c == '9' ? digits[d++] : c;
    return out;
}
constexpr int kWidestText = 600;

// The rows of a dataset whose keys are read, without reading more: what the grid shows until it
// is scrolled to its end.
int knownRows(const db::Query &ds) {
    return ds.active() && !ds.uniDirectional() ? ds.keysRead() : 0;
}

} // namespace

// The dataset's rows, read in place with valueAt so that showing them never moves the dataset.
// The model keeps only how many rows it told the view about and where an inserted row sits; an
// edited row shows its edit buffer through valueAt, the inserted one through the fields.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DBGrid &grid) : grid_(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : rows_ + (insertRow_ >= 0 ? 1 : 0);
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : grid_.columnCount();
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        const GridColumn &column = grid_.column(index.column());
        switch (role) {
        case Qt::DisplayRole:
            if (column.checkBox())
                return {};
            return q(text(index.row(), index.column()));
        case Qt::CheckStateRole: {
            if (!column.checkBox())
                return {};
            const db::Value *v = value(index.row(), index.column());
            return v && column.isChecked(*v) ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::BackgroundRole:
            if (column.background().isValid())
                return QBrush(column.background());
            return {};
        case Qt::EditRole: {
            const db::Value *v = value(index.row(), index.column());
            if (!v || v->isNull())
                return QString();
            if (v->isDateTime())
                return q(db::dates::format(v->toDateTime()));
            return q(v->toString());
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment(index.column()));
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= grid_.columnCount())
            return {};
        const GridColumn &c = grid_.column(section);
        if (role == Qt::DisplayRole) {
            QString caption = q(c.caption().empty() ? c.fieldName() : c.caption());
            if (c.sortOrder() == SortOrder::Ascending)
                caption += QString::fromUtf8(" \u25B2");
            if (c.sortOrder() == SortOrder::Descending)
                caption += QString::fromUtf8(" \u25BC");
            return caption;
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (!index.isValid() || grid_.readOnly())
            return f;
        const GridColumn &c = grid_.column(index.column());
        db::Query *ds = grid_.dataset();
        db::Field *field = ds && ds->active() ? ds->findField(c.fieldName()) : nullptr;
        if (c.readOnly() || !field || field->readOnly())
            return f;
        if (c.checkBox())
            return f | Qt::ItemIsUserCheckable;
        return f | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (role == Qt::CheckStateRole && index.isValid()) {
            bool done = false;
            guarded([&] {
                grid_.toggleCheck(index.row(), index.column());
                done = true;
            });
            return done;
        }
        if (role != Qt::EditRole || !index.isValid())
            return false;
        bool done = false;
        guarded([&] {
            db::Query *ds = grid_.dataset();
            if (!ds)
                return;
            GridColumn &column = grid_.column(index.column());
            db::Field &field = ds->fieldByName(column.fieldName());
            const int record = recordIndex(index.row());
            if (ds->state() == db::DataSetState::Browse && record >= 0 && ds->recNo() != record + 1)
                ds->setRecNo(record + 1);
            const std::string text = value.toString().toStdString();
            if (column.onValidate) {
                CellValidation check{text};
                column.onValidate(check);
                if (check.refuse)
                    return;
                if (check.stored) {
                    done = true;
                    return;
                }
            }
            if (ds->state() == db::DataSetState::Browse)
                ds->edit();
            storeTyped(field, text);
            done = true;
        });
        return done;
    }

    // Counts the rows again and maps the columns to fields.
    void reload() {
        beginResetModel();
        computeShown();
        std::tie(rows_, insertRow_) = layout();
        mapColumns();
        endResetModel();
    }

    // The dataset changed its current row's values, or went into edit or insert: the rows stay,
    // an insert gets a row of its own at the current one.
    void refreshCurrent() {
        summaries_.clear();
        db::Query *ds = grid_.dataset();
        if (filtered_ && ds && knownRows(*ds) != readable_)
            computeShown();
        const auto [rows, insertRow] = layout();
        if (rows == rows_ && insertRow != insertRow_) {
            if (insertRow_ >= 0) {
                beginRemoveRows({}, insertRow_, insertRow_);
                insertRow_ = -1;
                endRemoveRows();
            }
            if (insertRow >= 0) {
                beginInsertRows({}, insertRow, insertRow);
                insertRow_ = insertRow;
                endInsertRows();
            }
        } else if (rows != rows_) {
            beginResetModel();
            rows_ = rows;
            insertRow_ = insertRow;
            endResetModel();
        }
        const int row = currentRow();
        if (row >= 0 && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    void mapColumns() {
        summaries_.clear();
        datasetTotals_.clear();
        fieldIndex_.clear();
        db::Query *ds = grid_.dataset();
        for (int i = 0; i < grid_.columnCount(); ++i) {
            db::Field *f =
                ds && ds->active() ? ds->findField(grid_.column(i).fieldName()) : nullptr;
            fieldIndex_.push_back(f ? f->index() : -1);
        }
    }
    void columnsReset() {
        beginResetModel();
        mapColumns();
        endResetModel();
    }

    int currentRow() const {
        db::Query *ds = grid_.dataset();
        if (!ds || !ds->active() || rowCount() == 0)
            return -1;
        if (insertRow_ >= 0)
            return insertRow_;
        if (!filtered_)
            return std::clamp(ds->recNo() - 1, 0, rows_ - 1);
        // A record the filter hides has no row.
        const auto it = std::lower_bound(shown_.begin(), shown_.end(), ds->recNo() - 1);
        return it != shown_.end() && *it == ds->recNo() - 1 ? static_cast<int>(it - shown_.begin())
                                                            : -1;
    }

    bool filtered() const { return filtered_; }
    int readable() const { return readable_; }

    // The dataset row of a shown row (-1: the inserted row, or none).
    int recordIndex(int row) const {
        if (row < 0 || row >= rowCount() || row == insertRow_)
            return -1;
        const int at = insertRow_ >= 0 && row > insertRow_ ? row - 1 : row;
        if (!filtered_)
            return at;
        return at < static_cast<int>(shown_.size()) ? shown_[static_cast<size_t>(at)] : -1;
    }

    const db::Value *value(int row, int column) const {
        db::Query *ds = grid_.dataset();
        if (!ds || row < 0 || row >= rowCount() || column < 0 ||
            column >= static_cast<int>(fieldIndex_.size()))
            return nullptr;
        const int f = fieldIndex_[static_cast<size_t>(column)];
        if (f < 0 || f >= ds->fieldCount())
            return nullptr;
        if (row == insertRow_)
            return ds->state() == db::DataSetState::Insert ? &ds->currentValueRef(f) : nullptr;
        return recordValue(recordIndex(row), column);
    }

    // A value of a dataset row, read in place.
    const db::Value *recordValue(int at, int column) const {
        db::Query *ds = grid_.dataset();
        if (!ds || at < 0 || column < 0 || column >= static_cast<int>(fieldIndex_.size()))
            return nullptr;
        const int f = fieldIndex_[static_cast<size_t>(column)];
        // The view may ask between a change of the dataset and the notice of it.
        if (f < 0 || f >= ds->fieldCount() || at >= knownRows(*ds))
            return nullptr;
        if (!ds->rowLoaded(at)) {
            // Reading a window of rows runs a statement. A failure shows blank cells and goes
            // to the exception handler once the view is done asking.
            try {
                ds->valueAt(at, f);
            } catch (...) {
                if (!failing_) {
                    failing_ = true;
                    QTimer::singleShot(0, &grid_, [this, e = std::current_exception()] {
                        failing_ = false;
                        guarded([&] { std::rethrow_exception(e); });
                    });
                }
                return nullptr;
            }
        }
        return &ds->valueAt(at, f);
    }

    db::Field *fieldOf(int column) const {
        db::Query *ds = grid_.dataset();
        if (!ds || !ds->active() || column < 0 || column >= static_cast<int>(fieldIndex_.size()))
            return nullptr;
        const int f = fieldIndex_[static_cast<size_t>(column)];
        return f >= 0 ? &ds->field(f) : nullptr;
    }

    std::string text(int row, int column) const { return textOf(value(row, column), column); }

    std::string textOf(const db::Value *v, int column) const {
        if (!v || v->isNull())
            return {};
        db::Field *field = fieldOf(column);
        std::string mask = grid_.column(column).displayMask();
        if (mask.empty() && field)
            mask = field->displayFormat();
        if (isEditMask(mask))
            return withEditMask(v->toString(), mask);
        if (v->isNumber() && !mask.empty())
            return db::numbers::formatMask(v->toFloat(), mask);
        // A number a view hands over as text still takes the column's number mask.
        if (isNumberMask(mask) && v->type() == db::DataType::Text)
            if (const auto n = db::numbers::parse(v->toString()))
                return db::numbers::formatMask(*n, mask);
        if (v->isDateTime() || (field && field->dataType() == db::DataType::Date)) {
            try {
                const db::DateTime d = v->toDateTime();
                const bool soData =
                    mask == kDateMask || (field && field->dataType() == db::DataType::Date);
                return soData ? db::dates::formatDate(d) : db::dates::format(d);
            } catch (const db::Error &) {
            }
        }
        return v->toString();
    }

    Qt::Alignment alignment(int column) const {
        Alignment a = grid_.column(column).alignment();
        if (a == Alignment::Default) {
            db::Field *f = fieldOf(column);
            a = (f && numericType(f->dataType())) ||
                        isNumberMask(grid_.column(column).displayMask())
                    ? Alignment::Right
                    : Alignment::Left;
        }
        switch (a) {
        case Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    // A footer's total, worked out once until the rows, their values or the columns change: the
    // footer and the column widths ask for it on every paint.
    std::string summary(int column) const {
        const GridColumn &c = grid_.column(column);
        if (c.summaryKind() == SummaryKind::None)
            return {};
        if (summaries_.size() != fieldIndex_.size())
            summaries_.assign(fieldIndex_.size(), std::nullopt);
        auto &cached = summaries_.at(static_cast<size_t>(column));
        if (!cached)
            sumFromDataset();
        if (!cached)
            cached = computeSummary(c, column);
        return *cached;
    }

    // An unfiltered keyed window whose rows are not all read: the totals of the summed columns
    // from its totals statement, instead of reading every row.
    void sumFromDataset() const {
        db::Query *ds = grid_.dataset();
        if (filtered_ || insertRow_ >= 0 || !ds || !ds->active() || ds->keySql().empty() ||
            ds->allRowsLoaded())
            return;
        std::vector<int> columns, fields;
        for (int c = 0; c < static_cast<int>(fieldIndex_.size()); ++c) {
            const int f = fieldIndex_[static_cast<size_t>(c)];
            if (grid_.column(c).summaryKind() == SummaryKind::Sum && f >= 0 &&
                !summaries_[static_cast<size_t>(c)]) {
                columns.push_back(c);
                fields.push_back(f);
            }
        }
        try {
            // All at once, or each field the dataset totals.
            if (auto sums = ds->keyedSums(fields)) {
                for (size_t i = 0; i < columns.size(); ++i)
                    keepTotal(columns[i], (*sums)[i]);
                return;
            }
            for (size_t i = 0; i < columns.size(); ++i)
                if (auto sum = ds->keyedSums({fields[i]}))
                    keepTotal(columns[i], sum->front());
        } catch (const db::Error &) {
            // the rows, read one window at a time, say what fails
        }
    }
    // The first totals since the columns were sized: the widths make room for them once the
    // paint is over.
    void keepTotal(int column, double total) const {
        std::string text = formatTotal(grid_.column(column), total);
        if (datasetTotals_.empty() && !refit_) {
            refit_ = true;
            QTimer::singleShot(0, &grid_, [g = &grid_] { g->repaintSummaries(); });
        }
        datasetTotals_[column] = text;
        summaries_[static_cast<size_t>(column)] = std::move(text);
    }
    // A footer's total the dataset gave (nullptr: none since the columns were mapped).
    const std::string *datasetTotal(int column) const {
        auto it = datasetTotals_.find(column);
        return it == datasetTotals_.end() ? nullptr : &it->second;
    }
    bool takeRefit() { return std::exchange(refit_, false); }

    static std::string formatTotal(const GridColumn &c, double total) {
        return c.summaryMask().empty() ? db::numbers::toText(total)
                                       : db::numbers::formatMask(total, c.summaryMask());
    }

    // Over every row the filter lets through, those whose keys are not read yet included.
    std::string computeSummary(const GridColumn &c, int column) const {
        db::Query *ds = grid_.dataset();
        if (!filtered_ && ds && ds->active() && !ds->uniDirectional())
            ds->readAllKeys();
        const int records = filtered_ ? static_cast<int>(shown_.size()) : ds ? knownRows(*ds) : 0;
        double total = 0;
        if (c.summaryKind() == SummaryKind::Count) {
            total = static_cast<double>(records + (insertRow_ >= 0 ? 1 : 0));
        } else {
            auto add = [&](const db::Value *v) {
                if (v && !v->isNull())
                    total = db::numbers::add(total, v->toFloat());
            };
            for (int r = 0; r < records; ++r)
                add(recordValue(filtered_ ? shown_[static_cast<size_t>(r)] : r, column));
            if (insertRow_ >= 0)
                add(value(insertRow_, column));
        }
        return formatTotal(c, total);
    }

    // Qt asks for more rows when the view is scrolled to its end: the keys not read yet.
    bool canFetchMore(const QModelIndex &parent) const override {
        db::Query *ds = grid_.dataset();
        return !parent.isValid() && !filtered_ && ds && ds->active() && !ds->uniDirectional() &&
               (!ds->allKeysRead() || knownRows(*ds) != rows_);
    }
    void fetchMore(const QModelIndex &parent) override {
        if (!parent.isValid())
            guarded([&] { readEveryRow(); });
    }
    // Shows every row whose key the dataset holds, reading the keys not read yet.
    void readEveryRow() {
        db::Query *ds = grid_.dataset();
        if (filtered_ || !ds || !ds->active() || ds->uniDirectional())
            return;
        ds->readAllKeys();
        const int rows = knownRows(*ds);
        if (rows == rows_)
            return;
        if (rows < rows_ || insertRow_ >= 0) {
            beginResetModel();
            std::tie(rows_, insertRow_) = layout();
            endResetModel();
            return;
        }
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }

private:
    // The dataset's readable rows and where its inserted row goes (-1: none). The engine does
    // not say where an appended row will land, so an insert shows at the current row, where
    // insert() puts it.
    std::pair<int, int> layout() const {
        db::Query *ds = grid_.dataset();
        if (!ds)
            return {0, -1};
        const int rows = filtered_ ? static_cast<int>(shown_.size()) : knownRows(*ds);
        if (ds->uniDirectional() || ds->state() != db::DataSetState::Insert)
            return {rows, -1};
        if (filtered_)
            return {rows, static_cast<int>(
                              std::lower_bound(shown_.begin(), shown_.end(), ds->recNo() - 1) -
                              shown_.begin())};
        return {rows, std::clamp(ds->recNo() - 1, 0, rows)};
    }

    // The dataset rows the columns' filters let through, in dataset order.
    void computeShown() {
        db::Query *ds = grid_.dataset();
        shown_.clear();
        filtered_ = false;
        readable_ = ds ? knownRows(*ds) : 0;
        if (!ds || !ds->active() || ds->uniDirectional())
            return;
        std::vector<std::pair<int, QString>> filters;
        for (int c = 0; c < grid_.columnCount(); ++c)
            if (!grid_.column(c).filterText().empty())
                filters.emplace_back(c, q(grid_.column(c).filterText()));
        if (filters.empty())
            return;
        // A filter looks at every row.
        ds->readAllKeys();
        readable_ = knownRows(*ds);
        filtered_ = true;
        for (int r = 0; r < readable_; ++r) {
            bool pass = true;
            for (const auto &[c, f] : filters)
                pass = pass && q(textOf(recordValue(r, c), c)).contains(f, Qt::CaseInsensitive);
            if (pass)
                shown_.push_back(r);
        }
    }

    DBGrid &grid_;
    int rows_ = 0;
    int insertRow_ = -1;
    std::vector<int> fieldIndex_;
    mutable std::vector<std::optional<std::string>> summaries_;
    mutable std::map<int, std::string> datasetTotals_;
    mutable bool refit_ = false;
    bool filtered_ = false;
    int readable_ = 0;
    std::vector<int> shown_;
    mutable bool failing_ = false;
};

namespace {

// Shows the grid's empty-data text over an empty table.
class GridTableView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent *e) override {
        QTableView::paintEvent(e);
        if (model() && model()->rowCount() == 0) {
            QPainter p(viewport());
            p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
            p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                       q(gridText("NoDataToDisplay")));
        }
    }
};

// Offers a column's pick list as a drop-down editor.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DBGrid &grid) : QStyledItemDelegate(&grid), grid_(grid) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        GridColumn &column = grid_.column(index.column());
        if (column.onButtonClick) {
            auto *edit = new QLineEdit(parent); // owned by the view while editing
            QPixmap dots(16, 16);
            dots.fill(Qt::transparent);
            QPainter p(&dots);
            p.drawText(dots.rect(), Qt::AlignCenter, QStringLiteral("..."));
            QAction *button = edit->addAction(QIcon(dots), QLineEdit::TrailingPosition);
            button->setObjectName(QStringLiteral("CellButton"));
            auto *self = const_cast<GridDelegate *>(this);
            connect(button, &QAction::triggered, self, [self, edit, &column] {
                // The handler sets the fields itself: the editor's text must not overwrite them.
                emit self->closeEditor(edit, QAbstractItemDelegate::NoHint);
                guarded([&] { column.clickButton(); });
            });
            return edit;
        }
        const auto &items = column.pickList();
        if (items.empty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent); // owned by the view while editing
        combo->setEditable(true);
        for (const auto &i : items)
            combo->addItem(q(i));
        return combo;
    }

private:
    DBGrid &grid_;
};

} // namespace

// A strip drawn in line with the table's columns: the bands above, the footer below.
class GridStrip : public QWidget {
public:
    GridStrip(DBGrid &grid, QTableView &view) : QWidget(&grid), grid_(grid), view_(view) {
        setFixedHeight(fontMetrics().height() + 8);
    }

protected:
    // The x range of a column in this strip's coordinates.
    QRect columnRect(int column) const {
        QHeaderView *h = view_.horizontalHeader();
        const int x0 = view_.frameWidth() +
                       (view_.verticalHeader()->isVisible() ? view_.verticalHeader()->width() : 0);
        return QRect(x0 + h->sectionViewportPosition(column), 0, h->sectionSize(column), height());
    }
    DBGrid &grid_;
    QTableView &view_;
};

class GridBandHeader : public GridStrip {
public:
    using GridStrip::GridStrip;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        // Each run of neighbouring visible columns under one band gets one caption.
        int c = 0;
        while (c < grid_.columnCount()) {
            const int band = grid_.column(c).band();
            if (!grid_.column(c).visible() || band < 0 || band >= grid_.bandCount()) {
                ++c;
                continue;
            }
            QRect r = columnRect(c);
            int last = c;
            while (last + 1 < grid_.columnCount() &&
                   (!grid_.column(last + 1).visible() || grid_.column(last + 1).band() == band)) {
                ++last;
                if (grid_.column(last).visible())
                    r = r.united(columnRect(last));
            }
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r, Qt::AlignCenter, q(grid_.bandCaption(band)));
            c = last + 1;
        }
    }
};

class GridFooter : public GridStrip {
public:
    using GridStrip::GridStrip;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        // The columns on show only: a total over rows not read yet is worked out when its
        // column first shows.
        for (int c = 0; c < grid_.columnCount(); ++c) {
            if (!grid_.column(c).visible() || !columnRect(c).intersects(rect()))
                continue;
            const std::string text = grid_.footerText(c);
            if (text.empty())
                continue;
            QRect r = columnRect(c).adjusted(2, 2, -3, -2);
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r);
            p.setPen(palette().color(QPalette::ButtonText));
            // Cut on the left, marked, rather than showing a smaller figure.
            const QRect room = r.adjusted(2, 0, -2, 0);
            p.drawText(room, Qt::AlignRight | Qt::AlignVCenter,
                       fontMetrics().elidedText(q(text), Qt::ElideLeft, room.width()));
        }
    }
};

// One box per visible column; what the user types there filters the rows.
class GridFilterRow : public GridStrip {
public:
    GridFilterRow(DBGrid &grid, QTableView &view) : GridStrip(grid, view) {
        setFixedHeight(fontMetrics().height() + 10);
    }
    // Creates the boxes the columns need and lays them over their columns.
    void place() {
        while (static_cast<int>(boxes_.size()) < grid_.columnCount()) {
            const int c = static_cast<int>(boxes_.size());
            auto *box = new QLineEdit(this); // owned by the strip
            box->setObjectName(QStringLiteral("Filtro%1").arg(c));
            box->setPlaceholderText(QStringLiteral("Filtrar"));
            connect(box, &QLineEdit::textEdited, this, [this, c](const QString &t) {
                if (c < grid_.columnCount())
                    guarded([&] { grid_.column(c).setFilterText(t.toStdString()); });
            });
            boxes_.push_back(box);
        }
        for (size_t c = 0; c < boxes_.size(); ++c) {
            const int i = static_cast<int>(c);
            // A box shows the part of its column in sight, when that leaves room to type.
            const QRect r = i < grid_.columnCount() && grid_.column(i).visible()
                                ? columnRect(i).adjusted(1, 1, -1, -1).intersected(rect())
                                : QRect();
            const bool on = r.width() >= boxes_[c]->minimumSizeHint().width();
            boxes_[c]->setVisible(on);
            if (on) {
                if (boxes_[c]->text().toStdString() != grid_.column(i).filterText())
                    boxes_[c]->setText(q(grid_.column(i).filterText()));
                boxes_[c]->setGeometry(r);
            }
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    void showEvent(QShowEvent *) override { place(); }

private:
    std::vector<QLineEdit *> boxes_;
};

// GridColumn

template <class T> void GridColumn::change(T &setting, T value) {
    setting = std::move(value);
    grid_->columnsChanged();
}

GridColumn::GridColumn(DBGrid &grid, std::string fieldName, std::string caption, int width)
    : grid_(&grid), fieldName_(std::move(fieldName)), caption_(std::move(caption)), width_(width) {}

int GridColumn::index() const {
    for (int i = 0; i < grid_->columnCount(); ++i)
        if (&grid_->column(i) == this)
            return i;
    return -1;
}

void GridColumn::setFieldName(std::string name) {
    change(fieldName_, std::move(name));
}

void GridColumn::setCaption(std::string caption) {
    change(caption_, std::move(caption));
}

void GridColumn::setWidth(int width) {
    userSized_ = false;
    change(width_, width);
}

int GridColumn::shownWidth() const {
    const int i = index();
    return visible_ && i >= 0 ? grid_->tableView()->horizontalHeader()->sectionSize(i) : width_;
}

void GridColumn::setFitsValues(bool on) {
    change(fitsValues_, on);
}

void GridColumn::setStretches(bool on) {
    change(stretches_, on);
}

void GridColumn::setAlignment(Alignment a) {
    change(alignment_, a);
}

void GridColumn::setDisplayMask(std::string mask) {
    change(mask_, std::move(mask));
}

void GridColumn::setVisible(bool on) {
    change(visible_, on);
}

void GridColumn::setBand(int band) {
    change(band_, band);
}

void GridColumn::setSortOrder(SortOrder order) {
    change(sort_, order);
}

void GridColumn::setCheckBox(db::Value checked, db::Value unchecked) {
    checked_ = std::move(checked);
    unchecked_ = std::move(unchecked);
    change(checkBox_, true);
}

bool GridColumn::isChecked(const db::Value &v) const {
    if (v.isNull() || checked_.isNull())
        return false;
    if (v.isNumber() && checked_.isNumber())
        return v.toFloat() == checked_.toFloat();
    return v.toString() == checked_.toString();
}

void GridColumn::clickButton() {
    if (onButtonClick)
        onButtonClick();
}

void GridColumn::setBackground(QColor c) {
    background_ = c;
    grid_->tableView()->viewport()->update();
}

void GridColumn::setFilterText(std::string text) {
    filterText_ = std::move(text);
    grid_->refresh();
}

void GridColumn::setSummary(SummaryKind kind, std::string mask) {
    summary_ = kind;
    summaryMask_ = std::move(mask);
    grid_->columnsChanged(); // the footer's text may widen the column
}

// DBGrid

DBGrid::DBGrid(QWidget *parent, const std::string &name)
    : QWidget(parent), view_widget_(new GridTableView(this)),
      bandHeader_(new GridBandHeader(*this, *view_widget_)),
      footer_(new GridFooter(*this, *view_widget_)),
      filterRow_(new GridFilterRow(*this, *view_widget_)),
      model_(std::make_unique<GridModel>(*this)) {
    setObjectName(q(name));
    auto *layout = new QVBoxLayout(this); // owned by the grid
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bandHeader_);
    layout->addWidget(filterRow_);
    layout->addWidget(view_widget_, 1);
    layout->addWidget(footer_);
    bandHeader_->hide();
    filterRow_->hide();
    footer_->hide();

    view_widget_->setObjectName(q(name + "View"));
    view_widget_->setModel(model_.get());
    view_widget_->setItemDelegate(new GridDelegate(*this));
    view_widget_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_widget_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_widget_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view_widget_->verticalHeader()->setFixedWidth(12);
    view_widget_->horizontalHeader()->setSectionsClickable(true);
    view_widget_->horizontalHeader()->setHighlightSections(false);
    view_widget_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    view_widget_->installEventFilter(this);
    view_widget_->viewport()->installEventFilter(this);
    setFocusProxy(view_widget_);

    connect(view_widget_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int i) {
        if (i < 0 || i >= columnCount())
            return;
        guarded([&] {
            if (onTitleClick)
                onTitleClick(column(i));
        });
    });
    connect(view_widget_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int i, int, int size) {
                // A width the user drags is kept as it is; the grid's own sizing is not.
                if (!sizing_ && i >= 0 && i < columnCount() && size > 0) {
                    columns_[static_cast<size_t>(i)]->width_ = size;
                    columns_[static_cast<size_t>(i)]->userSized_ = true;
                }
                bandHeader_->update();
                footer_->update();
                filterRow_->place();
            });
    connect(view_widget_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        bandHeader_->update();
        footer_->update();
        filterRow_->place();
    });
    connect(view_widget_, &QTableView::doubleClicked, this, [this] { guarded(onDblClick); });
    connect(view_widget_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                if (current.isValid())
                    currentRowChanged(current.row());
            });
}

DBGrid::~DBGrid() {
    if (source_)
        source_->removeListener(listenerId_);
    view_widget_->setModel(nullptr);
}

void DBGrid::setDataSource(db::DataSource *source) {
    moveListener(source_, listenerId_, source,
                 [this](db::DataEvent e, db::Field *f) { listen(e, f); });
    refresh();
}

db::Query *DBGrid::dataset() const {
    return source_ ? source_->dataSet() : nullptr;
}

void DBGrid::setView(View v) {
    view_ = v;
    bandHeader_->setVisible(v == View::Banded);
    applyColumnWidths();
}

GridColumn &DBGrid::addColumn(std::string fieldName, std::string caption, int width) {
    if (autoColumns_) {
        columns_.clear();
        autoColumns_ = false;
    }
    columns_.push_back(
        std::make_unique<GridColumn>(*this, std::move(fieldName), std::move(caption), width));
    columnsChanged();
    return *columns_.back();
}

GridColumn &DBGrid::column(int index) const {
    return *columns_.at(static_cast<size_t>(index));
}

GridColumn *DBGrid::columnByField(std::string_view fieldName) const {
    for (const auto &c : columns_)
        if (db::sameName(c->fieldName(), fieldName))
            return c.get();
    return nullptr;
}

void DBGrid::clearColumns() {
    columns_.clear();
    autoColumns_ = false;
    columnsChanged();
}

int DBGrid::addBand(std::string caption) {
    bands_.push_back(std::move(caption));
    applyColumnWidths();
    bandHeader_->update();
    return static_cast<int>(bands_.size()) - 1;
}

const std::string &DBGrid::bandCaption(int band) const {
    return bands_.at(static_cast<size_t>(band));
}

void DBGrid::setBandCaption(int band, std::string caption) {
    bands_.at(static_cast<size_t>(band)) = std::move(caption);
    applyColumnWidths();
    bandHeader_->update();
}

void DBGrid::setFooterVisible(bool on) {
    footerVisible_ = on;
    footer_->setVisible(on);
    applyColumnWidths();
}

bool DBGrid::filterRowVisible() const {
    return !filterRow_->isHidden();
}

void DBGrid::setFilterRowVisible(bool on) {
    filterRow_->setVisible(on);
    filterRow_->place();
}

bool DBGrid::filtered() const {
    return model_->filtered();
}

int DBGrid::recordIndex(int row) const {
    return model_->recordIndex(row);
}

void DBGrid::toggleCheck(int row, int c) {
    db::Query *ds = dataset();
    if (!ds || !ds->active() || c < 0 || c >= columnCount() || !column(c).checkBox())
        return;
    const int record = recordIndex(row);
    if (ds->state() == db::DataSetState::Browse && record >= 0 && ds->recNo() != record + 1)
        ds->setRecNo(record + 1);
    db::Field &field = ds->fieldByName(column(c).fieldName());
    const bool checked = column(c).isChecked(field.value());
    if (ds->state() == db::DataSetState::Browse)
        ds->edit();
    field.setValue(checked ? column(c).uncheckedValue() : column(c).checkedValue());
    ds->post();
}

std::string DBGrid::footerText(int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    return model_->summary(column);
}

void DBGrid::setReadOnly(bool on) {
    readOnly_ = on;
    view_widget_->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked |
                                           QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
}

int DBGrid::selectedColumn() const {
    const QModelIndex current = view_widget_->currentIndex();
    if (current.isValid() && !view_widget_->isColumnHidden(current.column()))
        return current.column();
    for (int c = 0; c < columnCount(); ++c)
        if (column(c).visible())
            return c;
    return -1;
}

void DBGrid::setSelectedColumn(int c) {
    if (c < 0 || c >= columnCount())
        return;
    int row = model_->currentRow();
    if (row < 0)
        row = 0;
    following_ = true;
    view_widget_->setCurrentIndex(model_->index(row, c));
    following_ = false;
}

void DBGrid::selectNextColumn() {
    const int n = columnCount();
    if (n == 0)
        return;
    const int from = selectedColumn();
    for (int step = 1; step <= n; ++step) {
        const int c = (from + step) % n;
        if (column(c).visible()) {
            setSelectedColumn(c);
            return;
        }
    }
}

int DBGrid::rowCount() const {
    model_->readEveryRow();
    return model_->rowCount();
}

std::string DBGrid::cellText(int row, int column) const {
    return model_->text(row, column);
}

std::string DBGrid::emptyText() const {
    return gridText("NoDataToDisplay");
}

void DBGrid::refresh() {
    db::Query *ds = dataset();
    if (ds && ds->active() && (columns_.empty() || autoColumns_)) {
        // Without columns of its own the grid shows every field, as the dataset has them now.
        columns_.clear();
        for (const std::string &name : ds->fieldNames())
            columns_.push_back(std::make_unique<GridColumn>(*this, name, name, 80));
        autoColumns_ = true;
        model_->mapColumns();
        applyColumnWidths();
    }
    model_->reload();
    applyColumnWidths();
    followDataset();
    repaintSummaries();
    if (ds)
        requireRandomAccess(*ds, "Grid '" + objectName().toStdString() + "'");
}

void DBGrid::columnsChanged() {
    model_->columnsReset();
    applyColumnWidths();
    followDataset();
    repaintSummaries();
}

void DBGrid::repaintSummaries() {
    if (model_->takeRefit())
        applyColumnWidths();
    footer_->update();
    bandHeader_->update();
}

void DBGrid::currentRowChanged(int row) {
    if (following_)
        return;
    guarded([&] {
        db::Query *ds = dataset();
        if (!ds || !ds->active() || row == model_->currentRow())
            return;
        const int record = model_->recordIndex(row);
        if (record < 0)
            return;
        if (ds->state() != db::DataSetState::Browse)
            ds->post();
        ds->setRecNo(record + 1);
    });
    // A move the dataset refused puts the selection back on its row.
    if (model_->currentRow() != row)
        followDataset();
}

void DBGrid::listen(db::DataEvent e, db::Field *) {
    db::Query *ds = dataset();
    if (walking(ds))
        return;
    guarded([&] {
        if (!ds || !ds->active() || e == db::DataEvent::DatasetChanged ||
            (e == db::DataEvent::StateChanged && ds->state() == db::DataSetState::Browse)) {
            refresh();
            return;
        }
        // Refused when it opened; its moves are none of the grid's business.
        if (ds->uniDirectional())
            return;
        switch (e) {
        case db::DataEvent::StateChanged:
            model_->refreshCurrent();
            followDataset();
            break;
        case db::DataEvent::RecordChanged:
            if (ds->state() == db::DataSetState::Browse &&
                ds->keysRead() != (model_->filtered() ? model_->readable() : model_->rowCount()))
                refresh();
            else
                model_->refreshCurrent();
            followDataset();
            break;
        case db::DataEvent::FieldChanged:
            model_->refreshCurrent();
            break;
        case db::DataEvent::DatasetChanged:
            break;
        }
        repaintSummaries();
    });
}

int DBGrid::fittedWidth(int c) const {
    const GridColumn &col = column(c);
    if (col.userSized_ || (!col.fitsValues_ && !col.stretches_))
        return col.width();
    QStyle *st = view_widget_->style();
    QHeaderView *header = view_widget_->horizontalHeader();
    // The caption, with room for the sort arrow where a title click may sort, so that sorting
    // moves no column.
    QString caption = q(col.caption().empty() ? col.fieldName() : col.caption());
    if (onTitleClick || col.sortOrder() != SortOrder::None)
        caption += QString::fromUtf8(" \u25B2");
    if (caption != col.measuredCaption_) {
        col.captionWidth_ = header->fontMetrics().horizontalAdvance(caption);
        col.measuredCaption_ = caption;
    }
    // A tick column without a caption keeps to its tick.
    int need =
        col.checkBox() && col.caption().empty()
            ? 0
            : col.captionWidth_ + 2 * st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    if (col.stretches_)
        return need;
    const QFontMetrics cells = view_widget_->fontMetrics();
    const int pad = 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_widget_) + 1) +
                    6 + view_widget_->showGrid();
    if (col.checkBox()) {
        need =
            std::max(need, st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view_widget_) + pad);
    } else {
        int widest = 0;
        const int rows = std::min(model_->rowCount(), kMeasuredRows);
        // A text no longer than the widest so far in the font's widest letters cannot widen it,
        // nor can one measured already.
        const int widestLetter = std::max(1, cells.maxWidth());
        std::unordered_set<std::string> measured;
        for (int r = 0; r < rows; ++r) {
            std::string text = model_->text(r, c);
            if (static_cast<int>(text.size()) * widestLetter <= widest ||
                !measured.insert(text).second)
                continue;
            widest = std::max(widest, cells.horizontalAdvance(q(text)));
        }
        // An editor with a button keeps the value clear of it.
        const int button = col.onButtonClick ? cells.height() + 6 : 0;
        need = std::max(need, std::min(widest, kWidestText) + pad + button);
    }
    // A total over rows not read yet would read them all, or run the dataset's totals statement:
    // it is worked out when its footer shows, and measured once the dataset gave it.
    const db::Query *ds = dataset();
    const std::string *given = model_->datasetTotal(c);
    if (footerVisible_ && (!ds || ds->allRowsLoaded() || given)) {
        const std::string total = given ? *given : model_->summary(c);
        if (!total.empty())
            need = std::max(need, fontMetrics().horizontalAdvance(q(total)) + 14);
    }
    return std::max(col.width(), need);
}

void DBGrid::applyColumnWidths() {
    std::vector<int> widths(columns_.size(), 0);
    for (int c = 0; c < columnCount(); ++c)
        if (column(c).visible())
            widths[static_cast<size_t>(c)] = fittedWidth(c);
    // A band's caption fits over its columns: the last of them takes what is missing.
    if (view_ == View::Banded) {
        for (int b = 0; b < bandCount(); ++b) {
            int total = 0, last = -1;
            for (int c = 0; c < columnCount(); ++c)
                if (column(c).visible() && column(c).band() == b) {
                    total += widths[static_cast<size_t>(c)];
                    last = c;
                }
            const int need =
                fontMetrics().horizontalAdvance(q(bands_[static_cast<size_t>(b)])) + 12;
            if (last >= 0 && need > total)
                widths[static_cast<size_t>(last)] += need - total;
        }
    }
    // A stretching column takes what the others leave of the visible width.
    int others = 0, stretching = -1;
    for (int c = 0; c < columnCount(); ++c)
        if (column(c).visible() && column(c).stretches() && stretching < 0 && !column(c).userSized_)
            stretching = c;
        else
            others += widths[static_cast<size_t>(c)];
    if (stretching >= 0) {
        const int left = view_widget_->viewport()->width() - others;
        widths[static_cast<size_t>(stretching)] =
            std::max(widths[static_cast<size_t>(stretching)], left);
    }
    sizing_ = true;
    for (int c = 0; c < columnCount(); ++c) {
        view_widget_->setColumnHidden(c, !column(c).visible());
        if (column(c).visible() && widths[static_cast<size_t>(c)] > 0)
            view_widget_->horizontalHeader()->resizeSection(c, widths[static_cast<size_t>(c)]);
    }
    sizing_ = false;
    filterRow_->place();
}

void DBGrid::followDataset() {
    const int row = model_->currentRow();
    following_ = true;
    if (row < 0) {
        view_widget_->selectionModel()->clearCurrentIndex();
    } else {
        int c = view_widget_->currentIndex().isValid() ? view_widget_->currentIndex().column()
                                                       : selectedColumn();
        if (c < 0)
            c = 0;
        view_widget_->setCurrentIndex(model_->index(row, c));
    }
    following_ = false;
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched == view_widget_->viewport() && event->type() == QEvent::Resize) {
        for (const auto &c : columns_)
            if (c->stretches() && c->visible()) {
                applyColumnWidths();
                break;
            }
    }
    if (watched == view_widget_) {
        if (event->type() == QEvent::KeyPress && onKeyDown) {
            auto *key = static_cast<QKeyEvent *>(event);
            int code = key->key();
            guarded([&] { onKeyDown(code, key->modifiers()); });
            if (code == 0)
                return true;
        } else if (event->type() == QEvent::FocusIn) {
            guarded(onEnter);
        } else if (event->type() == QEvent::FocusOut) {
            guarded(onExit);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
