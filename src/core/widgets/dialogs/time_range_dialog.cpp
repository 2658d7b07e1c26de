/*
 * Asks for a time range in a modal form with two time fields and, on request, a title, and hands
 * the result back to a coroutine. showTimeRangeDialog opens the dialog and waits; confirm checks
 * the fields and closes with a plain list of strings, which the coroutine unpacks into a
 * TimeRangeResult. Both ends must agree on the list's order: start, end, then the title if one was
 * asked for.
 */
#include "core/widgets/dialogs/time_range_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/responsive_row.h"
#include "core/widgets/notices/app_notice.h"

#include <QLineEdit>
#include <QScrollArea>

namespace oravela {

TimeRangeDialog::TimeRangeDialog(QWidget* context, const QString& title, const QString& start, const QString& end,
    const TimeRangeDialogSettings& settings)
    : AppFormDialog(context, title, FormDialogSizing { 420, 420 })
    , m_start(new AppTimeField(settings.startLabel))
    , m_end(new AppTimeField(settings.endLabel))
{
    setObjectName(QStringLiteral("timeRangeDialog"));
    for (AppTimeField* field : { m_start, m_end }) {
        field->setHint(QStringLiteral("08:00"));
        field->setRequired(true);
    }
    m_start->setText(start);
    m_end->setText(end);
    fields()->addFullWidthField(new ResponsiveRow({ m_start, m_end }));
    // m_title stays null when no title is asked for, and confirm relies on that to decide how long
    // the answer is.
    if (settings.askTitle) {
        m_title = new QLineEdit(settings.initialTitle);
        m_title->setObjectName(QStringLiteral("timeRangeTitle"));
        m_title->setPlaceholderText(QStringLiteral("Ex.: Almoço, Reunião de equipe, Fechamento"));
        auto* frame = new AppFieldFrame(QStringLiteral("Título"), m_title);
        frame->setHelperText(QStringLiteral("Aparece marcado na agenda."));
        fields()->addFullWidthField(frame);
        connect(m_title, &QLineEdit::returnPressed, this, &TimeRangeDialog::confirm);
    }
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* ok = makeFilledButton(QStringLiteral("OK"));
    connect(cancel, &QPushButton::clicked, this, &TimeRangeDialog::reject);
    connect(ok, &QPushButton::clicked, this, &TimeRangeDialog::confirm);
    setActions({ cancel, ok });
}

void TimeRangeDialog::confirm()
{
    // Validation runs first and stops here on an error, so the comparison below never sees a field
    // that failed it.
    if (!validateAndScrollToFirstError(scrollArea()->widget()))
        return;
    // Trimmed before comparing, since a leading space sorts before any digit and would upset the
    // text order.
    const QString start = m_start->text().trimmed();
    const QString end = m_end->text().trimmed();
    // "HH:mm" texts sort like the times they write.
    if (!(end > start)) {
        // Equal times are refused as well: 08:00 to 18:00 passes, but 08:00 to 08:00 does not, nor
        // does a range over midnight such as 22:00 to 06:00.
        AppNotice::info(this, QStringLiteral("O fim deve ser depois do início."));
        return;
    }
    QVariantList answer { start, end };
    if (m_title)
        answer.append(m_title->text().trimmed());
    closeWith(answer);
}

QCoro::Task<std::optional<TimeRangeResult>> showTimeRangeDialog(
    QWidget* context, QString title, QString start, QString end, TimeRangeDialogSettings settings)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new TimeRangeDialog(context, title, start, end, settings), TimeRangeDialog::dialogKey);
    const QVariantList values = answer ? answer->toList() : QVariantList();
    // A dismissed dialog gives an empty list, so it ends here as nullopt.
    if (values.size() < 2)
        co_return std::nullopt;
    TimeRangeResult result { values.at(0).toString(), values.at(1).toString(), std::nullopt };
    // A third entry means the title was asked for; an empty one still sets result.title, which
    // keeps "left blank" apart from "not asked".
    if (values.size() > 2)
        result.title = values.at(2).toString();
    co_return result;
}

} // namespace oravela

#include "moc_time_range_dialog.cpp"
