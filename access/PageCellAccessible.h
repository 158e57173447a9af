#pragma once
// One child of the page's table (PageAccessible): the heading, a weekday column header or a
// day cell. It holds no text of its own: everything is read from the page when asked.

#include "access/PageTableChildAccessible.h"

namespace tavrene {

class PageCellAccessible : public PageTableChildAccessible {
  public:
    enum class Kind { Heading, Weekday, Day };

    // index: the column for a weekday, the day of the month for a day.
    PageCellAccessible(PageAccessible* table, Kind kind, int index);

    Kind kind() const { return kind_; }
    int index() const { return index_; }

    // QAccessibleInterface
    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface, for a day
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;

  private:
    // The day's row and column in the grid; false when the day is no longer in the month.
    bool dayPlace(int& row, int& column) const;

    Kind kind_;
    int index_;
};

} // namespace tavrene
