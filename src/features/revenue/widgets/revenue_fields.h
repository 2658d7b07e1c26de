#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;

// The fields both revenue wizards build the same way.

// A money field (typed as cents, shown as "R$ 1.234,56").
QLineEdit* makeRevenueMoneyEdit(const QString& objectName);
// An instalment count: digits, no more than a budget holds (999), so the count sent and the lines sent agree.
void installRevenueInstallmentsFilter(QLineEdit* edit);
// Shows `text` in a field the wizard recomputed, leaving it alone when it already shows it (the caret of a
// field being typed in stays where it is).
void showRevenueText(QLineEdit* edit, const QString& text);
// Shows `value` in a select the wizard redraws, leaving it alone when it already shows it.
void showRevenueChoice(AppSelectField* field, const QVariant& value);
// The same for a select's options: they are replaced only when they changed.
void showRevenueOptions(AppSelectField* field, const QList<AppSelectOption>& options);
// A field that shows a value and cannot be edited ("Paciente").
QLineEdit* makeRevenueReadOnlyEdit(const QString& objectName, const QString& text);
// "Responsável pela venda": the clinic's members by integer id.
AppSelectField* makeRevenueSellerSelect(const JsonList& members);
QList<AppSelectOption> revenueSellerOptions(const JsonList& members);
std::optional<qint64> revenueSellerOf(const QVariant& value);
// "Selecione o serviço", then the procedures by id ("Serviço" for one without a label).
QList<AppSelectOption> revenueServiceOptions(const JsonList& procedures);
// The discount type: "R$ (Valor)" or "% (Porcentagem)".
AppSelectField* makeRevenueDiscountModeSelect(const QString& label);

// The discount field: a money field labelled "Desconto (R$)" in value mode, a percentage ("12,5", digits,
// "," and ".") labelled "Desconto (%)" in percentage mode.
class RevenueDiscountField : public QWidget
{
    Q_OBJECT

public:
    explicit RevenueDiscountField(QWidget* parent = nullptr);

    void setMode(const QString& mode);
    QLineEdit* edit() const { return m_edit; }
    AppFieldFrame* frame() const { return m_frame; }

private:
    QString m_mode;
    QLineEdit* m_edit;
    AppFieldFrame* m_frame;
};

} // namespace oravela
