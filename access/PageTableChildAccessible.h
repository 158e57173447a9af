#pragma once
// What every child of the page's table (PageAccessible) shares: it has no object and no
// children of its own, its texts cannot be set, and as a table cell it spans one row and one
// column and has no row header. The cells read everything else from the page when asked.

#include <QAccessible>

namespace tavrene {

class PageAccessible;

class PageTableChildAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    explicit PageTableChildAccessible(PageAccessible* table) : table_(table) {}

    // QAccessibleInterface
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    void setText(QAccessible::Text t, const QString& text) override;

    // QAccessibleTableCellInterface
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

  protected:
    PageAccessible* table_;
};

} // namespace tavrene
