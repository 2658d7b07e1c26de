#include "features/whatsapp/widgets/whatsapp_patient_sections.h"

#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/age_text.h"
#include "core/utils/money_text.h"
#include "core/utils/origin_text.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/patient_link.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "domain/appointments/appointment_status.h"
#include "features/whatsapp/whatsapp_panel_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* whatsAppPanelText(const QString& text, const QString& style = {}, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// A text of the record, trimmed; none when absent or blank.
std::optional<QString> whatsAppPanelValue(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QString text = (value.isString() ? value.toString() : value.toVariant().toString()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QWidget* whatsAppAlertBox(const QString& icon, const QString& text, const QColor& color)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("whatsAppPanelAlert"));
    box->setAttribute(Qt::WA_StyledBackground);
    QColor fill = color;
    fill.setAlphaF(0.1);
    QColor edge = color;
    edge.setAlphaF(0.4);
    box->setStyleSheet(
        QStringLiteral("#whatsAppPanelAlert { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(fill.name(QColor::HexArgb), edge.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 6, 8, 6);
    auto* mark = new QLabel(box);
    mark->setObjectName(QStringLiteral("whatsAppPanelAlertIcon"));
    mark->setProperty("iconName", icon);
    mark->setPixmap(iconPixmap(icon, color, 16));
    row->addWidget(mark, 0, Qt::AlignTop);
    row->addWidget(whatsAppPanelText(text, QStringLiteral("font-size: 12px;"), box), 1);
    return box;
}

QWidget* whatsAppKeyValue(const QString& key, const QString& value, std::optional<QColor> color = std::nullopt)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(whatsAppPanelText(key, QStringLiteral("font-size: 12px;"), line), 1);
    QLabel* shown = whatsAppPanelText(value,
        QStringLiteral("font-weight: 600;%1").arg(color ? QStringLiteral(" color: %1;").arg(color->name()) : QString()),
        line);
    shown->setObjectName(QStringLiteral("whatsAppPanelValue"));
    row->addWidget(shown);
    return line;
}

QString whatsAppMuted() { return QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name()); }

} // namespace

QWidget* whatsAppPanelSection(const QString& title, const QList<QWidget*>& rows)
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* heading = whatsAppPanelText(title.toUpper(),
        QStringLiteral("font-size: 11px; letter-spacing: 0.6px; color: %1;").arg(appColors().inkMuted.name()));
    column->addWidget(heading);
    column->addSpacing(4);
    for (QWidget* row : rows)
        column->addWidget(row);
    return section;
}

QList<QWidget*> whatsAppPatientAlerts(const QJsonObject& patient, const std::optional<QJsonObject>& summary)
{
    QList<QWidget*> alerts;
    if (const std::optional<QString> allergies = whatsAppPanelValue(patient, u"allergies"))
        alerts.append(
            whatsAppAlertBox(QStringLiteral("warning"), QStringLiteral("Alergias: ") + *allergies, appColors().danger));
    if (const std::optional<QString> notes = whatsAppPanelValue(patient, u"important_notes"))
        alerts.append(whatsAppAlertBox(QStringLiteral("priority_high"), *notes, appColors().gold600));
    if (summary && summary->value(u"has_overdue_installments") == QJsonValue(true)) {
        const QString amount = moneyFromCents(
            jsonWholePart(summary->value(u"overdue_installments_cents")), QStringLiteral("—"), pricesHidden(*summary));
        alerts.append(whatsAppAlertBox(
            QStringLiteral("payments"), QStringLiteral("Parcela vencida: ") + amount, appColors().danger));
    }
    return alerts;
}

QWidget* whatsAppIdentitySection(const QJsonObject& patient, const ClinicClock& clock)
{
    QList<QWidget*> rows;
    const QString name = whatsAppPanelValue(patient, u"full_name").value_or(QStringLiteral("Paciente"));
    auto* link = new PatientLink(name, jsonIdAsString(patient.value(u"id")), PatientLink::Options {});
    link->setObjectName(QStringLiteral("whatsAppPanelPatientName"));
    link->setTextFormat(Qt::PlainText);
    link->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    rows.append(link);
    QStringList lines;
    if (const std::optional<QString> birth = whatsAppPanelValue(patient, u"birth_date"))
        lines.append(formatAge(*birth, clock.today()));
    if (const std::optional<QString> insurance = whatsAppPanelValue(patient, u"insurance_name"))
        lines.append(*insurance);
    if (const std::optional<QString> origin = whatsAppPanelValue(patient, u"how_found"))
        lines.append(QStringLiteral("Origem: ") + originText(*origin));
    if (const std::optional<QDateTime> last = serviceClinicTime(patient.value(u"last_appointment_at"), clock))
        lines.append(QStringLiteral("Última consulta: ") + last->toString(QStringLiteral("dd/MM/yyyy")));
    for (const QString& line : lines)
        rows.append(whatsAppPanelText(line, QStringLiteral("font-size: 12px;")));
    const QStringList tags = readTexts(patient, u"tags");
    if (!tags.isEmpty()) {
        auto* badges = new QWidget;
        auto* flow = new FlowLayout(badges, 4, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& tag : tags)
            flow->addWidget(new AppBadge(tag, BadgeTone::neutral));
        rows.append(badges);
    }
    return whatsAppPanelSection(QStringLiteral("Paciente"), rows);
}

