#pragma once

#include "core/api/retried_write.h"
#include "core/state/load_state.h"

#include <QDate>
#include <QJsonObject>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace oravela {

class AppTabChip;

// Whether every patient of one clinic day got the reminder: the day's appointments with their reminder
// state, the patients' answers and a summary. Days are the clinic's; a late answer for a day no longer
// shown is dropped.
class ReminderCoverageView : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<QJsonObject>(QDate day)>;

    ReminderCoverageView(Loader loader, QDate day, std::optional<QJsonObject> initialData, QWidget* parent = nullptr);

    QDate day() const { return m_day; }
    void pick(const QDate& day);
    // Offers "Enviar" on the rows that may get their confirmation by hand.
    void setSendingEnabled(bool enabled);
    QCoro::Task<> send(QJsonObject row);

    // Below this width a row's "Enviar" stands under its state.
    static constexpr int compactWidth = 420;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fetch();
    void pickOtherDay();
    void redraw();
    void redrawChips();
    QWidget* rowOf(const QJsonObject& row);
    // The start time and the patient link.
    QHBoxLayout* rowTitle(const QJsonObject& row, QWidget* parent) const;
    QWidget* sendButton(const QJsonObject& row, QWidget* parent);
    void tell(const QJsonObject& reply, const QString& fallback);
    QCoro::Task<bool> sendByLink(QString id, QString patientName);

    Loader m_loader;
    QDate m_day;
    LoadState<QJsonObject> m_coverage;
    AppTabChip* m_today;
    AppTabChip* m_tomorrow;
    AppTabChip* m_other;
    bool m_sendingEnabled = false;
    bool m_compact = false;
    std::optional<QString> m_sending;
    // A confirmation sent again after a lost answer keeps its key: the patient gets one message.
    RetriedWrite<QString> m_sendWrites;
    QSet<QString> m_sent;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column;
};

} // namespace oravela
