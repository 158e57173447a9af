#pragma once
// The month page as assistive tools read it: a table whose caption is the heading, with the
// seven weekdays as column headers and one cell per day of the month in its week row and
// weekday column; the grid's places outside the month are blank cells. Its texts are the page's
// own (render/PageTexts.h), its model the MonthGrid, its cell bounds the layout's boxes mapped
// by the paint box.

#include "render/PageLayout.h"
#include "render/PageRenderer.h"

#include <QAccessibleWidget>
#include <QHash>

namespace tavrene {

class PageCursor;
class PagePaintBox;

class PageAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit PageAccessible(PagePaintBox* paintBox);
    ~PageAccessible() override;

    // Children: the heading, the weekdays Sunday first, the days from the 1st, then the blank
    // cells.
    static constexpr int kHeadingChild = 0;
    static constexpr int kFirstWeekdayChild = 1;
    static constexpr int kFirstDayChild = kFirstWeekdayChild + kGridColumns;
    static constexpr int DayChildIndex(int day) { return kFirstDayChild + day - 1; }

    // What the cells read.
    PageCursor* cursor() const;
    PageSource source() const;
    int daysInMonth() const;
    QRect screenRect(const LayoutBox& box) const;

    // QAccessibleInterface
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

  private:
    PagePaintBox* paintBox() const;
    void dropCells() const;
    QAccessibleInterface* blank(int index) const;
    int blankCount() const;
    int firstBlankChild() const;
    // The grid place (row * 7 + column) of the blank cell numbered blank, and back to its child.
    int blankPlace(int blank) const;
    int blankChild(int place) const;
    void dropStaleCells() const;

    // The children made so far, by index, registered with QAccessible, which owns them.
    mutable QHash<int, QAccessible::Id> children_;
    mutable int generation_ = -1;
};

// Makes PageAccessible the interface of every PagePaintBox. Idempotent.
void InstallPageAccessible();

} // namespace tavrene
