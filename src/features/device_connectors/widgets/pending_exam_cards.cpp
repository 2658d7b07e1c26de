/*
 * Describes how a waiting document is drawn as a card, as a set of functions that each take the
 * document's JSON, plus the list of its actions. content() keeps no document itself, so one
 * description serves all cards of the same width class.
 */
#include "features/device_connectors/widgets/pending_exam_cards.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "features/device_connectors/models/device_connector_display.h"

namespace oravela::PendingExamCards {

namespace {

QString sourceIcon(const QJsonObject& deviceImport)
{
    const QString source = deviceImport.value(u"source").toString();
    if (source == u"email")
        return QStringLiteral("mail");
    if (source == u"upload")
        return QStringLiteral("upload");
    if (source == u"folder")
        return QStringLiteral("folder");
    // A missing or unlisted source ends up here too, so a card always has an icon.
    return QStringLiteral("biotech");
}

} // namespace

RecordCardContent content(bool narrow)
{
    RecordCardContent content;
    content.circleColor = [](const QJsonObject&, int) { return appColors().sage500; };
    content.icon = sourceIcon;
    // The clock is read when a card is drawn: only the cards on screen pay for their dates.
    content.title = [](const QJsonObject& deviceImport) {
        return DeviceConnectorDisplay::importTitle(deviceImport, readProvider(clinicClockProvider));
    };
    content.subtitle = [](const QJsonObject& deviceImport) {
        return DeviceConnectorDisplay::hintLine(deviceImport)
            .value_or(QStringLiteral("Sem dados do paciente no documento."));
    };
    RecordAction open { openKey, QStringLiteral("visibility"), QStringLiteral("Ver documento") };
    // Decided for each document: one without a download address has nothing to open, so its card
    // leaves this action out.
    open.shownFor
        = [](const QJsonObject& deviceImport) { return !deviceImport.value(u"download_url").toString().isEmpty(); };
    RecordAction discard { discardKey, QStringLiteral("delete"), QStringLiteral("Descartar") };
    RecordAction choose { chooseKey, QStringLiteral("person_search"), QStringLiteral("Escolher paciente") };
    choose.label = choose.tooltip;
    choose.filled = true;
    // Kept out of the menu at both widths, so choosing a patient stays one click away on a narrow
    // card.
    choose.outsideMenu = true;
    if (narrow) {
        content.actionsInMenu = true;
    } else {
        // Labels are set only for the wide card; the narrow one leaves these two with just their
        // tooltip texts.
        open.label = QStringLiteral("Ver");
        discard.label = discard.tooltip;
    }
    content.actions = { open, discard, choose };
    return content;
}

} // namespace oravela::PendingExamCards
