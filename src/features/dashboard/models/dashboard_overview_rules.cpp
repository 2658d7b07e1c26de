/*
 * Derives the dashboard's texts and prompts from the JSON the service sends: the empty-agenda
 * messages, the labels and search of the appointment list, the next setup step and the tip to
 * show. Values that are missing or of the wrong type lead to a fallback text, nullopt or a default
 * instead of an error. The setup steps and the tips work alike: a fixed table sets the priority,
 * and the first entry that passes the filters is chosen. Today's date comes in as a parameter, and
 * the day it stands for is compared as text with the stored one.
 */
#include "features/dashboard/models/dashboard_overview_rules.h"

#include "core/routing/link_target.h"
#include "core/time/service_instant.h"
#include "core/utils/search_fold.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Shared by the writer and the reader of the skipped steps and by the snooze check. Days are
// compared as text, so a change here makes values already stored stop matching.
const QString dashboardDayFormat = QStringLiteral("yyyy-MM-dd");

QString dashboardNeverStartedText()
{
    return QString::fromUtf8("Nenhuma consulta foi marcada ainda. Marque a primeira para começar a atender.");
}

} // namespace

namespace DashboardOverviewRules {

// A count that jsonWholePart cannot give is taken as zero, so an overview without the field reads
// as a clinic with no patient.
bool clinicHasNoPatient(const QJsonObject& overview)
{
    return jsonWholePart(overview.value(u"active_patients_count")).value_or(0) == 0;
}

bool agendaNeverStarted(const QJsonObject& overview)
{
    const QJsonValue idle = overview.value(u"agenda_idle");
    // Only a JSON true counts; 1 or the text "true" does not.
    return idle.isObject() && idle.toObject().value(u"never") == QJsonValue(true);
}

std::optional<QString> agendaIdleLabel(const QJsonObject& overview)
{
    const QJsonValue idle = overview.value(u"agenda_idle");
    if (!idle.isObject())
        return std::nullopt;
    const QStringList parts = readText(idle.toObject(), u"last_on").split(QLatin1Char('-'));
    // Checks the shape, not the calendar: three parts, the last two of two characters each. A
    // value with a time, such as "2024-05-07T10:00", has a longer third part and gives nullopt.
    if (parts.size() != 3 || parts[1].size() != 2 || parts[2].size() != 2)
        return std::nullopt;
    return parts[2] + QLatin1Char('/') + parts[1];
}

// Having no patient outranks whatever `base` says, since the first step is then to register one.
// The permission decides whether the text tells the user to do it or to ask an administrator.
QString appointmentsEmptyMessage(const QJsonObject& overview, bool canCreatePatient, const QString& base)
{
    if (!clinicHasNoPatient(overview))
        return base;
    return canCreatePatient
        ? QString::fromUtf8("Nenhum paciente cadastrado. Cadastre o primeiro para conseguir agendar.")
        : QString::fromUtf8("Nenhum paciente cadastrado. Peça a quem administra a clínica para cadastrar o primeiro.");
}

// Picks the most specific text: an agenda that never started, then one that stopped on a known
// day, then the plain message for today. A `last_on` of "2024-05-07" gives "A agenda parou em
// 07/05" and the call to book again. The result still passes through appointmentsEmptyMessage,
// which may replace it.
QString todayEmptyMessage(const QJsonObject& overview, bool canCreatePatient)
{
    QString base;
    if (agendaNeverStarted(overview))
        base = dashboardNeverStartedText();
    else if (const std::optional<QString> label = agendaIdleLabel(overview))
        base = QStringLiteral("A agenda parou em ") + *label
            + QString::fromUtf8(". Marque a próxima consulta para voltar a atender por aqui.");
    else
        base = QStringLiteral("Nenhuma consulta agendada para hoje");
    return appointmentsEmptyMessage(overview, canCreatePatient, base);
}

std::optional<QString> durationLabel(const QJsonObject& appointment)
{
    // The milliseconds' reader: the list asks every row's length while it measures them.
    const std::optional<qint64> start = parseServiceInstantMsecs(appointment.value(u"starts_at"));
    const std::optional<qint64> end = parseServiceInstantMsecs(appointment.value(u"ends_at"));
    if (!start || !end)
        return std::nullopt;
    // Whole minutes, with the seconds cut off: 3,900,000 ms gives 65, which ends as "1h05", while
    // 59 min 59 s stays "59 min".
    const qint64 minutes = (*end - *start) / 1000 / 60;
    // Also catches an end that lies before the start, where the difference is negative.
    if (minutes < 1)
        return std::nullopt;
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const qint64 rest = minutes % 60;
    QString label = QString::number(minutes / 60) + QLatin1Char('h');
    // Padded to two digits, so that five minutes past the hour reads "1h05" and not "1h5". Full
    // hours carry no minutes.
    if (rest != 0)
        label += QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
    return label;
}

QString startTimeLabel(const QJsonObject& appointment, const ClinicClock& clock)
{
    const std::optional<QDateTime> start = serviceClinicTime(appointment.value(u"starts_at"), clock);
    return start ? start->toString(QStringLiteral("HH:mm")) : QString::fromUtf8("—");
}

QString statusLabel(const QString& status)
{
    static const QHash<QString, QString> labels {
        { "scheduled", "Agendada" },
        { "confirmed", "Confirmada" },
        { "waiting", "Aguardando" },
        { "in_progress", "Em atendimento" },
        { "completed", QString::fromUtf8("Concluída") },
        { "cancelled", "Cancelada" },
        { "no_show", "Faltou" },
    };
    return labels.value(status, QString::fromUtf8("—"));
}

JsonList filterAppointments(const JsonList& appointments, const QString& query)
{
    // Query and fields go through the same folding, without which the two could not be compared. A
    // blank query returns the whole list.
    const QString folded = foldSearchText(query.trimmed());
    if (folded.isEmpty())
        return appointments;
    JsonList kept;
    for (const QJsonObject& appointment : appointments) {
        for (const char16_t* key : { u"patient_name", u"service", u"professional_name", u"unit_name" }) {
            // The query must lie within a single field: a patient's name followed by a service
            // finds nothing.
            if (foldSearchText(readText(appointment, key)).contains(folded)) {
                kept.append(appointment);
                // One match is enough; going on would add the same appointment once per matching
                // field.
                break;
            }
        }
    }
    return kept;
}

std::optional<QString> internalRoute(const QString& route)
{
    const LinkTarget target = classifyLink(route.trimmed());
    if (target.kind != LinkTarget::Kind::inApp)
        return std::nullopt;
    // Returns the location that classifyLink worked out, not the text that came in.
    return target.location;
}

} // namespace DashboardOverviewRules

