#pragma once

#include "features/copilot/models/copilot_report.h"

#include <QFrame>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QTableWidget;

namespace oravela {

// One report under a copilot reply: up to 20 rows in a table and the whole report downloaded as CSV or PDF
// into the Downloads folder and opened. One download at a time.
class CopilotReportCard : public QFrame
{
    Q_OBJECT

public:
    explicit CopilotReportCard(const QJsonObject& report, QWidget* parent = nullptr);

    const CopilotReport& report() const { return m_report; }
    QTableWidget* table() const { return m_table; }
    QPushButton* csvButton() const { return m_csv; }
    QPushButton* pdfButton() const { return m_pdf; }

private:
    QWidget* buildHeader();
    QWidget* buildPreview();
    QCoro::Task<> download(QString format);
    void setDownloading(const QString& format);

    CopilotReport m_report;
    QTableWidget* m_table = nullptr;
    QPushButton* m_csv;
    QPushButton* m_pdf;
    QString m_downloading;
};

} // namespace oravela
