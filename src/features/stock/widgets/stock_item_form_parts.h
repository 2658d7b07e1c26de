#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QIcon>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace oravela {

class AppFieldFrame;

// The small pieces the stock item form is made of.

// Plain text that wraps, in a text role of the theme ("caption", "muted", …; none for body text).
QLabel* stockTextLabel(const QString& text, const QString& role, QWidget* parent);
// A one-line text field with its object name, text and hint.
QLineEdit* stockFormEdit(const QString& objectName, const QString& text, const QString& hint);
// A quantity field's edit (digits, "." and "," only, decimal keyboard) in a frame, with a unit after it.
AppFieldFrame* stockQuantityFrame(const QString& label, QLineEdit* edit, const QString& suffix);
// A money field's edit: the unit-cost filter and the decimal keyboard.
QLineEdit* stockMoneyEdit(const QString& objectName, const QString& text);
// The frame around an input (the input, or a holder of it, sits inside one); null outside a frame.
AppFieldFrame* stockFieldFrameOf(QWidget* input);
AppFieldFrame* stockFormFrame(const QString& label, QWidget* input, const QString& help = {});
// Puts a trailing "i" in the field whose press pops `text` up as a tooltip; hidden while `text` is empty.
// setStockFieldInfo replaces the text.
void addStockFieldInfo(QLineEdit* edit, const QString& text);
void setStockFieldInfo(QLineEdit* edit, const QString& text);
QIcon themedStockIcon(QStringView name);

// The read-only "Fornecedores" field: the favourite supplier, else "Ver lista de fornecedores".
QWidget* stockSuppliersButton(const QString& preferred, std::function<void()> open);

// "Selecione", then each name, then `current` when it is not empty and not listed.
QList<AppSelectOption> stockStrictOptions(const QStringList& names, const QString& current);
QStringList stockCategoryNames(const JsonList& categories);
// The units as "Caixa (cx)" (the abbreviation alone when the name says the same), `current` kept.
QList<AppSelectOption> stockUnitOptions(const JsonList& units, const QString& current);
// "—", then each record: value its id, label its name.
QList<AppSelectOption> stockIdNameOptions(const JsonList& records);

} // namespace oravela
