#pragma once
// The strip above the page: the year and the month, each an edit with its up-down and label,
// named as in the form's design.

class QLabel;
class QLineEdit;
class QWidget;

namespace tavrene {

class UpDown;

struct YearMonthBar {
    QWidget* Pinfo = nullptr; // the strip itself
    QWidget* Pym = nullptr;
    QLineEdit* Eyear = nullptr;
    UpDown* UDyear = nullptr; // 1970 to 2050
    QLabel* Lyear = nullptr;
    QLineEdit* Emonth = nullptr;
    UpDown* UDmonth = nullptr; // 1 to 12
    QLabel* Lmonth = nullptr;
};

YearMonthBar CreateYearMonthBar(QWidget* parent);

} // namespace tavrene
