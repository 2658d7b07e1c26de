#pragma once

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace oravela {

// The top band of the appointment detail: who the patient is, the status (changeable from its menu),
// what needs attention (no-shows, video call) and the patient's data once loaded.
class DetailHeader final : public QWidget
{
    Q_OBJECT

public:
    explicit DetailHeader(QWidget* parent = nullptr);

    void showAppointment(const QJsonObject& appointment, const std::optional<QJsonObject>& patient, int recentNoShows,
        bool offersRecord);

signals:
    void closeRequested();
    // A status other than the appointment's own was picked.
    void statusPicked(const QString& status);
    void recordRequested();
    void patientFormRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildChips(const QJsonObject& appointment, int recentNoShows, bool offersRecord);
    QWidget* buildStatusButton(const QJsonObject& appointment);
    QWidget* buildPatientMeta(const QJsonObject& patient);

    QWidget* m_holder = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QColor m_tint;
};

} // namespace oravela
