#pragma once

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

// The block of an insurer-billed appointment in its detail: who is billed, where its guide stands and what it
// lacks, with the editor ("Senha e guia") and the printable guide. Hidden for a private appointment, or one
// not stored yet.
class AppointmentInsuranceSection : public QWidget
{
    Q_OBJECT

public:
    explicit AppointmentInsuranceSection(QWidget* parent = nullptr);
    ~AppointmentInsuranceSection() override;

    // The appointment as the detail holds it. Another appointment clears what was shown at once; a new
    // status or insurer loads the guide again (completing an appointment can make its guide ready).
    void setAppointment(const QJsonObject& appointment);

    bool isLoading() const { return m_loading; }
    const std::optional<QJsonObject>& guide() const { return m_guide; }
    void retry();
    void openGuide();
    void printGuide();

private:
    bool visibleFor(const QJsonObject& appointment) const;
    void load();
    void redraw();
    QWidget* buildGuideBody(QWidget* parent);

    QJsonObject m_appointment;
    bool m_loading = true;
    QString m_error;
    std::optional<QJsonObject> m_guide;
    std::optional<QJsonObject> m_insurer;
    quint64 m_ticket = 0;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace oravela
