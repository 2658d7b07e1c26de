#pragma once

#include "core/state/load_state.h"

#include <QDate>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

class AppChipSelect;
class KpiCard;

// "Jornada": one month of a member's time clock as the service sums it up (average arrival and departure,
// hours worked, the hour bank's quota, the balance) and the month's days with their punches on the clinic's
// clock. Managers open the member's schedule from it. The newest month asked for is the one shown: an
// answer for a month left behind is dropped.
class JornadaTab : public QWidget
{
    Q_OBJECT

public:
    JornadaTab(qint64 userId, QString name, QWidget* parent = nullptr);

    QDate month() const { return m_month; }
    void chooseMonth(const QString& value);
    const LoadState<QJsonObject>& state() const { return m_state; }
    bool isForbidden() const { return m_forbidden; }
    AppChipSelect* monthChip() const { return m_monthChip; }
    QList<KpiCard*> cards() const;
    QStringList dayTexts() const;

private:
    void load();
    void render();
    // The part the keyboard is on (the month chip, "Editar horário", a card), named so that the part built
    // anew takes the keyboard back; empty when the keyboard is elsewhere.
    QString focusedPart() const;
    void restoreFocusPart();
    QWidget* buildBody();
    QWidget* buildDashboard(const QJsonObject& summary, bool canManage);
    QWidget* buildHistory(const QJsonObject& summary);
    QWidget* buildDay(const QJsonObject& day, QWidget* parent);
    QCoro::Task<> editSchedule();

    qint64 m_userId;
    QString m_name;
    QDate m_month;
    LoadState<QJsonObject> m_state;
    bool m_forbidden = false;
    bool m_editing = false;
    AppChipSelect* m_monthChip = nullptr;
    QVBoxLayout* m_slot;
    QPointer<QWidget> m_body;
    // A part to give the keyboard back to once it can take it ("Editar horário" is off while a load runs).
    QString m_focusPart;
};

} // namespace oravela