namespace GettingStarted {

// The order of the rows is the order in which firstOpenStep offers them, and each key must equal
// the one the service reports or the step is never offered. The table is built on the first call,
// and the reference stays valid afterwards.
const QList<GettingStartedStep>& steps()
{
    static const QList<GettingStartedStep> table {
        { "clinic_phone", QString::fromUtf8("Telefone da clínica"),
            "Aparece para o paciente no lembrete e no link de confirmar.", "Preencher", "/configuracoes?tab=geral" },
        { "first_patient", "Primeiro paciente", QString::fromUtf8("Nome e telefone já bastam para começar."),
            "Cadastrar", "/pacientes/novo" },
        { "working_hours", QString::fromUtf8("Horários dos profissionais"),
            QString::fromUtf8("Salve os dias e horários de quem atende. Sem isso não aparece vaga livre na agenda."),
            "Configurar", "/configuracoes?tab=prof-sem-acesso" },
        { "first_appointment", "Primeira consulta",
            QString::fromUtf8("Clique num horário livre da agenda para marcar."), "Abrir agenda", "/agenda" },
        { "team", "Sua equipe", QString::fromUtf8("Recepção e profissionais com o acesso de cada um."), "Adicionar",
            "/equipe" },
        { "whatsapp", QString::fromUtf8("WhatsApp da clínica"),
            QString::fromUtf8("Confirmação de consulta e conversas no mesmo lugar."), "Conectar", "/whatsapp" },
    };
    return table;
}

std::optional<GettingStartedStep> firstOpenStep(const QJsonValue& gettingStarted, const QSet<QString>& skipped)
{
    if (!gettingStarted.isObject())
        return std::nullopt;
    QHash<QString, bool> done;
    for (const QJsonValue& item : gettingStarted.toObject().value(u"steps").toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject step = item.toObject();
        const QJsonValue key = step.value(u"key");
        // If a key is repeated, the later entry wins. A `done` that is not a JSON true leaves the
        // step open.
        done.insert(
            key.isString() ? key.toString() : key.toVariant().toString(), step.value(u"done") == QJsonValue(true));
    }
    for (const GettingStartedStep& step : steps()) {
        // A step the service does not report is passed over, not treated as open. With
        // clinic_phone done, first_patient skipped and working_hours open, working_hours is
        // returned.
        if (done.contains(step.key) && !done.value(step.key) && !skipped.contains(step.key))
            return step;
    }
    return std::nullopt;
}

// The tenant's id is part of the key, so skipping a step in one clinic does not hide it in
// another. Without a user or a tenant object the key is the bare prefix.
QString skippedKey(const std::optional<QJsonObject>& user)
{
    QString tenant;
    if (user && user->value(u"tenant").isObject())
        tenant = user->value(u"tenant").toObject().value(u"id").toVariant().toString();
    return QStringLiteral("dashboard_getting_started_skipped_") + tenant;
}

// Reads the layout storedSkipped writes: the day first, then the keys. ["2024-05-07", "team",
// "whatsapp"] gives both steps on 7 May 2024 and an empty set on the next day, when they are
// offered again.
QSet<QString> skippedOn(const QJsonValue& stored, const QDate& today)
{
    const QJsonArray list = stored.toArray();
    if (list.isEmpty() || list.first().toString() != today.toString(dashboardDayFormat))
        return {};
    QSet<QString> skipped;
    for (qsizetype i = 1; i < list.size(); ++i)
        skipped.insert(list[i].toString());
    return skipped;
}

QJsonValue storedSkipped(const QSet<QString>& skipped, const QDate& today)
{
    QStringList keys(skipped.begin(), skipped.end());
    // A QSet has no fixed order, so sorting makes equal sets give equal stored values. It comes
    // before the day is added, which has to stay first.
    keys.sort();
    keys.prepend(today.toString(dashboardDayFormat));
    return QJsonArray::fromStringList(keys);
}

} // namespace GettingStarted

