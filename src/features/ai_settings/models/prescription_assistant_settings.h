#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

class ClinicClock;

// One source the prescription assistant may consult, in the order shown and saved.
struct AssistantSource
{
    QString key;
    QString shortName;
    QString label;
};

// The prescription assistant's settings as the tab and its dialog read and write them.
struct PrescriptionAssistantSettings
{
    static const QList<AssistantSource>& sources();
    // On unless the stored value is exactly false.
    static bool sourceOn(const QJsonObject& settings, const QString& key);
    static QString patientScope(const QJsonObject& settings);
    static QString prescriberScope(const QJsonObject& settings);
    static QStringList prompts(const QJsonObject& settings);

    // The summary card's lines after its heading.
    static QStringList summaryLines(const QJsonObject& settings);
    // The typed requests, one a line, trimmed, blank lines dropped.
    static QStringList promptsFromText(const QString& text);
    // The map saved: the scopes, the six sources in their order, then the requests.
    static QJsonObject saved(const QString& patientScope, const QString& prescriberScope, const QList<bool>& sourcesOn,
        const QStringList& prompts);

    // "~2 páginas de texto lidas": the characters read in pages of 3,000, at least 1 and at most 99,999.
    static QString pageEstimate(const QJsonObject& file);
    // The estimate, "por <author>" and "em <day>" (on the clinic's clock), each only when known.
    static QString fileSubtitle(const QJsonObject& file, const ClinicClock& clock);
};

} // namespace oravela
