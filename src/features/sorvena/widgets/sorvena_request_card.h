#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace oravela {

// A partner-network request drawn as a card with its money line, details, shared files and ratings, and
// the buttons its status and direction allow. The screen runs those actions; opening the shared record
// copies and sending the patient's rating link stay with the card.
class SorvenaRequestCard : public QWidget
{
    Q_OBJECT

public:
    SorvenaRequestCard(QJsonObject request, bool busy, QWidget* parent = nullptr);

    const QJsonObject& request() const { return m_request; }
    void setBusy(bool busy);

Q_SIGNALS:
    // "accept", "complete", "rate" or "cancel".
    void actionRequested(const QString& action);
    void openPatientRequested(const QString& patientId);
    void openExamRequested(const QString& attachmentId);

private:
    void build();
    void addTitleRow(QVBoxLayout* column);
    void addLine(QVBoxLayout* column, const QString& text, const char* role, bool primary = false);
    void addSections(QVBoxLayout* column);
    void addExams(QVBoxLayout* column);
    void addActions(QVBoxLayout* column);
    void press(const QString& action);
    void sendRatingLink();

    QJsonObject m_request;
    QList<QPushButton*> m_offWhileBusy;
};

} // namespace oravela
