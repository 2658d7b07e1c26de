#pragma once

#include <QString>

class QDialog;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace oravela {

// The top of the inbox's sheets: the title (also the window's) and a "Fechar" button that rejects the dialog;
// answers the dialog's column.
QVBoxLayout* inboxSheetColumn(QDialog* sheet, const QString& title);
// A frameless scroll area over `rows`, whose column of rows it answers through `column`.
QScrollArea* inboxRowsScroll(QWidget* rows, QVBoxLayout*& column, QWidget* parent);

} // namespace oravela