namespace FeatureTips {

// Rows are in order of priority for choose. Each key is what the list of done tips holds, so
// renaming one brings back a tip already dismissed. An empty module, as in copilot, means that no
// switch can hide the tip.
const QList<FeatureTip>& tips()
{
    static const QList<FeatureTip> table {
        { "doc_templates", "Modelos de receitas e atestados",
            QString::fromUtf8("Preencha receitas, laudos e atestados em segundos durante o atendimento."),
            "Ver modelos", "/configuracoes?tab=documentos", "documentos", "description" },
        { "whatsapp_reminders", QString::fromUtf8("Confirmação automática por WhatsApp"),
            QString::fromUtf8("O sistema envia mensagens automáticas antes da consulta para reduzir faltas."),
            "Conectar WhatsApp", "/whatsapp", "whatsapp", "chat" },
        { "telemedicine", QString::fromUtf8("Teleconsulta com sala própria"),
            QString::fromUtf8("Atenda pacientes por vídeo direto na plataforma, sem precisar de Zoom ou Meet."),
            "Conhecer teleconsulta", "/configuracoes?tab=teleconsulta", "teleconsulta", "videocam" },
        { "treatment_plans", QString::fromUtf8("Planos e orçamentos de tratamento"),
            QString::fromUtf8("Monte orçamentos com procedimentos, parcelamento e acompanhamento por sessões."),
            "Ver planos", "/configuracoes?tab=planos-modelos", "planos_tratamento", "assignment" },
        { "nps_surveys", QString::fromUtf8("Pesquisa de satisfação (NPS)"),
            QString::fromUtf8("Descubra a avaliação dos pacientes após as consultas para melhorar o atendimento."),
            QString::fromUtf8("Ver avaliações"), "/marketing", "marketing", "star_outline" },
        { "stock_control", "Controle de estoque e insumos",
            "Acompanhe materiais e medicamentos para nunca faltar nada durante os procedimentos.", "Abrir estoque",
            "/estoque", "estoque", "inventory_2" },
        { "time_clock", QString::fromUtf8("Ponto eletrônico da equipe"),
            QString::fromUtf8("Registre e acompanhe a jornada de trabalho de recepcionistas e colaboradores."),
            "Ver ponto", "/ponto", "ponto", "schedule" },
        { "copilot", "Copiloto inteligente com IA",
            QString::fromUtf8("Faça perguntas ao sistema e gere resumos rápidos com inteligência artificial."),
            "Abrir Copiloto", "/copiloto", "", "auto_awesome" },
        { "online_booking", "Link de agendamento online",
            QString::fromUtf8(
                "Envie um link para o paciente solicitar horário pela internet sem ligar para a clínica."),
            "Ver link de agendamento", "/configuracoes?tab=geral", "configuracoes", "link" },
    };
    return table;
}

bool isAvailable(const FeatureTip& tip, const std::optional<QJsonObject>& user)
{
    // Availability is the default: without a user or a map of modules there is nothing to hide the
    // tip.
    if (!user || tip.module.isEmpty())
        return true;
    const QJsonValue modules = user->value(u"modules");
    if (!modules.isObject())
        return true;
    // A missing module reads as undefined, which differs from false, so only an explicit false
    // hides the tip.
    return modules.toObject().value(tip.module) != QJsonValue(false);
}

std::optional<FeatureTip> choose(const std::optional<QString>& snoozeDay, const QStringList& done,
    const std::optional<QJsonObject>& user, const QDate& today)
{
    // The snooze silences all tips, but just for the stored day; an older date has no effect and
    // needs no clearing.
    if (snoozeDay && *snoozeDay == today.toString(dashboardDayFormat))
        return std::nullopt;
    for (const FeatureTip& tip : tips()) {
        if (!done.contains(tip.key) && isAvailable(tip, user))
            return tip;
    }
    return std::nullopt;
}

} // namespace FeatureTips

} // namespace oravela
