/*
 * Asks for a date range through two text fields and hands it back as an optional DateRange. Typing
 * and the calendar button both end up as text in the two line edits, the only place the dates live
 * until apply() parses them. A valid pair closes the dialog with a two-element list, which
 * showCompactDateRangeDialog turns back into a DateRange; without such a list the caller gets
 * nullopt.
 */
#include "core/widgets/dialogs/compact_date_range_dialog.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/utils/date_slash_formatter.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/picker_open_key.h"
#include "core/widgets/foundation/app_icons.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace oravela {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// Gives a date only for complete, real dd/MM/yyyy text: "1/2/2024" fails the length test with 8
// characters, and "31/02/2024" has the 10 but is no valid day.
std::optional<QDate> readDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(trimmed, kDateFormat);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

CompactDateRangeDialog::CompactDateRangeDialog(
    QWidget* context, std::optional<DateRange> initial, const DateRangeDialogSettings& settings)
    : AppFormDialog(context, settings.title, FormDialogSizing { 460, 1100 })
    , m_error(new QLabel)
{
    setObjectName(QStringLiteral("compactDateRangeDialog"));
    const int year = QDate::currentDate().year();
    // Each limit falls back on its own. Opened in 2026 without limits, the calendar runs from
    // 01/01/2021 to 01/01/2031, so only the first day of the last year is in range.
    m_first = settings.firstDate.isValid() ? settings.firstDate : QDate(year - 5, 1, 1);
    m_last = settings.lastDate.isValid() ? settings.lastDate : QDate(year + 5, 1, 1);
    m_start = dateEdit();
    m_end = dateEdit();
    // The initial range goes in unchecked; apply() judges whatever text the fields hold by then.
    if (initial) {
        m_start->setText(initial->start.toString(kDateFormat));
        m_end->setText(initial->end.toString(kDateFormat));
    }
    fields()->addField(new AppFieldFrame(QStringLiteral("Início"), m_start));
    fields()->addField(new AppFieldFrame(QStringLiteral("Término"), m_end));
    m_error->setObjectName(QStringLiteral("dateRangeError"));
    m_error->setProperty("textRole", QStringLiteral("danger"));
    // The small body size: a note under the fields, not a heading of its own.
    m_error->setStyleSheet(QStringLiteral("font-size: 12px;"));
    m_error->setWordWrap(true);
    m_error->hide();
    fields()->addFullWidthField(m_error);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* applyButton = makeFilledButton(QStringLiteral("Aplicar"));
    connect(cancel, &QPushButton::clicked, this, &CompactDateRangeDialog::reject);
    connect(applyButton, &QPushButton::clicked, this, &CompactDateRangeDialog::apply);
    setActions({ cancel, applyButton });
}

QLineEdit* CompactDateRangeDialog::dateEdit()
{
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    // Only a hint for on-screen keyboards: it does not filter what a hardware keyboard types.
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    installInputFormatter(edit, std::make_unique<DateSlashFormatter>());
    QAction* calendar
        = edit->addAction(appIcon(AppIconKind::calendar, appColors().inkMuted, 20), QLineEdit::TrailingPosition);
    calendar->setToolTip(QStringLiteral("Escolher no calendário"));
    connect(calendar, &QAction::triggered, this, [this, edit] { pickDate(edit); });
    new PickerOpenKey(edit, [this, edit] { pickDate(edit); });
    // setText does not emit textEdited, so only the user's own edits clear the error here;
    // pickDate clears it separately.
    connect(edit, &QLineEdit::textEdited, this, [this] { setError({}); });
    connect(edit, &QLineEdit::returnPressed, this, &CompactDateRangeDialog::apply);
    return edit;
}

// isHidden looks at the label's own flag, so an error is reported even while the dialog is not on
// screen, when isVisible would be false.
QString CompactDateRangeDialog::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void CompactDateRangeDialog::setError(const QString& error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

// The calendar starts on the typed date, or on today while the text is not a full date. An empty
// answer leaves the text and any error as they were.
void CompactDateRangeDialog::pickDate(QLineEdit* edit)
{
    const QDate initial = readDate(edit->text()).value_or(QDate::currentDate());
    whileAlive(this, showAppDatePicker(this, m_first, initial, m_last), [this, edit](std::optional<QDate> date) {
        if (!date)
            return;
        setMaskedText(edit, date->toString(kDateFormat));
        setError({});
    });
}

// Reached from the button and from Enter in either field. Both texts must parse before the dates
// are compared, as an empty optional must not be dereferenced; a failed check leaves the dialog
// open.
void CompactDateRangeDialog::apply()
{
    const std::optional<QDate> start = readDate(m_start->text());
    const std::optional<QDate> end = readDate(m_end->text());
    if (!start || !end) {
        setError(QStringLiteral("Preencha as duas datas como dia/mês/ano."));
        return;
    }
    if (*end < *start) {
        setError(QStringLiteral("A data de término vem antes da de início."));
        return;
    }
    // Start first, then end: showCompactDateRangeDialog reads them back by position.
    closeWith(QVariantList { *start, *end });
}

QCoro::Task<std::optional<DateRange>> showCompactDateRangeDialog(
    QWidget* context, std::optional<DateRange> initial, DateRangeDialogSettings settings)
{
    const std::optional<QVariant> answer = co_await runAppDialog(
        new CompactDateRangeDialog(context, initial, settings), CompactDateRangeDialog::dialogKey);
    // No answer, or one that does not convert to a list, gives an empty list here, so the size
    // test covers both and keeps the two at() calls in range.
    const QVariantList dates = answer ? answer->toList() : QVariantList();
    if (dates.size() != 2)
        co_return std::nullopt;
    co_return DateRange { dates.at(0).toDate(), dates.at(1).toDate() };
}

} // namespace oravela

#include "moc_compact_date_range_dialog.cpp"
