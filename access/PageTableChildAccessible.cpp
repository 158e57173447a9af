/*
 * Supplies the answers common to the table's cells, mostly fixed ones, and takes the window and
 * parent from the table the cell was made for.
 */
#include "access/PageTableChildAccessible.h"

#include "access/PageAccessible.h"

namespace tavrene {

QObject* PageTableChildAccessible::object() const {
    // With no object to name, PageCursor addresses a day in its events by the paint box and a
    // child index.
    return nullptr;
}

QWindow* PageTableChildAccessible::window() const {
    return table_->window();
}

QAccessibleInterface* PageTableChildAccessible::childAt(int, int) const {
    return nullptr;
}

QAccessibleInterface* PageTableChildAccessible::parent() const {
    // A plain pointer: the table deletes its cells before it is destroyed.
    return table_;
}

QAccessibleInterface* PageTableChildAccessible::child(int) const {
    return nullptr;
}

int PageTableChildAccessible::childCount() const {
    return 0;
}

int PageTableChildAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

void PageTableChildAccessible::setText(QAccessible::Text, const QString&) {}

QList<QAccessibleInterface*> PageTableChildAccessible::rowHeaderCells() const {
    return {};
}

int PageTableChildAccessible::columnExtent() const {
    return 1;
}

int PageTableChildAccessible::rowExtent() const {
    return 1;
}

QAccessibleInterface* PageTableChildAccessible::table() const {
    return table_;
}

} // namespace tavrene
