#pragma once

#include <QWidget>

namespace oravela {

class AppSegmentedBar;

// "Autocadastro": the message that goes with a patient's own registration link, and the clinic's fixed QR
// code for the reception, opened for printing.
class PatientSelfRegistrationTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientSelfRegistrationTab(QWidget* parent);

private:
    void choose(bool qrCode);
    QWidget* buildQrCode();
    void openGeneralQr();

    AppSegmentedBar* m_bar;
    QWidget* m_shown = nullptr;
    bool m_qrCode = false;
    // The general link is being fetched: a second press fetches and opens nothing more.
    bool m_openingQr = false;
};

} // namespace oravela
