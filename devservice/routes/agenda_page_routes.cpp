/*
 * Removes single days from a series of time blocks and answers a small PDF for an agenda export. A
 * removed day goes into the block's "exception_dates" in the store, and the block itself stays, so
 * the series can be expanded later without that day. The export builds its page from the query
 * alone and reads nothing from the store.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QDate>
#include <QJsonArray>

namespace oravela::dev {

void registerAgendaPageRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", "/v1/agenda/time-blocks/{id}/exceptions", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value("id");
            const auto block = store.find("time_blocks", id);
            if (!block)
                return DevContext::notFound();
            // The date is parsed and written back as ISO text, the form in which occurrences are
            // compared with this list.
            const QDate day = QDate::fromString(r.json().toObject().value("date").toString(), Qt::ISODate);
            if (!day.isValid())
                return DevContext::unprocessable(QStringLiteral("Data inválida."));
            QJsonArray skipped = block->value("exception_dates").toArray();
            // Removing the same day twice still answers 204 and keeps one entry.
            if (!skipped.contains(day.toString(Qt::ISODate)))
                skipped.append(day.toString(Qt::ISODate));
            // The whole list is written, so it must start from the stored dates.
            store.update("time_blocks", id, QJsonObject { { "exception_dates", skipped } });
            return FakeAnswer::empty(204);
        });
    // A one-page PDF naming what was asked for, enough to open in a reader.
    context.onAuthed("GET", "/v1/agenda/export/pdf", [](const RecordedRequest& r, const QJsonObject&) {
        // With no date the title shows the period, as in "Agenda week 2024-05-05..2024-05-11".
        const QByteArray title
            = QStringLiteral("Agenda %1 %2")
                  .arg(r.queryValue("view"),
                      r.queryValue("date").isEmpty() ? r.queryValue("from") + QStringLiteral("..") + r.queryValue("to")
                                                     : r.queryValue("date"))
                  .toLatin1();
        const QByteArray pdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                               "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                               "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R>>endobj\n"
                               "4 0 obj<</Length 44>>stream\nBT /F1 18 Tf 72 770 Td ("
            + title + ") Tj ET\nendstream endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
        return FakeAnswer::text(pdf, 200, "application/pdf");
    });
}

} // namespace oravela::dev
