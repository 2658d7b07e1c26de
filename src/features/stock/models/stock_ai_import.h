#pragma once

#include "core/api/api_request.h"
#include "core/api/retried_write.h"
#include "core/json/json_read.h"
#include "features/stock/models/stock_ai_import_line.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace oravela {

// What the AI invoice import works on: the invoice's supplier and data, the lines under review, the
// catalogue they are matched against, and what an approval already sent. Money is summed in micro-reais
// and compared and sent in cents.
class StockAiImport
{
public:
    // The problem with several chosen files (photos only, at most 5, 15 MiB together); a single file is
    // never refused.
    static std::optional<QString> invoicePagesProblem(const QList<PickedFile>& files);

    // Fills the state from the service's reading; `locations` give the default stock.
    void load(
        const QJsonObject& extracted, const JsonList& items, const JsonList& suppliers, const JsonList& locations);

    // Invoice and supplier, as the review's fields hold them.
    QString supplier;
    QString supplierLegalName;
    QString supplierDocument;
    QString supplierId;
    QString supplierName;
    QString invoiceNumber;
    std::optional<qint64> invoiceTotalCents;
    std::optional<qint64> productsTotalCents;
    std::optional<QDate> issueDate;
    QString source;
    QString defaultLocationId;
    bool labelOverridesBatch = false;
    QString divergenceReason;
    QList<PickedFile> pickedFiles;
    // The purchase and the attachments go once, after the last line was posted.
    bool purchaseRecorded = false;
    // The supplier's registration, resent under its first key when its answer was lost.
    RetriedWrite<QJsonObject> supplierWrites;

    std::vector<StockAiImportLine>& lines() { return m_lines; }
    const std::vector<StockAiImportLine>& lines() const { return m_lines; }
    StockAiImportLine* line(int key);
    const JsonList& items() const { return m_items; }
    JsonList& items() { return m_items; }
    JsonList& suppliers() { return m_suppliers; }
    const JsonList& suppliers() const { return m_suppliers; }
    // The review tab the reading opens on: 1 when nothing but unrecognised lines came.
    int firstTab() const;

    // Ready lines, posted ones included (they stay in the totals and the purchase).
    std::vector<const StockAiImportLine*> readyLines() const;
    // Ready lines still to be sent.
    std::vector<StockAiImportLine*> owedLines();
    int readyCount() const { return static_cast<int>(readyLines().size()); }
    int postedCount() const;
    qint64 itemsTotalMicros() const;
    bool valueDiverges() const;
    // The points to check before approval, in the order the user reads them.
    QStringList divergences() const;

    // The requests of the approval.
    QJsonObject movementBody(const StockAiImportLine& line) const;
    QJsonObject lotCostBody(const StockAiImportLine& line) const;
    QJsonObject supplierBody() const;
    QJsonObject purchaseBody(const QDate& today) const;
    QString attachmentName(int index) const;
    QJsonObject itemPrefill(const StockAiImportLine& line) const;

    // Editing a line (the review and the line editor).
    int addLine(StockAiImportLine line);
    void removeLine(int key);
    void selectItem(int key, const std::optional<QJsonObject>& item);
    void validateSimilar(int key);
    // The line takes an item created for it; the form's confirmed quantity (stock units) wins.
    void applyCreatedItem(int key, QJsonObject item);
    void applyItemToTwinLines(int key, const QJsonObject& item);
    // A barcode read into the line found `item`; unlike choosing it, the line keeps its stock.
    void takeItemByCode(int key, const QJsonObject& item, const QString& code);
    // The code was saved on the line's own item.
    void recordCode(int key, const QString& code);
    std::optional<QJsonObject> item(const QString& id) const;
    // The catalogue entries whose name, technical name or alternate names hold `query`, accents folded;
    // every entry for an empty query, in catalogue order.
    JsonList itemOptions(const QString& query) const;

private:
    QString moneyWarning() const;
    StockAiImportLine lineFromScan(const QJsonObject& scanned) const;

    std::vector<StockAiImportLine> m_lines;
    JsonList m_items;
    JsonList m_suppliers;
    int m_nextKey = 1;
};

// "1.234,56" for cents, no symbol.
QString stockAiCentsText(qint64 cents);

} // namespace oravela
