#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QDate>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class AppSelectField;

// The cash-closing report's dialog: view, period and (for receipts) one agenda or professional, the
// service's answer drawn as a table (a list on compact windows), and the export. Only the newest request's
// answer is drawn; a failed load keeps the export closed until a load succeeds.
class CashClosingReportDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit CashClosingReportDialog(QWidget* context);

    QDate from() const { return m_from; }
    QDate to() const { return m_to; }
    QString periodKey() const { return m_periodKey; }
    QString view() const { return m_view; }
    const std::optional<QString>& professional() const { return m_professional; }
    const LoadState<QJsonObject>& state() const { return m_data; }
    bool isExporting() const { return m_exporting; }
    QPushButton* exportButton() const { return m_export; }
    AppSelectField* professionalField() const { return m_professionalField; }
    QWidget* body() const { return m_body; }

    void setView(const QString& view);
    void changePeriod(const QString& key);
    void setProfessional(const std::optional<QString>& professional);
    void load();

private:
    QWidget* buildPeriodRow();
    void redraw();
    void redrawControls();
    void redrawBody();
    QWidget* receiptsBody(const QJsonObject& data);
    QWidget* soldBody(const QJsonObject& data);
    QWidget* compactReceipt(const QJsonObject& receipt);
    QCoro::Task<> chooseDay();
    QCoro::Task<> chooseRange();
    QCoro::Task<> runExport();
    bool sold() const { return m_view == u"vendido"; }

    QDate m_from;
    QDate m_to;
    QString m_periodKey = QStringLiteral("day");
    QString m_view = QStringLiteral("faturado");
    std::optional<QString> m_professional;
    LoadState<QJsonObject> m_data;
    bool m_exporting = false;
    AppSegmentedBar* m_views = nullptr;
    QWidget* m_chips = nullptr;
    QPushButton* m_day = nullptr;
    QLabel* m_range = nullptr;
    AppSelectField* m_professionalField = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace oravela
