#pragma once
// One child of the page's table (PageAccessible): the heading, a weekday column header or a
// day cell. It holds no text of its own: everything is read from the page when asked.

#include <QAccessible>

namespace tavrene {

class PageAccessible;

class PageCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    enum class Kind { Heading, Weekday, Day };

    // index: the column for a weekday, the day of the month for a day.
    PageCellAccessible(PageAccessible* table, Kind kind, int index);

    Kind kind() const { return kind_; }
    int index() const { return index_; }

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface, for a day
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

  private:
    // The day's row and column in the grid; false when the day is no longer in the month.
    bool dayPlace(int& row, int& column) const;

    PageAccessible* table_;
    Kind kind_;
    int index_;
};

} // namespace tavrene
