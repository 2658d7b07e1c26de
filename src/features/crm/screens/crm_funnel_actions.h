#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

class CrmFunnelState;

// What the lead funnel does from a lead's card and a column's "Novo lead": each flow tells its failure on
// the page and reloads the board when it changed something.
class CrmFunnelActions : public QObject
{
    Q_OBJECT

public:
    CrmFunnelActions(QWidget* context, CrmFunnelState& state);

    // A part of a lead's card, or one of its menu entries, chosen.
    void act(const QJsonObject& lead, const QString& part);
    void createLead(const QString& stageId, const QString& stageName);

private:
    QCoro::Task<> editFlow(QJsonObject lead);
    QCoro::Task<> whatsAppFlow(QJsonObject lead);
    QCoro::Task<> convertFlow(QJsonObject lead);
    QCoro::Task<> statusFlow(QJsonObject lead, QString status);
    void deleteLead(const QJsonObject& lead);
    QCoro::Task<> deleteFlow(QJsonObject lead);
    QCoro::Task<> createFlow(QString stageId, QString stageName);
    void run(QCoro::Task<> flow);

    QWidget* m_context;
    CrmFunnelState& m_state;
    bool m_creating = false;
    // The leads whose deletion is being asked or sent.
    QSet<QString> m_deleting;
    // The leads whose status change or WhatsApp conversation is on its way: the same entry chosen again
    // meanwhile sends nothing (a second conversation window, a second change).
    QSet<QString> m_writing;
};

} // namespace oravela
