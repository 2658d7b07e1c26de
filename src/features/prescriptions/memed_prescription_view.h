#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;

namespace oravela {

// What is shown while a prescription is written or authenticated in Memed, the outside prescribing
// service: its page opens in the system browser (only when the professional asks, and only an address
// that passes the service-link check), and "Concluí a prescrição" tells the host it is finished.
class MemedPrescriptionView : public QWidget
{
    Q_OBJECT

public:
    MemedPrescriptionView(QString url, std::function<void()> onDone, QWidget* parent = nullptr);

    QPushButton* openButton() const { return m_open; }
    QPushButton* doneButton() const { return m_done; }

private:
    void openInBrowser();

    QString m_url;
    std::function<void()> m_onDone;
    QPushButton* m_open;
    QPushButton* m_done;
};

// The fields the outside service still needs when it refused to open a prescription because the
// prescriber account is not ready ("memed_incomplete_profile", "memed_unavailable"); none for any other
// failure.
std::optional<QStringList> memedAccountGapOf(std::exception_ptr error);

// Asks the service for the Memed page of a new prescription (or of `prescriptionId`, to authenticate it
// there) and shows it in a full-window dialog until it is closed or finished; `onSaved` runs when the
// professional finishes. Ends when the dialog closes, or when the service refused.
QCoro::Task<> openMemedPrescription(
    QWidget* context, QString patientId, std::optional<QString> prescriptionId, std::function<void()> onSaved);

} // namespace oravela
