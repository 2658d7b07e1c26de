#pragma once

#include <QString>

namespace oravela {

// A cell of the ";"-separated files the program exports: text that starts like a formula (= + - @, a tab or a
// carriage return) gets a leading apostrophe so a spreadsheet shows it instead of running it, and a cell
// holding ";", a quote, a tab or a line break (a lone carriage return too) is quoted with its quotes doubled.
QString csvCell(const QString& text);

// The same for a table put on the clipboard to be pasted into a spreadsheet, which may cut a cell at its
// tabs and line breaks: each piece after one of them is kept from starting like a formula too.
QString clipboardCsvCell(const QString& text);

} // namespace oravela
