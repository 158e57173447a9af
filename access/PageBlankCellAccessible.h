#pragma once
// A place of the page's grid that holds no day of the month: a blank cell of the table, with
// its row, its column and the column's weekday header. Assistive tools ask a table's first row
// for the column headers, so every column needs a cell there, also before the 1st.

#include "access/PageTableChildAccessible.h"

namespace tavrene {

class PageBlankCellAccessible : public PageTableChildAccessible {
  public:
    PageBlankCellAccessible(PageAccessible* table, int row, int column);

    // QAccessibleInterface
    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;

  private:
    int row_;
    int column_;
};

} // namespace tavrene
