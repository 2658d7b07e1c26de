#pragma once

#include "core/api/api_caller.h"
#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// The chip choices of the automations list; the first of each (a null value) means "all".
QList<AppSelectOption> automationModuleOptions();
QList<AppSelectOption> automationFlowOptions();
// The statuses differ between the running list and the history ("history").
QList<AppSelectOption> automationStatusOptions(const QString& scope);

// The rows and paging after a page of the list arrived: appended to the held rows or replacing them. The
// rows are the answer's records, else the objects of its "data". A missing total counts the rows held; a
// missing page number is 1.
struct AutomationRows
{
    JsonList rows;
    qint64 total = 0;
    qint64 currentPage = 1;
    qint64 lastPage = 1;

    bool hasMore() const { return currentPage < lastPage; }
};
AutomationRows applyAutomationPage(const JsonList& held, ObjectWithRecords reply, bool append);

// What the WhatsApp banner says; none when the number is connected and nobody was left without a message.
struct WhatsAppBannerText
{
    bool connected = false;
    QString headline;
    QString details;
};
std::optional<WhatsAppBannerText> whatsAppBannerText(
    const QJsonObject& whatsapp, const QJsonObject& stuck, const QJsonObject& flowLabels, const ClinicClock& clock);

// The contact an item is about: the patient, else the lead, else `fallback`.
QString automationContactName(const QJsonObject& item, const QString& fallback);
// The question asked before stopping an item.
QString stopAutomationQuestion(const QJsonObject& item);

// Columns of the flow cards: one on compact windows, else as many 320 px columns as fit, from 1 to 4.
int automationCardColumns(int availableWidth, bool compact);

} // namespace oravela
