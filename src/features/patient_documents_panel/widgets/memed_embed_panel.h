#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class MemedPrescriptionView;

// The prescription composer's outside e-prescription mode: the service opens a prescribing page of the
// outside service for the patient, shown by the prescriptions feature's MemedPrescriptionView (the system
// browser, only an address the service-link check accepts); when the composer is short of height the same
// page is offered full screen. "Concluí a prescrição" tells the composer the prescription was issued there.
class MemedEmbedPanel : public QWidget
{
    Q_OBJECT

public:
    // Below this height the page is offered full screen instead (and opens by itself once, when allowed).
    static constexpr int roomyFrom = 580;

    MemedEmbedPanel(QString patientId, bool openAtOnce, std::function<void()> issued, QWidget* parent = nullptr);

    const std::optional<QString>& address() const { return m_address; }
    const std::optional<QString>& message() const { return m_message; }
    // The page's view, once an address came.
    MemedPrescriptionView* view() const { return m_view; }
    QCoro::Task<> start();

Q_SIGNALS:
    // The page's view was made for a new address (its buttons are new Tab stops).
    void viewPlaced();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Shown again (its tab chosen back) at the same size: a page opened by itself waits for this.
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    QCoro::Task<> openFullScreen();

    QString m_patientId;
    std::function<void()> m_issued;
    bool m_autoOpened = false;
    // The full page is being asked for or is open: a press meanwhile opens no second one.
    bool m_openingFullScreen = false;
    QPushButton* m_fullScreenButton = nullptr;
    std::optional<QString> m_address;
    std::optional<QString> m_message;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_messageLabel = nullptr;
    MemedPrescriptionView* m_view = nullptr;
    QString m_viewAddress;
};

} // namespace oravela
