/*
 * Lets the user pick a reporting period in one of five ways and turns the pick into an
 * AnalyticsPeriod. Each way keeps its own value in a member, filled at opening from the current
 * period and updated by its field. m_mode decides which field is visible and, through resolved(),
 * which of those values counts when the dialog is applied. showAnalyticsPeriodDialog() runs the
 * dialog and unpacks its answer.
 */
#include "features/financial/widgets/analytics_period_dialog.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/widgets/financial_fields.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace oravela {

// All the ways are seeded from the current period's days, whichever way it was chosen. A period
// from 15 March to 10 April 2024 gives the month 1 March 2024, the year 2024 and a custom range of
// those same two days. The mode itself is not taken over: it starts at month.
AnalyticsPeriodDialog::AnalyticsPeriodDialog(QWidget* context, const AnalyticsPeriod& current)
    : AppFormDialog(context, QStringLiteral("Período"), Sizing { .requestedWidth = 460 })
    , m_today(readProvider(clinicClockProvider).today())
    , m_month(current.first().year(), current.first().month(), 1)
    , m_year(current.first().year())
    , m_first(current.first())
    , m_last(current.last())
    , m_monthField(new AppSelectField(QStringLiteral("Qual mês")))
    , m_yearField(new AppSelectField(QStringLiteral("Qual ano")))
    , m_custom(new QWidget)
    , m_from(new AppDateField(QStringLiteral("De")))
    , m_to(new AppDateField(QStringLiteral("Até")))
{
    setObjectName(QStringLiteral("analyticsPeriodDialog"));
    fields()->setTwoColumns(false);
    const QStringList texts { QStringLiteral("Últimos 7 dias"), QStringLiteral("Últimos 30 dias"),
        QStringLiteral("Mês"), QStringLiteral("Ano"), QStringLiteral("Personalizado") };
    const QStringList icons { QStringLiteral("calendar_today"), QStringLiteral("date_range"),
        QStringLiteral("calendar_month"), QStringLiteral("event"), QStringLiteral("edit") };
    // The index doubles as the AnalyticsPeriodMode value, here and in showMode(), so texts and
    // icons must both stay in the order of that enum.
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts.at(i));
        radio->setObjectName(QStringLiteral("analyticsPeriodMode%1").arg(i));
        radio->setIcon(themedIcon(icons.at(i), appColors().inkMuted));
        radio->setIconSize(QSize(18, 18));
        radio->setProperty("iconName", icons.at(i));
        connect(radio, &QRadioButton::clicked, this, [this, i] { chooseMode(AnalyticsPeriodMode(i)); });
        m_modes.append(radio);
        fields()->addFullWidthField(radio);
    }
    QList<std::pair<QVariant, QString>> months;
    // Each month's option value is its "yyyy-MM" text, the form in which m_month is selected below
    // and which the change handler splits again.
    for (const QDate& month : analyticsPeriodMonths(m_today))
        months.append({ month.toString(QStringLiteral("yyyy-MM")), AnalyticsPeriod::monthLabel(month) });
    m_monthField->setOptions(labeledValueOptions(months));
    m_monthField->setValue(m_month.toString(QStringLiteral("yyyy-MM")));
    connect(m_monthField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QStringList parts = value.toString().split(u'-');
        // "2024-03" becomes 1 March 2024. A value without exactly two parts, such as an empty one,
        // leaves the last chosen month in place.
        if (parts.size() == 2)
            m_month = QDate(parts.at(0).toInt(), parts.at(1).toInt(), 1);
    });
    fields()->addFullWidthField(m_monthField);
    QList<std::pair<QVariant, QString>> years;
    for (int year : analyticsPeriodYears(m_today))
        years.append({ year, QString::number(year) });
    m_yearField->setOptions(labeledValueOptions(years));
    m_yearField->setValue(m_year);
    connect(
        m_yearField, &AppSelectField::valueChanged, this, [this](const QVariant& value) { m_year = value.toInt(); });
    fields()->addFullWidthField(m_yearField);

    auto* custom = new QVBoxLayout(m_custom);
    custom->setContentsMargins(0, 0, 0, 0);
    m_from->setHint(QStringLiteral("Não definida"));
    m_to->setHint(QStringLiteral("Não definida"));
    m_from->setLimits(QDate(2020, 1, 1), QDate(2100, 1, 1));
    m_from->setValue(m_first);
    // The end can't be set before the start, so its lower limit is the start day and has to move
    // whenever that changes.
    m_to->setLimits(m_first, QDate(2100, 1, 1));
    m_to->setValue(m_last);
    keepDayOnClear(m_from, [this](QDate day) {
        m_first = day;
        // A start moved past the end pulls the end along: with a range from the 10th to the 15th,
        // choosing the 20th as the start makes both the 20th. The end is raised before its limit
        // is, so the field does not hold a day below its own limit in between.
        if (m_last < m_first) {
            m_last = m_first;
            m_to->setValue(m_last);
        }
        m_to->setLimits(m_first, QDate(2100, 1, 1));
    });
    // No comparison with m_first is made here; the order of the range rests on the lower limit of
    // this field.
    keepDayOnClear(m_to, [this](QDate day) { m_last = day; });
    custom->addWidget(m_from);
    custom->addWidget(m_to);
    auto* note = new QLabel(QStringLiteral("Para ver um dia só, escolha a mesma data nos dois campos."), m_custom);
    note->setProperty("textRole", QStringLiteral("caption"));
    note->setWordWrap(true);
    custom->addWidget(note);
    fields()->addFullWidthField(m_custom);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* apply = makeFilledButton(QStringLiteral("Aplicar"));
    apply->setObjectName(QStringLiteral("analyticsPeriodApply"));
    // The period is worked out at the click, from whatever the members hold then, and not after
    // each change.
    connect(apply, &QPushButton::clicked, this, [this] { closeWith(QVariant::fromValue(resolved())); });
    setActions({ cancel, apply });
    // Called last because it needs all the radio buttons and fields; it ticks the starting mode
    // and hides the fields of the others.
    showMode();
}

