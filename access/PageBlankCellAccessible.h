#pragma once
// A place of the page's grid that holds no day of the month: a blank cell of the table, with
// its row, its column and the column's weekday header. Assistive tools ask a table's first row
// for the column headers, so every column needs a cell there, also before the 1st.

#include <QAccessible>

namespace tavrene {

class PageAccessible;

class PageBlankCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    PageBlankCellAccessible(PageAccessible* table, int row, int column);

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

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

  private:
    PageAccessible* table_;
    int row_;
    int column_;
};

} // namespace tavrene
