#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace oravela {

// "Últimas receitas": the patient's last ten prescriptions as short texts, to reuse one.
class RecentPrescriptionsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("recentPrescriptions");
    static constexpr int shownCount = 10;

    RecentPrescriptionsDialog(QWidget* context, QString patientId);

    // The chosen prescription as the service sent it; none when closed without a choice.
    static QCoro::Task<std::optional<QJsonObject>> show(QWidget* context, QString patientId);
    // A stored prescription as plain text (its free text, else its medications).
    static QString textOf(const QJsonObject& prescription);

    void load();
    bool isLoading() const { return m_state.isLoading(); }
    const JsonList& items() const { return m_items; }

private:
    void redraw();
    QWidget* row(const QJsonObject& prescription, QWidget* parent);

    QString m_patientId;
    LoadState<JsonList> m_state;
    JsonList m_items;
    QVBoxLayout* m_content;
    QWidget* m_body = nullptr;
};

} // namespace oravela