void AnalyticsPeriodDialog::chooseMode(AnalyticsPeriodMode mode)
{
    m_mode = mode;
    showMode();
}

void AnalyticsPeriodDialog::showMode()
{
    for (int i = 0; i < m_modes.size(); ++i)
        m_modes.at(i)->setChecked(AnalyticsPeriodMode(i) == m_mode);
    // Fields are only hidden, not reset, so a month or range already picked is still there when
    // the user switches away and comes back.
    m_monthField->setVisible(m_mode == AnalyticsPeriodMode::month);
    m_yearField->setVisible(m_mode == AnalyticsPeriodMode::year);
    m_custom->setVisible(m_mode == AnalyticsPeriodMode::custom);
}

// Only the value belonging to m_mode is used; what was entered for the other modes is ignored.
AnalyticsPeriod AnalyticsPeriodDialog::resolved() const
{
    // The last days count from the moment of applying.
    const QDate today = readProvider(clinicClockProvider).today();
    switch (m_mode) {
    case AnalyticsPeriodMode::days7:
        return AnalyticsPeriod::days(7, today);
    case AnalyticsPeriodMode::days30:
        return AnalyticsPeriod::days(30, today);
    case AnalyticsPeriodMode::month:
        return AnalyticsPeriod::month(m_month);
    case AnalyticsPeriodMode::year:
        return AnalyticsPeriod::year(m_year);
    case AnalyticsPeriodMode::custom:
        // The custom range leaves the switch for the final return, so the function has a result on
        // every path.
        break;
    }
    return AnalyticsPeriod::custom(m_first, m_last);
}

QCoro::Task<std::optional<AnalyticsPeriod>> showAnalyticsPeriodDialog(QWidget* context, AnalyticsPeriod current)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new AnalyticsPeriodDialog(context, current), AnalyticsPeriodDialog::dialogKey);
    // No answer, or one that is not a period, is passed on as nullopt, which tells the caller to
    // keep the period it has.
    if (!answer || !answer->canConvert<AnalyticsPeriod>())
        co_return std::nullopt;
    co_return answer->value<AnalyticsPeriod>();
}

} // namespace oravela

#include "moc_analytics_period_dialog.cpp"
