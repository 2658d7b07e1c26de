/*
 * Keeps an optional date and its masked text in step. Typing, leaving the field and picking in the
 * calendar can each change the date and then call m_onChange, while setValue changes it without
 * calling back. While the user types, the text is only read; it is rewritten when editing ends, a
 * day is picked or the host sets another date.
 */
#include "features/stock/stock_date_field.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "features/stock/models/stock_date_input.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace oravela {

namespace {

const QString stockDateFieldError = QStringLiteral("Data inválida");

QString stockDateText(const std::optional<QDate>& date)
{
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// onChange is called without a check, so it must hold a callable function.
StockDateField::StockDateField(
    const QString& label, std::optional<QDate> value, QDate first, QDate last, Changed onChange, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_first(first)
    , m_last(last)
    , m_onChange(std::move(onChange))
{
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("stockDateText"));
    m_edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_edit->setInputMethodHints(Qt::ImhDigitsOnly);
    installInputFormatter(m_edit, AppMasks::newDate());
    setMaskedText(m_edit, stockDateText(value));
    // Inside the field's frame: beside it, it took the room a narrow field needs to show the whole date.
    auto* calendar = new AppIconButton(AppIconKind::calendar, QStringLiteral("Escolher data"), nullptr, 16, 16);
    new FieldAffix(m_edit, calendar, FieldAffix::Side::end);
    m_frame = new AppFieldFrame(label, m_edit, this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Qt emits textEdited for the user's edits and not for setText, unlike textChanged.
    connect(m_edit, &QLineEdit::textEdited, this, &StockDateField::typed);
    connect(m_edit, &QLineEdit::editingFinished, this, &StockDateField::finished);
    connect(calendar, &QAbstractButton::clicked, this, &StockDateField::pick);
}

void StockDateField::setValue(std::optional<QDate> value)
{
    // A host that hands back the date it was just told ends here, so the text being typed and any
    // error mark stay as they are.
    if (value == m_value)
        return;
    m_value = value;
    const QString target = stockDateText(value);
    if (m_edit->text() != target)
        setMaskedText(m_edit, target);
    showError(false);
}

// The frame's error text is the only record of the error state; there is no separate flag to keep
// in step.
bool StockDateField::hasError() const { return !m_frame->errorText().isEmpty(); }

void StockDateField::typed(const QString& text)
{
    const StockDateInput input = readStockDateTyping(text);
    showError(input.kind == StockDateInput::Kind::invalid);
    // Any other reading leaves m_value at the last date and the host is not told.
    if (input.kind == StockDateInput::Kind::empty || input.kind == StockDateInput::Kind::date) {
        m_value = input.date;
        m_onChange(input.date);
    }
}

void StockDateField::finished()
{
    const StockDateInput input = readStockDateFinished(m_edit->text());
    showError(input.kind == StockDateInput::Kind::invalid);
    // A date already reported while typing stops here, so the host is not told twice. Emptied text
    // stops here too, as typed handles it.
    if (input.kind != StockDateInput::Kind::date || input.date == m_value)
        return;
    m_value = input.date;
    // Rewritten from the date, so a two-digit year read at this point shows in full: 05/03/27
    // becomes 05/03/2027.
    setMaskedText(m_edit, stockDateText(input.date));
    m_onChange(input.date);
}

void StockDateField::showError(bool error) { m_frame->setErrorText(error ? stockDateFieldError : QString()); }

void StockDateField::pick()
{
    const QDate start = m_pickerStart.isValid() ? m_pickerStart : readProvider(clinicClockProvider).today();
    // A held date outside the range opens on the nearest limit: with m_first at 10 March, a held 1
    // March opens on the 10th. std::clamp requires that m_first is not after m_last.
    const QDate initial = std::clamp(m_value.value_or(start), m_first, m_last);
    QCoro::Task<std::optional<QDate>> picking = m_pickerTitle.isEmpty()
        ? showAppDatePicker(this, m_first, initial, m_last)
        : showAppDatePicker(this, m_first, initial, m_last, m_pickerTitle);
    whileAlive(this, std::move(picking), [this](std::optional<QDate> date) {
        // No date came back, so the value, the text and any error mark stay as they were.
        if (!date)
            return;
        m_value = date;
        setMaskedText(m_edit, stockDateText(date));
        showError(false);
        // Called even when the picked day equals the one held, unlike in finished.
        m_onChange(date);
    });
}

} // namespace oravela

#include "moc_stock_date_field.cpp"
