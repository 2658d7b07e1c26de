#pragma once

#include <QString>

namespace oravela {

// A cell of the ";"-separated files the program exports: text that starts like a formula (= + - @, a tab or a
// carriage return) gets a leading apostrophe so a spreadsheet shows it instead of running it, and a cell
// holding ";", a quote or a line break (a lone carriage return too) is quoted with its quotes doubled.
QString csvCell(const QString& text);

} // namespace oravela