QWidget* whatsAppUpcomingSection(const JsonList& appointments, const ClinicClock& clock)
{
    const JsonList upcoming = upcomingAppointments(appointments, clock.today(), clock);
    QList<QWidget*> rows;
    if (upcoming.isEmpty())
        rows.append(whatsAppPanelText(QStringLiteral("Nenhuma consulta marcada."), whatsAppMuted()));
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    for (const QJsonObject& appointment : upcoming.mid(0, 3)) {
        const std::optional<QString> status = readOptionalText(appointment, u"status");
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("whatsAppPanelAppointment"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 2, 0, 2);
        auto* bar = new QWidget(line);
        bar->setFixedWidth(3);
        bar->setAttribute(Qt::WA_StyledBackground);
        bar->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 1px;").arg(QColor(agendaStatusColor(status)).name()));
        row->addWidget(bar);
        auto* texts = new QVBoxLayout;
        const std::optional<QDateTime> start = serviceClinicTime(appointment.value(u"starts_at"), clock);
        texts->addWidget(
            whatsAppPanelText(start ? portuguese.toString(*start, QStringLiteral("ddd dd/MM 'às' HH:mm")) : QString(),
                QStringLiteral("font-weight: 600;"), line));
        QStringList details;
        for (const char* key : { "service", "professional_name" }) {
            const QString text = appointment.value(QLatin1String(key)).toString().trimmed();
            if (!text.isEmpty())
                details.append(text);
        }
        details.append(agendaStatusShortLabel(status));
        texts->addWidget(whatsAppPanelText(details.join(QStringLiteral(" · ")), whatsAppMuted(), line));
        row->addLayout(texts, 1);
        rows.append(line);
    }
    return whatsAppPanelSection(QStringLiteral("Próximas consultas"), rows);
}

QList<QWidget*> whatsAppMoneySections(const QJsonObject& summary)
{
    const bool hidden = pricesHidden(summary);
    const bool overdue = summary.value(u"has_overdue_installments") == QJsonValue(true);
    QList<QWidget*> sections { whatsAppPanelSection(QStringLiteral("Financeiro"),
        { whatsAppKeyValue(QStringLiteral("Em aberto"),
              moneyFromCents(jsonWholePart(summary.value(u"balance_due_cents")), QStringLiteral("—"), hidden)),
            whatsAppKeyValue(QStringLiteral("Vencido"),
                moneyFromCents(
                    jsonWholePart(summary.value(u"overdue_installments_cents")), QStringLiteral("—"), hidden),
                overdue ? std::optional<QColor>(appColors().danger) : std::nullopt) }) };
    const JsonList plans = readList(summary, u"treatment_plans");
    if (plans.isEmpty())
        return sections;
    QList<QWidget*> rows;
    for (const QJsonObject& plan : plans) {
        rows.append(whatsAppPanelText(
            whatsAppPanelValue(plan, u"title").value_or(QStringLiteral("Plano")), QStringLiteral("font-weight: 600;")));
        QString count = QStringLiteral("%1 de %2 sessões feitas")
                            .arg(jsonWholePart(plan.value(u"completed_sessions")).value_or(0))
                            .arg(jsonWholePart(plan.value(u"total_sessions")).value_or(0));
        const qint64 unscheduled = jsonWholePart(plan.value(u"unscheduled_sessions")).value_or(0);
        if (unscheduled > 0)
            count += QStringLiteral(" · %1 sem agendar").arg(unscheduled);
        rows.append(whatsAppPanelText(count, whatsAppMuted()));
    }
    sections.append(whatsAppPanelSection(
        plans.size() == 1 ? QStringLiteral("Plano ativo") : QStringLiteral("Planos ativos"), rows));
    return sections;
}

QWidget* whatsAppOpenQuotesSection(const QJsonObject& quotes)
{
    const JsonList list = readList(quotes, u"quotes");
    if (list.isEmpty())
        return nullptr;
    QList<QWidget*> rows;
    for (const QJsonObject& quote : list) {
        rows.append(whatsAppPanelText(whatsAppPanelValue(quote, u"title").value_or(QStringLiteral("Orçamento")),
            QStringLiteral("font-weight: 600;")));
        QStringList details;
        const QString stage = quote.value(u"commercial_stage").toString();
        if (stage == u"preparado")
            details.append(QStringLiteral("Preparado"));
        else if (stage == u"orcado")
            details.append(QStringLiteral("Orçado"));
        else if (stage == u"negociado")
            details.append(QStringLiteral("Negociado"));
        const QJsonValue value = quote.value(u"value_cents");
        if (const std::optional<qint64> cents = jsonIdAsInt(value); cents && value.isDouble())
            details.append(moneyFromCents(*cents));
        const QString seller = quote.value(u"sold_by").toObject().value(u"name").toString().trimmed();
        if (!seller.isEmpty())
            details.append(seller);
        rows.append(whatsAppPanelText(details.join(QStringLiteral(" · ")), whatsAppMuted()));
    }
    return whatsAppPanelSection(QStringLiteral("Orçamentos em aberto"), rows);
}

} // namespace oravela
