/*
 * Reads, describes and rebuilds the prescription assistant's settings, and words the details of
 * its uploaded files. The list in sources() ties the parts together: its keys are what sourceOn()
 * reads and saved() writes, and its short names feed summaryLines(). Reading is lenient, so absent
 * or unknown values fall back to the widest choice: sources on, scopes "all".
 */
#include "features/ai_settings/models/prescription_assistant_settings.h"

#include "core/time/service_instant.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace oravela {

// The order is part of the contract: saved() matches its switches to these entries by position, so
// callers must build theirs in the same order.
const QList<AssistantSource>& PrescriptionAssistantSettings::sources()
{
    static const QList<AssistantSource> list {
        { "use_models", "modelos de receita", QString::fromUtf8("Modelos de receita da clínica") },
        { "use_files", "arquivos enviados", "Arquivos enviados aqui" },
        { "use_history", QString::fromUtf8("receitas já feitas"), QString::fromUtf8("Receitas já feitas na clínica") },
        { "use_catalog", QString::fromUtf8("catálogo da ANVISA"), QString::fromUtf8("Catálogo da ANVISA (CMED)") },
        { "use_pubmed", "estudos da PubMed (laudo)",
            QString::fromUtf8("Estudos da PubMed (o laudo assistido cita só o que achar lá)") },
        { "general_knowledge", "conhecimento geral da IA",
            QString::fromUtf8("Conhecimento geral da IA (pode sugerir além do material da clínica)") },
    };
    return list;
}

bool PrescriptionAssistantSettings::sourceOn(const QJsonObject& settings, const QString& key)
{
    const QJsonValue value = settings.value(key);
    // Only a stored false turns a source off. A missing key, null, 0 or the text "false" all leave
    // it on.
    return !(value.isBool() && !value.toBool());
}

QString PrescriptionAssistantSettings::patientScope(const QJsonObject& settings)
{
    // Anything but the exact text "patient" becomes "all", so callers can rely on one of two
    // values.
    return settings.value(u"patient_scope").toString() == u"patient" ? QStringLiteral("patient")
                                                                     : QStringLiteral("all");
}

QString PrescriptionAssistantSettings::prescriberScope(const QJsonObject& settings)
{
    return settings.value(u"prescriber_scope").toString() == u"mine" ? QStringLiteral("mine") : QStringLiteral("all");
}

QStringList PrescriptionAssistantSettings::prompts(const QJsonObject& settings)
{
    QStringList texts;
    for (const QJsonValue& prompt : settings.value(u"prompts").toArray())
        texts.append(prompt.toString());
    // Entries that are not strings come out as empty texts rather than being skipped, so the size
    // matches the count in summaryLines().
    return texts;
}

QStringList PrescriptionAssistantSettings::summaryLines(const QJsonObject& settings)
{
    QStringList on;
    for (const AssistantSource& source : sources()) {
        if (sourceOn(settings, source.key))
            on.append(source.shortName);
    }
    const qsizetype count = settings.value(u"prompts").toArray().size();
    return {
        patientScope(settings) == u"patient"
            ? QString::fromUtf8("Só o prontuário do paciente da receita.")
            : QString::fromUtf8("O prontuário do paciente e as receitas de todos os pacientes da clínica, sem nome."),
        prescriberScope(settings) == u"mine" ? QString::fromUtf8("Só as receitas de quem está prescrevendo.")
                                             : QString::fromUtf8("As receitas de todos os médicos."),
        on.isEmpty() ? QStringLiteral("Nenhuma fonte ligada.")
                     : QStringLiteral("Fontes: ") + on.join(QStringLiteral(", ")) + u'.',
        count == 1 ? QStringLiteral("1 pedido pronto.") : QString::number(count) + QStringLiteral(" pedidos prontos."),
    };
}

// One prompt per line, with blank lines dropped: "A", an empty line and "  B " give "A" and "B".
QStringList PrescriptionAssistantSettings::promptsFromText(const QString& text)
{
    QStringList prompts;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            prompts.append(trimmed);
    }
    return prompts;
}

QJsonObject PrescriptionAssistantSettings::saved(const QString& patientScope, const QString& prescriberScope,
    const QList<bool>& sourcesOn, const QStringList& prompts)
{
    QJsonObject settings { { "patient_scope", patientScope }, { "prescriber_scope", prescriberScope } };
    // A list shorter than sources() leaves the remaining sources on, the same default sourceOn()
    // applies to a missing key.
    for (qsizetype i = 0; i < sources().size(); ++i)
        settings.insert(sources().at(i).key, sourcesOn.value(i, true));
    settings.insert("prompts", QJsonArray::fromStringList(prompts));
    return settings;
}

QString PrescriptionAssistantSettings::pageEstimate(const QJsonObject& file)
{
    const double chars = std::max(0.0, file.value(u"chars").toDouble());
    // Counts 3000 characters as a page and rounds up: 7500 gives 2.5 and so 3 pages, 3000 gives 1.
    // An absent or negative count still shows 1 page.
    const qint64 pages = std::clamp<qint64>(qint64(std::ceil(chars / 3000.0)), 1, 99999);
    return QStringLiteral("~%1 %2 de texto lidas")
        .arg(pages)
        .arg(pages == 1 ? QString::fromUtf8("página") : QString::fromUtf8("páginas"));
}

QString PrescriptionAssistantSettings::fileSubtitle(const QJsonObject& file, const ClinicClock& clock)
{
    QStringList parts { pageEstimate(file) };
    const QJsonValue author = file.value(u"author");
    // The author may be an object with a name or plain text; any other form gives an empty name,
    // and that part is left out.
    const QString authorName = author.isObject() ? author.toObject().value(u"name").toString() : author.toString();
    if (!authorName.trimmed().isEmpty())
        parts.append(QStringLiteral("por ") + authorName.trimmed());
    // A missing or unreadable creation time only drops the date; the page estimate is there in any
    // case.
    if (const std::optional<QDate> day = serviceClinicDay(file.value(u"created_at"), clock))
        parts.append(QStringLiteral("em ") + day->toString(QStringLiteral("dd/MM/yyyy")));
    return parts.join(QString::fromUtf8(" · "));
}

} // namespace oravela
